#pragma once

#include "api/host_services.h"
#include "host/services/conversion/sheet_header.h"

namespace ledgerbridge::host {

/// Turns the sheets of a workbook into report data (.trpt) and report cells (.xml). A report without a sheet
/// gets no file. A request has no room for an error text, so a failure is told to the user in a message.
class ReportToolkit final : public IReportToolkitService, public IReportDataConverter {
public:
    explicit ReportToolkit(const CaptionAliasMap& aliases) : spelling_(aliases) {}

    IReportDataConverter* GetConverter() override { return this; }
    bool Convert(const ConversionRequest& request) override;

private:
    void ConvertSheet(const spreadsheet::Sheet& sheet, const ConversionRequest& item) const;

    CaptionSpelling spelling_;
};

}  // namespace ledgerbridge::host

#pragma once

#include "platform/basewerk/managers.h"

namespace ledgerbridge::host {

/// The expected sheets and captions of config/excel-checks. A later entry replaces an earlier one.
class ExcelChecks final : public IExcelCheckConfig {
public:
    explicit ExcelChecks(TextView folder);

    std::set<CString> GetExpectedSheets(TextView key) const override;
    std::optional<std::set<CString>> GetExpectedCaptions(TextView key) const override;
    CString GetReportOfSheet(TextView sheetName) const override;

private:
    struct Check {
        std::set<CString> sheets;
        std::set<CString> captions;
    };

    TextMap<Check> checks_;
    TextMap<CString> reportsBySheet_;
};

}  // namespace ledgerbridge::host

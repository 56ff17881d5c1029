#pragma once

#include "api/report_service.h"
#include "plugin/export/report_export.h"
#include "plugin/import/report_import.h"

namespace ledgerbridge {

/// The host's way into the plug-in. What it hands out exists from its construction to its end.
class CReportService final : public IReportService {
public:
    IReportExport* GetReportExport() override { return &exporter_; }
    IReportImport* GetReportImport() override { return &importer_; }
    const CaptionAliasMap* GetCaptionAliasMap() override;
    bool CheckClaryBook(spreadsheet::Book* book, IProject* project, CString& error) override;

private:
    CReportExport exporter_;
    CReportImport importer_;
    // TODO(import): a CExcelImportBook made without a file, for its caption alias map.
};

}  // namespace ledgerbridge

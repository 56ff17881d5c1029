#pragma once

#include "api/report_service.h"
#include "plugin/export/report_export.h"
#include "plugin/import/bill/excel_import_book.h"
#include "plugin/import/report_import.h"

namespace ledgerbridge {

/// The host's way into the plug-in. What it hands out exists from its construction to its end.
class CReportService final : public IReportService {
public:
    IReportExport* GetReportExport() override { return &exporter_; }
    IReportImport* GetReportImport() override { return &importer_; }
    const CaptionAliasMap* GetCaptionAliasMap() override { return aliasBook_.GetCaptionAliasMap(); }
    bool CheckClaryBook(spreadsheet::Book* book, IProject* project, CString& error) override;

private:
    CReportExport exporter_;
    CReportImport importer_;
    /// Made without a file, for its caption aliases.
    CExcelImportBook aliasBook_;
};

}  // namespace ledgerbridge

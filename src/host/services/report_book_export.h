#pragma once

#include "api/host_services.h"
#include "host/model/workspace.h"
#include "host/services/conversion/sheet_header.h"

namespace ledgerbridge::host {

/// Writes a project's stored reports into a workbook; docs/project-file.md says what a template must hold.
/// A request has no room for an error text, so a failure is told to the user in a message.
class ReportBookExport final : public IRptExportService {
public:
    /// Borrows the workspace.
    ReportBookExport(Workspace& workspace, const CaptionAliasMap& aliases)
        : workspace_(workspace), spelling_(aliases) {}

    bool ExportReportBook(RptExportParam param, TextView workbook) override;
    bool ExportReportBookFromBase(RptExportParam param, TextView workbook, IProject& project) override;

private:
    Workspace& workspace_;
    CaptionSpelling spelling_;
};

}  // namespace ledgerbridge::host

/*
 * Passes each operation on to a worker object that lives for one call. Operations that take a
 * project guard against a null one before building the worker. BuildQuantityCompareColumns is the
 * exception that does its work here, deriving the comparison grid's columns from a stored
 * configuration.
 */
#include "plugin/export/report_export.h"

#include "plugin/export/bid_columns.h"
#include "plugin/export/detect/export_detect_report.h"
#include "plugin/export/evaluation/library_check.h"
#include "plugin/export/evaluation/over_limit_list.h"
#include "plugin/export/evaluation/price_analysis.h"
#include "plugin/export/evaluation/same_price.h"
#include "plugin/export/evaluation/score_report.h"
#include "plugin/export/export_report_file.h"
#include "plugin/export/export_steps.h"
#include "plugin/import/lists/import_flag_bill.h"

namespace ledgerbridge {

void CReportExport::ExportReportFile(IProject* project, const CString& phaseText, const CString& target,
                                     bool showMessage) {
    // A null project counts as a failed export, so it is reported like any other failure. With
    // `showMessage` off the caller learns nothing of the outcome, though the export may still
    // announce a missing service itself.
    const bool exported = project && CExportReportFile::Export(*project, phaseText, target);
    if (showMessage) ShowExportResult(exported);
}

void CReportExport::ExportDetectReport(IProject* project) {
    if (project) Export::CExportDetectReport(*project).Run();
}

void CReportExport::ExportSamePriceAnalysis(IProject* project) {
    if (project) CExportSamePrice(*project).Run();
}

void CReportExport::BuildQuantityCompareColumns(IProject* project, CtrlConfig* columns) {
    if (!project || !columns) return;
    columns->name = L"工程量横向对比";
    const CtrlConfig* grid = Basewerk::GetCtrlCfgMgr().GetGridConfig(columns->name);
    if (!grid) return;
    // Copies the configured columns and then works on that copy through the reference, so the
    // shared grid configuration stays unchanged. When no grid is found above, only the name has
    // been set.
    std::vector<CtrlColumnConfig>& all = columns->columns = grid->columns;

    const CString base = project->GetProjectInfo().Get(PrjInfo::CompareBase);
    std::size_t tenderColumns = GroupTenderColumns(all, base);
    // The last two are the benchmark's prices, which a tender list does not have.
    if (base == L"招标工程量清单" && tenderColumns >= 2) {
        const auto end = all.begin() + static_cast<std::ptrdiff_t>(tenderColumns);
        // With 6 tender columns this removes those at index 4 and 5 and leaves 4. The count must
        // shrink too, because ExpandBidColumns uses it, and the test for at least two keeps the
        // range inside the vector.
        all.erase(end - 2, end);
        tenderColumns -= 2;
    }
    ExpandBidColumns(all, tenderColumns, project->GetBidList().GetComparedBids());
}

void CReportExport::ExportStandardLibraryCheck(IProject* project) {
    if (project) CExportStdLibCheck(*project).Run();
}

void CReportExport::ExportPriceAnalysis(IProject* project, const CString& outputPath, AnalysisType type) {
    // The short circuit keeps a null project from being dereferenced and still shows the failure
    // message.
    ShowExportResult(project && CExportPriceAnalysis(outputPath, type, *project).Run());
}

void CReportExport::ExportXJSitu() {
    CExportXJSitu().Export();
}

void CReportExport::ImportFlagBillsFromPackage(const CString& projectFile, ListKind kind) {
    CImportFlagBill(projectFile, kind).ImportFromPackage();
}

bool CReportExport::ImportFlagBill(const CString& workbook, ListKind kind) {
    return CImportFlagBill(workbook, kind).ImportFile(workbook);
}

void CReportExport::ExportScoreReport(const CString& outputFolder, const CString& scoreType) {
    CExportScoreReport(outputFolder, scoreType).Run();
}

}  // namespace ledgerbridge

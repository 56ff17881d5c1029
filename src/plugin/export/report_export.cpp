#include "plugin/export/report_export.h"

#include <stdexcept>

#include "plugin/import/lists/import_flag_bill.h"

namespace ledgerbridge {

void CReportExport::ExportReportFile(IProject*, const CString&, const CString&, bool) {
    throw std::logic_error("TODO(core)");
}

void CReportExport::ExportDetectReport(IProject*) {
    throw std::logic_error("TODO(detect)");
}

void CReportExport::ExportSamePriceAnalysis(IProject*) {
    throw std::logic_error("TODO(evaluation)");
}

void CReportExport::BuildQuantityCompareColumns(IProject*, CtrlConfig*) {
    throw std::logic_error("TODO(detect)");
}

void CReportExport::ExportStandardLibraryCheck(IProject*) {
    throw std::logic_error("TODO(evaluation)");
}

void CReportExport::ExportPriceAnalysis(IProject*, const CString&, AnalysisType) {
    throw std::logic_error("TODO(evaluation)");
}

void CReportExport::ExportXJSitu() {
    throw std::logic_error("TODO(evaluation)");
}

void CReportExport::ImportFlagBillsFromPackage(const CString& projectFile, ListKind kind) {
    CImportFlagBill(projectFile, kind).ImportFromPackage();
}

bool CReportExport::ImportFlagBill(const CString& workbook, ListKind kind) {
    return CImportFlagBill(workbook, kind).ImportFile(workbook);
}

void CReportExport::ExportScoreReport(const CString&, const CString&) {
    throw std::logic_error("TODO(evaluation)");
}

}  // namespace ledgerbridge

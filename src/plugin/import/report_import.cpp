#include "plugin/import/report_import.h"

#include <stdexcept>

namespace ledgerbridge {

bool CReportImport::Run(ImportTaskParam*, IProgressSink*) {
    throw std::logic_error("TODO(import)");
}

bool CReportImport::ImportAndGetName(const CString&, IProject*, CString&, CString&, IProgressSink*) {
    throw std::logic_error("TODO(import)");
}

bool CReportImport::ImportKeyBill(const CString&, IProject*, CString&, ExcelType, IProgressSink*) {
    throw std::logic_error("TODO(lists)");
}

bool CReportImport::CheckExcelBook(CString, IProject*, CString&, CString&, bool, bool) {
    throw std::logic_error("TODO(import)");
}

bool CReportImport::CheckProjectFile(CString, IProject*, CString&, CString&, bool, bool) {
    throw std::logic_error("TODO(import)");
}

IClarification* CReportImport::ImportClary(const CString&, IProject*, CString&, bool, IProgressSink*, bool) {
    throw std::logic_error("TODO(lists)");
}

bool CReportImport::ImportFile(CString, IProject*, CString&, bool, IProgressSink*, bool) {
    throw std::logic_error("TODO(import)");
}

bool CReportImport::OpenKeyBillLibrary() {
    throw std::logic_error("TODO(lists)");
}

bool CReportImport::OpenOwnerMaterialList() {
    throw std::logic_error("TODO(lists)");
}

void CReportImport::ForwardProgress(IProgressTarget*, int) {
    throw std::logic_error("TODO(import)");
}

bool CReportImport::CheckProjectName(const CString&, IProject*, CString&) {
    throw std::logic_error("TODO(import)");
}

}  // namespace ledgerbridge

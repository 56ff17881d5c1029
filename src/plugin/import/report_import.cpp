#include "plugin/import/report_import.h"

#include <stdexcept>

#include "plugin/import/lists/import_clary_quan.h"
#include "plugin/import/lists/import_key_bill_quantity.h"

namespace ledgerbridge {

bool CReportImport::Run(ImportTaskParam*, IProgressSink*) {
    throw std::logic_error("TODO(import)");
}

bool CReportImport::ImportAndGetName(const CString&, IProject*, CString&, CString&, IProgressSink*) {
    throw std::logic_error("TODO(import)");
}

bool CReportImport::ImportKeyBill(const CString& path, IProject* project, CString& error, ExcelType mode,
                                  IProgressSink*) {
    return CImportKeyBillQuantity(path, project, mode).ImportBook(error, /*save=*/false);
}

bool CReportImport::CheckExcelBook(CString, IProject*, CString&, CString&, bool, bool) {
    throw std::logic_error("TODO(import)");
}

bool CReportImport::CheckProjectFile(CString, IProject*, CString&, CString&, bool, bool) {
    throw std::logic_error("TODO(import)");
}

IClarification* CReportImport::ImportClary(const CString& path, IProject* project, CString& error,
                                           bool askReplace, IProgressSink*, bool skipRequiredInfo) {
    return CImportClaryQuan(path, project, askReplace).ImportClaryFile(error, skipRequiredInfo);
}

bool CReportImport::ImportFile(CString, IProject*, CString&, bool, IProgressSink*, bool) {
    throw std::logic_error("TODO(import)");
}

bool CReportImport::OpenKeyBillLibrary() {
    CImportKeyBillQuantity(ExcelType::KeyBillLibrary).OpenStoredBook();
    return true;
}

bool CReportImport::OpenOwnerMaterialList() {
    CImportKeyBillQuantity(ExcelType::OwnerMaterials).OpenStoredBook();
    return true;
}

void CReportImport::ForwardProgress(IProgressTarget*, int) {
    throw std::logic_error("TODO(import)");
}

bool CReportImport::CheckProjectName(const CString&, IProject*, CString&) {
    throw std::logic_error("TODO(import)");
}

}  // namespace ledgerbridge

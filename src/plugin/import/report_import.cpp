/*
 * Takes the host's requests for imports and checks and hands each to a worker made for that one
 * call. For bills, the limitPrice argument or the requested part name chooses between the
 * limit-price worker and the general one. The general one first needs the distribution-network
 * data type, which PreImportConfirm gets from the source and which must be set before the worker
 * checks or imports. Key bills, clarifications and the comparison of project names go to workers
 * of their own.
 */
#include "plugin/import/report_import.h"

#include "plugin/import/bill/import_precheck_book.h"
#include "plugin/import/bill/import_xj_quantity.h"
#include "plugin/import/lists/import_clary_quan.h"
#include "plugin/import/lists/import_key_bill_quantity.h"

namespace ledgerbridge {
namespace {

/// The distribution-network data type of the source, empty where it has none. Nothing when the source is
/// refused.
std::optional<CString> PreImportConfirm(TextView path, IProject& project, Questions questions) {
    // Just distribution projects that are not program projects have their source opened here. For
    // the others the result is an empty string, which means go on, while nothing means stop.
    if (project.GetProjectInfo().GetStyle() != BillStyle::Distribution || project.IsProgramProject()) {
        return CString();
    }
    CImportPrecheckBook book(path);
    if (!book.Confirm(project, Basewerk::CurrentPhase(), questions)) return std::nullopt;
    return book.GetPwDataType();
}

/// Runs `check` on the worker that would import the source. A failed check leaves the project's data type
/// as it was before the confirmation.
bool RunCheck(TextView path, IProject& project, bool limitPrice,
              const std::function<bool(CImportQuantity&)>& check) {
    if (limitPrice) {
        CImportXjQuantity worker(path, project);
        return check(worker);
    }
    IProjectInfo& info = project.GetProjectInfo();
    // Read before the confirmation, which may change the type stored in the project.
    const CString earlierType = info.Get(PrjInfo::PwDataType);
    const std::optional<CString> dataType = PreImportConfirm(path, project, Questions::Ask);
    if (!dataType) return false;

    CImportQuantity worker(path, project);
    worker.SetPwDataType(*dataType);
    // After a check that passed, the type in the project stays as the confirmation left it.
    if (check(worker)) return true;
    info.Set(PrjInfo::PwDataType, earlierType);
    return false;
}

}  // namespace

// The outcome goes both into the task and to the caller, and error texts go into the task. Without
// a task there is nowhere to put either, so the result is just false.
bool CReportImport::Run(ImportTaskParam* task, IProgressSink* sink) {
    if (!task) return false;
    task->result =
        ImportFile(task->sourcePath, task->project, task->error, task->save, sink, task->limitPrice);
    return task->result;
}

// partName works both ways. On entry, the limit-price target name selects that worker, and
// partName then stays as it is. Otherwise it is overwritten with the source's name, or emptied
// when the import fails.
bool CReportImport::ImportAndGetName(const CString& path, IProject* project, CString& partName,
                                     CString& error, IProgressSink* sink) {
    if (!project) return false;
    if (partName == CImportXjQuantity::TargetName()) {
        return CImportXjQuantity(path, *project).Import(error, /*save=*/false, sink);
    }
    CImportQuantity worker(path, *project);
    // A source that the confirmation cannot open is left to the worker, which has a message for it.
    worker.SetPwDataType(PreImportConfirm(path, *project, Questions::Skip).value_or(CString()));
    const bool imported = worker.Import(error, /*save=*/false, sink);
    partName = imported ? worker.GetSourceName() : CString();
    return imported;
}

// No progress is reported, as the sink is not used.
bool CReportImport::ImportKeyBill(const CString& path, IProject* project, CString& error, ExcelType mode,
                                  IProgressSink*) {
    return CImportKeyBillQuantity(path, project, mode).ImportBook(error, /*save=*/false);
}

bool CReportImport::CheckExcelBook(CString path, IProject* project, CString& error,
                                   CString& duplicateCodeSheets, bool limitPrice, bool /*checkFlag*/) {
    if (!project) return false;
    // The confirmation may ask questions during a check, while the import methods pass
    // Questions::Skip.
    return RunCheck(path, *project, limitPrice,
                    [&](CImportQuantity& worker) { return worker.CheckExcel(error, duplicateCodeSheets); });
}

// duplicateCodeSheets is left as the caller had it; just the workbook check fills it.
bool CReportImport::CheckProjectFile(CString path, IProject* project, CString& error,
                                     CString& /*duplicateCodeSheets*/, bool limitPrice, bool /*checkFlag*/) {
    if (!project) return false;
    return RunCheck(path, *project, limitPrice,
                    [&](CImportQuantity& worker) { return worker.CheckProjectFile(error); });
}

IClarification* CReportImport::ImportClary(const CString& path, IProject* project, CString& error,
                                           bool askReplace, IProgressSink*, bool skipRequiredInfo) {
    return CImportClaryQuan(path, project, askReplace).ImportClaryFile(error, skipRequiredInfo);
}

bool CReportImport::ImportFile(CString path, IProject* project, CString& error, bool save,
                               IProgressSink* sink, bool limitPrice) {
    if (!project) return false;
    // The limit-price worker runs without the confirmation and gets no data type.
    if (limitPrice) return CImportXjQuantity(path, *project).Import(error, save, sink);

    const std::optional<CString> dataType = PreImportConfirm(path, *project, Questions::Skip);
    if (!dataType) return false;
    CImportQuantity worker(path, *project);
    worker.SetPwDataType(*dataType);
    return worker.Import(error, save, sink);
}

// The worker needs no project to open the stored book. The result is true whatever comes of the
// opening.
bool CReportImport::OpenKeyBillLibrary() {
    CImportKeyBillQuantity(ExcelType::KeyBillLibrary).OpenStoredBook();
    return true;
}

bool CReportImport::OpenOwnerMaterialList() {
    CImportKeyBillQuantity(ExcelType::OwnerMaterials).OpenStoredBook();
    return true;
}

void CReportImport::ForwardProgress(IProgressTarget* target, int value) {
    if (target) target->OnProgress(value);
}

// Objects to nothing but a different name. When the check fails for another reason, the result is
// still true, with that reason left in message, so a caller cannot take true as proof that the
// file was readable.
bool CReportImport::CheckProjectName(const CString& path, IProject* project, CString& message) {
    if (!project) return true;
    // The extension is compared in lower case, so .XLSX takes the workbook path too. Whatever is
    // not xls or xlsx goes through the converter, which is told to compare the name.
    const RptDataType type = TextToRptDataType(CFileToolkit::LowerExtension(path));
    const bool passed =
        type == RptDataType::Xls || type == RptDataType::Xlsx
            ? CImportPrecheckBook(path).CheckProjectName(*project, message)
            : CImportQuantity(path, *project, ConverterOption::CompareName).RunConverterCheck(message);
    return passed || message != kNameMismatchMessage;
}

}  // namespace ledgerbridge

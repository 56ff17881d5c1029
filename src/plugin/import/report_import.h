/*
 * Implements the host's import interface on top of the plugin's workers. Checks and imports are
 * separate calls, and no result of a check is kept here for the import that follows; what has to
 * last is in the project or in the caller's arguments. Failures come back as false, with texts in
 * the reference arguments.
 */
#pragma once

#include "api/report_import.h"

namespace ledgerbridge {

/// Holds no state: each operation builds its worker, runs it once and destroys it.
class CReportImport final : public IReportImport {
public:
    bool Run(ImportTaskParam* task, IProgressSink* sink) override;
    // partName is read as well as written: it can ask for the limit-price part.
    bool ImportAndGetName(const CString& path, IProject* project, CString& partName, CString& error,
                          IProgressSink* sink) override;
    bool ImportKeyBill(const CString& path, IProject* project, CString& error, ExcelType mode,
                       IProgressSink* sink) override;
    bool CheckExcelBook(CString path, IProject* project, CString& error, CString& duplicateCodeSheets,
                        bool limitPrice, bool checkFlag) override;
    bool CheckProjectFile(CString path, IProject* project, CString& error, CString& duplicateCodeSheets,
                          bool limitPrice, bool checkFlag) override;
    IClarification* ImportClary(const CString& path, IProject* project, CString& error, bool askReplace,
                                IProgressSink* sink, bool skipRequiredInfo) override;
    bool ImportFile(CString path, IProject* project, CString& error, bool save, IProgressSink* sink,
                    bool limitPrice) override;
    bool OpenKeyBillLibrary() override;
    bool OpenOwnerMaterialList() override;
    void ForwardProgress(IProgressTarget* target, int value) override;
    // False means that the names differ; other failures give true.
    bool CheckProjectName(const CString& path, IProject* project, CString& message) override;
};

}  // namespace ledgerbridge

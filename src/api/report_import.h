#pragma once

#include "api/progress.h"
#include "platform/basewerk/project.h"

namespace ledgerbridge {

/// The import facade. An operation that fails gives false and, where it has one, a message in `error`; one
/// that succeeds may leave a note there. The source file is never written.
class IReportImport : public IProgresser {
public:
    void Start(ProgressStartParam) override {}

    /// Imports without saving; `partName` becomes the name under which the bill was stored. Passing
    /// `kLimitPriceId` + "_最高投标限价" imports the limit price.
    virtual bool ImportAndGetName(const CString& path, IProject* project, CString& partName, CString& error,
                                  IProgressSink* sink) = 0;
    /// A key-bill library, a price-interval table or an owner-supplied material list. The sink is ignored.
    virtual bool ImportKeyBill(const CString& path, IProject* project, CString& error, ExcelType mode,
                               IProgressSink* sink) = 0;
    /// The checks of a workbook import, with nothing imported.
    virtual bool CheckExcelBook(CString path, IProject* project, CString& error, CString& duplicateCodeSheets,
                                bool limitPrice, bool checkFlag) = 0;
    /// The checks of a project-file import. `duplicateCodeSheets` and `checkFlag` are ignored.
    virtual bool CheckProjectFile(CString path, IProject* project, CString& error,
                                  CString& duplicateCodeSheets, bool limitPrice, bool checkFlag) = 0;
    /// The project's new clarification, or null. The sink is ignored.
    virtual IClarification* ImportClary(const CString& path, IProject* project, CString& error,
                                        bool askReplace, IProgressSink* sink, bool skipRequiredInfo) = 0;
    /// Imports a bill of quantities from a workbook or a project file, for the project's phase.
    virtual bool ImportFile(CString path, IProject* project, CString& error, bool save, IProgressSink* sink,
                            bool limitPrice) = 0;
    /// Loads the stored library into the model. True even when there is none.
    virtual bool OpenKeyBillLibrary() = 0;
    virtual bool OpenOwnerMaterialList() = 0;
    virtual void ForwardProgress(IProgressTarget* target, int value) = 0;
    /// False only when the source names another project and the user declined to go on.
    virtual bool CheckProjectName(const CString& path, IProject* project, CString& message) = 0;
};

/// The message of a name check that the user declined.
inline constexpr TextView kNameMismatchMessage = L"名称不一致提示";

}  // namespace ledgerbridge

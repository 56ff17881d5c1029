#pragma once

#include "platform/basewerk/managers.h"
#include "platform/basewerk/project.h"

namespace ledgerbridge {

/// The export facade. The operations ask for their targets and report their outcome through the host's
/// windows; a cancelled dialog ends one quietly.
class IReportExport {
public:
    virtual ~IReportExport() = default;

    /// The project's report workbook, or its stored project file when the target is named like one.
    virtual void ExportReportFile(IProject* project, const CString& phaseText, const CString& target,
                                  bool showMessage) = 0;
    /// The check or comparison report that fits the project's phase.
    virtual void ExportDetectReport(IProject* project) = 0;
    virtual void ExportSamePriceAnalysis(IProject* project) = 0;
    /// Fills the empty `columns` with those of the horizontal comparison: the tender's, then each bid's.
    virtual void BuildQuantityCompareColumns(IProject* project, CtrlConfig* columns) = 0;
    virtual void ExportStandardLibraryCheck(IProject* project) = 0;
    virtual void ExportPriceAnalysis(IProject* project, const CString& outputPath, AnalysisType type) = 0;
    /// The over-limit list of the whole model.
    virtual void ExportXJSitu() = 0;
    virtual void ImportFlagBillsFromPackage(const CString& projectFile, ListKind kind) = 0;
    virtual bool ImportFlagBill(const CString& workbook, ListKind kind) = 0;
    /// Scores every project of the model and writes "评分报告.zip" into the folder.
    virtual void ExportScoreReport(const CString& outputFolder, const CString& scoreType) = 0;
};

}  // namespace ledgerbridge

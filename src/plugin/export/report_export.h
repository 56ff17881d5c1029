/*
 * Declares the class that implements the IReportExport interface, through which callers reach the
 * exports and the flag bill imports.
 */
#pragma once

#include "api/report_export.h"

namespace ledgerbridge {

/// Holds no state: each operation builds its worker, runs it once and destroys it.
class CReportExport final : public IReportExport {
public:
    // A null `project` is allowed and treated as a failed export; the result is shown only if
    // `showMessage` is set.
    void ExportReportFile(IProject* project, const CString& phaseText, const CString& target,
                          bool showMessage) override;
    void ExportDetectReport(IProject* project) override;
    void ExportSamePriceAnalysis(IProject* project) override;
    // Fills `columns` in place; does nothing when either pointer is null.
    void BuildQuantityCompareColumns(IProject* project, CtrlConfig* columns) override;
    void ExportStandardLibraryCheck(IProject* project) override;
    void ExportPriceAnalysis(IProject* project, const CString& outputPath, AnalysisType type) override;
    void ExportXJSitu() override;
    void ImportFlagBillsFromPackage(const CString& projectFile, ListKind kind) override;
    bool ImportFlagBill(const CString& workbook, ListKind kind) override;
    void ExportScoreReport(const CString& outputFolder, const CString& scoreType) override;
};

}  // namespace ledgerbridge

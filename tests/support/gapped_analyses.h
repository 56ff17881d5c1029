/*
 * Puts a null item before, between and after the rows of each report analysis, so that a caller
 * meets places without an item. Requests for converters and importers go straight to the owned
 * host service, while `GetAnalysisService` hands out this object itself. Its fill methods let the
 * host's analysis write into the caller's rows and then run `AddGaps` over the same rows, so n
 * rows become 2n + 1. It takes effect through `Register`, which enters it under the name of the
 * host's service.
 */
#pragma once

#include "api/adapters.h"
#include "host/services/trpt_service.h"
#include "platform/corvane/workbench.h"

namespace ledgerbridge::test {

/// The host's report-data service, whose analyses leave a place without an item before each row that they
/// give and after the last.
class GappedAnalyses final : public ITrptService, private ITrptAnalysis {
public:
    /// Takes the place of the host's service, provided that the plug-in has not asked for it yet.
    static void Register() {
        WorkbenchPlugin::getDefault().getBundleContext()->registerService(kTrptServiceName,
                                                                          make_share<GappedAnalyses>(), {});
    }

    std::unique_ptr<IProjectFileConverter> CreateProjectConverter() override {
        return host_.CreateProjectConverter();
    }
    std::unique_ptr<IReportDataImporter> CreateReportDataImporter() override {
        return host_.CreateReportDataImporter();
    }
    // The private base can be reached only from inside the class, so this is the way to the
    // overrides below. The pointer is to the service itself: it lives as long as the service does
    // and is not the caller's to delete.
    ITrptAnalysis* GetAnalysisService() override { return this; }

private:
    ITrptAnalysis& Host() { return *host_.GetAnalysisService(); }
    static void AddGaps(IAdapters& rows) {
        // Going backwards keeps the indexes still to come valid, as an insertion moves only what
        // stands at or after it. Rows A, B get insertions at 2, 1 and 0 and become null, A, null,
        // B, null; an empty list gets one null.
        for (int index = rows.GetRowCount(); index >= 0; --index) rows.InsertItem(index, nullptr);
    }

    void FillCompareRows(IProject& project, ReportTreeNode& root, IAdapters& rows, TextView bidKey,
                         TextView reportKey, CheckMode mode) override {
        // The host has to fill first, because `AddGaps` spreads only the rows that are there when
        // it runs.
        Host().FillCompareRows(project, root, rows, bidKey, reportKey, mode);
        AddGaps(rows);
    }
    void FillCompareDetailRows(IProject& project, ReportTreeNode& root, IAdapters& rows, TextView bidKey,
                               TextView reportKey, bool horizontal, const CtrlConfig* columns) override {
        Host().FillCompareDetailRows(project, root, rows, bidKey, reportKey, horizontal, columns);
        AddGaps(rows);
    }
    void FillLimitPriceCompareRows(IProject& project, ReportTreeNode& root, IAdapters& rows, TextView bidKey,
                                   TextView reportKey, bool horizontal, const CtrlConfig* columns) override {
        Host().FillLimitPriceCompareRows(project, root, rows, bidKey, reportKey, horizontal, columns);
        AddGaps(rows);
    }
    void GetUnitPriceDeviation(IProject& project, IAdapters& rows, TextView projectKey, TextView reportKey,
                               const CtrlConfig& columns) override {
        Host().GetUnitPriceDeviation(project, rows, projectKey, reportKey, columns);
        AddGaps(rows);
    }
    void GetTotalPriceShare(IProject& project, IAdapters& rows, TextView projectKey, TextView reportKey,
                            const CtrlConfig& columns) override {
        Host().GetTotalPriceShare(project, rows, projectKey, reportKey, columns);
        AddGaps(rows);
    }

    host::TrptService host_;
};

}  // namespace ledgerbridge::test

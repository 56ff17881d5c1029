#pragma once

#include "api/host_services.h"

namespace ledgerbridge::host {

/// Hands out the converter, the importer and the analyses that work on report data.
class TrptService final : public ITrptService, private ITrptAnalysis {
public:
    std::unique_ptr<IProjectFileConverter> CreateProjectConverter() override;
    std::unique_ptr<IReportDataImporter> CreateReportDataImporter() override;
    ITrptAnalysis* GetAnalysisService() override { return this; }

private:
    void FillCompareRows(IProject& project, ReportTreeNode& root, IAdapters& rows, TextView bidKey,
                         TextView reportKey, CheckMode mode) override;
    void FillCompareDetailRows(IProject& project, ReportTreeNode& root, IAdapters& rows, TextView bidKey,
                               TextView reportKey, bool horizontal, const CtrlConfig* columns) override;
    void FillLimitPriceCompareRows(IProject& project, ReportTreeNode& root, IAdapters& rows, TextView bidKey,
                                   TextView reportKey, bool horizontal, const CtrlConfig* columns) override;
    void GetUnitPriceDeviation(IProject& project, IAdapters& rows, TextView projectKey, TextView reportKey,
                               const CtrlConfig& columns) override;
    void GetTotalPriceShare(IProject& project, IAdapters& rows, TextView projectKey, TextView reportKey,
                            const CtrlConfig& columns) override;
};

}  // namespace ledgerbridge::host

#include "host/services/trpt_service.h"

#include <stdexcept>

#include "host/services/evaluation/price_rows.h"

namespace ledgerbridge::host {

std::unique_ptr<IProjectFileConverter> TrptService::CreateProjectConverter() {
    return nullptr;  // TODO(core)
}

std::unique_ptr<IReportDataImporter> TrptService::CreateReportDataImporter() {
    return nullptr;  // TODO(import)
}

void TrptService::FillCompareRows(IProject&, ReportTreeNode&, IAdapters&, TextView, TextView, CheckMode) {
    throw std::logic_error("TODO(detect)");
}

void TrptService::FillCompareDetailRows(IProject&, ReportTreeNode&, IAdapters&, TextView, TextView, bool,
                                        const CtrlConfig*) {
    throw std::logic_error("TODO(detect)");
}

void TrptService::FillLimitPriceCompareRows(IProject&, ReportTreeNode&, IAdapters&, TextView, TextView, bool,
                                            const CtrlConfig*) {
    throw std::logic_error("TODO(detect)");
}

void TrptService::GetUnitPriceDeviation(IProject& project, IAdapters& rows, TextView /*projectKey*/,
                                        TextView reportKey, const CtrlConfig& columns) {
    FillPriceRows(project, AnalysisType::UnitPriceDeviation, reportKey, columns, rows);
}

void TrptService::GetTotalPriceShare(IProject& project, IAdapters& rows, TextView /*projectKey*/,
                                     TextView reportKey, const CtrlConfig& columns) {
    FillPriceRows(project, AnalysisType::TotalPriceShare, reportKey, columns, rows);
}

}  // namespace ledgerbridge::host

#include "host/services/trpt_service.h"

#include <stdexcept>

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

void TrptService::GetUnitPriceDeviation(IProject&, IAdapters&, TextView, TextView, const CtrlConfig&) {
    throw std::logic_error("TODO(evaluation)");
}

void TrptService::GetTotalPriceShare(IProject&, IAdapters&, TextView, TextView, const CtrlConfig&) {
    throw std::logic_error("TODO(evaluation)");
}

}  // namespace ledgerbridge::host

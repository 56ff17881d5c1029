/*
 * Keeps the current activator in a file-wide pointer, set on construction, so that workers can
 * reach host services without being handed the activator. Services are looked up on first use and
 * remembered once found.
 */
#include "plugin/frame/activator.h"

#include "plugin/frame/report_service.h"

namespace ledgerbridge {

namespace {

CLedgerBridgeBundleActivator* currentActivator = nullptr;

}  // namespace

CLedgerBridgeBundleActivator::CLedgerBridgeBundleActivator() {
    currentActivator = this;
}

CLedgerBridgeBundleActivator::~CLedgerBridgeBundleActivator() {
    // An activator constructed later may have taken the place already, and its entry must survive
    // the end of this one.
    if (currentActivator == this) currentActivator = nullptr;
}

void CLedgerBridgeBundleActivator::start(IBundleContext* context) {
    context_ = context;
    context->registerService(kReportServiceName, make_share<CReportService>(), {});
}

template <class Service>
Service* CLedgerBridgeBundleActivator::Fetch(std::atomic<Service*>& field, TextView name) {
    // A null result is not remembered in effect, as the next call finds the field empty and looks
    // again. Two threads may both look up; the atomic field keeps their stores from clashing.
    if (!field && context_ && GetActivator()) field = GetActivator()->GetService<Service>(name);
    return field;
}

IModelSercice* CLedgerBridgeBundleActivator::getModelService() {
    return Fetch(modelService_, kModelServiceName);
}

ISpeDealService* CLedgerBridgeBundleActivator::getSpeDealService() {
    return Fetch(speDealService_, kSpeDealServiceName);
}

ITrptService* CLedgerBridgeBundleActivator::getTrptService() {
    return Fetch(trptService_, kTrptServiceName);
}

IRptExportService* CLedgerBridgeBundleActivator::getRptExportService() {
    return Fetch(rptExportService_, kRptExportServiceName);
}

IReportDataConverter* CLedgerBridgeBundleActivator::getReportToolkit() {
    // The lock covers both the test and the assignment, since `converter_` is a plain pointer.
    const std::lock_guard guard(converterLock_);
    if (!converter_) {
        auto* toolkit = GetService<IReportToolkitService>(kReportToolkitServiceName);
        if (toolkit) converter_ = toolkit->GetConverter();
    }
    return converter_;
}

CLedgerBridgeBundleActivator* GetActivator() {
    return currentActivator;
}

IModelRoot* GetModelRoot() {
    auto* service =
        currentActivator ? currentActivator->GetService<IModelSercice>(kModelServiceName) : nullptr;
    return service ? service->GetModelRoot() : nullptr;
}

}  // namespace ledgerbridge

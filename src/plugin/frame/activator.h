#pragma once

#include <atomic>
#include <mutex>

#include "api/host_services.h"
#include "plugin/frame/security_service.h"

namespace ledgerbridge {

/// Registers the report service when the host starts the plug-in, and is the workers' door to the host's
/// services. The services are borrowed; a getter gives null for a missing one and looks again next time.
class CLedgerBridgeBundleActivator final : public IBundleActivator, public CSecurityService {
public:
    CLedgerBridgeBundleActivator();
    ~CLedgerBridgeBundleActivator() override;

    void start(IBundleContext* context) override;
    void stop(IBundleContext*) override {}

    // Null before `start`.
    IModelSercice* getModelService();
    ISpeDealService* getSpeDealService();
    ITrptService* getTrptService();
    IRptExportService* getRptExportService();

    /// The converter of the report toolkit service. Needs no `start`.
    IReportDataConverter* getReportToolkit();

private:
    template <class Service>
    Service* Fetch(std::atomic<Service*>& field, TextView name);

    IBundleContext* context_ = nullptr;
    IReportDataConverter* converter_ = nullptr;
    std::atomic<ITrptService*> trptService_ = nullptr;
    std::atomic<IRptExportService*> rptExportService_ = nullptr;
    std::atomic<ISpeDealService*> speDealService_ = nullptr;
    std::atomic<IModelSercice*> modelService_ = nullptr;
    std::mutex converterLock_;
};

/// The activator constructed last; null before that and once it is destroyed.
CLedgerBridgeBundleActivator* GetActivator();

/// The host's model; null when the activator, the model service or its root is missing.
IModelRoot* GetModelRoot();

}  // namespace ledgerbridge

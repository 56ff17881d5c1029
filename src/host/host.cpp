/*
 * Puts together what the plug-in needs, starts it and takes its report service. Services are
 * registered in two rounds: those that need only the workspace go before the start, and those that
 * read captions go after it, because the alias map comes from the plug-in's own report service.
 */
#include "host/host.h"

#include "api/host_services.h"
#include "host/installation.h"
#include "host/services/conversion/report_toolkit.h"
#include "host/services/report_book_export.h"
#include "host/services/trpt_service.h"

namespace ledgerbridge::host {
namespace {

// Lends the workspace to the plug-in as its model root. It holds a reference only, so the
// workspace must outlive it.
class ModelService final : public IModelSercice {
public:
    explicit ModelService(IModelRoot& root) : root_(root) {}
    IModelRoot* GetModelRoot() override { return &root_; }

private:
    IModelRoot& root_;
};

}  // namespace

// Members are built in the order of their declaration in the class, whatever the order written
// here; `managers_` takes addresses of those before it.
Host::Host(TextView workspaceFolder, TextView configFolder, IWindowSystem& windows)
    : workspace_(workspaceFolder),
      environment_(workspace_, configFolder),
      relations_(environment_.Config(L"relations")),
      grids_(environment_.Config(L"grids")),
      captions_(environment_.Config(L"captions")),
      excelChecks_(environment_.Config(L"excel-checks")),
      checks_(environment_.Config(L"checks")),
      scoreParams_(environment_.Config(L"scoring")),
      managers_({
          .paths = &environment_,
          .system = &environment_,
          .controls = &grids_,
          .relations = &relations_,
          .captions = &captions_,
          .excelChecks = &excelChecks_,
          .checks = &checks_,
          .scoreParams = &scoreParams_,
          .samePrice = &samePrices_,
          .newConfig = &environment_,
      }) {
    RegisterServices();
    framework_.startBundle(PluginPath());
    reports_ = framework_.context().getService(kReportServiceName).cast<IReportService>();
    // The cast gives null for a missing or foreign service. The windows are set last, so nothing
    // global is left behind when this throws and the destructor does not run.
    if (!reports_) throw CCoreException(L"the plug-in did not register its report service");
    RegisterSheetServices(*reports_->GetCaptionAliasMap());
    SetWindowSystem(&windows);
}

Host::~Host() {
    // Runs before any member is destroyed, so the borrowed windows are let go first.
    SetWindowSystem(nullptr);
}

void Host::RegisterServices() {
    IBundleContext& context = framework_.context();
    context.registerService(kModelServiceName, make_share<ModelService>(workspace_), {});
    context.registerService(kTrptServiceName, make_share<TrptService>(), {});
}

void Host::RegisterSheetServices(const CaptionAliasMap& aliases) {
    IBundleContext& context = framework_.context();
    context.registerService(kReportToolkitServiceName, make_share<ReportToolkit>(aliases), {});
    context.registerService(kRptExportServiceName, make_share<ReportBookExport>(workspace_, aliases), {});
    // Kept as a member too, since TakeHeaderRefusals asks it later.
    specialDeal_ = make_share<SpecialDealService>(aliases);
    context.registerService(kSpeDealServiceName, specialDeal_, {});
}

}  // namespace ledgerbridge::host

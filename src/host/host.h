#pragma once

#include "api/report_service.h"
#include "host/model/workspace.h"
#include "host/services/captions.h"
#include "host/services/checks/check_managers.h"
#include "host/services/environment.h"
#include "host/services/evaluation/same_prices.h"
#include "host/services/evaluation/score_params.h"
#include "host/services/excel_checks.h"
#include "host/services/grids.h"
#include "host/services/relations.h"
#include "host/services/special_deal.h"
#include "platform/corvane/framework.h"
#include "platform/corvane/ui/window_system.h"

namespace ledgerbridge::host {

/// An open workspace with everything that the plug-in expects around it, and the plug-in loaded and
/// started. One at a time in a process.
class Host {
public:
    /// Borrows the windows. Throws `CCoreException` when the workspace, the configuration or the plug-in
    /// cannot be opened.
    Host(TextView workspaceFolder, TextView configFolder, IWindowSystem& windows);
    ~Host();

    Workspace& workspace() { return workspace_; }
    SamePrices& samePrices() { return samePrices_; }
    IReportService& reports() { return *reports_; }
    IReportImport& importer() { return *reports_->GetReportImport(); }
    IReportExport& exporter() { return *reports_->GetReportExport(); }
    /// Why sheets were refused for their captions since the last call.
    std::vector<HeaderRefusal> TakeHeaderRefusals() { return specialDeal_->TakeRefusals(); }

private:
    void RegisterServices();
    /// The services that read captions. They come after the plug-in, whose aliases they use.
    void RegisterSheetServices(const CaptionAliasMap& aliases);

    // In the order in which they need each other.
    Workspace workspace_;
    Environment environment_;
    Relations relations_;
    Grids grids_;
    Captions captions_;
    ExcelChecks excelChecks_;
    CheckManagers checks_;
    ScoreParameters scoreParams_;
    SamePrices samePrices_;
    Basewerk::ScopedManagers managers_;
    corvane::Framework framework_;
    share_ptr<IReportService> reports_;
    share_ptr<SpecialDealService> specialDeal_;
};

}  // namespace ledgerbridge::host

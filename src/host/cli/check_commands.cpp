#include "host/cli/command.h"
#include "host/cli/session.h"
#include "host/services/checks/run_checks.h"

namespace ledgerbridge::host {
namespace {

constexpr Parameter kCompare = {
    Parameter::Flag, "--compare",
    "In the phase 投标: compare the bid with the tender list, instead of checking it"};

void ExportChecks(Session& session, const Arguments& arguments) {
    Project& project = session.project();
    const Phase phase = project.GetProjectInfo().GetPhase();
    const bool compare = arguments.Has(kCompare.name);
    if (compare && phase != Phase::Bid) throw CCoreException(L"--compare goes with the phase 投标");

    if (phase == Phase::Tender) CheckTenderList(project);
    if (phase == Phase::Bid) CheckCurrentBid(project, compare ? BidFileKind::Evaluation : BidFileKind::Bid);
    if (phase == Phase::Evaluation) CheckAllBids(project);
    session.RequireSuccessMessage([&] { session.host().exporter().ExportDetectReport(&project); });
}

}  // namespace

std::vector<Command> CheckCommands() {
    return {
        {"export-checks",
         "Write the phase's check report: on the tender list and limit price, the current bid, or all bids",
         "export-checks -o reports/",
         {kCompare},
         ExportChecks}};
}

}  // namespace ledgerbridge::host

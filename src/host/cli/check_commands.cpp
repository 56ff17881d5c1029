/*
 * Implements the command that writes the check report fitting the project's phase. It refuses
 * arguments and projects that the phase can't serve, runs the checks of that phase, and exports
 * last. The exporter gets only the project, so the command passes it no findings directly.
 */
#include "host/cli/command.h"
#include "host/cli/session.h"
#include "host/services/checks/run_checks.h"

namespace ledgerbridge::host {
namespace {

constexpr Parameter kCompare = {
    Parameter::Flag, "--compare",
    "In the phase 投标: compare the bid with the tender list, instead of checking it"};

/// The plug-in asks for the target of the comparison itself; when -o names it, its room is known beforehand.
void RequireRoomForComparedBids(Session& session, Project& project) {
    const CString& target = session.options().answers.outputPath;
    // Without a workbook named beforehand, as with "-o reports/", there is no file type to measure
    // against.
    if (!IsWorkbook(target)) return;
    // The exporter expects an empty set and adds the tender's columns and then each bid's, so the
    // width grows with the number of bids.
    CtrlConfig columns;
    session.host().exporter().BuildQuantityCompareColumns(&project, &columns);
    RequireRoomForColumns(target, columns.columns.size(), L"工程量横向对比检测报告");
}

void ExportChecks(Session& session, const Arguments& arguments) {
    Project& project = session.project();
    const Phase phase = project.GetProjectInfo().GetPhase();
    const bool compare = arguments.Has(kCompare.name);
    // Refused in other phases, since only the check of the current bid looks at this choice.
    if (compare && phase != Phase::Bid) throw CCoreException(L"--compare goes with the phase 投标");

    // At most one of these three branches runs. A project in another phase goes straight to the
    // export.
    if (phase == Phase::Tender) CheckTenderList(project);
    // The same check serves both uses; --compare only changes the kind of file that the bid is
    // taken for.
    if (phase == Phase::Bid) CheckCurrentBid(project, compare ? BidFileKind::Evaluation : BidFileKind::Bid);
    if (phase == Phase::Evaluation) {
        // The plug-in would ask for a comparison that no command of this host runs.
        if (project.GetBidList().GetCount() == 0) {
            throw CCoreException(L"the project " + project.GetProjectName() +
                                 L" has no bid to compare in the phase 评标: \"import FILE --bidder NAME\" "
                                 L"imports one");
        }
        CheckAllBids(project);
        // Comes after the test for bids, so the columns are counted for a real comparison, and
        // before the export, so a target that is too narrow stops the command early.
        RequireRoomForComparedBids(session, project);
    }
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

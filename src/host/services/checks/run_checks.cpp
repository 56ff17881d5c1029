/*
 * Prepares a project for a report by making sure that the needed parts exist, running the
 * normative checks where the report rests on them, and recording the outcome in the project.
 * Requirements are tested before anything is recorded, so a call that throws there leaves the
 * status, file kind or benchmark as it was.
 */
#include "host/services/checks/run_checks.h"

#include "host/services/checks/comparison.h"
#include "host/services/checks/norm_check.h"
#include "platform/lattice/exception.h"
#include "platform/lattice/format.h"

namespace ledgerbridge::host {
namespace {

// A part counts as present once it has at least one report. `what` only names it in the message.
void RequirePart(Project& project, TextView partKey, TextView what) {
    if (project.ReportsOf(partKey).empty()) throw CCoreException(Format(L"the project has no {} yet", what));
}

void RunNormChecks(Project& project, TextView partKey) {
    for (const CString& report : project.ReportsOf(partKey)) {
        // The `NormCheck` lives just for this statement; its items are handed to the table.
        project.GetQuantityMgr(partKey, report).SetCheckItems(NormCheck(project, partKey, report).Items());
    }
}

}  // namespace

void CheckTenderList(Project& project) {
    RequirePart(project, {}, L"tender list");
    // A list that was only derived from a bid is not the tender's, and gets no report.
    IProjectInfo& info = project.GetProjectInfo();
    if (TextToeZbFileStatus(info.Get(PrjInfo::TenderFileStatus)) == TenderFileStatus::FromBid) return;
    RunNormChecks(project, {});
    info.Set(PrjInfo::TenderFileStatus, eZbFileStatusToText(TenderFileStatus::Checked));
}

void CheckCurrentBid(Project& project, BidFileKind kind) {
    Bid* bid = project.GetBidList().GetCurrentBid();
    // Without a current bid there is nothing to prepare, and the call ends quietly.
    if (!bid) return;
    if (kind == BidFileKind::Bid) {
        RunNormChecks(project, bid->Get(PrjInfo::BidName));
    } else {
        // The comparison itself is not run here. Only its counterpart, the tender list, has to
        // exist.
        RequirePart(project, {}, L"tender list");
    }
    bid->SetFileKind(kind);
}

void CheckAllBids(Project& project) {
    RequirePart(project, {}, L"tender list");
    IProjectInfo& info = project.GetProjectInfo();
    const CString base = info.Get(PrjInfo::CompareBase);
    if (base.IsEmpty()) {
        // The default is written back to the project, so later readers of the field find a
        // definite benchmark.
        info.Set(PrjInfo::CompareBase, kTenderListBase);
    } else if (base == kLimitPriceBase) {
        RequirePart(project, kLimitPriceId, L"limit price");
    } else if (base != kTenderListBase) {
        throw CCoreException(Format(L"{} is {} or {}, not {}", ePrjInfoEnumToText(PrjInfo::CompareBase),
                                    kTenderListBase, kLimitPriceBase, base));
    }
}

}  // namespace ledgerbridge::host

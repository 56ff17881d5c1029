#pragma once

#include "host/model/project.h"

// What a host does before it lets the plug-in export a detect report. Nothing of it is saved: the next
// import would make it stale. Each throws when a report would pass for want of anything to check.

namespace ledgerbridge::host {

/// Checks the tender list, and notes that it has been.
void CheckTenderList(Project& project);
/// Readies the current bid for its normative report (`Bid`) or its comparison with the tender list
/// (`Evaluation`).
void CheckCurrentBid(Project& project, BidFileKind kind);
/// Readies the horizontal comparison, whose benchmark is the tender list unless the project names another.
void CheckAllBids(Project& project);

}  // namespace ledgerbridge::host

#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/basewerk/info.h"
#include "platform/basewerk/managers.h"

// A comparison grid is configured with the tender's columns ("招标…") and those of one bid ("投标1…").

namespace ledgerbridge {

/// Heads the run of tender columns that starts at `first` with `group`, and gives the position after it.
std::size_t GroupTenderColumns(std::vector<CtrlColumnConfig>& columns, TextView group, std::size_t first = 0);

/// Replaces the columns from `first` on by one copy per bid, headed with the bidder's name and keyed with
/// the bid's data key. Without bids they stay as configured.
void ExpandBidColumns(std::vector<CtrlColumnConfig>& columns, std::size_t first,
                      std::span<IBidInfo* const> bids);

}  // namespace ledgerbridge

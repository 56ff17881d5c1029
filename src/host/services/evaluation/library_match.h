#pragma once

#include "host/model/project.h"

namespace ledgerbridge::host {

/// The library that holds the items of a bill style.
LibraryKind LibraryKindOf(BillStyle style);

struct MatchCounts {
    int items = 0;
    int fullMatches = 0;
};

/// Gives each bill item of the tender its verdict, as its match result and in the fields that
/// config/grids/evaluation.xml names. An item is looked up by its code, then by the first nine characters of
/// it, since the last three only number the items of one tender, and then by its name.
MatchCounts MatchAgainstLibrary(Project& project, IQuantityMgr& library);

}  // namespace ledgerbridge::host

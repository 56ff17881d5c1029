#pragma once

#include "platform/lattice/cstring.h"

namespace ledgerbridge::host {

/// Whose information an item is.
enum class ItemHolder { Programme, Project, Bidder };

/// Throws, with the reason, for an item that nothing reads where it would be stored: a key that the holder
/// has not (with the nearest keys that it has, or the holder that has it), or a value that is not of the
/// item's kind: the limits, totals and percentages are numbers, 是否否决 is 1 or 0. An empty value clears
/// an item and passes, but for the name of a project or a programme.
void CheckInformationItem(ItemHolder holder, const CString& key, const CString& value);

}  // namespace ledgerbridge::host

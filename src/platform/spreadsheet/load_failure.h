#pragma once

#include <optional>
#include <string>

#include "platform/lattice/cstring.h"

// Why a file could not be loaded, as the codecs find it. Inside the layer; callers see `LastLoadFailure`.

namespace ledgerbridge::spreadsheet {

enum class LoadFault {
    /// Missing, unreadable or empty.
    Unreadable,
    /// The bytes are of no file of this codec's format; the other format may read them.
    OtherFormat,
    Truncated,
    Encrypted,
    /// A part, or the whole, is beyond what a workbook may take.
    TooLarge,
    /// A workbook of a kind that is not read, or a file of that format that holds none.
    Unsupported,
    Damaged,
};

struct LoadFailure {
    LoadFault fault = LoadFault::Damaged;
    /// A few words on what was found, ready to follow the kind of fault.
    std::string detail;
};

/// The failure that the next `LastLoadFailure` reports; nothing after a load that succeeded.
void SetLastLoadFailure(std::optional<LoadFailure> failure);
std::optional<LoadFailure> LastLoadFault();

}  // namespace ledgerbridge::spreadsheet

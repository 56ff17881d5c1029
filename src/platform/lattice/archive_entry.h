#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/lattice/cstring.h"

// What zips and project packages have in common: entries whose names and sizes come from outside.

namespace ledgerbridge {

/// No archive of ours comes near this; one that unpacks to more is refused.
inline constexpr std::uint64_t kMaxUnpackedBytes = std::uint64_t{1} << 30;

/// An entry name as stored: UTF-8, or GBK as Chinese Windows writes it.
CString DecodeEntryName(std::string_view bytes);

/// The entry name as a path below its folder, joined by "/" and without "." parts; empty for the folder
/// itself. Nothing for a name that is absolute or climbs with "..".
std::optional<CString> ContainedPath(TextView entryName);

}  // namespace ledgerbridge

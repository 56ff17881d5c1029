#pragma once

#include "platform/lattice/cstring.h"

namespace ledgerbridge {

/// The numeral of the section that `index` sections precede: "一" for 0, "九十九" for 98. Beyond that,
/// digits.
CString ToChineseNumeral(bool parenthesised, int index);

}  // namespace ledgerbridge

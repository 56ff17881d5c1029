#pragma once

#include <vector>

#include "host/cli/console.h"
#include "platform/lattice/cstring.h"

namespace ledgerbridge::host {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

/// Runs one command, given as the words after the program's name, and gives the exit status.
int RunCommandLine(const std::vector<CString>& words, const Console& console);

}  // namespace ledgerbridge::host

#pragma once

#include <vector>

#include "host/model/workspace.h"

// The plug-in computes its reports by fixed rules and says nothing about the data. These find the cases in
// which a figure that follows the rules would mislead its reader; each gives one sentence per case.

namespace ledgerbridge::host {

/// For the scores that the plug-in has just left in the workspace. After a run that failed, and so keeps no
/// score, `weighed` is false: the warnings tell of the data alone, not of the weights that the run worked
/// out.
std::vector<CString> ScoreWarnings(Workspace& workspace, bool weighed = true);

/// For the over-limit list.
std::vector<CString> LimitWarnings(Workspace& workspace);

}  // namespace ledgerbridge::host

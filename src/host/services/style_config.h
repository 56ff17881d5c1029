#pragma once

#include <vector>

#include "platform/basewerk/project.h"

namespace ledgerbridge::host {

/// One part of the configuration that an import needs and does not find.
struct MissingConfig {
    /// The file or folder that is missing, or that lacks the entry, below the configuration folder.
    CString path;
    /// What it holds for the import.
    CString holds;
    /// Whether the import would store nothing without it, and report success all the same.
    bool silent = false;
};

/// What the configuration folder lacks for importing a bill into the project in its phase: the report list
/// and the column definitions of a workbook, and the report relations. `configFolder` ends in a separator.
std::vector<MissingConfig> MissingBillConfig(IProject& project, bool workbook, bool limitPrice,
                                             const CString& configFolder);

/// "configuration folder … lacks …", and below it each missing path with what it holds.
CString DescribeMissing(const std::vector<MissingConfig>& missing, const CString& configFolder);

}  // namespace ledgerbridge::host

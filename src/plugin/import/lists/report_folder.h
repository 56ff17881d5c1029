#pragma once

#include "platform/basewerk/project.h"

namespace ledgerbridge {

/// Zips the files of the sub-folder `name` of the project's data folder and has the project store the zip.
/// When that fails, the zip that was stored before stays.
[[nodiscard]] bool StoreReportFolder(IProject& project, const CString& name);

}  // namespace ledgerbridge

#pragma once

#include "platform/lattice/cstring.h"

namespace ledgerbridge::host {

/// A file or folder of the installation, given relative to the folder above the running program's.
CString InstalledPath(TextView relative);

inline CString PluginPath() {
    return InstalledPath(L"lib/libledgerbridge.so");
}
inline CString DefaultConfigFolder() {
    return InstalledPath(L"share/config/");
}

}  // namespace ledgerbridge::host

/*
 * Finds installed files from the running program's real place: /opt/a/bin/tool gives /opt/a/ plus
 * the relative path.
 */
#include "host/installation.h"

#include "platform/lattice/files.h"

namespace ledgerbridge::host {

CString InstalledPath(TextView relative) {
    const auto program = std::filesystem::read_symlink("/proc/self/exe");
    return CFileToolkit::FormatDirectory(PathText(program.parent_path().parent_path())) + relative;
}

}  // namespace ledgerbridge::host

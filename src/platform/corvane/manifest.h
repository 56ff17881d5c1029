#pragma once

#include <string>

#include "platform/lattice/cstring.h"

/// The section of a bundle's library that holds its manifest: XML in UTF-16LE, with a byte-order mark.
#define CORVANE_MANIFEST_SECTION ".corvane"

namespace ledgerbridge::corvane {

struct Manifest {
    CString name;
    CString symbolicName;
    CString version;
    /// The class key to pass to the library's `createObject`.
    CString activator;
};

// Both read the library's file without loading it. They throw `FrameworkException` for a file that cannot
// be read, is no 64-bit ELF file or has no manifest.

std::string ReadManifestBytes(TextView libraryPath);
/// Also throws when the manifest names no activator.
Manifest ReadManifest(TextView libraryPath);

}  // namespace ledgerbridge::corvane

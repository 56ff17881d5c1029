#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/lattice/archive_entry.h"
#include "platform/lattice/cstring.h"
#include "platform/lattice/text_map.h"

struct zip;

namespace ledgerbridge {
namespace lattice::access {

/// Writes a zip with UTF-8 entry names. The files are read, and the zip appears, at `Close`.
class CLiteZipWrapper {
public:
    explicit CLiteZipWrapper(TextView zipPath) : zipPath_(zipPath) {}

    /// Starts an empty archive; false when the zip's folder does not exist.
    bool Create();
    /// Adds a file under its own file name.
    void ZipFile(TextView filePath);
    /// Adds a file under `entryName`, which may hold folders.
    void ZipFile(TextView entryName, TextView filePath);
    /// False when a file is missing, a name leads outside the archive or was given to two files, or the
    /// zip cannot be written. An older zip then stays as it was.
    [[nodiscard]] bool Close();

private:
    bool WriteArchive(const std::filesystem::path& draft) const;

    CString zipPath_;
    InsertionMap<CString> filesByEntry_;
    bool namesAreSound_ = true;
};

/// Unpacks a zip into a folder. Nothing is written outside that folder, nor more than `maxBytes` in all.
class CLiteUnzipWrapper {
public:
    CLiteUnzipWrapper(TextView zipPath, TextView targetFolder, std::uint64_t maxBytes = kMaxUnpackedBytes);

    /// False for a missing, truncated or foreign file, which has no entries.
    bool IsOpen() const { return archive_ != nullptr; }
    int GetFileCount() const;
    CString GetZipName(int index) const;

    /// Unpacks one entry as `name` below the target folder, replacing a file of that name.
    bool UnzipFileAt(int index, TextView name);
    /// Unpacks every entry under its own name; true when the zip is open and no entry failed.
    [[nodiscard]] bool UnzipAll();

private:
    std::unique_ptr<::zip, void (*)(::zip*)> archive_;
    CString targetFolder_;
    std::uint64_t bytesAllowed_;
};

}  // namespace lattice::access

using lattice::access::CLiteUnzipWrapper;
using lattice::access::CLiteZipWrapper;

}  // namespace ledgerbridge

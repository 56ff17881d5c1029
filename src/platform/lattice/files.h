#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lattice/cstring.h"

// The one seam to the file system. Paths are texts written with `\` or `/`, doubled or not.
// Failures are results here, not exceptions.

namespace ledgerbridge {

std::filesystem::path NativePath(TextView path);
CString PathText(const std::filesystem::path& path);

/// A name from outside (a project, a bidder, a zip entry) as one path component that cannot leave its
/// folder. Ordinary names stay as they are; separators and control characters become "_", and so do the
/// names "", "." and "..". An overlong name is cut so that a suffix and an extension still fit.
CString SafeFileName(TextView name);

std::optional<std::string> ReadFileBytes(TextView path);

/// Has `write` produce a new file beside `target`, then renames it over `target`. When `write` gives false
/// or throws, or the rename fails, `target` stays as it was and the new file is removed. A replaced file
/// keeps its permissions; a folder is refused.
[[nodiscard]] bool ReplaceFile(TextView target,
                               const std::function<bool(const std::filesystem::path&)>& write);
/// `ReplaceFile` with what `write` puts into the stream.
[[nodiscard]] bool WriteFileStream(TextView path, const std::function<bool(std::ostream&)>& write);
/// `ReplaceFile` with these bytes.
[[nodiscard]] bool WriteFileBytes(TextView path, std::string_view bytes);

namespace CFileToolkit {

/// The folder with exactly one trailing separator; an empty text stays empty.
CString FormatDirectory(TextView folder);
/// "a/b.c.xls" gives "a/".
CString GetFileDirectory(TextView path);
/// "a/b.c.xls" gives "b.c.xls".
CString GetFileLogicName(TextView path);
/// "a/b.c.xls" gives "b.c".
CString GetFileBaseName(TextView path);
/// "a/b.c.XLS" gives ".XLS".
CString GetFileExtendName(TextView path);
/// "a/b.c.XLS" gives ".xls".
CString LowerExtension(TextView path);

bool FileExist(TextView path);
bool DirectoryExist(TextView folder);
/// Creates the folder and its missing parents; true when it exists afterwards.
bool CreateDirectoryW(TextView folder);

enum class Depth { Flat, Recursive };
/// The full paths of a folder's plain files, sorted; none for an empty text or an unreadable folder.
std::vector<CString> ReadDirectory(TextView folder, Depth depth = Depth::Flat);

/// Copies through `ReplaceFile`. The copy is writable whatever the source was.
bool CopyFileW(TextView source, TextView target);
/// Renames a file; false when `target` exists.
bool MoveFileW(TextView source, TextView target);
bool DeleteFileW(TextView path);
/// Removes a file, or a folder with everything in it. There is no recycle bin on this platform.
bool DeleteToRecycle(TextView path);

}  // namespace CFileToolkit

namespace CLibToolkit {

/// A new random GUID in braces.
CString CreateGuid();
/// The system's text for the last failed call.
CString GetWin32LastError();

}  // namespace CLibToolkit

/// The system's temporary folder, with a trailing separator.
CString TempRoot();

/// A new folder that only the user can enter, removed with everything in it when the object goes.
class WorkingFolder {
public:
    /// Makes a folder named by a new GUID under `root`, trying a few times 50 ms apart.
    explicit WorkingFolder(TextView root = TempRoot());
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    /// False when the folder could not be made; whatever is then done in it fails.
    bool Exists() const;
    /// Ends with a separator.
    const CString& Path() const { return path_; }
    /// Copies `source` in under its own file name and gives the copy's path. When the copy fails, no file
    /// is at that path.
    CString CopyIn(TextView source) const;

private:
    CString path_;
};

}  // namespace ledgerbridge

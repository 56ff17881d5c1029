/*
 * Packs and unpacks zip archives with libzip. The writer first collects names and paths: `Create`
 * clears the list, `ZipFile` records entries, and `Close` refuses unsound names, then adds the
 * files in insertion order to a draft that `ReplaceFile` puts in place. The reader opens its
 * archive in the constructor and copies entries through `CopyEntry`, which draws on one byte
 * allowance for the whole object. Both sides pass names through `ContainedPath` before using them.
 */
#include "platform/lattice/zip.h"

#include <zip.h>

#include <ostream>

#include "platform/lattice/files.h"

namespace ledgerbridge::lattice::access {
namespace {

using ArchivePtr = std::unique_ptr<zip_t, void (*)(zip_t*)>;

/// Report data shrinks nearly as well at the quickest level as at the default one.
constexpr zip_uint32_t kDeflateLevel = 1;
/// The end record alone. libzip writes no file for an archive without entries.
constexpr char kEmptyArchive[22] = "PK\x05\x06";

ArchivePtr OpenArchive(const std::filesystem::path& path, int flags) {
    // `zip_discard` frees an archive without writing it, so an early return in `WriteArchive`
    // produces no zip.
    return {zip_open(path.c_str(), flags, nullptr), zip_discard};
}

bool AddFile(zip_t* archive, const CString& entryName, const CString& filePath) {
    if (!CFileToolkit::FileExist(filePath)) return false;
    // This only names the file. libzip reads it during `zip_close`, so it must still exist then.
    zip_source_t* source = zip_source_file(archive, NativePath(filePath).c_str(), 0, 0);
    if (!source) return false;
    const zip_int64_t index = zip_file_add(archive, entryName.ToUtf8().c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // The source belongs to the caller until `zip_file_add` succeeds; from then on the archive
        // frees it.
        zip_source_free(source);
        return false;
    }
    return zip_set_file_compression(archive, index, ZIP_CM_DEFLATE, kDeflateLevel) == 0;
}

/// Counts what really comes out, since the size that an entry declares may be a lie.
bool CopyEntry(zip_t* archive, int index, std::ostream& out, std::uint64_t& bytesAllowed) {
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> entry(zip_fopen_index(archive, index, 0),
                                                                  zip_fclose);
    if (!entry) return false;
    std::string piece(std::size_t{1} << 16, '\0');
    while (const zip_int64_t size = zip_fread(entry.get(), piece.data(), piece.size())) {
        // Checked before the write, so a piece that exceeds the allowance is dropped whole.
        if (size < 0 || static_cast<std::uint64_t>(size) > bytesAllowed) return false;
        // The caller's allowance stays reduced even when a later piece fails the entry.
        bytesAllowed -= size;
        if (!out.write(piece.data(), size)) return false;
    }
    return true;
}

}  // namespace

bool CLiteZipWrapper::Create() {
    filesByEntry_ = {};
    namesAreSound_ = true;
    // The dot makes an empty folder part mean the current directory.
    return CFileToolkit::DirectoryExist(CFileToolkit::GetFileDirectory(zipPath_) + L".");
}

void CLiteZipWrapper::ZipFile(TextView filePath) {
    ZipFile(CFileToolkit::GetFileLogicName(filePath), filePath);
}

void CLiteZipWrapper::ZipFile(TextView entryName, TextView filePath) {
    const CString name = ContainedPath(entryName).value_or(L"");
    const CString* earlier = filesByEntry_.Find(name);
    // `earlier` points at the value that the next line overwrites, so the paths are compared
    // first. Giving the same file twice under one name is allowed; a second file spoils the
    // archive until the next `Create`.
    if (name.IsEmpty() || (earlier && NativePath(*earlier) != NativePath(filePath))) namesAreSound_ = false;
    filesByEntry_[name] = filePath;
}

bool CLiteZipWrapper::Close() {
    if (!namesAreSound_) return false;
    if (filesByEntry_.empty()) return WriteFileBytes(zipPath_, {kEmptyArchive, sizeof kEmptyArchive});
    return ReplaceFile(zipPath_, [this](const std::filesystem::path& draft) { return WriteArchive(draft); });
}

bool CLiteZipWrapper::WriteArchive(const std::filesystem::path& draft) const {
    ArchivePtr archive = OpenArchive(draft, ZIP_CREATE | ZIP_TRUNCATE);
    if (!archive) return false;
    for (const auto& [entryName, filePath] : filesByEntry_) {
        if (!AddFile(archive.get(), entryName, filePath)) return false;
    }
    // A failed close leaves the archive allocated, and the deleter then discards it.
    if (zip_close(archive.get()) != 0) return false;
    archive.release();  // A successful close has freed it.
    return true;
}

CLiteUnzipWrapper::CLiteUnzipWrapper(TextView zipPath, TextView targetFolder, std::uint64_t maxBytes)
    : archive_(OpenArchive(NativePath(zipPath), ZIP_RDONLY)),
      targetFolder_(CFileToolkit::FormatDirectory(targetFolder)),
      bytesAllowed_(maxBytes) {}

int CLiteUnzipWrapper::GetFileCount() const {
    return archive_ ? static_cast<int>(zip_get_num_entries(archive_.get(), 0)) : 0;
}

CString CLiteUnzipWrapper::GetZipName(int index) const {
    const char* name = archive_ ? zip_get_name(archive_.get(), index, ZIP_FL_ENC_RAW) : nullptr;
    // The name is fetched as its stored bytes, which leaves the decoding to `DecodeEntryName`.
    // With backslashes replaced, the folder test in `UnzipFileAt` has one separator to look for.
    return DecodeEntryName(name ? name : "").Replaced(L"\\", L"/");
}

bool CLiteUnzipWrapper::UnzipFileAt(int index, TextView name) {
    const std::optional<CString> relative = ContainedPath(name);
    if (!archive_ || !relative) return false;
    const CString path = targetFolder_ + *relative;
    // The stored name decides whether the entry is a folder, not the `name` it is unpacked as.
    if (GetZipName(index).EndsWith(L"/")) return CFileToolkit::CreateDirectoryW(path);

    // An archive may hold a file without an entry for its folder.
    CFileToolkit::CreateDirectoryW(CFileToolkit::GetFileDirectory(path));
    return WriteFileStream(
        path, [&](std::ostream& out) { return CopyEntry(archive_.get(), index, out, bytesAllowed_); });
}

bool CLiteUnzipWrapper::UnzipAll() {
    bool whole = IsOpen();
    // `&=` does not short-circuit, so the entries after a failed one are still unpacked.
    for (int index = 0; index < GetFileCount(); ++index) whole &= UnzipFileAt(index, GetZipName(index));
    return whole;
}

}  // namespace ledgerbridge::lattice::access

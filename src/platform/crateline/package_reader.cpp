#include <archive.h>
#include <archive_entry.h>

#include <ostream>
#include <set>

#include "platform/crateline/package.h"
#include "platform/lattice/archive_entry.h"
#include "platform/lattice/exception.h"
#include "platform/lattice/files.h"

namespace ledgerbridge {
namespace {

constexpr std::size_t kPieceBytes = std::size_t{1} << 16;
constexpr int kMaxEntries = 100'000;

[[noreturn]] void ThrowDamaged() {
    throw CCoreException(L"工程文件已损坏或格式不正确！");
}

/// One pass over the files of a tar. Whatever makes the package unacceptable is a `CCoreException`.
class TarCursor {
public:
    explicit TarCursor(TextView path) : tar_(archive_read_new(), archive_read_free) {
        archive_read_support_format_tar(tar_.get());
        if (!CFileToolkit::FileExist(path)) throw CCoreException(L"工程文件不存在！");
        if (archive_read_open_filename(tar_.get(), NativePath(path).c_str(), kPieceBytes) != ARCHIVE_OK)
            ThrowDamaged();
    }

    /// Moves to the next file and gives its path within the package; nothing at the end.
    std::optional<CString> NextFile() {
        while (archive_entry* entry = NextEntry()) {
            CString path = CheckedPath(entry);
            CountAgainstLimits(entry);
            if (archive_entry_filetype(entry) == AE_IFREG) return path;
        }
        return std::nullopt;
    }

    /// Hands the bytes of the current file to `take`, piece by piece.
    template <class Take>
    void ReadFile(Take take) {
        while (const la_ssize_t size = archive_read_data(tar_.get(), piece_.data(), piece_.size())) {
            if (size < 0) ThrowDamaged();
            // A sparse file can give more than it declares.
            if (size > fileBytesLeft_) ThrowDamaged();
            fileBytesLeft_ -= size;
            take(std::string_view(piece_.data(), size));
        }
    }

private:
    archive_entry* NextEntry() {
        archive_entry* entry = nullptr;
        const int status = archive_read_next_header(tar_.get(), &entry);
        // A warning says that the name does not fit the process's locale; its bytes come through.
        if (status == ARCHIVE_OK || status == ARCHIVE_WARN) return entry;
        // Without the end marker the package was cut between two entries.
        const bool sawEndMarker =
            archive_filter_bytes(tar_.get(), 0) > archive_read_header_position(tar_.get());
        if (status != ARCHIVE_EOF || !sawEndMarker) ThrowDamaged();
        return nullptr;
    }

    static CString CheckedPath(archive_entry* entry) {
        const char* stored = archive_entry_pathname(entry);
        if (!stored) ThrowDamaged();
        const CString name = DecodeEntryName(stored);
        const std::optional<CString> path = ContainedPath(name);
        const auto type = archive_entry_filetype(entry);
        const bool isFile = type == AE_IFREG && path && !path->IsEmpty();
        const bool isFolder = type == AE_IFDIR && path;
        if (archive_entry_hardlink(entry) || !(isFile || isFolder))
            throw CCoreException(CString(L"工程文件含有不安全的条目：") + name);
        return *path;
    }

    void CountAgainstLimits(archive_entry* entry) {
        fileBytesLeft_ = archive_entry_size(entry);
        const auto size = static_cast<std::uint64_t>(fileBytesLeft_);
        if (size > bytesAllowed_ || --entriesAllowed_ < 0) throw CCoreException(L"工程文件解包后过大！");
        bytesAllowed_ -= size;
    }

    std::unique_ptr<archive, int (*)(archive*)> tar_;
    std::string piece_ = std::string(kPieceBytes, '\0');
    std::uint64_t bytesAllowed_ = kMaxUnpackedBytes;
    int entriesAllowed_ = kMaxEntries;
    la_int64_t fileBytesLeft_ = 0;
};

class TarPackage final : public IFilePackageEx, public IPwProjectFileVisitor {
public:
    bool AttachFile(TextView path) override { return Open(path); }
    void CloseFile() override { Close(); }
    bool FindEntry(TextView name) const override { return names_.contains(name); }
    std::vector<CString> EntryNames() const override { return {names_.begin(), names_.end()}; }
    CString GetErrorText() const override { return error_; }

    /// Goes through the whole package first, so that nothing of a bad one is ever written.
    bool Open(TextView path) override {
        Close();
        try {
            TarCursor cursor(path);
            while (std::optional<CString> name = cursor.NextFile()) names_.insert(std::move(*name));
            path_ = path;
            return true;
        } catch (const CCoreException& failure) {
            Close();
            return Fail(failure);
        }
    }

    void Close() override {
        path_.Clear();
        names_.clear();
    }

    std::optional<std::string> ReadEntry(TextView name) const override {
        if (!FindEntry(name)) return std::nullopt;
        try {
            std::string bytes;
            TarCursor cursor(path_);
            while (const std::optional<CString> current = cursor.NextFile()) {
                if (*current != name) continue;
                bytes.clear();  // As on extraction, the last entry of a name counts.
                cursor.ReadFile([&bytes](std::string_view piece) { bytes += piece; });
            }
            return bytes;
        } catch (const CCoreException&) {
            return std::nullopt;
        }
    }

    bool ExtractAll(TextView folder) override {
        if (path_.IsEmpty()) return false;
        try {
            TarCursor cursor(path_);
            while (const std::optional<CString> name = cursor.NextFile()) Extract(cursor, folder, *name);
            return true;
        } catch (const CCoreException& failure) {
            return Fail(failure);
        }
    }

private:
    static void Extract(TarCursor& cursor, TextView folder, const CString& name) {
        const CString path = CFileToolkit::FormatDirectory(folder) + name;
        CFileToolkit::CreateDirectoryW(CFileToolkit::GetFileDirectory(path));
        const bool written = WriteFileStream(path, [&cursor](std::ostream& out) {
            cursor.ReadFile([&out](std::string_view piece) { out << piece; });
            return true;
        });
        if (!written) throw CCoreException(CString(L"无法写出工程文件的条目：") + name);
    }

    bool Fail(const CCoreException& failure) {
        error_ = failure.GetMessage();
        return false;
    }

    CString path_;
    std::set<CString, std::less<>> names_;
    CString error_;
};

}  // namespace

std::unique_ptr<IFilePackageEx> Package::PACKAGEAPI_NewTarFilePackage() {
    return std::make_unique<TarPackage>();
}

std::unique_ptr<IPwProjectFileVisitor> Crateline::CreateFileVisitor() {
    return std::make_unique<TarPackage>();
}

}  // namespace ledgerbridge

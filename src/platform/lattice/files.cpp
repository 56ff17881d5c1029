#include "platform/lattice/files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <random>
#include <system_error>
#include <thread>

#include "platform/lattice/format.h"
#include "platform/lattice/memory.h"

namespace ledgerbridge {
namespace {

namespace fs = std::filesystem;

constexpr TextView kSeparators = L"/\\";
/// File systems allow 255 bytes in a name; the rest is left for a suffix and an extension.
constexpr std::size_t kMaxNameBytes = 200;

bool IsSeparator(wchar_t element) {
    return kSeparators.find(element) != TextView::npos;
}

/// Where the file name starts within `path`.
std::size_t NameStart(TextView path) {
    const std::size_t separator = path.find_last_of(kSeparators);
    return separator == TextView::npos ? 0 : separator + 1;
}

/// Keeps the reason of a failure for `GetWin32LastError`.
bool Succeeded(const std::error_code& error) {
    if (error) errno = error.value();
    return !error;
}

bool Fail(std::errc reason) {
    return Succeeded(std::make_error_code(reason));
}

CString UniqueName() {
    return CLibToolkit::CreateGuid().Trimmed(L"{}");
}

/// A file that is removed unless it has been renamed.
class DraftFile {
public:
    explicit DraftFile(const fs::path& folder) : path_(folder / ("." + UniqueName().ToUtf8() + ".tmp")) {}
    ~DraftFile() {
        const int reason = errno;
        std::error_code ignored;
        fs::remove(path_, ignored);
        errno = reason;
    }
    DraftFile(const DraftFile&) = delete;
    DraftFile& operator=(const DraftFile&) = delete;

    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

template <class Iterator>
std::vector<CString> PlainFiles(const fs::path& folder) {
    std::vector<CString> files;
    std::error_code error;
    for (Iterator entry(folder, fs::directory_options::skip_permission_denied, error);
         !error && entry != Iterator(); entry.increment(error)) {
        std::error_code ignored;
        if (entry->is_regular_file(ignored)) files.push_back(PathText(entry->path()));
    }
    std::ranges::sort(files, std::less<>());
    return files;
}

/// Hands the file's bytes to `take` piece by piece; false when it is no plain file or cannot be read.
template <class Take>
bool ReadPieces(TextView path, Take take) {
    if (!CFileToolkit::FileExist(path)) return Fail(std::errc::no_such_file_or_directory);
    std::ifstream in(NativePath(path), std::ios::binary);
    std::string piece(std::size_t{1} << 16, '\0');
    while (in.read(piece.data(), std::ssize(piece)).gcount() > 0) take(piece.data(), in.gcount());
    return in.eof() && !in.bad();
}

}  // namespace

fs::path NativePath(TextView path) {
    std::string native;
    for (const char byte : ToUtf8(path)) {
        const bool separator = byte == '/' || byte == '\\';
        if (!separator || !native.ends_with('/')) native += separator ? '/' : byte;
    }
    return native;
}

CString PathText(const fs::path& path) {
    return CString::FromUtf8(path.native());
}

CString SafeFileName(TextView name) {
    if (name.empty() || name == L"." || name == L"..") return L"_";
    CString safe;
    std::size_t bytes = 0;
    for (const wchar_t& element : name) {
        bytes += ToUtf8({&element, 1}).size();
        if (bytes > kMaxNameBytes) break;
        safe += IsSeparator(element) || element < L' ' || element == L'\x7F' ? L'_' : element;
    }
    return safe;
}

std::optional<std::string> ReadFileBytes(TextView path) {
    std::string bytes;
    std::error_code error;
    if (const auto size = fs::file_size(NativePath(path), error); !error) ReserveMore(bytes, size);
    if (!ReadPieces(path, [&bytes](const char* piece, std::streamsize size) { bytes.append(piece, size); }))
        return std::nullopt;
    return bytes;
}

bool ReplaceFile(TextView target, const std::function<bool(const fs::path&)>& write) {
    fs::path native = NativePath(target);
    std::error_code error;
    const fs::file_status old = fs::status(native, error);
    if (!native.has_filename() || fs::is_directory(old)) return Fail(std::errc::is_a_directory);
    if (fs::exists(old)) {
        if (!fs::is_regular_file(old)) return Fail(std::errc::invalid_argument);
        native = fs::canonical(native, error);  // A link keeps pointing at the file it named.
        if (!Succeeded(error)) return false;
    }

    const DraftFile draft(native.parent_path());
    if (!write(draft.Path())) return false;
    // Not every file system keeps permissions, and the contents matter more.
    if (fs::exists(old)) fs::permissions(draft.Path(), old.permissions() & fs::perms::all, error);
    fs::rename(draft.Path(), native, error);
    return Succeeded(error);
}

bool WriteFileStream(TextView path, const std::function<bool(std::ostream&)>& write) {
    return ReplaceFile(path, [&write](const fs::path& draft) {
        std::ofstream out(draft, std::ios::binary);
        if (!out || !write(out)) return false;
        out.close();
        return !out.fail();
    });
}

bool WriteFileBytes(TextView path, std::string_view bytes) {
    return WriteFileStream(
        path, [bytes](std::ostream& out) { return out.write(bytes.data(), std::ssize(bytes)).good(); });
}

namespace CFileToolkit {

CString FormatDirectory(TextView folder) {
    if (folder.empty()) return {};
    while (!folder.empty() && IsSeparator(folder.back())) folder.remove_suffix(1);
    return CString(folder) + L"/";
}

CString GetFileDirectory(TextView path) {
    return path.substr(0, NameStart(path));
}

CString GetFileLogicName(TextView path) {
    return path.substr(NameStart(path));
}

CString GetFileBaseName(TextView path) {
    const TextView name = path.substr(NameStart(path));
    return name.substr(0, name.rfind(L'.'));
}

CString GetFileExtendName(TextView path) {
    const TextView name = path.substr(NameStart(path));
    return name.substr(std::min(name.rfind(L'.'), name.size()));
}

CString LowerExtension(TextView path) {
    return GetFileExtendName(path).Lower();
}

bool FileExist(TextView path) {
    std::error_code ignored;
    return fs::is_regular_file(NativePath(path), ignored);
}

bool DirectoryExist(TextView folder) {
    std::error_code ignored;
    return fs::is_directory(NativePath(folder), ignored);
}

bool CreateDirectoryW(TextView folder) {
    std::error_code error;
    fs::create_directories(NativePath(folder), error);
    Succeeded(error);
    return DirectoryExist(folder);
}

std::vector<CString> ReadDirectory(TextView folder, Depth depth) {
    if (folder.empty()) return {};
    return depth == Depth::Flat ? PlainFiles<fs::directory_iterator>(NativePath(folder))
                                : PlainFiles<fs::recursive_directory_iterator>(NativePath(folder));
}

bool CopyFileW(TextView source, TextView target) {
    return WriteFileStream(target, [source](std::ostream& out) {
        return ReadPieces(source,
                          [&out](const char* piece, std::streamsize size) { out.write(piece, size); });
    });
}

bool MoveFileW(TextView source, TextView target) {
    std::error_code error;
    if (fs::exists(fs::symlink_status(NativePath(target), error))) return Fail(std::errc::file_exists);
    fs::rename(NativePath(source), NativePath(target), error);
    if (error == std::errc::cross_device_link) return CopyFileW(source, target) && DeleteFileW(source);
    return Succeeded(error);
}

bool DeleteFileW(TextView path) {
    if (DirectoryExist(path)) return Fail(std::errc::is_a_directory);
    std::error_code error;
    const bool removed = fs::remove(NativePath(path), error);
    return Succeeded(error) && removed;
}

bool DeleteToRecycle(TextView path) {
    std::error_code error;
    const std::uintmax_t removed = fs::remove_all(NativePath(path), error);
    return Succeeded(error) && removed > 0;
}

}  // namespace CFileToolkit

namespace CLibToolkit {

CString CreateGuid() {
    std::random_device random;
    const std::uint32_t a = random(), b = random(), c = random(), d = random();
    // The fixed bits mark a version 4 (random) GUID.
    return Format(L"{{{:08X}-{:04X}-4{:03X}-{:04X}-{:04X}{:08X}}}", a, b >> 16, b & 0xFFF, 0x8000 | c >> 18,
                  c & 0xFFFF, d);
}

CString GetWin32LastError() {
    return CString::FromUtf8(std::generic_category().message(errno));
}

}  // namespace CLibToolkit

CString TempRoot() {
    std::error_code error;
    const fs::path root = fs::temp_directory_path(error);
    return CFileToolkit::FormatDirectory(error ? L"/tmp" : PathText(root));
}

WorkingFolder::WorkingFolder(TextView root) {
    constexpr int kAttempts = 5;
    for (int attempt = 1;; ++attempt) {
        path_ = CFileToolkit::FormatDirectory(root) + UniqueName() + L"/";
        CFileToolkit::CreateDirectoryW(root);
        if (::mkdir(NativePath(path_).c_str(), S_IRWXU) == 0 || attempt == kAttempts) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

WorkingFolder::~WorkingFolder() {
    CFileToolkit::DeleteToRecycle(path_);
}

bool WorkingFolder::Exists() const {
    return CFileToolkit::DirectoryExist(path_);
}

CString WorkingFolder::CopyIn(TextView source) const {
    const CString copy = path_ + CFileToolkit::GetFileLogicName(source);
    if (!CFileToolkit::CopyFileW(source, copy)) CFileToolkit::DeleteFileW(copy);
    return copy;
}

}  // namespace ledgerbridge

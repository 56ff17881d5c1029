#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <ctime>

#include "platform/crateline/package.h"
#include "platform/lattice/files.h"

namespace ledgerbridge::Crateline {
namespace {

bool AppendFile(archive* tar, const CString& file) {
    const std::optional<std::string> bytes = ReadFileBytes(file);
    if (!bytes) return false;

    const std::unique_ptr<archive_entry, void (*)(archive_entry*)> entry(archive_entry_new(),
                                                                         archive_entry_free);
    archive_entry_set_pathname(entry.get(), CFileToolkit::GetFileLogicName(file).ToUtf8().c_str());
    archive_entry_set_mode(entry.get(), AE_IFREG | 0644);
    archive_entry_set_size(entry.get(), std::ssize(*bytes));
    archive_entry_set_mtime(entry.get(), std::time(nullptr), 0);
    return archive_write_header(tar, entry.get()) == ARCHIVE_OK &&
           archive_write_data(tar, bytes->data(), bytes->size()) == std::ssize(*bytes);
}

}  // namespace

bool WritePackage(TextView path, const std::vector<CString>& files) {
    return ReplaceFile(path, [&files](const std::filesystem::path& draft) {
        const std::unique_ptr<archive, int (*)(archive*)> tar(archive_write_new(), archive_write_free);
        // The GNU format stores names of any length as they are, whatever the locale.
        return archive_write_set_format_gnutar(tar.get()) == ARCHIVE_OK &&
               archive_write_open_filename(tar.get(), draft.c_str()) == ARCHIVE_OK &&
               std::ranges::all_of(files,
                                   [&tar](const CString& file) { return AppendFile(tar.get(), file); }) &&
               archive_write_close(tar.get()) == ARCHIVE_OK;
    });
}

}  // namespace ledgerbridge::Crateline

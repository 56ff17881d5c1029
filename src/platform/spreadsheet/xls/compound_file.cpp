/*
 * Reads and writes the container around an .xls workbook, using libgsf. ReadCompoundFile checks
 * the header and sector tables itself before libgsf sees the bytes, then takes out the workbook
 * stream and those other entries that may stay beside a new one. SaveCompoundFile writes a draft
 * with the workbook stream first and those entries after it, and reports failure if any write or
 * close fails. A workbook that cannot be read is an error, while another entry that cannot be read
 * is left out.
 */
#include "platform/spreadsheet/xls/compound_file.h"

#include <gsf/gsf.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <span>

#include "platform/lattice/files.h"
#include "platform/spreadsheet/xls/biff.h"

namespace ledgerbridge::spreadsheet::xls {
namespace {

constexpr std::string_view kSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr char kStreamName[] = "Workbook";
constexpr char kOlderStreamName[] = "Book";
constexpr char kEncryptedPackage[] = "EncryptedPackage";
/// Entries that would be wrong beside a new workbook stream: pivot caches, change logs and signatures.
constexpr const char* kBoundToWorkbook[] = {kStreamName,   kOlderStreamName, "_SX_DB_CUR",
                                            "_SX_DB",      "Revision Log",   "User Names",
                                            "_signatures", "_xmlsignatures"};
// Bounds the recursion of EntryReader; entries nested deeper are left out.
constexpr int kDeepestStorage = 16;
constexpr ClassId kWorkbookClass = {0x20, 0x08, 0x02, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
/// A shorter stream would go into the container's small sectors, where Excel does not expect a workbook.
constexpr std::size_t kShortestStream = 4096;

constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kSectorShiftAt = 0x1E;
constexpr std::size_t kTableCountAt = 0x2C;
constexpr std::size_t kDirectoryStartAt = 0x30;
constexpr std::size_t kTableListStartAt = 0x44;
constexpr std::size_t kHeaderTableListAt = 0x4C;
// 109 numbers of four bytes from 0x4C fill the header exactly: 76 + 436 = 512.
constexpr std::size_t kHeaderTableListLength = 109;
constexpr std::size_t kDirectoryEntrySize = 128;
// At 128 bytes each, this allows a directory of one megabyte.
constexpr std::size_t kMostDirectoryEntries = 8192;

// Gives up one reference to a GObject. `Owned` does not call it for null, so a failed libgsf call
// can be wrapped first and tested afterwards.
struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using Owned = std::unique_ptr<T, Unref>;

/// libgsf reports damage through GLib's log as well as through its results. This drops the log's copy.
class QuietLog {
public:
    // The handlers are set for the whole process and not just for one call, so the object should
    // live only as long as the work with libgsf.
    QuietLog() {
        for (std::size_t i = 0; i < kDomains.size(); ++i) {
            handlers_[i] = g_log_set_handler(
                kDomains[i], G_LOG_LEVEL_MASK, [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {},
                nullptr);
        }
    }
    ~QuietLog() {
        for (std::size_t i = 0; i < kDomains.size(); ++i) g_log_remove_handler(kDomains[i], handlers_[i]);
    }
    // A copy would remove the same handlers a second time.
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    static constexpr std::array kDomains = {"libgsf", "libgsf:msole"};
    std::array<guint, kDomains.size()> handlers_{};
};

/// Follows the sector chains of a container just far enough to measure its directory.
class SectorChains {
public:
    SectorChains(std::string_view file, std::size_t sectorSize) : file_(file), sectorSize_(sectorSize) {}

    /// libgsf reads the directory recursively and sorts it in quadratic time, so a huge one must not reach
    /// it.
    bool DirectoryIsModest() const {
        // The count also ends a chain that runs in a circle. Sectors of 512 bytes hold 4 entries
        // each, so the walk gives up at sector 2049, when it reaches 8196.
        std::size_t entries = 0;
        for (u32 sector = Link(kDirectoryStartAt); Exists(sector); sector = Next(sector)) {
            entries += sectorSize_ / kDirectoryEntrySize;
            if (entries > kMostDirectoryEntries) return false;
        }
        return true;
    }

    /// Whether the allocation table has a sector beyond the end, or uses one there: the file was cut short.
    bool EndsEarly() const {
        const std::size_t perSector = sectorSize_ / kLinkSize;
        // Looks only at the tables that the header itself lists.
        const std::size_t tables = std::min<std::size_t>(Link(kTableCountAt), kHeaderTableListLength);
        for (std::size_t index = 0; index < tables; ++index) {
            const u32 table = TableSector(index);
            // A marker in place of a sector number means there is no table here to look at.
            if (table > kHighestSector) continue;
            if (!Exists(table)) return true;
            for (std::size_t i = 0; i < perSector; ++i) {
                const u32 next = Link(table, i);
                // Entry `i` of table `index` stands for one sector: with 512 bytes and 128 entries
                // per table, entry 5 of table 1 is sector 133. If that entry is not free, its
                // sector has to be in the file.
                if (next != kNoSector && !Exists(static_cast<u32>(index * perSector + i))) return true;
            }
        }
        return false;
    }

private:
    static constexpr u32 kNoSector = 0xFFFFFFFF;
    /// Numbers above this one mark the end of a chain, free sectors and the like.
    static constexpr u32 kHighestSector = 0xFFFFFFF9;
    static constexpr std::size_t kLinkSize = sizeof(u32);

    // The header takes the place of one sector, so sector 0 begins at `sectorSize_`. The sum is
    // made in `std::size_t` because the highest markers would wrap to zero in 32 bits. Those
    // markers come out as not existing, which is what ends a chain.
    bool Exists(u32 sector) const { return (sector + std::size_t{1}) * sectorSize_ < file_.size(); }
    u32 Link(std::size_t at) const { return Load<u32>(file_, at); }
    u32 Link(u32 sector, std::size_t index) const {
        // A sector that is not there reads as free, so a broken chain simply stops.
        return Exists(sector) ? Link((sector + std::size_t{1}) * sectorSize_ + index * kLinkSize) : kNoSector;
    }

    /// Where the allocation table's sector number `index` lies.
    u32 TableSector(std::size_t index) const {
        if (index < kHeaderTableListLength) return Link(kHeaderTableListAt + index * kLinkSize);
        // The last number in each list sector leads to the next list sector, which leaves 127 of
        // the 128 in 512 bytes. Index 300 is 191 past the header's 109, so it is number 64 in the
        // second list sector.
        const std::size_t perSector = sectorSize_ / kLinkSize - 1;
        u32 list = Link(kTableListStartAt);
        for (index -= kHeaderTableListLength; index >= perSector; index -= perSector)
            list = Link(list, perSector);
        return Link(list, index);
    }

    // The entry of a sector holds the number of the one after it. With 128 entries per table,
    // sector 300 is entry 44 of table 2.
    u32 Next(u32 sector) const {
        const std::size_t perSector = sectorSize_ / kLinkSize;
        return Link(TableSector(sector / perSector), sector % perSector);
    }

    std::string_view file_;
    std::size_t sectorSize_;
};

/// Nothing for a file that is no container.
std::optional<std::size_t> SectorSize(std::string_view file) {
    if (file.size() < kHeaderSize || !file.starts_with(kSignature)) return std::nullopt;
    const auto shift = Load<u16>(file, kSectorShiftAt);
    // Only sectors of 512 and 4096 bytes are accepted. This also keeps the shift and the divisions
    // by the sector size within range.
    if (shift != 9 && shift != 12) return std::nullopt;
    return std::size_t{1} << shift;
}

// An entry without a name matches nothing.
bool IsNamed(const char* name, const char* wanted) {
    return name && g_ascii_strcasecmp(name, wanted) == 0;
}

/// Reads entries, in all no more bytes than the file has: hostile ones may share their sectors.
class EntryReader {
public:
    // One reader serves the workbook stream and all other entries, so that they draw on the same
    // budget.
    explicit EntryReader(std::size_t fileSize) : budget_(fileSize) {}

    std::optional<Entry> Read(GsfInfile* parent, int index, int depth = 0) {
        const char* name = gsf_infile_name_by_index(parent, index);
        const Owned<GsfInput> input(name && depth < kDeepestStorage ? gsf_infile_child_by_index(parent, index)
                                                                    : nullptr);
        // A missing name, too deep a level and a failed open all end here, and the caller goes on
        // without the entry.
        if (!input) return std::nullopt;

        Entry entry{.name = name};
        // libgsf gives a negative count for a stream, so zero is an empty storage. Setting the
        // class, even to zeros, marks the entry as a storage, and WriteEntries tells the two apart
        // by it.
        if (const int count = gsf_infile_num_children(GSF_INFILE(input.get())); count >= 0) {
            gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(input.get()), entry.storageClass.emplace().data());
            for (int i = 0; i < count; ++i) {
                // A child that cannot be read is dropped, and its siblings stay.
                if (auto child = Read(GSF_INFILE(input.get()), i, depth + 1))
                    entry.children.push_back(std::move(*child));
            }
            return entry;
        }
        const std::optional<std::string_view> bytes = Borrow(input.get());
        if (!bytes) return std::nullopt;
        entry.bytes = *bytes;
        return entry;
    }

    /// The bytes of a stream: in the file itself when they lie together there, otherwise in a buffer of
    /// `stream`.
    std::optional<std::string_view> Borrow(GsfInput* stream) {
        const auto size = static_cast<std::size_t>(gsf_input_size(stream));
        // An empty stream is a success with no bytes, unlike the failures below.
        if (size == 0) return std::string_view();
        // Checked before reading, so no buffer is made for a size that the file could not fill.
        if (size > budget_) return std::nullopt;
        budget_ -= size;
        const guint8* bytes = gsf_input_read(stream, size, nullptr);
        if (!bytes) return std::nullopt;
        return std::string_view(reinterpret_cast<const char*>(bytes), size);
    }

private:
    std::size_t budget_;
};

/// A container without a workbook stream: an encrypted .xlsx is one, with its package inside.
[[noreturn]] void ThrowWithoutWorkbook(GsfInfile* root) {
    // Both cases throw; the package only decides whether the file is reported as encrypted or as
    // unsupported.
    for (int i = 0, count = gsf_infile_num_children(root); i < count; ++i) {
        if (IsNamed(gsf_infile_name_by_index(root, i), kEncryptedPackage))
            throw FormatError("it is encrypted", LoadFault::Encrypted);
    }
    throw FormatError("its container holds no workbook, as another Office document would",
                      LoadFault::Unsupported);
}

/// Writers disagree about the case of the name, and some file the stream under its older one.
Owned<GsfInput> OpenWorkbookStream(GsfInfile* root) {
    // The names are the outer loop, so a stream under the newer name wins even if one under the
    // older name is listed before it.
    for (const char* wanted : {kStreamName, kOlderStreamName}) {
        for (int i = 0, count = gsf_infile_num_children(root); i < count; ++i) {
            if (IsNamed(gsf_infile_name_by_index(root, i), wanted))
                return Owned<GsfInput>(gsf_infile_child_by_index(root, i));
        }
    }
    return nullptr;
}

bool WriteStream(GsfOutfile* parent, const char* name, std::span<const std::string_view> pieces) {
    const Owned<GsfOutput> stream(gsf_outfile_new_child(parent, name, /*is_dir=*/FALSE));
    if (!stream) return false;
    const bool written = std::ranges::all_of(pieces, [&](std::string_view bytes) {
        // Empty pieces are passed over, such as the padding of a workbook that is long enough.
        return bytes.empty() ||
               gsf_output_write(stream.get(), bytes.size(), reinterpret_cast<const guint8*>(bytes.data()));
    });
    // Close stands before `written` so that the stream is closed even after a failed write.
    return gsf_output_close(stream.get()) && written;
}

bool WriteEntries(GsfOutfile* parent, const std::vector<Entry>& entries) {
    return std::ranges::all_of(entries, [&](const Entry& entry) {
        // Without a class the entry is a stream. With one it is a storage, which is closed only
        // after its children have been written.
        if (!entry.storageClass)
            return WriteStream(parent, entry.name.c_str(), std::array{std::string_view(entry.bytes)});
        const Owned<GsfOutput> storage(gsf_outfile_new_child(parent, entry.name.c_str(), /*is_dir=*/TRUE));
        if (!storage) return false;
        gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(storage.get()), entry.storageClass->data());
        const bool written = WriteEntries(GSF_OUTFILE(storage.get()), entry.children);
        return gsf_output_close(storage.get()) && written;
    });
}

bool WriteContainer(std::FILE* file, std::span<const std::string_view> workbook,
                    const std::vector<Entry>& companions) {
    const QuietLog quiet;
    // The FILE stays open because SaveCompoundFile closes it and checks the outcome.
    const Owned<GsfOutput> sink(gsf_output_stdio_new_FILE(kStreamName, file, /*keep_open=*/TRUE));
    const Owned<GsfOutfile> root(gsf_outfile_msole_new(sink.get()));
    gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(root.get()), kWorkbookClass.data());
    const bool written =
        WriteStream(root.get(), kStreamName, workbook) && WriteEntries(root.get(), companions);
    // Closing the root completes the container, which can still write to the sink, so the sink's
    // error is asked for last.
    return gsf_output_close(GSF_OUTPUT(root.get())) && written && !gsf_output_error(sink.get());
}

}  // namespace

CompoundFile ReadCompoundFile(std::string_view file) {
    // The signature is tested before the length: a short file of another kind is reported as
    // another format, and only one that starts like an .xls as cut short.
    Require(file.starts_with(kSignature), "it is not an .xls workbook", LoadFault::OtherFormat);
    Require(file.size() >= kHeaderSize, "it ends within its header", LoadFault::Truncated);
    const std::optional<std::size_t> sectorSize = SectorSize(file);
    Require(sectorSize.has_value(), "the container has sectors of a known size");
    std::string padded;
    // 1000 bytes with sectors of 512 leave a tail of 488, so 24 zeros are added to make 1024.
    // Everything below then works on the copy.
    if (const std::size_t tail = file.size() % *sectorSize) {  // Some writers end with the last byte in use.
        padded.append(file).append(*sectorSize - tail, '\0');
    }
    const std::string_view sectors = padded.empty() ? file : padded;
    const SectorChains chains(sectors, *sectorSize);
    // Both checks have to come before libgsf opens the container.
    Require(!chains.EndsEarly(), "its container lists sectors beyond its end", LoadFault::Truncated);
    Require(chains.DirectoryIsModest(), "its container's directory is too large", LoadFault::TooLarge);

    const QuietLog quiet;
    const Owned<GsfInput> source(gsf_input_memory_new(reinterpret_cast<const guint8*>(sectors.data()),
                                                      std::ssize(sectors), /*needs_free=*/FALSE));
    const Owned<GsfInfile> root(gsf_infile_msole_new(source.get(), nullptr));
    Require(root != nullptr, "the container can be read");
    const Owned<GsfInput> stream = OpenWorkbookStream(root.get());
    if (!stream) ThrowWithoutWorkbook(root.get());
    EntryReader reader(sectors.size());
    const std::optional<std::string_view> workbook = reader.Borrow(stream.get());
    Require(workbook.has_value(), "the workbook stream can be read");

    CompoundFile contents{.workbook = *workbook};
    // When the view lies outside `file`, it points into `padded` or a buffer of libgsf, and both
    // are gone on return. The bytes then move to a string on the heap, whose address stays the
    // same when `contents` is moved. Otherwise the view stays in `file`, which the caller has to
    // keep alive. std::less gives an order even for pointers into unrelated memory, which a plain
    // `<` does not promise.
    if (std::less()(workbook->data(), file.data()) ||
        std::less()(file.data() + file.size(), workbook->data() + workbook->size())) {
        contents.gathered = std::make_unique<std::string>(*workbook);
        contents.workbook = *contents.gathered;
    }
    for (int i = 0, count = gsf_infile_num_children(root.get()); i < count; ++i) {
        const char* name = gsf_infile_name_by_index(root.get(), i);
        // The workbook streams are on this list as well, so the workbook is not read twice or
        // saved beside its replacement.
        if (std::ranges::any_of(kBoundToWorkbook, [&](const char* bound) { return IsNamed(name, bound); }))
            continue;
        if (auto entry = reader.Read(root.get(), i)) contents.companions.push_back(std::move(*entry));
    }
    return contents;
}

bool SaveCompoundFile(TextView path, std::vector<std::string_view> workbook,
                      const std::vector<Entry>& companions) {
    std::size_t size = 0;
    for (const std::string_view piece : workbook) size += piece.size();
    // A workbook of 3000 bytes gets 1096 zeros. For one of 5000 the minimum makes the difference
    // zero, where a plain subtraction would wrap. The string has to outlive the write below, since
    // `workbook` holds only a view of it.
    const std::string padding(kShortestStream - std::min(size, kShortestStream), '\0');
    workbook.push_back(padding);

    return ReplaceFile(path, [&](const std::filesystem::path& draft) {
        std::FILE* file = std::fopen(draft.c_str(), "wbe");
        if (!file) return false;
        const bool written = WriteContainer(file, workbook, companions) && !std::ferror(file);
        // fclose comes first so that it runs even after a failed write. It also flushes what is
        // still buffered, so its failure counts as a failure to save.
        return std::fclose(file) == 0 && written;
    });
}

}  // namespace ledgerbridge::spreadsheet::xls

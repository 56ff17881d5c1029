/*
 * Opens the zip in memory, indexes its entries and content types, and gives out parts as streams,
 * trees or whole parts. Reads go through Open, which charges the budget for what is inflated.
 * Stream, and ReadTree through it, notes a part as taken, and Carry leaves taken parts out, so
 * whatever the model reads itself must be read before Carry runs. CarryLoosePictures comes after
 * that, as it looks for pictures the package does not hold yet.
 */
#include "platform/spreadsheet/xlsx/package_reader.h"

#include <algorithm>
#include <filesystem>

namespace ledgerbridge::spreadsheet::xlsx {
namespace {

// More entries than this refuse the whole file, while a name over the limit below only leaves out
// its entry or link.
constexpr zip_int64_t kMaxEntries = 50'000;
constexpr std::size_t kMaxNameBytes = 1024;

std::string WithSlashes(std::string name) {
    std::ranges::replace(name, '\\', '/');
    return name;
}

/// The name of the part that `target` means when `source` says it.
std::string Resolve(std::string_view source, const std::string& target) {
    // From "xl/worksheets/sheet1.xml", "../drawings/drawing1.xml" gives
    // "xl/drawings/drawing1.xml". The leading slash stops surplus ".." at the root, and a target
    // that begins with a slash replaces the folder.
    const std::filesystem::path folder = std::string("/").append(FolderOf(source));
    return (folder / WithSlashes(target)).lexically_normal().relative_path().string();
}

}  // namespace

PackageReader::PackageReader(std::string_view file, Budget& budget) : budget_(budget) {
    // A zip is found from its end, so one that is embedded in another kind of file would open too.
    if (!file.starts_with("PK")) throw Damaged("it is not an .xlsx workbook", LoadFault::OtherFormat);
    // The zip reads straight from these bytes without copying or freeing them, so they must
    // outlive the reader.
    zip_source_t* source = zip_source_buffer_create(file.data(), file.size(), 0, nullptr);
    zip_error_t error;
    zip_error_init(&error);
    if (source) zip_.reset(zip_open_from_source(source, ZIP_RDONLY, &error));
    if (!zip_) {
        // Only a successful open takes over the source; after a failed one it is still ours to
        // free.
        zip_source_free(source);
        const int code = zip_error_code_zip(&error);
        zip_error_fini(&error);
        // The zip's directory is at its end, so a file that was cut short has none.
        if (code == ZIP_ER_NOZIP) throw Damaged("its zip has no directory at its end", LoadFault::Truncated);
        throw Damaged("its zip is inconsistent");
    }
    // The content types are themselves a part, found through the index, so the index comes first.
    IndexEntries();
    ReadContentTypes();
}

void PackageReader::IndexEntries() {
    const zip_int64_t count = zip_get_num_entries(zip_.get(), 0);
    if (count > kMaxEntries) throw Damaged("too many parts");
    for (zip_uint64_t index = 0; static_cast<zip_int64_t>(index) < count; ++index) {
        const char* stored = zip_get_name(zip_.get(), index, 0);
        std::string name = WithSlashes(stored ? stored : "");
        if (name.starts_with('/')) name.erase(0, 1);
        // Names that end in a slash are folders. An entry whose name cannot be read arrives here
        // empty and is skipped too.
        if (name.empty() || name.ends_with('/') || name.size() > kMaxNameBytes) continue;
        // When two entries share a key, the later one wins.
        entries_[PartKey(name)] = {index, name};
    }
}

void PackageReader::ReadContentTypes() {
    // Without this list the file still opens, and each part gets the fallback type.
    if (!Has(kContentTypesPart)) return;
    const Tree types = ReadTree(kContentTypesPart);
    for (const Node entry : types.document_element()) {
        const char* type = entry.attribute("ContentType").value();
        // The key function serves here for its lower case, so "PNG" and "png" meet. For an
        // override it also drops the leading slash of the part's name.
        if (LocalName(entry) == "Default")
            typesByExtension_[PartKey(entry.attribute("Extension").value())] = type;
        if (LocalName(entry) == "Override") typesByName_[PartKey(entry.attribute("PartName").value())] = type;
    }
}

std::string PackageReader::ContentType(std::string_view name) const {
    // A type stated for the part itself goes before the one for its extension.
    if (const auto own = typesByName_.find(PartKey(name)); own != typesByName_.end()) return own->second;
    const auto common = typesByExtension_.find(PartKey(ExtensionOf(name)));
    return common != typesByExtension_.end() ? common->second : "application/octet-stream";
}

Relationships PackageReader::RelationshipsOf(std::string_view name) {
    const std::string listName = RelationshipsPartOf(name);
    // Having no list is normal and means that the part points at nothing.
    if (!Has(listName)) return {};
    const Tree list = ReadTree(listName);
    Relationships links;
    std::set<std::string> ids;
    for (const Node entry : list.document_element()) {
        Relationship link{entry.attribute("Id").value(), entry.attribute("Type").value(),
                          entry.attribute("Target").value()};
        if (std::string_view(entry.attribute("TargetMode").value()) == "External") {
            link.mode = Relationship::Mode::External;
        } else if (link.target.starts_with('#')) {
            link.mode = Relationship::Mode::Fragment;
        } else {
            if (link.target.size() > kMaxNameBytes) continue;
            const auto target = entries_.find(PartKey(Resolve(name, link.target)));
            // A link to a part that the file lacks is dropped, so a link of mode Part that leaves
            // here names an entry that exists, spelled as in the zip.
            if (target == entries_.end()) continue;
            link.target = target->second.name;
        }
        // Elements refer to links by id, so one without an id is of no use, and of two with the
        // same id the first stays.
        if (!link.id.empty() && ids.insert(link.id).second) links.push_back(std::move(link));
    }
    return links;
}

ByteSource PackageReader::Open(std::string_view name) {
    const auto entry = entries_.find(PartKey(name));
    zip_file_t* opened =
        entry == entries_.end() ? nullptr : zip_fopen_index(zip_.get(), entry->second.index, 0);
    if (!opened) {
        // An encrypted entry fails to open like a damaged one. Its directory record tells them
        // apart, but the method may be read only when `valid` says it was filled in.
        zip_stat_t stat;
        const bool encrypted =
            entry != entries_.end() && zip_stat_index(zip_.get(), entry->second.index, 0, &stat) == 0 &&
            (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
        if (encrypted) throw Damaged("it is encrypted", LoadFault::Encrypted);
        throw Damaged(entry == entries_.end() ? "a part is missing" : "a part cannot be read");
    }
    // The source keeps the entry open until its last copy is gone. It uses the reader's budget and
    // zip, so it must not outlive the reader.
    return [this, file = std::shared_ptr<zip_file_t>(opened, zip_fclose)](std::span<char> buffer) {
        const zip_int64_t count = zip_fread(file.get(), buffer.data(), buffer.size());
        if (count < 0) throw Damaged("a part does not inflate");
        // The charge is for bytes that really came out, not for the size that the zip states.
        budget_.Inflate(static_cast<std::size_t>(count));
        return static_cast<std::size_t>(count);
    };
}

void PackageReader::Stream(std::string_view name, XmlHandler& handler) {
    // Marked before parsing, so a part counts as taken even when its parse fails.
    taken_.insert(PartKey(name));
    ParseXml(Open(name), handler);
}

Tree PackageReader::ReadTree(std::string_view name) {
    Tree tree;
    TreeBuilder builder(tree, budget_);
    Stream(name, builder);
    return tree;
}

Part PackageReader::ReadPart(const std::string& name) {
    Part part{.name = name, .contentType = ContentType(name), .relationships = RelationshipsOf(name)};
    budget_.Hold(part.contentType.size());
    // Opened directly and not through Stream, so the part itself is not marked as taken; its list
    // of relationships, read above, is.
    const ByteSource source = Open(name);
    char buffer[16 << 10];
    while (const std::size_t count = source(buffer)) {
        budget_.Hold(2 * count);
        part.bytes.append(buffer, count);
    }
    return part;
}

void PackageReader::Carry(Relationships& links, Package& package) {
    std::vector<Relationships*> pending{&links};
    while (!pending.empty()) {
        Relationships& next = *pending.back();
        pending.pop_back();
        // Links to parts that the model took go, and so do links to relationship lists, whose
        // content is held in `relationships` instead.
        std::erase_if(next, [&](const Relationship& link) {
            return link.mode == Relationship::Mode::Part &&
                   (taken_.contains(PartKey(link.target)) || ExtensionOf(PartKey(link.target)) == "rels");
        });
        for (const Relationship& link : next) {
            // A part already in the package is not read again, which also ends the walk when parts
            // point at each other.
            if (link.mode != Relationship::Mode::Part || package.Find(link.target)) continue;
            package.Add(ReadPart(link.target));
            // The part's own links are pruned and followed in a later round. The pointer stays
            // good while more parts are added.
            pending.push_back(&package.Find(link.target)->relationships);
        }
    }
}

std::vector<std::string> PackageReader::CarryLoosePictures(Package& package) {
    Relationships loose;
    for (const auto& [key, entry] : entries_) {
        // An image that the package lacks was not reached by any link that Carry followed.
        if (!package.Find(key) && ContentType(key).starts_with("image/"))
            loose.push_back({.target = entry.name});
    }
    // These links have no id or type and serve only to pass the names to Carry. It removes those
    // of taken parts, so the names are collected afterwards.
    Carry(loose, package);
    std::vector<std::string> names;
    for (const Relationship& link : loose) names.push_back(link.target);
    return names;
}

}  // namespace ledgerbridge::spreadsheet::xlsx

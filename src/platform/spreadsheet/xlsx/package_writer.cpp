/*
 * Gathers the parts of a package in memory, then zips them. Adding a part records its content
 * type, writes a relationships part beside it and notes the names it links to; `Finish` follows
 * those names through the carried parts until no new one turns up, puts the content types in front
 * and zips the list. Entries only view their bytes: what is built here is parked in `owned_`,
 * while unedited carried parts are viewed where they lie, so both must last until the zip is
 * closed.
 */
#include "platform/spreadsheet/xlsx/package_writer.h"

#include <fmt/format.h>
#include <zip.h>

#include <filesystem>
#include <memory>

#include "platform/spreadsheet/xlsx/schema.h"

namespace ledgerbridge::spreadsheet::xlsx {
namespace {

/// The usual level takes three times as long, for a file that is a sixth smaller.
constexpr zip_uint32_t kDeflateLevel = 2;
/// A fixed date, 2 January 2000, so that the same book gives the same bytes.
constexpr time_t kEntryTime = 946'771'200;

// The first gap takes the XML declaration, the second the overrides. Relationships parts are
// covered by the "rels" default, so they get no override.
constexpr char kContentTypes[] =
    R"({}<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>{}</Types>)";

// Both paths are made absolute to share a root. From "xl/worksheets/sheet1.xml" to
// "xl/drawings/drawing1.xml" gives "../drawings/drawing1.xml".
std::string RelativeName(std::string_view source, const std::string& target) {
    const std::filesystem::path folder = std::string("/").append(FolderOf(source));
    return std::filesystem::path("/" + target).lexically_relative(folder).string();
}

// A short read counts as a failure, so a cut-off file is not handed on.
std::optional<std::string> BytesOf(zip_source_t* source) {
    zip_stat_t stat;
    if (zip_source_stat(source, &stat) != 0 || zip_source_open(source) != 0) return std::nullopt;
    std::string bytes(stat.size, '\0');
    const zip_int64_t count = zip_source_read(source, bytes.data(), bytes.size());
    zip_source_close(source);
    if (count != std::ssize(bytes)) return std::nullopt;
    return bytes;
}

}  // namespace

void PackageWriter::Add(const std::string& name, const std::string& contentType, std::string bytes,
                        const Relationships& links) {
    AddView(name, contentType, Own(std::move(bytes)), links);
}

void PackageWriter::AddView(const std::string& name, const std::string& contentType, std::string_view bytes,
                            const Relationships& links) {
    // The first part of a name wins; a later one leaves no entry, type or links.
    if (!written_.insert(PartKey(name)).second) return;
    entries_.push_back({name, bytes});
    typeOverrides_ += "<Override";
    AppendAttribute(typeOverrides_, "PartName", "/" + name);
    AppendAttribute(typeOverrides_, "ContentType", contentType);
    typeOverrides_ += "/>";
    AddLinks(name, links);
}

void PackageWriter::AddLinks(std::string_view source, const Relationships& links) {
    if (links.empty()) return;
    std::string xml(kXmlDeclaration);
    xml += R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    for (const Relationship& link : links) {
        const bool toPart = link.mode == Relationship::Mode::Part;
        // Only noted here. `Finish` finds out whether a carried part stands behind the name.
        if (toPart) wanted_.push_back(link.target);
        xml += "<Relationship";
        AppendAttribute(xml, "Id", link.id);
        AppendAttribute(xml, "Type", link.type);
        AppendAttribute(xml, "Target", toPart ? RelativeName(source, link.target) : link.target);
        if (link.mode == Relationship::Mode::External) AppendAttribute(xml, "TargetMode", "External");
        xml += "/>";
    }
    entries_.push_back({RelationshipsPartOf(source), Own(xml + "</Relationships>")});
}

std::optional<std::string> PackageWriter::Finish(const Relationships& links) {
    AddLinks("", links);
    // Goes by index because `AddView` appends to `wanted_` during the loop, which could invalidate
    // iterators. Parts that link to each other end the loop, as the second visit finds them in
    // `written_`.
    for (std::size_t next = 0; next < wanted_.size(); ++next) {
        const Part* part = carried_.Find(wanted_[next]);
        if (!part || written_.contains(PartKey(part->name))) continue;
        const std::string_view bytes = part->edited ? Own(PartXml(*part->tree)) : part->bytes;
        AddView(part->name, part->contentType, bytes, part->relationships);
    }
    // Has to wait for the loop, which still adds overrides.
    entries_.push_front(
        {kContentTypesPart, Own(fmt::format(kContentTypes, kXmlDeclaration, typeOverrides_))});
    return Zip();
}

std::optional<std::string> PackageWriter::Zip() const {
    // Declared before the archive, so that it is released after it.
    const std::unique_ptr<zip_source_t, decltype(&zip_source_free)> file(
        zip_source_buffer_create(nullptr, 0, 0, nullptr), zip_source_free);
    std::unique_ptr<zip_t, decltype(&zip_discard)> zip(
        file ? zip_open_from_source(file.get(), ZIP_TRUNCATE, nullptr) : nullptr, zip_discard);
    if (!zip) return std::nullopt;
    // Without a second reference, closing would free the buffer that `BytesOf` reads.
    zip_source_keep(file.get());  // The archive has taken over the first reference.
    for (const Entry& entry : entries_) {
        zip_source_t* source = zip_source_buffer(zip.get(), entry.bytes.data(), entry.bytes.size(), 0);
        const zip_int64_t added =
            source ? zip_file_add(zip.get(), entry.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        // The archive owns a source only once it is added, so a refused one is freed here.
        if (added < 0) {
            zip_source_free(source);
            return std::nullopt;
        }
        const auto index = static_cast<zip_uint64_t>(added);
        zip_set_file_compression(zip.get(), index, ZIP_CM_DEFLATE, kDeflateLevel);
        zip_file_set_mtime(zip.get(), index, kEntryTime, 0);
    }
    if (zip_close(zip.get()) != 0) return std::nullopt;
    static_cast<void>(zip.release());  // Closing has freed it.
    return BytesOf(file.get());
}

}  // namespace ledgerbridge::spreadsheet::xlsx

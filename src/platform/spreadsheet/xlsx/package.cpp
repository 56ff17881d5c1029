/*
 * Keeps the carried parts in a map under their PartKey, parses them when first asked, and copies
 * them with what they point at. RootOf gives callers a live tree to edit, and they set `edited` on
 * the part; Duplicate relies on that flag to choose between tree and bytes. Pointers to parts stay
 * good while others are added, since a map does not move its elements.
 */
#include "platform/spreadsheet/xlsx/package.h"

#include <utility>

namespace ledgerbridge::spreadsheet::xlsx {
namespace {

/// A drawing, its chart, the chart's shapes: nothing that belongs to a sheet lies much deeper.
constexpr int kMaxDuplicationDepth = 8;

/// Excel writes its legacy drawings with HTML's unclosed line breaks.
std::string WithClosedBreaks(std::string_view vml) {
    constexpr std::string_view kBreak = "<br>";
    std::string closed;
    // Each round cuts the text after the break it closed, so what is left at the end has none:
    // "a<br>b" gives "a<br/>" and then "b".
    for (std::size_t at; (at = vml.find(kBreak)) != std::string_view::npos;
         vml.remove_prefix(at + kBreak.size())) {
        closed.append(vml.substr(0, at)).append("<br/>");
    }
    return closed.append(vml);
}

Tree Parse(std::string_view xml, Budget& budget) {
    Tree tree;
    try {
        budget.Inflate(xml.size());
        TreeBuilder builder(tree, budget);
        // Hands out the text in pieces of the parser's buffer size; a count of 0 marks the end.
        const auto source = [&](std::span<char> buffer) {
            const std::size_t count = xml.copy(buffer.data(), buffer.size());
            xml.remove_prefix(count);
            return count;
        };
        ParseXml(source, builder);
    } catch (const Damaged&) {
        // A failure halfway leaves a partial tree, which must not pass for the whole part.
        tree.reset();
    }
    return tree;
}

}  // namespace

// Drops one leading slash, decodes escapes, turns backslashes round and lowers ASCII letters:
// "/xl/My%20Chart.XML" gives "xl/my chart.xml". Other bytes pass unchanged.
std::string PartKey(std::string_view name) {
    if (name.starts_with('/')) name.remove_prefix(1);
    std::string key;
    for (std::size_t at = 0; at < name.size(); ++at) {
        auto byte = static_cast<unsigned char>(name[at]);
        if (byte == '%' && at + 2 < name.size()) {
            const char* const end = &name[at + 2] + 1;
            // Both digits must be hexadecimal, or the parse stops before `end` and the "%" stays
            // as it is.
            if (unsigned char code = 0; std::from_chars(end - 2, end, code, 16).ptr == end) {
                byte = code;
                at += 2;
            }
        }
        key += static_cast<char>(byte == '\\' ? '/' : byte >= 'A' && byte <= 'Z' ? byte | 0x20 : byte);
    }
    return key;
}

std::string_view FolderOf(std::string_view name) {
    // Without a slash, `rfind` gives npos, and adding 1 wraps it to 0, so the folder is empty.
    return name.substr(0, name.rfind('/') + 1);
}

std::string_view ExtensionOf(std::string_view name) {
    // Stopping at a slash as well keeps a dot in a folder's name from counting: "a.b/c" has no
    // extension.
    const std::size_t dot = name.find_last_of("./");
    return dot != std::string_view::npos && name[dot] == '.' ? name.substr(dot + 1) : std::string_view();
}

std::string RelationshipsPartOf(std::string_view name) {
    const std::string_view folder = FolderOf(name);
    return std::string(folder).append("_rels/").append(name.substr(folder.size())).append(".rels");
}

Part* Package::Find(std::string_view name) {
    return const_cast<Part*>(std::as_const(*this).Find(name));
}

const Part* Package::Find(std::string_view name) const {
    const auto found = parts_.find(PartKey(name));
    return found == parts_.end() ? nullptr : &found->second;
}

void Package::Add(Part part) {
    // The first part under a key stays; a later one is dropped.
    parts_.try_emplace(PartKey(part.name), std::move(part));
}

Node Package::RootOf(std::string_view name) {
    Part* part = Find(name);
    if (!part) return {};
    // A failed parse leaves an empty tree here, not an unset one, so it is not tried again on each
    // call.
    if (!part->tree) {
        part->tree = Parse(part->bytes, budget_);
        if (!part->tree->first_child() && ExtensionOf(name) == "vml")
            part->tree = Parse(WithClosedBreaks(part->bytes), budget_);
    }
    return part->tree->document_element();
}

std::string Package::Duplicate(std::string_view name) {
    std::map<std::string, std::string> copies;
    const Part* part = Find(name);
    return part ? Duplicate(*part, copies, 0) : std::string(name);
}

std::string Package::Duplicate(const Part& part, std::map<std::string, std::string>& copies, int depth) {
    if (part.contentType.starts_with("image/") || depth > kMaxDuplicationDepth) return part.name;
    // Two links to one part must lead to one copy. The name is recorded before the links are
    // followed, so parts that point at each other do not recurse without end.
    if (copies.contains(part.name)) return copies[part.name];
    int number = 1;
    const std::string name = copies[part.name] = FreeName(part.name, number);
    // Once a part is edited its bytes are out of date, so the copy is made from the tree.
    Add({name, part.contentType, part.edited ? PartXml(*part.tree) : part.bytes, part.relationships});
    for (Relationship& link : Find(name)->relationships) {
        const Part* target = link.mode == Relationship::Mode::Part ? Find(link.target) : nullptr;
        if (target) link.target = Duplicate(*target, copies, depth + 1);
    }
    return name;
}

std::string Package::FreeName(std::string_view wanted, int& next) const {
    const std::string_view extension = ExtensionOf(wanted);
    // The suffix includes the dot, if there is an extension: "xl/drawings/drawing1.xml" splits
    // into the stem "xl/drawings/drawing" and ".xml". With `next` at 1 and that name taken,
    // "drawing2.xml" is tried, and `next` ends at 3.
    const std::string_view suffix = wanted.substr(wanted.size() - extension.size() - !extension.empty());
    wanted.remove_suffix(suffix.size());
    const std::string stem(wanted.substr(0, wanted.find_last_not_of("0123456789") + 1));
    for (;;) {
        std::string name = stem + NumberText(next++).append(suffix);
        if (!Find(name)) return name;
    }
}

}  // namespace ledgerbridge::spreadsheet::xlsx

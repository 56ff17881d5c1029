#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/spreadsheet/xlsx/xml_tree.h"

// An .xlsx file is a zip of parts that point at each other. A part's name has no leading "/".

namespace ledgerbridge::spreadsheet::xlsx {

struct Relationship {
    enum class Mode {
        Part,
        External,
        /// A place in the workbook, such as "#Sheet1!A1".
        Fragment,
    };

    std::string id;
    std::string type;
    /// Of a part, its full name.
    std::string target;
    Mode mode = Mode::Part;

    /// The end of the type, such as "worksheet", which is the same in both dialects.
    std::string_view Kind() const { return std::string_view(type).substr(type.rfind('/') + 1); }
};

using Relationships = std::vector<Relationship>;

/// A key under which the spellings of one part's name meet.
std::string PartKey(std::string_view name);
/// "xl/a.xml" gives "xl/".
std::string_view FolderOf(std::string_view name);
/// "xl/a.xml" gives "xml".
std::string_view ExtensionOf(std::string_view name);
/// "xl/a.xml" gives "xl/_rels/a.xml.rels"; the package's own name is empty.
std::string RelationshipsPartOf(std::string_view name);

inline constexpr char kContentTypesPart[] = "[Content_Types].xml";

struct Part {
    std::string name;
    std::string contentType;
    std::string bytes;
    Relationships relationships;
    /// Parsed on demand; empty when the bytes are no sound XML.
    std::optional<Tree> tree;
    /// The tree has been edited, and is written in place of the bytes.
    bool edited = false;
};

/// The parts that are carried from the loaded file to the saved one. Only those that something still points
/// at are written, so nothing is ever removed here.
class Package {
public:
    Part* Find(std::string_view name);
    const Part* Find(std::string_view name) const;
    void Add(Part part);

    /// The root element of a part; null when it is missing or no sound XML.
    Node RootOf(std::string_view name);

    /// Copies a part, and those it points at but for pictures, under new names; gives the copy's name.
    std::string Duplicate(std::string_view name);

    /// A name that no part has, like `wanted` but for the number at the end of its stem. `next` is the first
    /// number to try, and becomes the one after the number taken.
    std::string FreeName(std::string_view wanted, int& next) const;

private:
    std::string Duplicate(const Part& part, std::map<std::string, std::string>& copies, int depth);

    std::map<std::string, Part> parts_;
    Budget budget_;
};

}  // namespace ledgerbridge::spreadsheet::xlsx

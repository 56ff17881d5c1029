#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "platform/spreadsheet/xlsx/xml_stream.h"
#include "platform/spreadsheet/xlsx/xml_text.h"

// Small parts are kept whole, so that what the model does not understand is written back as it came.

namespace ledgerbridge::spreadsheet::xlsx {

using Node = pugi::xml_node;
using Tree = pugi::xml_document;

/// Builds a tree from what the parser sees.
class TreeBuilder final : public XmlHandler {
public:
    TreeBuilder(Tree& tree, Budget& budget);

    void Start(const char* name, Attributes attributes) override;
    void End(const char* name) override;
    void Text(std::string_view piece) override { CollectText(text_, piece); }

private:
    void FlushText(bool keepBlank);

    Node open_;
    Budget& budget_;
    std::string text_;
};

/// The tree of XML that we wrote ourselves.
Tree TreeOf(const std::string& xml);
Tree CopyOf(const Tree& tree);

void AppendXml(std::string& out, Node node);
/// The bytes of a part.
std::string PartXml(const Tree& tree);

std::string_view LocalName(Node node);
/// The first child of this local name.
Node Child(Node parent, std::string_view localName);
/// The "r:id" attribute, whatever its prefix.
pugi::xml_attribute RelationshipId(Node node);

template <class Number>
std::optional<Number> NumberAttribute(Node node, const char* name) {
    return ParseNumber<Number>(node.attribute(name).value());
}

void SetAttribute(Node node, const char* name, const std::string& value);
/// Sets "count" to the number of children.
void SetCount(Node list);

// An `order` is a list of element names, each between spaces.

/// The child of this name, added at its place in `order` when there is none.
Node EnsureChild(Node parent, const char* name, std::string_view order);
/// A child that `order` does not name stays behind the one it follows.
void SortChildren(Node parent, std::string_view order);

/// Visits the elements below `parent` from the top, and removes those for which `keep` gives false, along
/// with the lists that this leaves empty, which the schema forbids.
void Prune(Node parent, const std::function<bool(Node)>& keep);

inline bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::ranges::find(names, name) != names.end();
}

}  // namespace ledgerbridge::spreadsheet::xlsx

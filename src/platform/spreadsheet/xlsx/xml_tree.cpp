/*
 * Builds, edits and prints pugixml trees for parts that are kept whole. TreeBuilder receives the
 * parser's events, charges each node to the Budget before adding it, and holds text back until the
 * next tag shows whether blanks matter. The other functions work on finished trees: they find
 * nodes by local name, keep children in the order a schema asks for, and prune elements together
 * with the containers that this leaves incomplete. PartXml turns a tree back into bytes.
 */
#include "platform/spreadsheet/xlsx/xml_tree.h"

#include <cstring>
#include <utility>
#include <vector>

#include "platform/spreadsheet/xlsx/schema.h"

namespace ledgerbridge::spreadsheet::xlsx {
namespace {

// What pugixml takes, twice over because a tree is copied for writing.
constexpr std::size_t kTreeBytes = 64 << 10;
constexpr std::size_t kNodeBytes = 160;

class StringWriter final : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out) : out_(out) {}
    void write(const void* data, std::size_t size) override {
        out_.append(static_cast<const char*>(data), size);
    }

private:
    std::string& out_;
};

// The position of the name in `order` serves as its rank: in " a b c ", "a" has 0, "b" 2 and "c"
// 4. The spaces keep "col" from matching inside "cols", so the first and last names need them on
// both sides too. A name not listed gets npos, which is above every rank.
std::size_t Rank(const char* name, std::string_view order) {
    return order.find(std::string(" ") + name + ' ');
}

/// Whether `parent` must go now that it has lost children.
bool IsLeftIncomplete(Node parent) {
    const std::string_view name = LocalName(parent);
    // This element and the next may still have other children, such as a Fallback, and yet lack
    // the one they depend on, so a test for no children at all would not do.
    if (name == "sparklineGroup") return !Child(parent, "sparklines");
    if (name == "AlternateContent") return !Child(parent, "Choice");
    return !parent.first_child() &&
           IsOneOf(name, {"cellWatches",     "Choice",           "colBreaks",       "conditionalFormattings",
                          "controls",        "customProperties", "dataValidations", "ext",
                          "extLst",          "hyperlinks",       "ignoredErrors",   "oleObjects",
                          "protectedRanges", "rowBreaks",        "scenario",        "scenarios",
                          "slicerList",      "smartTags",        "sortState",       "sparklineGroups",
                          "sparklines",      "tableParts",       "timelineRefs"});
}

/// Whether any child was removed.
bool PruneChildren(Node parent, const std::function<bool(Node)>& keep) {
    bool removed = false;
    for (Node child = parent.first_child(), next; child; child = next) {
        // Taken before the child may be removed, after which it has no siblings to ask.
        next = child.next_sibling();
        if (child.type() != pugi::node_element) continue;
        // A refused child goes with all below it, unvisited. A kept one goes only if it lost a
        // child itself, so a list that was empty from the start stays. As each removal is reported
        // upwards, losing the last sparkline can take away sparklines, sparklineGroup,
        // sparklineGroups and ext in turn.
        if (keep(child) && !(PruneChildren(child, keep) && IsLeftIncomplete(child))) continue;
        parent.remove_child(child);
        removed = true;
    }
    if (removed && parent.attribute("count")) SetCount(parent);
    if (removed && parent.attribute("manualBreakCount")) {
        const auto breaks = parent.children();
        parent.attribute("manualBreakCount") = std::count_if(
            breaks.begin(), breaks.end(), [](Node brk) { return brk.attribute("man").as_bool(); });
    }
    return removed;
}

}  // namespace

TreeBuilder::TreeBuilder(Tree& tree, Budget& budget) : open_(tree), budget_(budget) {
    budget_.Hold(kTreeBytes);
}

void TreeBuilder::Start(const char* name, Attributes attributes) {
    FlushText(false);
    // Charged before the node is made, so an overspent budget throws first. An element `<row
    // r="1">` costs 160 + 2 * 3 for the name and 160 + 2 * 2 for the attribute, 330 bytes in all.
    budget_.Hold(kNodeBytes + 2 * std::strlen(name));
    open_ = open_.append_child(name);
    for (; *attributes; attributes += 2) {
        budget_.Hold(kNodeBytes + 2 * (std::strlen(attributes[0]) + std::strlen(attributes[1])));
        open_.append_attribute(attributes[0]) = attributes[1];
    }
}

void TreeBuilder::End(const char*) {
    // Blanks are kept if the element has no children, so `<t> </t>` retains its space, while the
    // indentation between elements is dropped.
    FlushText(!open_.first_child());
    open_ = open_.parent();
}

void TreeBuilder::FlushText(bool keepBlank) {
    // Trimming only decides whether there is text to keep; what is stored keeps its outer blanks.
    if (!(keepBlank ? text_ : Trimmed(text_)).empty()) {
        budget_.Hold(kNodeBytes + 2 * text_.size());
        open_.append_child(pugi::node_pcdata).set_value(text_.c_str());
    }
    text_.clear();
}

Tree TreeOf(const std::string& xml) {
    Tree tree;
    // By default pugixml drops text of white space alone, so `<t> </t>` comes out empty here,
    // unlike in TreeBuilder.
    tree.load_string(xml.c_str());
    return tree;
}

Tree CopyOf(const Tree& tree) {
    Tree copy;
    copy.reset(tree);
    return copy;
}

void AppendXml(std::string& out, Node node) {
    StringWriter writer(out);
    // Raw format adds no line breaks or indentation, which would otherwise become part of the
    // content.
    node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
}

std::string PartXml(const Tree& tree) {
    std::string xml(kXmlDeclaration);
    AppendXml(xml, tree.document_element());
    return xml;
}

std::string_view LocalName(Node node) {
    const std::string_view name = node.name();
    // Without a colon, npos + 1 wraps to 0 and the whole name remains. The view points into the
    // node's own name and must not outlive it.
    return name.substr(name.find(':') + 1);
}

Node Child(Node parent, std::string_view localName) {
    return parent.find_child([&](Node child) { return LocalName(child) == localName; });
}

pugi::xml_attribute RelationshipId(Node node) {
    return node.find_attribute([](pugi::xml_attribute attribute) {
        const std::string_view name = attribute.name();
        return name.ends_with(":id") && name != "xmlns:id";
    });
}

void SetAttribute(Node node, const char* name, const std::string& value) {
    (node.attribute(name) ? node.attribute(name) : node.append_attribute(name)) = value.c_str();
}

void SetCount(Node list) {
    SetAttribute(list, "count", NumberText(std::distance(list.begin(), list.end())));
}

Node EnsureChild(Node parent, const char* name, std::string_view order) {
    if (const Node existing = parent.child(name)) return existing;
    const std::size_t rank = Rank(name, order);
    for (Node child = parent.last_child(); child; child = child.previous_sibling()) {
        // Searches from the end for the last child that belongs before the new one. With " a b c "
        // and the children a and c, a new b passes over c and lands after a. Children that `order`
        // does not name rank as npos and are passed over.
        if (Rank(child.name(), order) < rank) return parent.insert_child_after(name, child);
    }
    return parent.prepend_child(name);
}

void SortChildren(Node parent, std::string_view order) {
    std::vector<std::pair<std::size_t, Node>> ranked;
    for (const Node child : parent.children()) {
        const std::size_t rank = Rank(child.name(), order);
        // An unlisted child borrows the rank of the one before it, or 0 if it comes first, and the
        // stable sort then keeps the two together. With " a b ", the children b, x, a rank 2, 2, 0
        // and end up as a, b, x.
        ranked.emplace_back(rank != std::string_view::npos ? rank
                            : ranked.empty()               ? 0
                                                           : ranked.back().first,
                            child);
    }
    std::ranges::stable_sort(ranked, {}, &std::pair<std::size_t, Node>::first);
    // Moving every child to the end in sorted order rearranges them all. The list was gathered
    // beforehand because each move changes the sibling chain.
    for (const auto& [rank, child] : ranked) parent.append_move(child);
}

void Prune(Node parent, const std::function<bool(Node)>& keep) {
    PruneChildren(parent, keep);
}

}  // namespace ledgerbridge::spreadsheet::xlsx

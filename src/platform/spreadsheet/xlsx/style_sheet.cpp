/*
 * Reads the style part into the model's fonts, formats and number patterns, and writes it back by
 * editing a copy of the loaded tree. Both directions start with Complete, which gives the required
 * lists at least one entry, so checked ids can serve as indexes. Fonts and formats remember their
 * position as their origin; Rebuild copies that entry and changes just the flagged properties, so
 * details that the model does not hold survive. Since origins are positions, the tree given to
 * WriteStyles has to hold the same entries in the same order as when it was read.
 */
#include "platform/spreadsheet/xlsx/style_sheet.h"

#include <fmt/format.h>

#include <map>
#include <span>
#include <vector>

namespace ledgerbridge::spreadsheet::xlsx {
namespace {

using model::FontStyle;
using model::FormatStyle;

constexpr std::size_t kMaxCellFormats = 65'490;
constexpr std::size_t kMaxNumFormats = 206;
// From here to the last index, a palette index is cast straight to a Color, so the two numberings
// have to agree.
constexpr int kFirstPaletteIndex = 8;
constexpr int kLastPaletteIndex = 63;

// In the order of the enumerations.
constexpr std::string_view kHorizontal[] = {"general", "left",    "center",           "right",
                                            "fill",    "justify", "centerContinuous", "distributed"};
constexpr std::string_view kVertical[] = {"top", "center", "bottom", "justify", "distributed"};
// Styles outside this list, such as dashDot, are read as Dashed. The file's own style stays in
// place until the border is changed.
constexpr std::string_view kBorders[] = {"none",   "thin",  "medium", "dashed",
                                         "dotted", "thick", "double", "hair"};

/// The lists that every style sheet needs, each with the entry that Excel assumes without it.
constexpr char kPlainLists[] = R"(<styleSheet>
    <fonts><font><sz val="11"/><color theme="1"/><name val="Calibri"/></font></fonts>
    <fills><fill><patternFill patternType="none"/></fill></fills>
    <borders><border><left/><right/><top/><bottom/><diagonal/></border></borders>
    <cellStyleXfs><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>
    <cellXfs><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>
    <cellStyles><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>
</styleSheet>)";

template <class Enum>
Enum EnumOf(std::span<const std::string_view> names, std::string_view name, Enum otherwise) {
    // The position becomes the enumerator: "center" among the vertical names gives 1. A missing
    // attribute reads as empty text, matches nothing and gives the fallback.
    const auto found = std::ranges::find(names, name);
    return found == names.end() ? otherwise : static_cast<Enum>(found - names.begin());
}

std::string NameOf(std::span<const std::string_view> names, auto value) {
    const auto index = static_cast<std::size_t>(value);
    // A value beyond the names falls back to the first one instead of reading past the end.
    return std::string(names[index < names.size() ? index : 0]);
}

std::vector<Node> Entries(Node root, const char* list) {
    return {root.child(list).begin(), root.child(list).end()};
}

/// The entry that an id attribute names; an id that names none is set to the first.
std::uint32_t CheckedId(Node owner, const char* attribute, std::size_t count) {
    const auto id = NumberAttribute<std::uint32_t>(owner, attribute);
    if (id && *id < count) return *id;
    // With three entries, an id of 3 is rewritten to 0, while a missing attribute reads as 0 and
    // is not added. The result is a valid index only if the list has an entry, which Complete
    // ensures.
    if (owner.attribute(attribute)) SetAttribute(owner, attribute, "0");
    return 0;
}

/// Entries count by position. Some programs wrap each in a choice between their own form and the standard
/// one.
void KeepPlainEntries(Node list, std::string_view entryName) {
    for (Node entry = list.first_child(), next; entry; entry = next) {
        // Taken now, because the entry may be removed before the loop moves on.
        next = entry.next_sibling();
        if (entry.name() == entryName) continue;
        // The plain entry is moved out before its wrapper is removed, as removal destroys
        // everything inside. It takes the wrapper's place, so later entries keep their positions.
        // An entry without such a fallback is dropped.
        if (const Node plain = Child(Child(entry, "Fallback"), entryName))
            list.insert_move_before(plain, entry);
        list.remove_child(entry);
    }
}

/// Makes the lists sound, and gives the root.
Node Complete(Tree& tree, const Dialect& dialect) {
    // An empty tree or a foreign root is replaced by a bare style sheet, which the loop below then
    // fills.
    if (LocalName(tree.document_element()) != "styleSheet") {
        tree = TreeOf(fmt::format(R"(<styleSheet xmlns="{}"/>)", dialect.main));
    }
    const Node root = tree.document_element();
    const Tree plain = TreeOf(kPlainLists);
    for (const Node model : plain.document_element()) {
        Node list = EnsureChild(root, model.name(), kStyleSheetOrder);
        KeepPlainEntries(list, model.first_child().name());
        // An empty list gets the default entry, so that id 0 exists. CheckedId falls back to it.
        if (!list.first_child()) list.append_copy(model.first_child());
        SetCount(list);
    }
    return root;
}

std::optional<Color> RgbColor(std::string_view argb) {
    if (argb.size() < 6) return std::nullopt;
    std::uint32_t rgb = 0;
    const char* const end = argb.data() + argb.size();
    // Reads the last six digits, so "FF1F497D" and "1F497D" give the same colour and the alpha is
    // ignored. A character that is not a hex digit stops the parse before the end and gives no
    // colour.
    return std::from_chars(end - 6, end, rgb, 16).ptr == end ? model::PaletteColor(rgb) : std::nullopt;
}

// Holds nodes of the tree, which has to outlive it. Reading also repairs the tree, as CheckedId
// rewrites ids that point nowhere.
class StyleReader {
public:
    explicit StyleReader(Node root)
        : root_(root),
          fills_(Entries(root, "fills")),
          borders_(Entries(root, "borders")),
          parentCount_(Entries(root, "cellStyleXfs").size()) {
        for (const Node color : root.child("colors").child("indexedColors")) {
            // An unreadable colour still takes a place, so that the indexes after it stay right.
            ownPalette_.push_back(RgbColor(color.attribute("rgb").value()));
        }
    }

    model::Styles Read() {
        model::Styles styles{.fonts = {}, .formats = {}};
        for (const Node entry : root_.child("numFmts")) {
            const auto id = NumberAttribute<int>(entry, "numFmtId");
            if (id) styles.numFormats[*id] = DecodeText(entry.attribute("formatCode").value());
        }
        // Fonts come before formats, because ReadFormat checks each font id against the number of
        // fonts read.
        for (const Node font : root_.child("fonts"))
            styles.fonts.push_back(ReadFont(font, styles.fonts.size()));
        for (const Node xf : root_.child("cellXfs")) {
            styles.formats.push_back(ReadFormat(xf, styles.formats.size(), styles.fonts.size()));
        }
        if (styles.formats.size() > model::kMaxFormats) throw Damaged("too many formats");
        return styles;
    }

private:
    std::optional<Color> ReadColor(Node color) const {
        // An rgb value wins over an index. A colour given by theme has neither and reads as no
        // colour, as does an index above 63.
        if (color.attribute("rgb")) return RgbColor(color.attribute("rgb").value());
        const int index = NumberAttribute<int>(color, "indexed").value_or(-1);
        if (index < 0 || index > kLastPaletteIndex) return std::nullopt;
        if (index < std::ssize(ownPalette_)) return ownPalette_[index];
        // The first eight repeat the palette's first eight.
        return static_cast<Color>(index < kFirstPaletteIndex ? index + kFirstPaletteIndex : index);
    }

    FontStyle ReadFont(Node font, std::size_t index) const {
        const double size = NumberAttribute<double>(font.child("sz"), "val").value_or(FontStyle().size);
        // A bold element without a value means true, so only an explicit false turns it off. A
        // missing size takes the default of FontStyle before the clamp.
        return {.name = font.child("name").attribute("val").value(),
                .size = std::clamp(size, 1.0, 409.0),
                .bold = font.child("b") && font.child("b").attribute("val").as_bool(true),
                .color = ReadColor(font.child("color")),
                .origin = index,
                .changed = 0};
    }

    FormatStyle ReadFormat(Node xf, std::size_t index, std::size_t fontCount) const {
        // Called for its repair alone: Rebuild copies this attribute along with the entry, so a
        // bad id would otherwise be saved again.
        CheckedId(xf, "xfId", parentCount_);
        const Node alignment = xf.child("alignment");
        const Node fill = fills_[CheckedId(xf, "fillId", fills_.size())].child("patternFill");
        const Node border = borders_[CheckedId(xf, "borderId", borders_.size())];
        // Some files name the sides start and end instead of left and right. This one side stands
        // for the whole border in the model.
        const Node left = border.child("left") ? border.child("left") : border.child("start");
        // Other patterns and gradients read as None, but the entry in the file is left alone until
        // the fill is changed.
        const bool solid = std::string_view(fill.attribute("patternType").value()) == "solid";
        return {.font = CheckedId(xf, "fontId", fontCount),
                .numFormat = NumberAttribute<int>(xf, "numFmtId").value_or(0),
                .alignH = EnumOf(kHorizontal, alignment.attribute("horizontal").value(), AlignH::General),
                .alignV = EnumOf(kVertical, alignment.attribute("vertical").value(), AlignV::Bottom),
                .wrap = alignment.attribute("wrapText").as_bool(),
                .border = EnumOf(kBorders, left.attribute("style").as_string("none"), BorderStyle::Dashed),
                .pattern = solid ? FillPattern::Solid : FillPattern::None,
                .patternColor = ReadColor(fill.child("fgColor")),
                .origin = index,
                .changed = 0};
    }

    Node root_;
    std::vector<Node> fills_;
    std::vector<Node> borders_;
    std::size_t parentCount_;
    std::vector<std::optional<Color>> ownPalette_;
};

/// Replaces the child `name`. Colours are written out, since a file may have redefined its palette.
void SetColor(Node parent, const char* name, std::string_view order, std::optional<Color> color) {
    // Removing the old element also clears any theme or tint it carried. Without a colour nothing
    // takes its place; blue, 0000FF, is written as FF0000FF.
    parent.remove_child(name);
    if (color)
        SetAttribute(EnsureChild(parent, name, order), "rgb",
                     fmt::format("FF{:06X}", model::PaletteRgb(*color)));
}

void ApplyChanges(Node font, const FontStyle& style) {
    const auto set = [&](const char* name, const std::string& value) {
        SetAttribute(EnsureChild(font, name, kFontOrder), "val", value);
    };
    // An unchanged name is left alone even when flagged, so that the font keeps its family and
    // scheme.
    if (style.changed & FontStyle::kName && style.name != font.child("name").attribute("val").value()) {
        set("name", style.name);
        // These describe the old typeface, and a scheme would even overrule the name.
        for (const char* stale : {"family", "charset", "scheme"}) font.remove_child(stale);
    }
    if (style.changed & FontStyle::kSize) set("sz", NumberText(style.size));
    if (style.changed & FontStyle::kColor) SetColor(font, "color", kFontOrder, style.color);
    if (style.changed & FontStyle::kBold) {
        // Replaced rather than edited, so no val="0" is left behind, and put first because b leads
        // the elements of a font.
        font.remove_child("b");
        if (style.bold) font.prepend_child("b");
    }
}

/// The fills or the borders, to which changed copies are added once each.
class SharedEntries {
public:
    explicit SharedEntries(Node list) : list_(list), entries_(list.begin(), list.end()) {
        // When the file holds equal entries, try_emplace keeps the first id for them.
        for (std::size_t id = 0; id < entries_.size(); ++id) ids_.try_emplace(XmlOf(entries_[id]), id);
    }

    /// Points the id attribute of `xf` at an entry that is like its present one but for `change`.
    template <class Change>
    void Vary(Node xf, const char* attribute, Change change) {
        // The change is made to a copy, since other formats may share the present entry. With
        // three fills, the first format that needs a new one gets id 3; a second format needing
        // the same finds it by its XML, and the spare copy is removed.
        const Node entry = list_.append_copy(entries_[CheckedId(xf, attribute, entries_.size())]);
        change(entry);
        const auto [known, isNew] = ids_.try_emplace(XmlOf(entry), entries_.size());
        if (isNew) {
            entries_.push_back(entry);
            SetAttribute(list_, "count", NumberText(entries_.size()));
        } else {
            list_.remove_child(entry);
        }
        SetAttribute(xf, attribute, NumberText(known->second));
    }

private:
    static std::string XmlOf(Node entry) {
        std::string xml;
        AppendXml(xml, entry);
        return xml;
    }

    Node list_;
    // The position is the id, so this has to grow in step with the list in the tree.
    std::vector<Node> entries_;
    std::map<std::string, std::size_t> ids_;
};

void ChangeFill(Node fill, const FormatStyle& style) {
    // A fill holds either a gradient or a pattern, so the gradient has to go before a pattern is
    // put in.
    fill.remove_child("gradientFill");
    Node pattern = EnsureChild(fill, "patternFill", "");
    if (style.changed & FormatStyle::kPattern) {
        SetAttribute(pattern, "patternType", style.pattern == FillPattern::Solid ? "solid" : "none");
    }
    if (style.changed & FormatStyle::kPatternColor)
        SetColor(pattern, "fgColor", " fgColor bgColor ", style.patternColor);
}

void ChangeBorder(Node border, BorderStyle style) {
    // Keeps to the naming that the border already uses; left and right serve when it has neither
    // pair.
    const bool leftAndRight = !border.child("start") && !border.child("end");
    for (const char* name :
         {leftAndRight ? "left" : "start", leftAndRight ? "right" : "end", "top", "bottom"}) {
        Node side = EnsureChild(border, name, kBorderOrder);
        // The emptied element stays, which means no line on that side.
        if (style == BorderStyle::None) {
            side.remove_attributes();
            side.remove_children();
            continue;
        }
        SetAttribute(side, "style", NameOf(kBorders, style));
        // A colour that the side already has is kept; otherwise the line gets the automatic one.
        if (!side.child("color")) SetAttribute(side.append_child("color"), "auto", "1");
    }
}

void ChangeAlignment(Node xf, const FormatStyle& style) {
    Node alignment = xf.child("alignment") ? xf.child("alignment") : xf.prepend_child("alignment");
    const auto set = [&](FormatStyle::Property property, const char* name, bool isDefault,
                         const std::string& value) {
        if (!(style.changed & property)) return;
        // A default is expressed by leaving the attribute out, so setting General or Bottom just
        // removes the old value.
        alignment.remove_attribute(name);
        if (!isDefault) SetAttribute(alignment, name, value);
    };
    set(FormatStyle::kAlignH, "horizontal", style.alignH == AlignH::General,
        NameOf(kHorizontal, style.alignH));
    set(FormatStyle::kAlignV, "vertical", style.alignV == AlignV::Bottom, NameOf(kVertical, style.alignV));
    set(FormatStyle::kWrap, "wrapText", !style.wrap, "1");
    if (!alignment.first_attribute()) xf.remove_child(alignment);
}

void ApplyChanges(Node xf, const FormatStyle& style, SharedEntries& fills, SharedEntries& borders) {
    const auto applies = [&](unsigned properties, const char* flag) {
        // The flag says that the format's own value holds rather than that of its parent style.
        if (style.changed & properties) SetAttribute(xf, flag, "1");
        return (style.changed & properties) != 0;
    };
    if (applies(FormatStyle::kNumFormat, "applyNumberFormat"))
        SetAttribute(xf, "numFmtId", NumberText(style.numFormat));
    // The id counts in the folded fonts, which Rebuild writes in the same order. Without the kFont
    // flag the copy keeps its old id, so the flag has to be set wherever that position differs.
    if (applies(FormatStyle::kFont, "applyFont")) SetAttribute(xf, "fontId", NumberText(style.font));
    // Pattern and colour are tested together, so that a format changing both gets one new fill,
    // not two.
    if (applies(FormatStyle::kPattern | FormatStyle::kPatternColor, "applyFill")) {
        fills.Vary(xf, "fillId", [&](Node fill) { ChangeFill(fill, style); });
    }
    if (applies(FormatStyle::kBorder, "applyBorder")) {
        borders.Vary(xf, "borderId", [&](Node border) { ChangeBorder(border, style.border); });
    }
    if (applies(FormatStyle::kAlignH | FormatStyle::kAlignV | FormatStyle::kWrap, "applyAlignment")) {
        ChangeAlignment(xf, style);
    }
}

/// Replaces the entries of a list by one for each style: a changed copy of its origin, or of `plain`.
template <class Style, class Apply>
void Rebuild(Node list, Node plain, const std::vector<Style>& styles, Apply apply) {
    // Collected before the loop appends to the same list, and removed after it, since several
    // styles may share an origin. Two styles from entry 4 and one without an origin leave two
    // copies of that entry and one plain copy, in the order of the styles.
    const std::vector<Node> origins(list.begin(), list.end());
    for (const Style& style : styles)
        apply(list.append_copy(style.origin ? origins[*style.origin] : plain), style);
    for (const Node origin : origins) list.remove_child(origin);
    SetCount(list);
}

/// False when there are too many.
bool AddNumFormats(Node root, std::map<int, std::string> patterns) {
    const std::size_t total = patterns.size();
    // Ids that the file already defines are taken off, so their patterns stay as they are and just
    // the new ones are added.
    for (const Node entry : root.child("numFmts"))
        patterns.erase(NumberAttribute<int>(entry, "numFmtId").value_or(-1));
    if (patterns.empty()) return true;
    Node list = EnsureChild(root, "numFmts", kStyleSheetOrder);
    for (const auto& [id, pattern] : patterns) {
        const Node entry = list.append_child("numFmt");
        SetAttribute(entry, "numFmtId", NumberText(id));
        SetAttribute(entry, "formatCode", EncodeText(pattern));
    }
    SetCount(list);
    // A file that already exceeds the limit may grow: 210 present and 2 new pass, since 212 - 2 is
    // above 206. With 205 present and 2 new, the total of 207 fails.
    return total <= kMaxNumFormats || total - patterns.size() > kMaxNumFormats;
}

/// Excel ignores what the second fill says and takes it for this one.
void ReserveSecondFill(Node fills) {
    if (fills.first_child().next_sibling()) return;
    SetAttribute(fills.append_child("fill").append_child("patternFill"), "patternType", "gray125");
    SetCount(fills);
}

}  // namespace

model::Styles ReadStyles(Tree& tree, const Dialect& dialect) {
    return StyleReader(Complete(tree, dialect)).Read();
}

std::optional<std::string> WriteStyles(const Tree& loaded, const model::Styles& styles,
                                       const model::FoldedStyles& folded, const Dialect& dialect) {
    Tree tree = CopyOf(loaded);
    const Node root = Complete(tree, dialect);
    // A file loaded with more formats than the limit may be written with up to as many as it had.
    // The count has to be taken before Rebuild replaces the list.
    if (folded.formats.size() > std::max(kMaxCellFormats, Entries(root, "cellXfs").size()))
        return std::nullopt;
    if (!AddNumFormats(root, styles.numFormats)) return std::nullopt;
    // Done before SharedEntries takes stock of the fills, so that a fill added for a format gets
    // id 2 or higher.
    ReserveSecondFill(root.child("fills"));
    SharedEntries fills(root.child("fills"));
    SharedEntries borders(root.child("borders"));
    // Has to stay alive through both calls below, which copy from its nodes.
    const Tree plain = TreeOf(kPlainLists);
    Rebuild(root.child("fonts"), plain.document_element().child("fonts").first_child(), folded.fonts,
            [](Node font, const FontStyle& style) { ApplyChanges(font, style); });
    // The fills and borders may grow while this runs, as formats with changes ask for new entries.
    Rebuild(root.child("cellXfs"), plain.document_element().child("cellXfs").first_child(), folded.formats,
            [&](Node xf, const FormatStyle& style) { ApplyChanges(xf, style, fills, borders); });
    return PartXml(tree);
}

}  // namespace ledgerbridge::spreadsheet::xlsx

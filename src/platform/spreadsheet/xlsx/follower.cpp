#include "platform/spreadsheet/xlsx/follower.h"

#include <vector>

#include "platform/spreadsheet/model/strings.h"

namespace ledgerbridge::spreadsheet::xlsx {
namespace {

using model::Axis;
using model::Home;
using model::SheetEdit;
using model::Span;

struct Place {
    std::string_view element;
    const char* attribute;
};

/// Attributes that name the cells to which their element applies.
constexpr Place kRangeAttributes[] = {
    {"autoFilter", "ref"},       {"cellSmartTags", "r"},    {"cellWatch", "r"},
    {"comment", "ref"},          {"hyperlink", "ref"},      {"conditionalFormatting", "sqref"},
    {"dataValidation", "sqref"}, {"ignoredError", "sqref"}, {"inputCells", "r"},
    {"protectedRange", "sqref"}, {"singleXmlCell", "r"},    {"sortCondition", "ref"},
    {"sortState", "ref"},        {"threadedComment", "ref"}};

constexpr Place kFormulaAttributes[] = {{"cfvo", "val"},
                                        {"controlPr", "linkedCell"},
                                        {"controlPr", "listFillRange"},
                                        {"formControlPr", "fmlaLink"},
                                        {"formControlPr", "fmlaRange"},
                                        {"sp", "textlink"}};

bool HoldsFormula(Node node) {
    // A chart keeps the references of its hidden series under the name that otherwise lists plain ranges.
    if (LocalName(node) == "sqref") return LocalName(node.parent()).ends_with("Ref");
    return IsOneOf(LocalName(node), {"calculatedColumnFormula", "f", "FmlaLink", "FmlaRange", "formula",
                                     "formula1", "formula2", "totalsRowFormula"});
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        const std::string_view piece = text.substr(0, text.find(separator));
        if (!Trimmed(piece).empty()) pieces.push_back(Trimmed(piece));
        text.remove_prefix(std::min(piece.size() + 1, text.size()));
    }
    return pieces;
}

/// The cell from which the formulas of a rule over these ranges are seen.
Range TopLeft(const std::vector<Range>& ranges) {
    return model::CellRange(std::ranges::min(ranges, {}, &Range::firstRow).firstRow,
                            std::ranges::min(ranges, {}, &Range::firstCol).firstCol);
}

class Follower {
public:
    Follower(const SheetEdit& edit, Home home)
        : edit_(edit), shift_(edit.shift), home_(home), byRows_(edit.shift.axis == Axis::Rows) {}

    bool Run(Node root) {
        const auto visit = [this](Node node) {
            const bool kept = Visit(node);
            changed_ |= !kept;
            return kept;
        };
        visit(root);
        Prune(root, visit);
        return changed_;
    }

private:
    /// False when the element must go.
    bool Visit(Node node) {
        const std::string_view name = LocalName(node);
        const bool cellsMove = home_ == Home::EditedSheet && edit_.kind == SheetEdit::Kind::Shift;
        if (cellsMove && !MoveWithCells(node, name)) return false;
        if (name == "worksheetSource") FollowPivotSource(node);
        if (name == "hyperlink" && !RelationshipId(node)) return FollowFormula(node.attribute("location"));
        ForEachFormula(node, [this](auto formula) { FollowFormula(formula); });
        return true;
    }

    bool MoveWithCells(Node node, std::string_view name) {
        if (IsOneOf(name, {"sheetView", "customSheetView"})) MovePane(node);
        if (name == "brk") return MoveBreak(node);
        if (name == "shape") return MoveLegacyShape(Child(node, "ClientData"));
        if (name == "location") Slide(node.attribute("ref"));
        if (name == "autoFilter") MoveFilterColumns(node);
        if (Child(node, "from")) MoveAnchor(node);
        // The extensions of later Excel versions state their cells in a child.
        if (const Node cells = Child(node, "sqref")) return MoveRanges(node, cells.first_child());
        const auto* place = std::ranges::find(kRangeAttributes, name, &Place::element);
        return place == std::end(kRangeAttributes) || MoveRanges(node, node.attribute(place->attribute));
    }

    /// Calls `visit` with each attribute or text of the element that is a formula.
    template <class Visitor>
    static void ForEachFormula(Node node, Visitor visit) {
        const std::string_view name = LocalName(node);
        if (HoldsFormula(node) && node.first_child().type() == pugi::node_pcdata) visit(node.first_child());
        for (const Place& place : kFormulaAttributes) {
            if (place.element == name && node.attribute(place.attribute))
                visit(node.attribute(place.attribute));
        }
    }

    /// `holder` is an attribute or a text, here and below.
    void Set(auto holder, const std::string& value) {
        if (holder && holder.value() != value) changed_ |= holder.set_value(value.c_str());
    }

    /// False when a reference broke.
    bool FollowFormula(auto holder) {
        const auto followed = model::FollowEdit(holder.value(), home_, edit_);
        if (followed) Set(holder, followed->text);
        return !followed || !followed->broken;
    }

    /// False when none of the cells is left.
    bool MoveRanges(Node node, auto holder) {
        std::vector<Range> before;
        std::vector<Range> after;
        std::string text;
        for (const std::string_view piece : Split(holder.value(), ' ')) {
            const auto range = model::ParseRange(piece, edit_.limits);
            if (!range) continue;
            before.push_back(*range);
            const auto moved = shift_.Move(*range);
            if (!moved) continue;
            after.push_back(*moved);
            text.append(text.empty() ? "" : " ").append(model::RangeText(*moved));
        }
        if (after.empty()) return before.empty();
        if (shift_.count < 0 && LocalName(node) != "sparkline") Rebase(node, TopLeft(before), TopLeft(after));
        Set(holder, text);
        return true;
    }

    /// A rule's formulas are written for its first cell. When that is removed, they are copied to the cell
    /// that becomes the first.
    void Rebase(Node rule, const Range& oldFirst, Range newFirst) {
        int& line = byRows_ ? newFirst.firstRow : newFirst.firstCol;
        if (line >= shift_.first) line -= shift_.count;
        const int rows = newFirst.firstRow - oldFirst.firstRow;
        const int cols = newFirst.firstCol - oldFirst.firstCol;
        if (rows == 0 && cols == 0) return;
        Prune(rule, [&](Node node) {
            ForEachFormula(node, [&](auto formula) {
                Set(formula, model::CopiedFormula(formula.value(), rows, cols, edit_.limits));
            });
            return true;
        });
    }

    /// A filter counts its columns from its own first one.
    void MoveFilterColumns(Node filter) {
        const auto range = model::ParseRange(filter.attribute("ref").value(), edit_.limits);
        if (byRows_ || !range) return;
        Prune(filter, [&](Node column) {
            if (LocalName(column) != "filterColumn") return true;
            const auto moved = shift_.Move(range->firstCol + Line(column.attribute("colId").value()));
            if (moved)
                Set(column.attribute("colId"), NumberText(*moved - shift_.MoveOrNext(range->firstCol)));
            return moved.has_value();
        });
    }

    /// The frozen rows and columns stay the frozen ones.
    void MovePane(Node view) {
        Node pane = view.child("pane");
        const char* const split = byRows_ ? "ySplit" : "xSplit";
        const int frozen = Line(pane.attribute(split).value());
        if (frozen == 0 || !std::string_view(pane.attribute("state").value()).starts_with("frozen")) return;
        Slide(pane.attribute("topLeftCell"));
        if (const auto left = shift_.Move(Span{0, frozen - 1})) {
            return Set(pane.attribute(split), NumberText(left->last + 1));
        }
        pane.remove_attribute(split);
        Set(pane.attribute("activePane"), byRows_ ? "topRight" : "bottomLeft");
        if (Line(pane.attribute(byRows_ ? "xSplit" : "ySplit").value()) == 0) view.remove_child(pane);
        // Selections name panes that are no more.
        Prune(view, [](Node child) { return LocalName(child) != "selection"; });
    }

    /// A break names the first line of its page.
    bool MoveBreak(Node brk) {
        if (LocalName(brk.parent()) != (byRows_ ? "rowBreaks" : "colBreaks")) return true;
        const int line = shift_.MoveOrNext(Line(brk.attribute("id").value()));
        Set(brk.attribute("id"), NumberText(line));
        return line > Line(brk.previous_sibling().attribute("id").value());
    }

    /// A picture, chart or control, with its corners in the children "from" and "to".
    void MoveAnchor(Node anchor) {
        const std::string_view editAs = anchor.attribute("editAs").value();
        if (editAs == "absolute") return;
        const auto lineOf = [&](const char* corner) {
            return Child(Child(anchor, corner), byRows_ ? "row" : "col").first_child();
        };
        const int from = Line(lineOf("from").value());
        for (const char* corner : {"from", "to"}) {
            const int line = Line(lineOf(corner).value());
            if (editAs == "oneCell") {
                Set(lineOf(corner), NumberText(SlidWith(line, from)));
                continue;
            }
            Set(lineOf(corner), NumberText(shift_.MoveOrNext(line)));
            if (!shift_.Move(line))
                Set(Child(Child(anchor, corner), byRows_ ? "rowOff" : "colOff").first_child(), "0");
        }
    }

    /// The box of a comment, which goes with its cell, or a form control.
    bool MoveLegacyShape(Node data) {
        if (const Node cell = Child(data, byRows_ ? "Row" : "Column").first_child()) {
            const auto moved = shift_.Move(Line(cell.value()));
            if (!moved) return false;
            Set(cell, NumberText(*moved));
        }
        // Column, offset, row and offset of two corners.
        const Node anchor = Child(data, "Anchor").first_child();
        const auto fields = Split(anchor.value(), ',');
        if (fields.size() != 8) return true;
        const std::size_t first = byRows_ ? 2 : 0;
        std::string text;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0) text += ", ";
            text += i % 4 == first ? NumberText(SlidWith(Line(fields[i]), Line(fields[first])))
                                   : std::string(fields[i]);
        }
        Set(anchor, text);
        return true;
    }

    void FollowPivotSource(Node source) {
        if (RelationshipId(source) || !model::SameName(source.attribute("sheet").value(), edit_.oldName))
            return;
        if (edit_.kind == SheetEdit::Kind::Rename) Set(source.attribute("sheet"), edit_.newName);
        if (edit_.kind == SheetEdit::Kind::Shift) MoveRanges(source, source.attribute("ref"));
    }

    /// A row or column number of the file, brought onto the sheet.
    int Line(std::string_view text) const {
        return static_cast<int>(
            std::clamp(ParseNumber<double>(text).value_or(0), 0.0, edit_.limits.rows - 1.0));
    }

    /// Where `line` goes when it keeps its distance to `leader`.
    int SlidWith(int line, int leader) const {
        return std::clamp(line + shift_.MoveOrNext(leader) - leader, 0, shift_.limit - 1);
    }

    /// Moves a range along with its first cell, at its old size.
    void Slide(pugi::xml_attribute holder) {
        auto range = model::ParseRange(holder.value(), edit_.limits);
        if (!range) return;
        int& first = byRows_ ? range->firstRow : range->firstCol;
        int& last = byRows_ ? range->lastRow : range->lastCol;
        last = SlidWith(last, first);
        first = shift_.MoveOrNext(first);
        Set(holder, model::RangeText(*range));
    }

    const SheetEdit& edit_;
    const model::Shift& shift_;
    Home home_;
    bool byRows_;
    bool changed_ = false;
};

}  // namespace

bool FollowInTree(Node root, const SheetEdit& edit, Home home) {
    return Follower(edit, home).Run(root);
}

}  // namespace ledgerbridge::spreadsheet::xlsx

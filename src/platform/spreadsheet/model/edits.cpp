#include "platform/spreadsheet/model/edits.h"

#include <algorithm>
#include <map>

#include "platform/spreadsheet/model/formula_scanner.h"

namespace ledgerbridge::spreadsheet::model {
namespace {

SheetEdit MakeEdit(SheetEdit::Kind kind, const Workbook& book, const Worksheet& sheet, const Limits& limits) {
    SheetEdit edit{.kind = kind, .sheet = IndexOf(book, sheet), .oldName = sheet.name, .limits = limits};
    for (int index = 0; index < std::ssize(book.sheets); ++index) {
        edit.places.emplace(NameKey(book.sheets[index]->name), index);
        edit.names.push_back(book.sheets[index]->name);
    }
    return edit;
}

bool IsEmptied(const Formula& formula) {
    return formula.text.empty() && formula.encoded.empty();
}

/// False when a reference broke.
bool FollowText(Formula& formula, Home home, const SheetEdit& edit) {
    auto followed = FollowEdit(formula.text, home, edit, formula.lostRanges);
    if (!followed) return true;
    formula.text = std::move(followed->text);
    formula.lostRanges = std::move(followed->lostRanges);
    formula.encoded.clear();
    return !followed->broken;
}

/// An array formula grows, shrinks or moves with its range, and holds its result in each of its cells. Where
/// the first of them is removed, the formula passes to the one that takes its place. False when the whole
/// range is gone.
bool FollowArray(Worksheet& sheet, std::size_t index, bool anchored, const Shift& shift) {
    Formula& formula = sheet.formulas[index];
    const Range before = *formula.array;
    const auto moved = shift.Move(before);
    if (!moved) return false;
    formula.array = moved;
    const int line = shift.axis == Axis::Rows ? before.firstRow : before.firstCol;
    if (!anchored && !shift.Move(line)) sheet.grid.At(moved->firstRow, moved->firstCol).formula = index + 1;
    // Lines inserted within the range join it; a codec may want each of its cells to hold a result.
    const bool rows = shift.axis == Axis::Rows;
    const int first = std::max(shift.first, rows ? moved->firstRow : moved->firstCol);
    const int last = std::min(shift.first + shift.count - 1, rows ? moved->lastRow : moved->lastCol);
    for (int along = first; along <= last; ++along) {
        for (int across = rows ? moved->firstCol : moved->firstRow;
             across <= (rows ? moved->lastCol : moved->lastRow); ++across) {
            sheet.grid.At(rows ? along : across, rows ? across : along);
        }
    }
    return true;
}

/// The names that an edit removed, by the sheet they are local to.
using RemovedNames = std::map<std::optional<int>, NameSet>;

/// A name whose reference broke, even by a deleted sheet, stays and reads "#REF!" there, and the formulas
/// that use it keep it, as in Excel. A built-in name goes instead, as do the names local to a deleted sheet.
RemovedNames FollowInNames(std::vector<DefinedName>& names, const SheetEdit& edit) {
    const bool deleting = edit.kind == SheetEdit::Kind::Delete;
    RemovedNames removed;
    std::vector<DefinedName> kept;
    for (DefinedName& name : names) {
        const bool builtIn = name.name.starts_with("_xlnm.");
        const bool local = deleting && name.sheet == edit.sheet;
        // A name without text stays as the file had it, as a cell's formula does, and is marked so.
        if (!local && name.formula.text.empty()) {
            name.formula.unfollowed |= !name.formula.encoded.empty() && edit.kind != SheetEdit::Kind::Rename;
            kept.push_back(std::move(name));
            continue;
        }
        if (local ||
            (!FollowText(name.formula, builtIn ? Home::Elsewhere : Home::AnyCell, edit) && builtIn)) {
            removed[name.sheet].insert(NameKey(name.name));
            continue;
        }
        kept.push_back(std::move(name));
    }
    names = std::move(kept);
    return removed;
}

/// A reference that cannot follow reads "#REF!" and the rest of the formula stays, as in Excel, which
/// calculates the book again when it opens it. The cell keeps its stored result until then. A formula without
/// text stays as the file had it, and is marked as not followed when the edit moves or removes cells.
void FollowInCells(Worksheet& sheet, Home home, const SheetEdit& edit, const NameSet& removedGlobals,
                   const NameSet& removedLocals) {
    const bool cellsMove = home == Home::EditedSheet && edit.kind == SheetEdit::Kind::Shift;
    const bool cellsChange = edit.kind != SheetEdit::Kind::Rename;
    const auto breakNames = [](Formula& formula, const NameSet& names) {
        auto text = BreakNames(formula.text, names, &formula.lostRanges);
        if (!text) return;
        formula.text = std::move(*text);
        formula.encoded.clear();
    };
    std::vector<bool> anchored(sheet.formulas.size());
    if (cellsMove) {
        sheet.grid.ForEachCell([&](int, Cell& cell) {
            if (cell.formula) anchored[cell.formula - 1] = true;
        });
    }
    for (std::size_t index = 0; index < sheet.formulas.size(); ++index) {
        Formula& formula = sheet.formulas[index];
        if (IsEmptied(formula)) continue;
        if (cellsMove && formula.array && !FollowArray(sheet, index, anchored[index], edit.shift)) {
            formula = {};
            continue;
        }
        if (formula.text.empty()) {
            formula.unfollowed |= cellsChange;
            continue;
        }
        FollowText(formula, home, edit);
        breakNames(formula, removedGlobals);
        breakNames(formula, removedLocals);
    }
}

void FollowInBook(Workbook& book, const SheetEdit& edit) {
    RemovedNames removed = FollowInNames(book.names, edit);
    for (int index = 0; index < std::ssize(book.sheets); ++index) {
        Worksheet& sheet = *book.sheets[index];
        const Home home = index == edit.sheet ? Home::EditedSheet : Home::Elsewhere;
        FollowInCells(sheet, home, edit, removed[std::nullopt], removed[index]);
        if (sheet.extras) sheet.extras->Follow(edit, home);
    }
    if (book.extras) book.extras->Follow(edit, Home::Elsewhere);
}

auto FindPrintTitles(auto& book, const Worksheet& sheet) {
    const int index = IndexOf(book, sheet);
    return std::ranges::find_if(book.names, [&](const DefinedName& name) {
        return name.sheet == index && name.name == kPrintTitles;
    });
}

/// The repeated rows or the repeated columns of a sheet.
std::optional<Range> PrintTitles(const Workbook& book, const Worksheet& sheet, Axis axis,
                                 const Limits& limits) {
    const auto titles = FindPrintTitles(book, sheet);
    if (titles == book.names.end()) return std::nullopt;
    for (const Range& range : ReferencedRanges(titles->formula.text, limits)) {
        const bool allRows = range.firstRow == 0 && range.lastRow == limits.rows - 1;
        if (allRows == (axis == Axis::Cols)) return range;
    }
    return std::nullopt;
}

}  // namespace

int IndexOf(const Workbook& book, const Worksheet& sheet) {
    const auto found = std::ranges::find(book.sheets, &sheet, &std::unique_ptr<Worksheet>::get);
    return static_cast<int>(found - book.sheets.begin());
}

void ShiftLines(Workbook& book, Worksheet& sheet, const Shift& shift, const Limits& limits) {
    sheet.grid.Follow(shift);
    sheet.merges.Follow(shift);
    sheet.columns.Follow(shift);
    SheetEdit edit = MakeEdit(SheetEdit::Kind::Shift, book, sheet, limits);
    edit.shift = shift;
    FollowInBook(book, edit);
    book.needsRecalculation = true;
}

void RenameSheet(Workbook& book, Worksheet& sheet, std::string name, const Limits& limits) {
    SheetEdit edit = MakeEdit(SheetEdit::Kind::Rename, book, sheet, limits);
    edit.newName = name;
    FollowInBook(book, edit);
    sheet.name = std::move(name);
}

void DeleteSheet(Workbook& book, const Worksheet& sheet, const Limits& limits) {
    const SheetEdit edit = MakeEdit(SheetEdit::Kind::Delete, book, sheet, limits);
    FollowInBook(book, edit);
    book.sheets.erase(book.sheets.begin() + edit.sheet);
    for (DefinedName& name : book.names) {
        if (name.sheet > edit.sheet) --*name.sheet;
    }
    if (book.activeSheet > edit.sheet) --book.activeSheet;
    // Formulas that referred to the sheet now read #REF! or span fewer sheets: their results are stale.
    book.needsRecalculation = true;
}

Worksheet& CopySheet(Workbook& book, const Worksheet& sheet, std::string name, const Limits& limits) {
    SheetEdit edit = MakeEdit(SheetEdit::Kind::Rename, book, sheet, limits);
    edit.newName = name;
    const int index = static_cast<int>(book.sheets.size());
    Worksheet& copy = *book.sheets.emplace_back(std::make_unique<Worksheet>(Worksheet{
        .name = std::move(name),
        .grid = sheet.grid,
        .formulas = sheet.formulas,
        .merges = sheet.merges,
        .columns = sheet.columns,
        .defaultRowHeight = sheet.defaultRowHeight,
        .defaultColWidth = sheet.defaultColWidth,
        .footer = sheet.footer,
        .footerMargin = sheet.footerMargin,
        .extras = sheet.extras ? sheet.extras->CopyForSheet() : nullptr,
    }));
    for (Formula& formula : copy.formulas) FollowText(formula, Home::EditedSheet, edit);
    if (copy.extras) copy.extras->Follow(edit, Home::EditedSheet);
    for (std::size_t i = 0, count = book.names.size(); i < count; ++i) {
        if (book.names[i].sheet != edit.sheet) continue;
        DefinedName local = book.names[i];
        local.sheet = index;
        FollowText(local.formula, Home::AnyCell, edit);
        book.names.push_back(std::move(local));
    }
    return copy;
}

void DetachEmptiedFormulas(Worksheet& sheet) {
    sheet.grid.ForEachCell([&](int, Cell& cell) {
        if (cell.formula && IsEmptied(*sheet.FormulaOf(cell))) cell.formula = 0;
    });
}

std::optional<Range> RepeatedRows(const Workbook& book, const Worksheet& sheet, const Limits& limits) {
    return PrintTitles(book, sheet, Axis::Rows, limits);
}

void SetPrintTitles(Workbook& book, const Worksheet& sheet, Axis axis, Span span, const Limits& limits) {
    const auto reference = [&](Area::Shape shape, const Range& range) {
        return QuotedSheetName(sheet.name) + '!' + Area{shape, range, {true, true, true, true}}.Text();
    };
    const auto repeated = [&](Axis along) -> std::optional<Range> {
        if (along != axis) return PrintTitles(book, sheet, along, limits);
        return axis == Axis::Rows ? Range{span.first, span.last, 0, 0} : Range{0, 0, span.first, span.last};
    };
    std::string text;
    if (const auto cols = repeated(Axis::Cols)) text = reference(Area::Shape::WholeCols, *cols);
    if (const auto rows = repeated(Axis::Rows)) {
        text += (text.empty() ? "" : ",") + reference(Area::Shape::WholeRows, *rows);
    }
    auto titles = FindPrintTitles(book, sheet);
    if (titles == book.names.end()) {
        titles =
            book.names.insert(titles, {.name = std::string(kPrintTitles), .sheet = IndexOf(book, sheet)});
    }
    titles->formula.text = std::move(text);
    titles->formula.encoded.clear();
}

}  // namespace ledgerbridge::spreadsheet::model

#include "platform/spreadsheet/xlsx/tables.h"

namespace ledgerbridge::spreadsheet::xlsx {
namespace {

constexpr std::size_t kMaxColumnName = 255;

std::optional<Range> RangeOf(Node table) {
    return model::ParseRange(table.attribute("ref").value(), model::kXlsxLimits);
}

bool HasHeader(Node table) {
    return table.attribute("headerRowCount").as_int(1) > 0;
}

bool HasTotals(Node table) {
    return table.attribute("totalsRowCount").as_int() > 0;
}

/// False when the header, or every row of data, is removed. A removed totals row is entered in `changes`.
bool ReshapeRows(Node table, const Range& range, const model::Shift& shift, model::ColumnChanges& changes) {
    if (HasHeader(table) && !shift.Move(range.firstRow)) return false;
    const model::Span data{range.firstRow + HasHeader(table), range.lastRow - HasTotals(table)};
    if (!shift.Move(data)) return false;
    if (HasTotals(table) && !shift.Move(range.lastRow)) {
        table.remove_attribute("totalsRowCount");
        changes[TableKey(table)].lostTotals = true;
    }
    return true;
}

/// Gives whether any was removed, and enters them in `removed`.
bool RemoveColumns(Node table, const Range& range, const model::Shift& shift, model::ColumnChanges& removed) {
    model::TableColumnChanges& changes = removed[TableKey(table)];
    // The order as the table had it before any column went, which spans of columns narrow by.
    const bool firstLoss = changes.order.empty();
    int col = range.firstCol;
    bool any = false;
    Prune(table.child("tableColumns"), [&](Node node) {
        if (LocalName(node) != "tableColumn") return true;
        const std::string name = DecodeText(node.attribute("name").value());
        if (firstLoss) changes.order.push_back(name);
        const bool kept = shift.Move(col++).has_value();
        if (!kept) changes.columns[model::NameKey(name)].reset();
        any |= !kept;
        return kept;
    });
    if (!any && firstLoss && !changes.lostTotals) removed.erase(TableKey(table));
    return any;
}

std::string_view TextAt(const model::Worksheet& sheet, const model::StringTable& strings, int row, int col) {
    const model::Cell* cell = sheet.grid.Find(row, col);
    return cell && cell->type == CellType::String && !cell->formula ? strings[cell->text]
                                                                    : std::string_view();
}

/// What a header cell says, empty for a blank one; nothing when a column cannot be named by it, as by a
/// number, a formula or a cell that is missing.
std::optional<std::string_view> HeaderAt(const model::Worksheet& sheet, const model::StringTable& strings,
                                         int row, int col) {
    const model::Cell* cell = sheet.grid.Find(row, col);
    if (!cell || cell->formula || (cell->type != CellType::String && cell->type != CellType::Blank))
        return std::nullopt;
    return cell->type == CellType::String ? strings[cell->text] : std::string_view();
}

/// The names of the columns as their header cells give them, by place. As in Excel, a column whose header
/// still bears its name keeps it; any other takes the header's text, followed by a number where another
/// column has that name already ("Qty2"), or "Column" and its place when the header is empty ("Column3").
/// Nothing when a header names no column.
std::optional<std::vector<std::string>> ColumnNames(Node table, const model::Worksheet& sheet,
                                                    const model::StringTable& strings, const Range& range) {
    std::vector<std::string> oldNames;
    for (Node column : table.child("tableColumns").children("tableColumn"))
        oldNames.push_back(DecodeText(column.attribute("name").value()));
    std::vector<std::optional<std::string_view>> headers;
    for (int place = 0; place < std::ssize(oldNames); ++place)
        headers.push_back(HeaderAt(sheet, strings, range.firstRow, range.firstCol + place));

    std::vector<std::string> names(oldNames.size());
    model::NameSet taken;
    for (std::size_t place = 0; place < names.size(); ++place) {
        const auto& header = headers[place];
        if (header && !header->empty() && model::NameKey(*header) == model::NameKey(oldNames[place]) &&
            taken.insert(model::NameKey(*header)).second) {
            names[place] = *header;
        }
    }
    for (std::size_t place = 0; place < names.size(); ++place) {
        const auto& header = headers[place];
        if (!names[place].empty()) continue;
        if (!header) return std::nullopt;
        const std::string base =
            header->empty() ? "Column" + std::to_string(place + 1) : std::string(*header);
        std::string name = base;
        for (int number = 2; taken.contains(model::NameKey(name)); ++number)
            name = base + std::to_string(number);
        if (model::Utf16Length(name) > kMaxColumnName) return std::nullopt;
        taken.insert(model::NameKey(name));
        names[place] = std::move(name);
    }
    return names;
}

/// Gives whether the attribute had to change to say `text`.
bool Agree(Node column, const char* attribute, std::string_view text) {
    if (DecodeText(column.attribute(attribute).value()) == text) return false;
    SetAttribute(column, attribute, EncodeText(text));
    return true;
}

}  // namespace

std::string TableKey(Node table) {
    return model::NameKey(table.attribute("displayName").value());
}

bool ReshapeTable(Carried& carried, const std::string& name, const model::SheetEdit& edit) {
    const Node table = carried.package.RootOf(name);
    const auto range = RangeOf(table);
    const auto moved =
        range && edit.kind == model::SheetEdit::Kind::Shift ? edit.shift.Move(*range) : std::nullopt;
    const bool byRows = edit.shift.axis == model::Axis::Rows;
    const bool lostColumns =
        moved && !byRows && RemoveColumns(table, *range, edit.shift, carried.removedColumns);
    // The fields of a query are listed once more in a part of their own.
    const bool isQuery = std::string_view(table.attribute("tableType").value()) == "queryTable";
    const bool survives = moved && (byRows ? ReshapeRows(table, *range, edit.shift, carried.removedColumns)
                                           : !(lostColumns && isQuery));
    if (!survives || (lostColumns && isQuery)) carried.retiredTables.insert(TableKey(table));
    if (!survives) return false;
    SetAttribute(table, "ref", model::RangeText(*moved));
    carried.package.Find(name)->edited = true;
    return true;
}

std::optional<Tree> TableForCells(Node table, const model::Worksheet& sheet,
                                  const model::StringTable& strings, model::NameSet& retired,
                                  model::ColumnChanges& changes, HeaderTexts& headers) {
    const auto refuse = [&] {
        retired.insert(TableKey(table));
        return std::nullopt;
    };
    const auto range = RangeOf(table);
    if (!range || sheet.merges.AnyWithin(*range)) return refuse();
    std::vector<std::string> names;
    if (HasHeader(table)) {
        auto found = ColumnNames(table, sheet, strings, *range);
        if (!found) return refuse();
        names = std::move(*found);
    }
    Tree tree;
    int col = range->firstCol;
    const Node copy = tree.append_copy(table);
    if (const Node filter = copy.child("autoFilter")) {
        Range filtered = *range;
        filtered.lastRow = std::max(range->firstRow, range->lastRow - HasTotals(table));
        SetAttribute(filter, "ref", model::RangeText(filtered));
    }
    for (Node column : copy.child("tableColumns").children("tableColumn")) {
        if (HasHeader(table)) {
            const std::string& name = names[col - range->firstCol];
            const std::string oldName = DecodeText(column.attribute("name").value());
            if (Agree(column, "name", name)) changes[TableKey(table)].columns[model::NameKey(oldName)] = name;
            if (name != TextAt(sheet, strings, range->firstRow, col)) headers[{range->firstRow, col}] = name;
        }
        const std::string_view label = HasTotals(table) ? TextAt(sheet, strings, range->lastRow, col) : "";
        if (!label.empty() && Agree(column, "totalsRowLabel", label))
            column.remove_attribute("totalsRowFunction");
        ++col;
    }
    return tree;
}

void FollowInColumnFormulas(Node table, const model::NameSet& retired, const model::ColumnChanges& changes) {
    const bool isRetired = retired.contains(TableKey(table));
    for (Node column : table.child("tableColumns")) {
        bool lostTotal = isRetired;
        for (const char* name : {"calculatedColumnFormula", "totalsRowFormula"}) {
            const Node formula = column.child(name);
            if (const auto text = model::FollowColumns(formula.text().get(), changes))
                formula.text().set(text->c_str());
            const std::string_view text = formula.text().get();
            if (!model::UsesAnyName(text, retired) && text.find(model::kBrokenReference) == text.npos)
                continue;
            lostTotal |= formula == column.child("totalsRowFormula");
            column.remove_child(formula);
        }
        if (!lostTotal) continue;
        column.remove_attribute("totalsRowFunction");
        column.remove_child("totalsRowFormula");
    }
}

}  // namespace ledgerbridge::spreadsheet::xlsx

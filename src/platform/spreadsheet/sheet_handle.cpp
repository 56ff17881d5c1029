/*
 * Lets callers read and change one sheet of a book. Writes to a cell pass `Admits` first; those
 * that store a value then go through `Overwrite`, which settles array formulas, recalculation and
 * the format. Renaming, shifting lines and setting print titles are handed to the model's edit
 * functions together with the whole book, since names and formulas outside the sheet can refer to
 * it. Cells hold ids into the book's tables of texts and formats, which is why copying to another
 * book has to translate them.
 */
#include "platform/spreadsheet/sheet_handle.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/spreadsheet/model/edits.h"

namespace ledgerbridge::spreadsheet {

using model::Axis;
using model::Cell;

namespace {

// Widths, heights and margins above these are cut down to them; a footer that is too long is
// refused instead.
constexpr double kMaxColWidth = 255;
constexpr double kMaxRowHeight = 409.5;
constexpr double kMaxMargin = 48;
constexpr std::size_t kMaxFooter = 255;

// A blank cell that is merely formatted does not count as content, but one with a formula does.
// The binary search needs the rows in order of index.
bool HoldsContentFrom(const model::Grid& grid, int firstRow) {
    const auto hasContent = [](const Cell& cell) { return cell.type != CellType::Blank || cell.formula; };
    const auto first = std::ranges::lower_bound(grid.rows(), firstRow, {}, &model::Row::index);
    return std::any_of(first, grid.rows().end(),
                       [&](const model::Row& row) { return std::ranges::any_of(row.cells, hasContent); });
}

}  // namespace

CString SheetHandle::name() const {
    return CString::FromUtf8(sheet_.name);
}

bool SheetHandle::setName(TextView name) {
    auto free = document_.FreeSheetName(name, &sheet_);
    // A name that stays the same succeeds without an edit of the book.
    if (free && *free != sheet_.name) model::RenameSheet(document_.book, sheet_, *free, document_.limits());
    return free.has_value();
}

bool SheetHandle::hidden() const {
    return sheet_.visibility != model::Visibility::Visible;
}

void SheetHandle::setHidden(bool hidden) {
    // Showing a sheet also lifts `VeryHidden`, and hiding one that was `VeryHidden` makes it plain
    // `Hidden`.
    sheet_.visibility = hidden ? model::Visibility::Hidden : model::Visibility::Visible;
}

const Cell* SheetHandle::FindOfType(int row, int col, CellType type) const {
    const Cell* cell = sheet_.grid.Find(row, col);
    return cell && cell->type == type ? cell : nullptr;
}

CellType SheetHandle::cellType(int row, int col) const {
    const Cell* cell = sheet_.grid.Find(row, col);
    return cell ? cell->type : CellType::Empty;
}

bool SheetHandle::isFormula(int row, int col) const {
    const Cell* cell = sheet_.grid.Find(row, col);
    return cell && cell->formula;
}

std::optional<CString> SheetHandle::readStr(int row, int col) const {
    // An error cell keeps its text in the same table, but is of another type and so gives nothing
    // here.
    const Cell* cell = FindOfType(row, col, CellType::String);
    if (!cell) return std::nullopt;
    return CString::FromUtf8(document_.book.strings[cell->text]);
}

// Gives 0 for a missing cell or one of another type as well; `cellType` tells these from a real
// zero.
double SheetHandle::readNum(int row, int col) const {
    const Cell* cell = FindOfType(row, col, CellType::Number);
    return cell ? cell->number : 0;
}

bool SheetHandle::readBool(int row, int col) const {
    const Cell* cell = FindOfType(row, col, CellType::Boolean);
    return cell && cell->number != 0;
}

std::optional<CString> SheetHandle::readFormula(int row, int col) const {
    const Cell* cell = sheet_.grid.Find(row, col);
    const model::Formula* formula = cell ? sheet_.FormulaOf(*cell) : nullptr;
    // A formula that the codec could not spell has no text: `isFormula` is true for its cell, yet
    // there is nothing to read.
    if (!formula || formula->text.empty()) return std::nullopt;
    return CString::FromUtf8(formula->text);
}

Format* SheetHandle::cellFormat(int row, int col) const {
    const Cell* cell = sheet_.grid.Find(row, col);
    // A position without a cell gives null even when its row or column has a format.
    return cell ? document_.FormatAt(cell->format) : nullptr;
}

std::vector<int> SheetHandle::usedRows() const {
    std::vector<int> rows;
    for (const model::Row& row : sheet_.grid.rows()) {
        // A row can be there for its height or format alone; without cells it is not in use.
        if (!row.cells.empty()) rows.push_back(row.index);
    }
    return rows;
}

std::vector<int> SheetHandle::usedCols(int row) const {
    const model::Row* found = sheet_.grid.FindRow(row);
    if (!found) return {};
    std::vector<int> cols(found->cells.size());
    std::ranges::transform(found->cells, cols.begin(), [](const Cell& cell) -> int { return cell.col; });
    return cols;
}

/// A negative position is a caller's "not found", and names nothing that could be lost.
bool SheetHandle::Admits(int row, int col) {
    // For a position beyond the format's limits, the answer of `Overflow` becomes the result.
    return row >= 0 && col >= 0 && (document_.limits().Holds(row, col) || document_.Overflow());
}

/// A new cell that is given no format takes its row's or its column's, as it would in Excel.
Cell& SheetHandle::FormattedCell(int row, int col, const Format* format) {
    // This has to be asked before `At`, after which the cell exists.
    const bool inherits = !format && !sheet_.grid.Find(row, col);
    Cell& cell = sheet_.grid.At(row, col);
    if (format) cell.format = document_.IdOf(*format);
    if (inherits) {
        const auto ofColumn = sheet_.columns.LookOf(col).format.value_or(document_.book.styles.defaultFormat);
        // The row's format goes before the column's, and the column's before the book's default.
        // `At` has seen to it that the row can be found.
        cell.format = sheet_.grid.FindRow(row)->look.format.value_or(ofColumn);
    }
    return cell;
}

// Gives the cell its new type and drops its formula, but leaves the value to the caller, who must
// store a number or a text id that suits the type.
Cell& SheetHandle::Overwrite(int row, int col, CellType type, const Format* format) {
    DissolveArraysAt(row, col);
    document_.book.needsRecalculation = true;
    Cell& cell = FormattedCell(row, col, format);
    cell.type = type;
    cell.formula = 0;
    return cell;
}

/// An array formula would put its own result back over whatever is written into its range.
void SheetHandle::DissolveArraysAt(int row, int col) {
    // The list is built at the first write and holds places in `formulas`, not ranges, so each
    // check reads the range as it is now. Arrays of a single cell are left out: overwriting that
    // cell drops the formula anyway.
    if (!arrays_) {
        arrays_.emplace();
        for (std::size_t i = 0; i < sheet_.formulas.size(); ++i) {
            const auto& array = sheet_.formulas[i].array;
            if (array && !model::IsSingleCell(*array)) arrays_->push_back(i);
        }
    }
    for (const std::size_t i : *arrays_) {
        model::Formula& formula = sheet_.formulas[i];
        if (!formula.array || !model::Overlap(*formula.array, model::CellRange(row, col))) continue;
        // The emptied formula stays in the list, so the places of the others still hold; without
        // an array it is passed over from now on. Writing to row 1 of an array over rows 0 to 2
        // ends the array for all three.
        formula = {};
        model::DetachEmptiedFormulas(sheet_);
    }
}

bool SheetHandle::writeStr(int row, int col, TextView text, Format* format) {
    if (!Admits(row, col)) return false;
    const std::string utf8 = ToUtf8(text);
    // A text never has more UTF-16 units than UTF-8 bytes, so the units are counted only when the
    // bytes exceed the limit. 20,000 characters of three bytes each make 60,000 bytes but 20,000
    // units, and pass.
    if (utf8.size() > model::kMaxCellText && model::Utf16Length(utf8) > model::kMaxCellText) {
        return document_.Overflow();
    }
    Overwrite(row, col, CellType::String, format).text = document_.book.strings.Intern(utf8);
    return true;
}

bool SheetHandle::writeNum(int row, int col, double value, Format* format) {
    if (!Admits(row, col)) return false;
    if (std::isfinite(value)) {
        Overwrite(row, col, CellType::Number, format).number = value;
    } else {
        // Infinities and NaN have no place in a number cell, so they become an error cell, whose
        // text is interned like any other.
        Overwrite(row, col, CellType::Error, format).text = document_.book.strings.Intern("#NUM!");
    }
    return true;
}

bool SheetHandle::setCellFormat(int row, int col, Format* format) {
    if (!format || !Admits(row, col)) return false;
    // No value changes, so array formulas stay whole and no recalculation is asked for.
    FormattedCell(row, col, format);
    return true;
}

/// A negative size stands for the default one.
void SheetHandle::Resize(model::LineLook& look, double size, double largest, const Format* format,
                         bool hidden) {
    look.customSize = size >= 0;
    // Sizes above the largest are cut down without failing. For the default, the stored size is
    // cleared, so that an earlier custom one does not linger.
    look.size = look.customSize ? std::optional(std::min(size, largest)) : std::nullopt;
    look.hidden = hidden;
    if (format) look.format = document_.IdOf(*format);
}

bool SheetHandle::setCol(int first, int last, double width, Format* format, bool hidden) {
    if (first < 0 || first > last || !Admits(0, last)) return false;
    // Columns that look alike are changed together; each keeps what is not set here.
    for (int from = first, to = first; from <= last; from = ++to) {
        // When columns 1 to 3 look alike and 4 does not, setting 1 to 4 takes two rounds: 1 to 3,
        // then 4 alone.
        model::LineLook look = sheet_.columns.LookOf(from);
        while (to < last && sheet_.columns.LookOf(to + 1) == look) ++to;
        Resize(look, width, kMaxColWidth, format, hidden);
        // Unlike a row, a column gets a size in its look even when it has the default one;
        // `customSize` stays false and tells the two apart.
        look.size = look.size.value_or(sheet_.defaultColWidth);
        sheet_.columns.Set({from, to, look});
    }
    return true;
}

bool SheetHandle::setRow(int row, double height, Format* format, bool hidden) {
    if (!Admits(row, 0)) return false;
    Resize(sheet_.grid.RowAt(row).look, height, kMaxRowHeight, format, hidden);
    return true;
}

bool SheetHandle::setMerge(int firstRow, int lastRow, int firstCol, int lastCol) {
    if (firstRow < 0 || firstRow > lastRow || firstCol < 0 || firstCol > lastCol) return false;
    if (!Admits(lastRow, lastCol)) return false;
    const Range range{firstRow, lastRow, firstCol, lastCol};
    // A merge of one cell changes nothing, and counts as done.
    if (!model::IsSingleCell(range)) sheet_.merges.Add(range);
    return true;
}

bool SheetHandle::insertRow(int first, int last) {
    if (first < 0 || first > last || !Admits(last, 0)) return false;
    const int count = last - first + 1;
    const int limit = document_.limits().rows;
    // The last `count` rows are about to be pushed off the sheet. With 65,536 rows and 3 to
    // insert, rows 65,533 to 65,535 must be without content; formatting alone does not stop the
    // insertion.
    if (HoldsContentFrom(sheet_.grid, limit - count)) return document_.Overflow();
    model::ShiftLines(document_.book, sheet_, {Axis::Rows, first, count, limit}, document_.limits());
    return true;
}

bool SheetHandle::Remove(Axis axis, int first, int last, int limit) {
    if (first < 0 || first > last || first >= limit) return false;
    // A range that runs past the end is trimmed: removing columns 250 to 300 of 256 removes the 6
    // from 250 to 255. One that starts past the end fails.
    const int count = std::min(last, limit - 1) - first + 1;
    model::ShiftLines(document_.book, sheet_, {axis, first, -count, limit}, document_.limits());
    return true;
}

bool SheetHandle::removeRow(int first, int last) {
    return Remove(Axis::Rows, first, last, document_.limits().rows);
}

bool SheetHandle::removeCol(int first, int last) {
    return Remove(Axis::Cols, first, last, document_.limits().cols);
}

bool SheetHandle::setFooter(TextView text, double margin) {
    std::string utf8 = ToUtf8(text);
    if (model::Utf16Length(utf8) > kMaxFooter) return document_.Overflow();
    sheet_.footer = std::move(utf8);
    // The margin is set along with every footer: zero or less is stored as 0, not as unset.
    sheet_.footerMargin = margin > 0 ? std::min(margin, kMaxMargin) : 0;
    return true;
}

void SheetHandle::setPrintRepeatRows(int first, int last) {
    if (first < 0 || first > last || !Admits(last, 0)) return;
    model::SetPrintTitles(document_.book, sheet_, model::Axis::Rows, {first, last}, document_.limits());
}

void SheetHandle::setPrintRepeatCols(int first, int last) {
    if (first < 0 || first > last || !Admits(0, last)) return;
    model::SetPrintTitles(document_.book, sheet_, model::Axis::Cols, {first, last}, document_.limits());
}

void SheetHandle::setPrintFit(PrintFit fit) {
    sheet_.printFit = fit;
    // The two print settings exclude each other, so setting either one clears the other.
    sheet_.printPages.reset();
}

void SheetHandle::setPrintPages(PrintPages pages) {
    constexpr int kLeastScale = 10, kMostScale = 400;
    pages.scale = std::clamp(pages.scale, kLeastScale, kMostScale);
    // The first column, and one that the format cannot hold, begin no page.
    std::erase_if(pages.pageStarts, [&](int col) { return col <= 0 || !document_.limits().Holds(0, col); });
    // `unique` drops only equal neighbours, hence the sorting first. Starts of 5, 0, 3, 5 end up
    // as 3, 5.
    std::ranges::sort(pages.pageStarts);
    pages.pageStarts.erase(std::unique(pages.pageStarts.begin(), pages.pageStarts.end()),
                           pages.pageStarts.end());
    sheet_.printPages = std::move(pages);
    sheet_.printFit.reset();
}

double SheetHandle::colWidth(int col) const {
    // The width of a hidden column is given as if it were shown.
    return sheet_.columns.LookOf(col).size.value_or(sheet_.defaultColWidth);
}

double SheetHandle::rowHeight(int row) const {
    const model::Row* found = sheet_.grid.FindRow(row);
    return found && found->look.size ? *found->look.size : sheet_.defaultRowHeight;
}

CString SheetHandle::footer() const {
    return CString::FromUtf8(sheet_.footer);
}

std::optional<Range> SheetHandle::printRepeatRows() const {
    return model::RepeatedRows(document_.book, sheet_, document_.limits());
}

// Copies cell values, looks, merges, the footer and repeated rows. Formulas are not carried over:
// their cells keep the last results as plain values.
void SheetHandle::CopyAcrossBooks(const SheetHandle& source) {
    std::map<model::FormatId, model::FormatId> formats;
    const auto ownFormat = [&](model::FormatId id) {
        // Remembers each translated format, so that cells sharing one do not add it to this book
        // again and again.
        if (!formats.contains(id)) formats[id] = document_.IdOf(*source.document_.FormatAt(id));
        return formats[id];
    };
    const auto ownLook = [&](model::LineLook look) {
        if (look.format) look.format = ownFormat(*look.format);
        look.codecFlags = 0;
        return look;
    };
    for (const model::Row& row : source.sheet_.grid.rows()) {
        // The column of the last cell stands for the width of the whole row.
        if (!Admits(row.index, row.cells.empty() ? 0 : row.cells.back().col)) break;
        model::Row& copy = sheet_.grid.LoadRow(row.index) = {row.index, ownLook(row.look), row.cells};
        for (Cell& cell : copy.cells) {
            cell.format = ownFormat(cell.format);
            cell.formula = 0;
            // Just these two types hold a text id, which would mean another text in this book.
            if (cell.type != CellType::String && cell.type != CellType::Error) continue;
            cell.text = document_.book.strings.Intern(source.document_.book.strings[cell.text]);
        }
    }
    sheet_.grid.FinishLoading();
    const int lastCol = document_.limits().cols - 1;
    for (const model::ColumnSpan& span : source.sheet_.columns.spans()) {
        // A span from 0 to 16,383 copied into a sheet of 256 columns is cut to 0 to 255; one that
        // starts beyond the last column is left out.
        if (span.first <= lastCol)
            sheet_.columns.Set({span.first, std::min(span.last, lastCol), ownLook(span.look)});
    }
    for (const Range& merge : source.merges())
        setMerge(merge.firstRow, merge.lastRow, merge.firstCol, merge.lastCol);
    // A footer that came from a file has no margin in the model, so 0.5 inches stands in for it.
    if (!source.sheet_.footer.empty()) setFooter(source.footer(), source.sheet_.footerMargin.value_or(0.5));
    if (const auto rows = source.printRepeatRows()) setPrintRepeatRows(rows->firstRow, rows->lastRow);
}

}  // namespace ledgerbridge::spreadsheet

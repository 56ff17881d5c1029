/*
 * Writes the columns and rows of a sheet as records. WriteRows cuts the rows into blocks and has
 * one RowWriter write them all, in order, because an array formula may reach from one block into
 * the next. In a block the row records come first, then the cells of each row, then a DbCell
 * record with the distances between them. Each cell is tried as a formula and falls back to its
 * plain value when the formula cannot be written.
 */
#include <algorithm>
#include <cmath>

#include "platform/spreadsheet/xls/cells.h"
#include "platform/spreadsheet/xls/tokens.h"

namespace ledgerbridge::spreadsheet::xls {
namespace {

constexpr std::size_t kRowSize = 16;
constexpr Bits<u16> kRowAlwaysSet{12, 0x0100};
constexpr u16 kCalculateOnLoad = 0x0002;

/// A size in the file's units, as near as `field` can hold it.
void SetSize(std::string& record, const Bits<u16>& field, double units) {
    // The clamp comes before the conversion, so a size that is too large stops at the field's
    // limit and does not wrap: 40000 in a field with mask 0x7FFF is written as 32767.
    field.Set(record, static_cast<unsigned>(std::lround(std::clamp<double>(units, 0, field.mask))));
}

class RowWriter {
public:
    RowWriter(RecordWriter& out, int sheet, unsigned plainHeight, const WriteContext& context)
        : out_(out),
          context_(context),
          book_(context.scope.book()),
          index_(sheet),
          sheet_(*book_.sheets[sheet]),
          plainHeight_(plainHeight) {}

    /// Gives the position of the record that closes the block.
    std::size_t WriteBlock(std::span<const model::Row> rows) {
        // Two rows at 1000 take 20 bytes each with their headers, so cells begin at 1040. The
        // first step is counted from 1020 and is 20. If the first row's cells take 30 bytes, the
        // second step is 30. If the second's take 14, the block ends at 1084 and DbCell gives 84
        // as the way back to its first row.
        const std::size_t start = out_.position();
        for (const model::Row& row : rows) WriteRow(row);
        // Each row's cells are found from those of the row before, the first from the second row record.
        std::string steps;
        std::size_t previous = start + kRecordHeaderSize + kRowSize;
        for (const model::Row& row : rows) {
            // Taken before the cells are written, as the step leads to where this row's cells
            // begin.
            Append(steps, u16(out_.position() - previous));
            previous = out_.position();
            WriteCells(row);
        }
        const std::size_t end = out_.position();
        out_.Put(RecordId::DbCell, u32(end - start), steps);
        return end;
    }

private:
    void WriteRow(const model::Row& row) {
        const model::LineLook& look = row.look;
        const bool empty = row.cells.empty();
        // The second bound is one past the last cell: cells in columns 2 to 5 give 2 and 6, a row
        // without cells 0 and 0. This needs the cells to be in column order.
        std::string record = Bytes(u16(row.index), u16(empty ? 0 : row.cells.front().col),
                                   u16(empty ? 0 : row.cells.back().col + 1));
        record.resize(kRowSize);
        // For a row without a size: the mark, if the file had it, so that Excel still fits the row
        // when it opens the file, or else the sheet's plain height.
        const unsigned withoutSize = look.codecFlags & kWasUnmeasured ? kUnmeasuredHeight : plainHeight_;
        SetSize(record, kRowHeight, look.size ? *look.size * kTwipsPerPoint : withoutSize);
        kRowOutlineLevel.Set(record, look.outlineLevel);
        kRowCollapsed.Set(record, look.collapsed);
        kRowHidden.Set(record, look.hidden);
        kRowCustomHeight.Set(record, look.customSize && look.size);
        kRowHasFormat.Set(record, look.format.has_value());
        kRowAlwaysSet.Set(record, true);
        kRowFormat.Set(record, look.format ? context_.styles.IndexOf(*look.format) : kDefaultCellFormat);
        kRowPadding.Set(record, look.codecFlags);
        out_.Put(RecordId::Row, record);
    }

    void WriteCells(const model::Row& row) {
        // An array over rows 2 to 4 still counts in row 4 and is gone by row 5. Comparing with the
        // row's index also works when rows in between are absent.
        std::erase_if(arrays_, [&](const auto& entry) { return entry.second.lastRow < row.index; });
        for (const model::Cell& cell : row.cells) {
            if (!WriteAsFormula(row.index, cell)) WriteValue(row.index, cell);
        }
    }

    template <class... Fields>
    void PutCell(RecordId id, int row, const model::Cell& cell, const Fields&... fields) {
        out_.Put(id, u16(row), u16(cell.col), context_.styles.IndexOf(cell.format), fields...);
    }

    u8 BooleanOrError(const model::Cell& cell) const {
        return cell.type == CellType::Error ? FindError(&ErrorValue::name, book_.strings[cell.text]).code
                                            : cell.number != 0;
    }

    void WriteValue(int row, const model::Cell& cell) {
        switch (cell.type) {
            case CellType::Number:
                return PutCell(RecordId::Number, row, cell, cell.number);
            case CellType::String:
                return PutCell(RecordId::LabelSst, row, cell, context_.strings.Use(cell.text));
            case CellType::Boolean:
            case CellType::Error:
                return PutCell(RecordId::BoolErr, row, cell, BooleanOrError(cell),
                               u8(cell.type == CellType::Error));
            default:
                // A cell without a value is still written, so that its format is kept.
                return PutCell(RecordId::Blank, row, cell);
        }
    }

    /// False, with nothing written, when the cell has no formula that the file can hold.
    bool WriteAsFormula(int row, const model::Cell& cell) {
        // Asked first, because the later cells of an array carry no formula of their own in the
        // model and would be written as plain values.
        if (const Range* array = ArrayAt(cell.col)) {
            WriteFormula(row, cell, 0, PointerTo(*array));
        } else if (const model::Formula* formula = sheet_.FormulaOf(cell)) {
            const FormulaKind kind = formula->array ? FormulaKind::Array : FormulaKind::Cell;
            const std::optional<Tokens> tokens =
                Encode(*formula, {kind, index_, row, static_cast<int>(cell.col)}, context_.scope);
            // Both checks come before the first Put, so that WriteCells can write the value
            // instead without leaving half a formula behind.
            if (!tokens || (formula->array && !IsWholeArray(*formula->array, row, cell.col))) return false;
            const u16 flags = formula->options.empty() ? 0 : Load<u16>(formula->options);
            WriteFormula(row, cell, flags, formula->array ? PointerTo(*formula->array) : *tokens);
            // Has to follow the Formula record of the array's first cell directly, ahead of any
            // text result.
            if (formula->array) WriteArray(*formula->array, flags, *tokens);
        } else {
            return false;
        }
        // The same test as in ResultBytes: a String record is written exactly when the result was
        // marked as Text. CellReader still matches it to the cell after an Array record, which
        // leaves the waiting cell alone.
        if (cell.type == CellType::String && !book_.strings[cell.text].empty()) {
            const EncodedText text(book_.strings[cell.text]);
            out_.Put(RecordId::String, u16(text.length()), text.flags());
            out_.AddCharacters(text);
        }
        return true;
    }

    void WriteFormula(int row, const model::Cell& cell, u16 flags, const Tokens& tokens) {
        // `flags` is a copy, so the request to calculate on load goes into the Formula record and
        // not into an Array record that follows.
        if (book_.needsRecalculation) flags |= kCalculateOnLoad;
        PutCell(RecordId::Formula, row, cell, ResultBytes(cell), flags, u32{0}, tokens.Packed());
    }

    std::string ResultBytes(const model::Cell& cell) const {
        // Eight bytes, as many as a number takes: type, zero, four bytes of value and the mark.
        // TRUE is 01 00 01 00 00 00 FF FF, and the value is in the third byte, where ReadFormula
        // looks for it.
        const auto marked = [](ResultType type, u8 value) {
            return Bytes(type, u8{0}, u32{value}, kNoNumber);
        };
        switch (cell.type) {
            case CellType::Number:
                return Bytes(cell.number);
            case CellType::Boolean:
                return marked(ResultType::Boolean, BooleanOrError(cell));
            case CellType::Error:
                return marked(ResultType::Error, BooleanOrError(cell));
            default:
                const bool hasText = cell.type == CellType::String && !book_.strings[cell.text].empty();
                return marked(hasText ? ResultType::Text : ResultType::EmptyText, 0);
        }
    }

    // Every cell of an array formula points at the first, which is followed by the formula itself.

    static Tokens PointerTo(const Range& array) {
        // Five bytes in all, the size by which ReadFormula knows a borrowed formula.
        return {Bytes(Token::SharedOrArray, u16(array.firstRow), u16(array.firstCol))};
    }

    void WriteArray(const Range& array, u16 flags, const Tokens& tokens) {
        out_.Put(RecordId::Array, u16(array.firstRow), u16(array.lastRow), u8(array.firstCol),
                 u8(array.lastCol), flags, u32{0}, tokens.Packed());
        // From here on ArrayAt finds the array for the rest of its cells. The arrays in the map
        // all reach the current row and IsWholeArray lets none overlap, so no two share a last
        // column.
        arrays_[array.lastCol] = array;
    }

    const Range* ArrayAt(int col) const {
        // The first array that ends at or after `col` is the only one that can cover it. With
        // arrays over columns 1 to 3 and 5 to 6, column 2 finds the first, while column 4 finds
        // the second, which starts too late.
        const auto found = arrays_.lower_bound(col);
        return found != arrays_.end() && found->second.firstCol <= col ? &found->second : nullptr;
    }

    /// Whether the range begins at this cell, and all its other cells are there and free to join.
    bool IsWholeArray(const Range& array, int row, int col) const {
        // The nearest array that ends at or right of this column overlaps the new one if it starts
        // no later than the new one ends.
        const auto next = arrays_.lower_bound(col);
        if (array.firstRow != row || array.firstCol != col ||
            (next != arrays_.end() && next->second.firstCol <= array.lastCol)) {
            return false;
        }
        for (int r = row; r <= array.lastRow; ++r) {
            // Only the first row skips a column, for the cell that holds the formula.
            for (int c = col + (r == row); c <= array.lastCol; ++c) {
                // Each cell needs a Formula record that points at the first. One that is absent
                // from the grid would get none, and one with its own formula would lose it.
                const model::Cell* cell = sheet_.grid.Find(r, c);
                if (!cell || cell->formula) return false;
            }
        }
        return true;
    }

    RecordWriter& out_;
    const WriteContext& context_;
    const model::Workbook& book_;
    int index_;
    const model::Worksheet& sheet_;
    unsigned plainHeight_;
    std::map<int, Range> arrays_;  // Those that reach the current row, by their last column.
};

}  // namespace

void WriteColumns(RecordWriter& out, const model::Worksheet& sheet, const WriteContext& context) {
    for (const auto& [first, last, look] : sheet.columns.spans()) {
        std::string record = Bytes(u16(first), u16(last), u32{0}, u32{0});
        // Columns without a width get the sheet's default. Widths go out in 256ths of a character:
        // 8.5 becomes 2176.
        SetSize(record, kColWidth, look.size.value_or(sheet.defaultColWidth) * kWidthUnitsPerCharacter);
        kColFormat.Set(record, look.format ? context.styles.IndexOf(*look.format) : kDefaultCellFormat);
        kColHidden.Set(record, look.hidden);
        kColCustomWidth.Set(record, look.customSize);
        kColBestFit.Set(record, look.codecFlags);
        kColOutlineLevel.Set(record, look.outlineLevel);
        kColCollapsed.Set(record, look.collapsed);
        out.Put(RecordId::ColInfo, record);
    }
}

std::vector<std::size_t> WriteRows(RecordWriter& out, int sheet, unsigned plainHeight,
                                   const WriteContext& context) {
    RowWriter writer(out, sheet, plainHeight, context);
    std::vector<std::size_t> blocks;
    for (std::span rows = context.scope.book().sheets[sheet]->grid.rows(); !rows.empty();) {
        // 70 rows make blocks of 32, 32 and 6. A sheet without rows has no blocks, and the result
        // is empty.
        const std::size_t count = std::min(rows.size(), kRowsPerBlock);
        blocks.push_back(writer.WriteBlock(rows.first(count)));
        rows = rows.subspan(count);
    }
    return blocks;
}

}  // namespace ledgerbridge::spreadsheet::xls

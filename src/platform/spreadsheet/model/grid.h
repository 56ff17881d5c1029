#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/spreadsheet/model/shift.h"
#include "platform/spreadsheet/model/strings.h"
#include "platform/spreadsheet/model/styles.h"

namespace ledgerbridge::spreadsheet::model {

/// Sixteen bytes. A formula cell holds its stored result, and is `Blank` when the file has none.
struct Cell {
    union {
        double number = 0;  ///< Of a `Number`; 0 or 1 of a `Boolean`.
        TextId text;        ///< Of a `String`; of an `Error`, its name, such as "#N/A".
    };
    std::uint32_t col : 14 = 0;
    FormatId format : 18 = 0;
    CellType type : 4 = CellType::Blank;
    std::uint32_t formula : 28 = 0;  ///< One more than its index in `Worksheet::formulas`; 0 for none.
};

/// What a row and a column have in common.
struct LineLook {
    /// A height in points, or a width in characters as the file states it; nothing for the default.
    std::optional<double> size;
    std::optional<FormatId> format;
    /// Somebody chose the size; otherwise Excel fits it to the contents.
    bool customSize = false;
    bool hidden = false;
    bool collapsed = false;
    std::uint8_t outlineLevel = 0;
    /// Further flags, which only the codec understands.
    std::uint16_t codecFlags = 0;

    friend bool operator==(const LineLook&, const LineLook&) = default;
};

struct Row {
    int index = 0;
    LineLook look;
    std::vector<Cell> cells;  ///< By column.
};

/// The rows of a sheet that hold cells or have a look of their own. Positions must lie within the limits of
/// the file format.
class Grid {
public:
    /// Ascending.
    const std::vector<Row>& rows() const { return rows_; }
    const Row* FindRow(int row) const;
    const Cell* Find(int row, int col) const;
    /// The smallest range that holds every cell; nothing for a sheet without cells.
    const std::optional<Range>& bounds() const { return bounds_; }

    /// The row or the (blank) cell, added when it is new. Valid until the next one is added.
    Row& RowAt(int row);
    Cell& At(int row, int col);

    /// Calls `visit(row, cell)` for every cell; it may change anything but the cell's column.
    template <class Visitor>
    void ForEachCell(Visitor visit) {
        for (Row& row : rows_) {
            for (Cell& cell : row.cells) visit(row.index, cell);
        }
    }

    /// For loading: a row to whose `cells` the codec appends. Rows and cells may come in any order, and more
    /// than once. Nothing else may be called until `FinishLoading` has sorted them; the last duplicate wins.
    Row& LoadRow(int row);
    void FinishLoading();

    /// Moves rows or cells; those that are removed or pushed off the sheet go.
    void Follow(const Shift& shift);

private:
    void MeasureBounds();
    void Include(int row, int firstCol, int lastCol);

    std::vector<Row> rows_;
    std::optional<Range> bounds_;
    bool sorted_ = true;
};

struct ColumnSpan {
    int first = 0;
    int last = 0;
    LineLook look;
};

/// The columns that have a look of their own.
class Columns {
public:
    /// Ascending and disjoint.
    const std::vector<ColumnSpan>& spans() const { return spans_; }
    /// The default look for a column that has none.
    LineLook LookOf(int col) const;
    /// Replaces whatever these columns had.
    void Set(const ColumnSpan& span);
    void Follow(const Shift& shift);

private:
    std::vector<ColumnSpan> spans_;
};

}  // namespace ledgerbridge::spreadsheet::model

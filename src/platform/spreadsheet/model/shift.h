#pragma once

#include <optional>

#include "platform/spreadsheet/spreadsheet.h"

namespace ledgerbridge::spreadsheet::model {

/// The size of a sheet in a file format.
struct Limits {
    int rows = 0;
    int cols = 0;

    bool Holds(int row, int col) const { return row >= 0 && row < rows && col >= 0 && col < cols; }
    bool Holds(const Range& range) const {
        return Holds(range.firstRow, range.firstCol) && Holds(range.lastRow, range.lastCol) &&
               range.firstRow <= range.lastRow && range.firstCol <= range.lastCol;
    }
};

inline constexpr Limits kXlsLimits{65'536, 256};
inline constexpr Limits kXlsxLimits{1'048'576, 16'384};

enum class Axis { Rows, Cols };

/// Rows or columns, bounds included.
struct Span {
    int first = 0;
    int last = 0;

    friend bool operator==(const Span&, const Span&) = default;
};

/// An insertion or removal of whole rows or columns.
struct Shift {
    Axis axis = Axis::Rows;
    int first = 0;
    /// Lines inserted before `first` or, when negative, removed from `first` on.
    int count = 0;
    /// The number of lines that a sheet has along the axis.
    int limit = 0;

    /// Where a line goes; nothing when it is removed or pushed off the sheet.
    std::optional<int> Move(int line) const;
    /// A span or range grows, shrinks or moves; nothing when none of it is left. One that covers the whole
    /// axis stays as it is.
    std::optional<Span> Move(Span span) const;
    std::optional<Range> Move(const Range& range) const;
    /// As `Move`, for positions that must survive: a removed line gives way to the one that takes its place.
    int MoveOrNext(int line) const;
};

inline bool Overlap(const Range& a, const Range& b) {
    return a.firstRow <= b.lastRow && b.firstRow <= a.lastRow && a.firstCol <= b.lastCol &&
           b.firstCol <= a.lastCol;
}

inline Range CellRange(int row, int col) {
    return {row, row, col, col};
}

inline bool IsSingleCell(const Range& range) {
    return range == CellRange(range.firstRow, range.firstCol);
}

}  // namespace ledgerbridge::spreadsheet::model

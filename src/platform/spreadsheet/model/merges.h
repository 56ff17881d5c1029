#pragma once

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/spreadsheet/model/shift.h"

namespace ledgerbridge::spreadsheet::model {

/// The merged ranges of a sheet, which never overlap. Finding and adding one takes logarithmic time.
class Merges {
public:
    Merges() = default;
    /// A file's ranges, which must lie within its limits. Of ranges that overlap, the upper one stays.
    explicit Merges(std::vector<Range> ranges);

    std::optional<Range> Find(int row, int col) const;
    /// Whether any merge overlaps the range.
    bool AnyWithin(const Range& range) const;
    /// From the top, then from the left.
    std::vector<Range> All() const;

    /// Removes the merges that `range` overlaps, then adds it.
    void Add(const Range& range);
    /// A merge that is cut shrinks, and goes when one cell is left.
    void Follow(const Shift& shift);

private:
    /// Looks from the pivot `fromRow` on, which is moved to where the search stopped.
    std::optional<Range> FindOverlapping(const Range& range, int& fromRow) const;
    std::optional<Range> FindInRow(int row, int firstCol, int lastCol) const;
    void Insert(const Range& range);

    // An interval tree without nodes. A merge is filed under its pivot, the row of it whose number (from 1)
    // ends in most zero bits, and its last column. A row can only be covered from one pivot per bit, and the
    // merges of one pivot lie side by side.
    std::map<std::pair<int, int>, Range> byPivot_;
    int tallest_ = 0;
};

}  // namespace ledgerbridge::spreadsheet::model

#include "platform/spreadsheet/model/merges.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace ledgerbridge::spreadsheet::model {
namespace {

constexpr int kUnbounded = std::numeric_limits<int>::max() / 2;

std::pair<int, int> KeyOf(const Range& range) {
    const auto before = static_cast<unsigned>(range.firstRow);
    const auto last = static_cast<unsigned>(range.lastRow + 1);
    return {static_cast<int>(last & ~(std::bit_floor(before ^ last) - 1)) - 1, range.lastCol};
}

/// Calls `visit` with each row but `row` itself, less than `reach` away, that can be the pivot of a merge
/// that covers `row`.
template <class Visitor>
void ForEachOuterPivot(int row, int reach, Visitor visit) {
    const int number = row + 1;
    for (int up = number & (number - 1); up > 0 && number - up < reach; up &= up - 1) visit(up - 1);
    for (int down = number + (number & -number); down - number < reach; down += down & -down) visit(down - 1);
}

void SortFromTop(std::vector<Range>& ranges) {
    std::ranges::stable_sort(ranges, {},
                             [](const Range& range) { return std::pair(range.firstRow, range.firstCol); });
}

}  // namespace

Merges::Merges(std::vector<Range> ranges) {
    SortFromTop(ranges);
    // In this order, a range that overlaps an earlier one does so in its own first row.
    for (const Range& range : ranges) {
        if (!FindInRow(range.firstRow, range.firstCol, range.lastCol)) Insert(range);
    }
}

std::optional<Range> Merges::Find(int row, int col) const {
    if (!kXlsxLimits.Holds(row, col)) return std::nullopt;
    return FindInRow(row, col, col);
}

std::optional<Range> Merges::FindInRow(int row, int firstCol, int lastCol) const {
    std::optional<Range> result;
    const auto look = [&](int pivot) {
        for (auto at = byPivot_.lower_bound({pivot, firstCol});
             !result && at != byPivot_.end() && at->first.first == pivot && at->second.firstCol <= lastCol;
             ++at) {
            if (at->second.firstRow <= row && row <= at->second.lastRow) result = at->second;
        }
    };
    look(row);
    if (!result) ForEachOuterPivot(row, tallest_, look);
    return result;
}

std::vector<Range> Merges::All() const {
    std::vector<Range> ranges;
    ranges.reserve(byPivot_.size());
    for (const auto& [key, range] : byPivot_) ranges.push_back(range);
    SortFromTop(ranges);
    return ranges;
}

std::optional<Range> Merges::FindOverlapping(const Range& range, int& fromRow) const {
    // Whatever overlaps the range has its pivot inside it, or crosses its first or its last row.
    while (fromRow <= range.lastRow) {
        const auto at = byPivot_.lower_bound({fromRow, range.firstCol});
        if (at == byPivot_.end()) break;
        if (Overlap(at->second, range)) return at->second;
        fromRow = std::max(at->first.first, fromRow + 1);
    }
    const auto crossing = FindInRow(range.firstRow, range.firstCol, range.lastCol);
    return crossing ? crossing : FindInRow(range.lastRow, range.firstCol, range.lastCol);
}

bool Merges::AnyWithin(const Range& range) const {
    int fromRow = range.firstRow;
    return FindOverlapping(range, fromRow).has_value();
}

void Merges::Add(const Range& range) {
    int fromRow = range.firstRow;
    while (const auto overlapped = FindOverlapping(range, fromRow)) byPivot_.erase(KeyOf(*overlapped));
    Insert(range);
}

void Merges::Follow(const Shift& shift) {
    // Unlike a reference, a merge across the whole sheet shrinks with it.
    Shift plain = shift;
    if (shift.count < 0) plain.limit = kUnbounded;
    const Merges old = std::exchange(*this, {});
    for (const auto& [key, range] : old.byPivot_) {
        const auto moved = plain.Move(range);
        if (moved && !IsSingleCell(*moved)) Insert(*moved);
    }
}

void Merges::Insert(const Range& range) {
    byPivot_.emplace_hint(byPivot_.end(), KeyOf(range), range);
    tallest_ = std::max(tallest_, range.lastRow - range.firstRow + 1);
}

}  // namespace ledgerbridge::spreadsheet::model

/*
 * Works out where a line, a span or a range lands when whole rows or columns are inserted or
 * removed. A range is moved as a span along the shifted axis and keeps its bounds on the other.
 */
#include "platform/spreadsheet/model/shift.h"

#include <algorithm>

namespace ledgerbridge::spreadsheet::model {

std::optional<int> Shift::Move(int line) const {
    if (line < first) return line;
    const int moved = line + count;
    if (moved < first || moved >= limit) return std::nullopt;
    return moved;
}

std::optional<Span> Shift::Move(Span span) const {
    if (span == Span{0, limit - 1}) return span;
    if (span.first >= first) span.first = std::max(span.first + count, first);
    if (span.last >= first) span.last = std::clamp(span.last + count, first - 1, limit - 1);
    if (span.first > span.last) return std::nullopt;
    return span;
}

std::optional<Range> Shift::Move(const Range& range) const {
    if (axis == Axis::Rows) {
        const auto rows = Move(Span{range.firstRow, range.lastRow});
        if (rows) return Range{rows->first, rows->last, range.firstCol, range.lastCol};
    } else {
        const auto cols = Move(Span{range.firstCol, range.lastCol});
        if (cols) return Range{range.firstRow, range.lastRow, cols->first, cols->last};
    }
    return std::nullopt;
}

int Shift::MoveOrNext(int line) const {
    return line < first ? line : std::clamp(std::min(line, limit) + count, first, limit - 1);
}

}  // namespace ledgerbridge::spreadsheet::model

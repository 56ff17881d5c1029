/*
 * Keeps rows, cells and column looks in vectors sorted by position, so that a lookup is a guess or
 * a binary search and an insertion must land in order. Loading may break that order: LoadRow
 * appends, and FinishLoading then sorts, folds duplicates and measures the bounds. Edits through
 * RowAt and At keep the order as they go, and At widens the bounds. A shift first drops what is
 * lost, then renumbers the rest in place.
 */
#include "platform/spreadsheet/model/grid.h"

#include <algorithm>
#include <iterator>

#include "platform/lattice/memory.h"

namespace ledgerbridge::spreadsheet::model {
namespace {

int KeyOf(const Row& row) {
    return row.index;
}

int KeyOf(const Cell& cell) {
    return static_cast<int>(cell.col);
}

/// The first row or cell whose key is not below `key`. Most sheets have no gaps, so look there first.
template <class Vector>
auto LowerBound(Vector& items, int key) {
    if (items.empty() || KeyOf(items.back()) < key) return items.end();
    // A key below the first one gives a negative difference, which wraps to a huge unsigned value
    // and so fails the size check. Keys 3, 4, 6 and key 4 give guess 1, a hit; key 6 gives 3,
    // which is past the end, and goes to the binary search.
    const auto guess = static_cast<std::size_t>(key - KeyOf(items.front()));
    if (guess < items.size() && KeyOf(items[guess]) == key) return items.begin() + guess;
    return std::ranges::lower_bound(items, key, {}, [](const auto& item) { return KeyOf(item); });
}

template <class Vector>
auto FindKey(Vector& items, int key) -> decltype(items.data()) {
    if (key < 0) return nullptr;
    const auto found = LowerBound(items, key);
    return found != items.end() && KeyOf(*found) == key ? &*found : nullptr;
}

/// Sorts by key, and folds the items of one key into the first with `fold(kept, later)`.
template <class Item, class Fold>
void SortAndFold(std::vector<Item>& items, Fold fold) {
    const auto key = [](const Item& item) { return KeyOf(item); };
    // Finds neighbours that are out of order or equal. Past this line there are at least two
    // items, so `kept + 1` is valid.
    if (std::ranges::adjacent_find(items, std::greater_equal<>(), key) == items.end()) return;
    // Stable, so items of one key stay in order of arrival and `fold` meets the latest one last.
    std::ranges::stable_sort(items, {}, key);
    auto kept = items.begin();
    for (auto next = kept + 1; next != items.end(); ++next) {
        if (key(*next) == key(*kept)) {
            fold(*kept, *next);
        } else if (++kept != next) {
            *kept = std::move(*next);
        }
    }
    items.erase(kept + 1, items.end());
}

/// Erases the items that the shift removes or pushes off the sheet, and calls `advance` on those it moves.
template <class Item, class Advance>
void ShiftItems(std::vector<Item>& items, const Shift& shift, Advance advance) {
    // With limit 10, inserting 2 at 3 loses 8 and 9, as 7 moves to 9; deleting 2 at 3 loses 3 and
    // 4. The maximum keeps an insertion larger than the space left from erasing items before
    // `first`.
    const int firstLost = shift.count < 0 ? shift.first : std::max(shift.first, shift.limit - shift.count);
    const int endLost = shift.count < 0 ? shift.first - shift.count : shift.limit;
    items.erase(LowerBound(items, firstLost), LowerBound(items, endLost));
    // Searched again because the erasure invalidates iterators. All moved keys change by the same
    // count, so the order holds.
    std::for_each(LowerBound(items, shift.first), items.end(), advance);
}

}  // namespace

const Row* Grid::FindRow(int row) const {
    return FindKey(rows_, row);
}

const Cell* Grid::Find(int row, int col) const {
    const Row* found = FindRow(row);
    return found ? FindKey(found->cells, col) : nullptr;
}

Row& Grid::RowAt(int row) {
    if (Row* found = FindKey(rows_, row)) return *found;
    ReserveMore(rows_, 1);
    return *rows_.insert(LowerBound(rows_, row), Row{.index = row});
}

Cell& Grid::At(int row, int col) {
    Row& line = RowAt(row);
    std::vector<Cell>& cells = line.cells;
    // A row is usually as long as the one above.
    if (cells.empty() && &line != rows_.data()) cells.reserve(std::prev(&line)->cells.size());
    // Searched after the reserve, which may reallocate. The result doubles as the place to insert.
    const auto at = LowerBound(cells, col);
    if (at != cells.end() && KeyOf(*at) == col) return *at;
    Include(row, col, col);
    Cell& cell = *cells.emplace(at);
    cell.col = col;
    return cell;
}

Row& Grid::LoadRow(int row) {
    if (!rows_.empty() && row <= rows_.back().index) {
        if (row == rows_.back().index) return rows_.back();
        // Once a row was appended out of order, a binary search would be unreliable. After rows 5,
        // 7, 6, another 5 is therefore appended as a duplicate for FinishLoading to fold.
        if (Row* found = sorted_ ? FindKey(rows_, row) : nullptr) return *found;
        sorted_ = false;
    }
    ReserveMore(rows_, 1);
    return rows_.emplace_back(Row{.index = row});
}

void Grid::FinishLoading() {
    SortAndFold(rows_, [](Row& kept, const Row& later) {
        if (later.look != LineLook{}) kept.look = later.look;
        // Later cells go behind the earlier ones, so that the stable sort of cells below, which
        // must run after this, lets the later duplicate win.
        kept.cells.insert(kept.cells.end(), later.cells.begin(), later.cells.end());
    });
    sorted_ = true;
    for (Row& row : rows_) SortAndFold(row.cells, [](Cell& kept, const Cell& later) { kept = later; });
    MeasureBounds();
}

void Grid::Follow(const Shift& shift) {
    if (shift.axis == Axis::Rows) {
        ShiftItems(rows_, shift, [&](Row& row) { row.index += shift.count; });
    } else {
        for (Row& row : rows_) {
            ShiftItems(row.cells, shift, [&](Cell& cell) { cell.col = KeyOf(cell) + shift.count; });
        }
    }
    MeasureBounds();
}

void Grid::MeasureBounds() {
    // Include can only widen the bounds, so they must start empty to shrink after a removal.
    bounds_.reset();
    for (const Row& row : rows_) {
        if (!row.cells.empty()) Include(row.index, KeyOf(row.cells.front()), KeyOf(row.cells.back()));
    }
}

void Grid::Include(int row, int firstCol, int lastCol) {
    const Range old = bounds_.value_or(Range{row, row, firstCol, lastCol});
    bounds_ = Range{std::min(old.firstRow, row), std::max(old.lastRow, row), std::min(old.firstCol, firstCol),
                    std::max(old.lastCol, lastCol)};
}

LineLook Columns::LookOf(int col) const {
    // Disjoint ascending spans also ascend by `last`, so this is the one span that can hold `col`.
    // With spans 2-4 and 8-9, column 6 finds 8-9, which starts too late, and gets the default.
    const auto found = std::ranges::lower_bound(spans_, col, {}, &ColumnSpan::last);
    return found != spans_.end() && found->first <= col ? found->look : LineLook{};
}

void Columns::Set(const ColumnSpan& span) {
    // From `begin` up to `end` lie the spans that overlap the new one. Setting 3-5 over 0-9 leaves
    // 0-2, 3-5 and 6-9, both outer pieces with the old look. They are copied before the erasure
    // destroys their source.
    const auto begin = std::ranges::lower_bound(spans_, span.first, {}, &ColumnSpan::last);
    const auto end = std::ranges::upper_bound(spans_, span.last, {}, &ColumnSpan::first);
    std::vector<ColumnSpan> pieces;
    if (begin != end && begin->first < span.first)
        pieces.push_back({begin->first, span.first - 1, begin->look});
    pieces.push_back(span);
    if (begin != end && end[-1].last > span.last)
        pieces.push_back({span.last + 1, end[-1].last, end[-1].look});
    spans_.insert(spans_.erase(begin, end), pieces.begin(), pieces.end());
}

void Columns::Follow(const Shift& shift) {
    if (shift.axis != Axis::Cols) return;
    std::vector<ColumnSpan> moved;
    for (const ColumnSpan& span : spans_) {
        // A span for which Move gives nothing is dropped; the others keep their look and their
        // sequence.
        if (const auto cols = shift.Move(Span{span.first, span.last})) {
            moved.push_back({cols->first, cols->last, span.look});
        }
    }
    spans_ = std::move(moved);
}

}  // namespace ledgerbridge::spreadsheet::model

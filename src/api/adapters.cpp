/*
 * Keeps a row's cells in a vector whose positions come from a key map that rows can share. Reading
 * leaves the map alone, while writing an unknown key extends it for all rows that share it.
 */
#include "api/adapters.h"

#include <algorithm>

namespace ledgerbridge {

SimpleInfoItem::SimpleInfoItem(std::shared_ptr<ColumnSlots> slots) : slots_(std::move(slots)) {}

void SimpleInfoItem::SetCell(TextView key, CString text, bool valid) {
    CellToChange(key) = {std::move(text), valid};
}

bool SimpleInfoItem::IsProblemRow() const {
    return !rowOk_ || !std::ranges::all_of(cells_, &SimpleInfoCell::valid) || GetText(L"A").Contains(L"缺");
}

const SimpleInfoCell& SimpleInfoItem::Cell(TextView key) const {
    static const SimpleInfoCell missing;
    // Another row may have added the column since: a key at position 3 is missing from a row with
    // three cells.
    const auto slot = slots_->find(key);
    return slot != slots_->end() && slot->second < cells_.size() ? cells_[slot->second] : missing;
}

SimpleInfoCell& SimpleInfoItem::CellToChange(TextView key) {
    auto slot = slots_->find(key);
    // A new key takes the current count as its position, so positions run from 0 without gaps.
    if (slot == slots_->end()) slot = slots_->emplace(key, slots_->size()).first;
    // Room for every known column at once: all rows but the first allocate a single time.
    if (slot->second >= cells_.size()) cells_.resize(slots_->size());
    return cells_[slot->second];
}

SimpleInfoItem& IAdapters::AppendItem() {
    const int index = GetRowCount();
    InsertItem(index, std::make_unique<SimpleInfoItem>(slots_));
    return *GetItem(index);
}

}  // namespace ledgerbridge

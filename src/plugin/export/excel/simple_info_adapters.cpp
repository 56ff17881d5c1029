/*
 * Holds result rows in their display order and answers a grid's questions about their text,
 * colours and images. Colour markers travel inside the cell text: one method strips them for
 * display, another reads them to choose a background. Marks are kept by row position, apart from
 * the items.
 */
#include "plugin/export/excel/simple_info_adapters.h"

#include <algorithm>

#include "platform/basewerk/quantities.h"

namespace ledgerbridge {
namespace {

constexpr ColorRef kYellow = Rgb(240, 237, 118);
constexpr ColorRef kRed = Rgb(255, 0, 0);
constexpr int kMarkImage = 37;

struct ColorMarker {
    TextView marker;
    ColorRef color;

    TextView Word() const { return marker.substr(1); }
};

/// Of several markers in one text, the one listed last wins.
constexpr ColorMarker kMarkers[] = {
    {L"#GREEN", Rgb(127, 255, 170)},
    {L"#BLUE", Rgb(100, 149, 237)},
    {L"#YELLOW", kYellow},
    {L"#RED", kRed},
};

}  // namespace

CString CSimpleInfoAdapters::GetCellText(int row, TextView key) const {
    CString text = GetItem(row)->GetText(key);
    if (!text.Contains(L"#")) return text;
    for (const ColorMarker& entry : kMarkers) text = text.Without(entry.marker);
    return text;
}

bool CSimpleInfoAdapters::GetCellColors(int row, bool colouring, TextView key, CellColors& colors) const {
    // This runs before the early return, so a flag column has red text even when colouring is off
    // or the cell is valid.
    if (key.find(field::kFlag) != TextView::npos) colors.text = kRed;
    const SimpleInfoItem& item = *GetItem(row);
    if (!colouring || (item.RowOk() && item.IsValid(key))) return false;

    const CString& text = item.GetText(key);
    // A failed row is yellow whatever its markers say; they count only for an invalid cell in a
    // row that passed, where "12#RED" gives red. A "#" without a known word leaves the background
    // as the caller set it.
    if (!item.RowOk() || !text.Contains(L"#")) {
        colors.background = kYellow;
        return true;
    }
    for (const ColorMarker& entry : kMarkers) {
        if (text.Contains(entry.Word())) colors.background = entry.color;
    }
    return true;
}

int CSimpleInfoAdapters::GetCellImage(int row, TextView key) const {
    return key.find(L"标记") != TextView::npos && marked_.contains(row) ? kMarkImage : kNoImage;
}

void CSimpleInfoAdapters::InsertItem(int index, std::unique_ptr<SimpleInfoItem> item) {
    // An index equal to the row count appends.
    rows_.insert(rows_.begin() + index, std::move(item));
}

SimpleInfoItem* CSimpleInfoAdapters::GetItem(int index) const {
    return index >= 0 && index < GetRowCount() ? rows_[static_cast<std::size_t>(index)].get() : nullptr;
}

void CSimpleInfoAdapters::KeepProblemItems() {
    DeleteItemsIf([](const SimpleInfoItem& item) { return !item.IsProblemRow(); });
}

std::unique_ptr<SimpleInfoItem> CSimpleInfoAdapters::RemoveItem(const SimpleInfoItem* item) {
    const auto found = std::ranges::find_if(rows_, [item](const auto& row) { return row.get() == item; });
    if (found == rows_.end()) return nullptr;
    // The item is found by its address, not its content, and passes to the caller. It has to be
    // moved out first, because erasing the place would delete it.
    auto removed = std::move(*found);
    rows_.erase(found);
    return removed;
}

void CSimpleInfoAdapters::DeleteItemsIf(const std::function<bool(const SimpleInfoItem&)>& unwanted) {
    // A place without an item is not examined, and stays for the writers to pass over.
    std::erase_if(rows_, [&](const auto& row) { return row && unwanted(*row); });
}

}  // namespace ledgerbridge

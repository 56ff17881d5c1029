/*
 * Heads the tender's columns of a comparison grid and repeats the columns configured for one bid
 * for each bid; the position that ends the tender's run can serve as the start of the repetition.
 */
#include "plugin/export/bid_columns.h"

namespace ledgerbridge {

std::size_t GroupTenderColumns(std::vector<CtrlColumnConfig>& columns, TextView group, std::size_t first) {
    std::size_t end = first;
    for (; end < columns.size() && columns[end].fieldKey.StartsWith(L"招标"); ++end)
        columns[end].group = group;
    return end;
}

void ExpandBidColumns(std::vector<CtrlColumnConfig>& columns, std::size_t first,
                      std::span<IBidInfo* const> bids) {
    if (bids.empty() || first >= columns.size()) return;
    // Copied out before the columns are cut off at `first`, since each bid starts from them again:
    // two tender columns, three configured ones and two bids give 2 + 2 × 3 = 8.
    const std::vector configured(columns.begin() + static_cast<std::ptrdiff_t>(first), columns.end());
    columns.resize(first);
    for (const IBidInfo* bid : bids) {
        // Always from the configured key: another bid's data key might also occur elsewhere in the field key.
        for (CtrlColumnConfig column : configured) {
            column.fieldKey = column.fieldKey.Replaced(L"投标1", bid->GetDataKey());
            column.group = bid->Get(PrjInfo::BidderName);
            columns.push_back(std::move(column));
        }
    }
}

}  // namespace ledgerbridge

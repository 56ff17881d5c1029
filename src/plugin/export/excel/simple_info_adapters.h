#pragma once

#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "api/adapters.h"

namespace ledgerbridge {

/// The row container that the exports hand to the host's analyses. A cell's text may end in the colour
/// markers "#GREEN", "#BLUE", "#YELLOW" and "#RED", which colour a failed cell and are not displayed.
class CSimpleInfoAdapters final : public IAdapters {
public:
    int NotifyCell(int, TextView, int) override { return 0; }
    CString GetCellText(int row, TextView key) const override;
    int GetRowCount() const override { return static_cast<int>(rows_.size()); }
    bool GetCellColors(int row, bool colouring, TextView key, CellColors& colors) const override;
    int GetCellImage(int row, TextView key) const override;
    bool GetRowCheck(int row) const override { return GetItem(row)->SecondFlag(); }

    void InsertItem(int index, std::unique_ptr<SimpleInfoItem> item) override;
    SimpleInfoItem* GetItem(int index) const override;
    void DeleteAllItems() override { rows_.clear(); }
    void KeepProblemItems() override;
    void MarkRow(int index) override { marked_.insert(index); }
    void ClearMarks() override { marked_.clear(); }
    std::unique_ptr<SimpleInfoItem> RemoveItem(const SimpleInfoItem* item) override;

    /// Deletes every row that `unwanted` holds for, in one pass; the others, and places without an item,
    /// keep their order.
    void DeleteItemsIf(const std::function<bool(const SimpleInfoItem&)>& unwanted);

private:
    std::vector<std::unique_ptr<SimpleInfoItem>> rows_;
    std::unordered_set<int> marked_;
};

}  // namespace ledgerbridge

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/lattice/text_map.h"

// The rows in which the host's analyses hand their results to the plug-in.

namespace ledgerbridge {

struct SimpleInfoCell {
    CString text;
    /// False for a cell that failed its check.
    bool valid = true;
};

/// From a column key to the position of its cell in a row. Rows share one, so that none stores its keys.
using ColumnSlots = TextMap<std::size_t>;

/// One row. A column that it has no cell for reads as a valid cell with an empty text.
class SimpleInfoItem {
public:
    explicit SimpleInfoItem(std::shared_ptr<ColumnSlots> slots = std::make_shared<ColumnSlots>());

    void SetCell(TextView key, CString text, bool valid = true);
    const CString& GetText(TextView key) const { return Cell(key).text; }
    bool IsValid(TextView key) const { return Cell(key).valid; }
    /// Adds the cell when it is missing. The reference lasts until another cell is added.
    bool& ValidFlag(TextView key) { return CellToChange(key).valid; }

    /// False marks the whole row as failed.
    bool& RowOk() { return rowOk_; }
    bool RowOk() const { return rowOk_; }
    /// The row's check state in a list control.
    bool& SecondFlag() { return secondFlag_; }
    bool SecondFlag() const { return secondFlag_; }
    /// Marks the rows that the weight filter of a price analysis examines.
    bool& ThirdFlag() { return thirdFlag_; }
    bool ThirdFlag() const { return thirdFlag_; }

    /// Whether the row or one of its cells failed, or its column "A" says that something is missing.
    bool IsProblemRow() const;

private:
    const SimpleInfoCell& Cell(TextView key) const;
    SimpleInfoCell& CellToChange(TextView key);

    std::shared_ptr<ColumnSlots> slots_;
    std::vector<SimpleInfoCell> cells_;
    bool rowOk_ = true;
    bool secondFlag_ = false;
    bool thirdFlag_ = false;
};

/// Red in the lowest byte, then green, then blue.
using ColorRef = std::uint32_t;

constexpr ColorRef Rgb(ColorRef red, ColorRef green, ColorRef blue) {
    return red | green << 8 | blue << 16;
}

/// A list control's colours for one cell, which its data source may change.
struct CellColors {
    ColorRef background = Rgb(255, 255, 255);
    ColorRef text = Rgb(0, 0, 0);
};

/// The data source of a list control. Rows count from 0 and lie below `GetRowCount`.
class CListCtrlDataBase {
public:
    static constexpr int kNoImage = -1;

    virtual ~CListCtrlDataBase() = default;

    virtual int NotifyCell(int row, TextView key, int event) = 0;
    virtual CString GetCellText(int row, TextView key) const = 0;
    virtual int GetRowCount() const = 0;
    /// True when the control is to paint the cell with `colors.background`.
    virtual bool GetCellColors(int /*row*/, bool /*colouring*/, TextView /*key*/, CellColors&) const {
        return true;
    }
    virtual int GetCellImage(int /*row*/, TextView /*key*/) const { return kNoImage; }
    virtual bool GetRowCheck(int /*row*/) const { return false; }
};

/// A container of rows, which it owns.
class IAdapters : public CListCtrlDataBase {
public:
    /// `index` lies between 0 and the row count.
    virtual void InsertItem(int index, std::unique_ptr<SimpleInfoItem> item) = 0;
    /// Null for an index out of range.
    virtual SimpleInfoItem* GetItem(int index) const = 0;
    virtual void DeleteAllItems() = 0;
    virtual void KeepProblemItems() = 0;
    virtual void MarkRow(int index) = 0;
    virtual void ClearMarks() = 0;
    /// Hands the row back to the caller; null when it is not here.
    virtual std::unique_ptr<SimpleInfoItem> RemoveItem(const SimpleInfoItem* item) = 0;

    /// Appends an empty row that shares its column keys with the others made here.
    SimpleInfoItem& AppendItem();

private:
    std::shared_ptr<ColumnSlots> slots_ = std::make_shared<ColumnSlots>();
};

}  // namespace ledgerbridge

/*
 * Sorts the rows below a located header into table rows and the repeats that printing adds. One
 * object first gathers, from the used rows down to the header's end, the header's cells by place
 * and the stems of its titles. A single pass over the later rows then compares each with these
 * sets. A repeated title can be told only once the header below it turns up, so title rows enter
 * the result first and are taken out again from its end.
 */
#include "host/services/conversion/page_furniture.h"

#include <algorithm>

#include "host/services/conversion/cell_values.h"
#include "platform/basewerk/toolkit.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/exception.h"
#include "platform/lattice/format.h"
#include "platform/spreadsheet/workbooks.h"

namespace ledgerbridge::host {
namespace {

using spreadsheet::CellType;
using spreadsheet::Sheet;

/// Fewer captions, or fewer numbers in sequence, may well be an ordinary row.
constexpr std::ptrdiff_t kTellingCells = 3;

/// A column and its text in the canonical spelling.
using Cell = std::pair<int, CString>;

/// What stays the same in a title from page to page: not what follows a label, nor "(续)".
CString TitleStem(const CString& text) {
    // "编制单位:甲" and "编制单位:乙" both give "编制单位", so a later page for another unit still matches.
    return text.Left(text.Find(L":")).Without(L"(续)").Without(L"续表");
}

class PageLayout {
public:
    PageLayout(const Sheet& sheet, const SheetHeader& header, const CaptionSpelling& spelling)
        : sheet_(sheet), header_(header), spelling_(spelling) {
        for (const int row : sheet.usedRows()) {
            // Relies on the used rows coming in ascending order.
            if (row > header.lastRow) break;
            for (const Cell& cell : CellsOf(row)) {
                if (row >= header.firstRow) headerCells_.insert(cell);
                titleStems_.insert(TitleStem(cell.second));
            }
        }
    }

    std::vector<int> TableRows() const {
        std::vector<int> rows;
        bool belowHeader = true;
        for (const int row : sheet_.usedRows()) {
            // Column numbers are looked for only until the first row is kept after a header.
            // Further down, a row of 1, 2, 3 is data.
            if (row <= header_.lastRow || (belowHeader && NumbersTheColumns(row))) continue;
            if (!HasFigure(row)) {
                const std::vector<Cell> cells = CellsOf(row);
                // A row with nothing but a page remark has no cells either and is dropped here. A
                // row with an error stays, so that it is not lost silently.
                if (cells.empty() && !HasUnreadableCell(row)) continue;
                // The titles of a further page stand above its header and have been kept by now,
                // so they are popped until a row that is no title ends the run.
                if (RepeatsHeader(row, cells, belowHeader)) {
                    while (!rows.empty() && RepeatsTitle(rows.back())) rows.pop_back();
                    belowHeader = true;
                    continue;
                }
            }
            belowHeader = false;
            rows.push_back(row);
        }
        return rows;
    }

private:
    /// The cells that say anything, page remarks aside.
    std::vector<Cell> CellsOf(int row) const {
        std::vector<Cell> cells;
        for (const int col : sheet_.usedCols(row)) {
            const CString text = spreadsheet::CellText(sheet_, row, col);
            // The remark is tested on the raw text, before the spelling is changed.
            if (IsPageRemark(text)) continue;
            if (CString canonical = spelling_.Canonical(text); !canonical.IsEmpty()) {
                cells.emplace_back(col, std::move(canonical));
            }
        }
        return cells;
    }

    /// The quick test that most rows pass.
    bool HasFigure(int row) const {
        return std::ranges::any_of(header_.columns, [&](const TableColumn& column) {
            return IsNumeric(*column.definition) && sheet_.cellType(row, column.firstCol) == CellType::Number;
        });
    }

    /// An error, or a formula without a result. Such a row only looks empty.
    bool HasUnreadableCell(int row) const {
        return std::ranges::any_of(sheet_.usedCols(row), [&](int col) {
            const CellType type = sheet_.cellType(row, col);
            return type == CellType::Error || (type == CellType::Blank && sheet_.isFormula(row, col));
        });
    }

    /// A row of "1", "(2)", "3=1×2" and so on.
    bool NumbersTheColumns(int row) const {
        // "1", "(2)", "3=1×2" are cut to 1, 2, 3 and match the running count. "1", "2" alone match
        // too, but stay below the three that are required.
        std::ptrdiff_t count = 0;
        for (const auto& [col, text] : CellsOf(row)) {
            if (text.Left(text.Find(L"=")).Trimmed(L"()") != DataConvert::Long2Text(++count)) return false;
        }
        return count >= kTellingCells;
    }

    bool RepeatsHeader(int row, const std::vector<Cell>& cells, bool belowHeader) const {
        const auto inPlace = [this](const Cell& cell) { return headerCells_.contains(cell); };
        const bool lowerLevel = belowHeader && header_.lastRow > header_.firstRow && !cells.empty();
        // Also true of no cells at all, but then both tests on the right fail and the row is kept.
        // A single cell in its place counts only directly below the top row of a header with
        // several rows.
        if (std::ranges::all_of(cells, inPlace)) return cells.size() > 1 || lowerLevel;

        const auto isCaption = [this](const Cell& cell) { return header_.captions.contains(cell.second); };
        const bool onlyHeaderTexts = std::ranges::all_of(cells, isCaption);
        // Reached when some cell is out of place: three captions in one row, or a lower level made
        // of nothing but captions, mean a header with other columns.
        if (std::ranges::count_if(cells, isCaption) >= kTellingCells ||
            (lowerLevel && onlyHeaderTexts && cells.size() > 1)) {
            throw CCoreException(Format(L"row {}: this header differs from the first one", row + 1));
        }
        return false;
    }

    bool RepeatsTitle(int row) const {
        const std::vector<Cell> cells = CellsOf(row);
        return !cells.empty() && std::ranges::all_of(cells, [this](const Cell& cell) {
            const CString stem = TitleStem(cell.second);
            // A cell that says only "续表" has an empty stem and does not speak against a title.
            return stem.IsEmpty() || titleStems_.contains(stem);
        });
    }

    const Sheet& sheet_;
    const SheetHeader& header_;
    const CaptionSpelling& spelling_;
    // The column is part of the key, so a caption that has moved to another column is not in
    // place.
    std::set<Cell> headerCells_;
    /// Of the header too, whose top row may hold a single group.
    std::set<CString> titleStems_;
};

}  // namespace

std::vector<int> TableRows(const Sheet& sheet, const SheetHeader& header, const CaptionSpelling& spelling) {
    return PageLayout(sheet, header, spelling).TableRows();
}

bool IsPageSumLabel(const CString& text) {
    constexpr TextView kLabels[] = {L"本页小计", L"本页合计", L"页小计", L"承前页",
                                    L"过次页",   L"接上页",   L"转下页"};
    // After trimming, the whole text must equal a label: "(本页小计):" does, a longer text that
    // contains it does not.
    return text.Contains(L"页") && std::ranges::count(kLabels, TextView(Compact(text).Trimmed(L"():"))) > 0;
}

}  // namespace ledgerbridge::host

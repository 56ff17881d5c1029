/*
 * Turns a sheet of plain paragraphs into report cells, one record for each row that has text.
 * Until the first record is stored, each row is first offered to the titles. What the result's
 * titles already hold decides whether the row is taken as one.
 */
#include "host/services/conversion/cell_values.h"
#include "host/services/conversion/sheet_reports.h"
#include "platform/spreadsheet/workbooks.h"

namespace ledgerbridge::host {
namespace {

using tablora::report::CReportCellManager;
using tablora::report::ReportTitles;

constexpr TextView kProjectLabel = L"工程名称:";

CReportCellManager::Row TextsOf(const spreadsheet::Sheet& sheet, int row) {
    CReportCellManager::Row texts;
    for (const int col : sheet.usedCols(row)) {
        CString text = spreadsheet::CellText(sheet, row, col).Trimmed();
        if (!text.IsEmpty()) texts.push_back(std::move(text));
    }
    return texts;
}

/// Takes a row at the top of the sheet for the title or the subtitles; false when it is neither.
bool TakeAsTitle(const CReportCellManager::Row& texts, ReportTitles& titles) {
    // Once the subtitles are set, each later row is a record, even if no title was found.
    if (!titles.subTitleLeft.IsEmpty()) return false;
    // `texts` must not be empty, which ReadTextReport checks before the call.
    auto rest = texts.begin() + 1;
    const CString first = Compact(texts.front());
    if (first.StartsWith(kProjectLabel)) {
        titles.subTitleLeft = texts.front();
        // The name may stand in the cell after its label.
        if (first == kProjectLabel && rest != texts.end()) titles.subTitleLeft += *rest++;
        // The cells `工程名称:`, `A` and `B` give `工程名称:A` on the left and `B` in the centre.
        titles.subTitleCenter = Join({rest, texts.end()}, L" ");
        return true;
    }
    if (!titles.title.IsEmpty()) return false;
    titles.title = texts.front();
    titles.marginTitle = Join({rest, texts.end()}, L" ");
    return true;
}

}  // namespace

CReportCellManager ReadTextReport(const spreadsheet::Sheet& sheet) {
    CReportCellManager cells;
    for (const int row : sheet.usedRows()) {
        CReportCellManager::Row texts = TextsOf(sheet, row);
        // The first row refused as a title becomes a record and ends the search, so a label
        // further down stays ordinary text.
        if (texts.empty() || (cells.getRecordCount() == 0 && TakeAsTitle(texts, cells.getTitles()))) continue;
        cells.appendRow(std::move(texts));
    }
    return cells;
}

}  // namespace ledgerbridge::host

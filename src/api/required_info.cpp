/*
 * Finds the sheet of required information in a clarification and reads its three items by their
 * labels. The reader takes a sheet, so a caller has to deal with a null result of the search
 * first.
 */
#include "api/required_info.h"

#include <algorithm>

#include "platform/basewerk/toolkit.h"
#include "platform/spreadsheet/workbooks.h"

namespace ledgerbridge {

const spreadsheet::Sheet* FindRequiredInfoSheet(const spreadsheet::Book& book) {
    const std::vector<spreadsheet::Sheet*> sheets = spreadsheet::Sheets(book);
    const auto found = std::ranges::find_if(sheets, [](const spreadsheet::Sheet* sheet) {
        return CCommToolkit::FilterBlankChar(sheet->name()) == kRequiredInfoSheet;
    });
    return found == sheets.end() ? nullptr : *found;
}

RequiredInfo ReadRequiredInfo(const spreadsheet::Sheet& sheet) {
    RequiredInfo info;
    // A cell with nothing but blanks or invisible characters does not count as given, so the
    // search goes on below it.
    const auto given = [](const CString& item) { return !CCommToolkit::FilterBlankChar(item).IsEmpty(); };
    for (const int row : sheet.usedRows()) {
        for (const int col : sheet.usedCols(row)) {
            // The last column has no cell to its right that could hold a value.
            if (col + 1 == sheet.lastCol()) break;
            const CString label = spreadsheet::CellText(sheet, row, col).Trimmed();
            const CString value = spreadsheet::CellText(sheet, row, col + 1).Trimmed();
            // "单项工程名称" contains "工程名称", so the programme's label is matched only at the start of
            // the cell. Until the search ends, a label met again overwrites the earlier value.
            if (label.Contains(L"招标清单ID")) {
                info.tenderListId = value;
            } else if (label.StartsWith(L"工程名称")) {
                info.programName = value;
            } else if (label.Contains(L"单项工程名称")) {
                info.projectName = value;
            }
        }
        if (given(info.tenderListId) && given(info.programName) && given(info.projectName)) break;
    }
    return info;
}

}  // namespace ledgerbridge

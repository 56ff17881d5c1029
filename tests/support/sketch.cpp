/*
 * Turns short texts into workbooks and column definitions, and the records of a table back into
 * such texts. `WriteBook` creates a book, lets `AddSheet` lay out each sketch and saves it.
 * `AddSheet` goes row by row and from left to right, which the merge marks rely on, since each
 * extends a cell that was visited before. `Definition` and `Records` work on their own.
 */
#include "support/sketch.h"

#include "platform/lattice/convert.h"
#include "platform/lattice/exception.h"
#include "platform/lattice/format.h"
#include "platform/spreadsheet/workbooks.h"

namespace ledgerbridge::test::sketch {
namespace {

/// Extends the merge of a neighbouring cell, or that cell alone, up to (row, col).
void MergeInto(spreadsheet::Sheet& sheet, int neighbourRow, int neighbourCol, int row, int col) {
    // For the rows "A|<" and "^|^", the first mark makes rows 0 to 0, columns 0 to 1. The "^" at
    // (1, 0) finds that merge and stretches it to row 1; `std::max` keeps column 1, which column 0
    // would otherwise cut off. The row needs no such care, as rows only grow. A "<" in the first
    // column or a "^" in the first row has no neighbour to extend.
    const spreadsheet::Range range = sheet.getMerge(neighbourRow, neighbourCol)
                                         .value_or(spreadsheet::Range{neighbourRow, row, neighbourCol, col});
    sheet.setMerge(range.firstRow, row, range.firstCol, std::max(range.lastCol, col));
}

}  // namespace

spreadsheet::Sheet& AddSheet(spreadsheet::Book& book, const Sheet& sketch) {
    spreadsheet::Sheet& sheet = *book.addSheet(sketch.name);
    for (int row = 0; row < std::ssize(sketch.rows); ++row) {
        const std::vector<CString> cells = sketch.rows[row].Split(L'|');
        for (int col = 0; col < std::ssize(cells); ++col) {
            const CString& cell = cells[col];
            if (cell == L"<") {
                MergeInto(sheet, row, col - 1, row, col);
            } else if (cell == L"^") {
                MergeInto(sheet, row - 1, col, row, col);
            } else if (cell.StartsWith(L"#")) {
                sheet.writeNum(row, col, CStringToolkit::StrToDouble(cell.Mid(1)));
            } else if (!cell.IsEmpty()) {
                // An empty text writes nothing, so the cell stays blank instead of holding an
                // empty string.
                sheet.writeStr(row, col, cell);
            }
        }
    }
    return sheet;
}

void WriteBook(TextView path, const std::vector<Sheet>& sheets) {
    const spreadsheet::BookPtr book = spreadsheet::CreateBookFor(path);
    for (const Sheet& sheet : sheets) AddSheet(*book, sheet);
    if (!book->save(path)) throw CCoreException(CString(L"cannot write ") + path);
}

CString Definition(TextView columns) {
    CString xml = L"<ReportConfig>";
    for (const CString& column : CString(columns).Split(L'|')) {
        const std::vector<CString> levels = column.WithoutAnyOf(L"#?").Split(L'/');
        // "?" outranks "#", so a column with both marks gets type 3. "金额/#合价" gives the caption
        // 合价, the group 金额 and type 1.
        const int type = column.Contains(L"?") ? 3 : column.Contains(L"#") ? 1 : 2;
        // The texts enter the XML unescaped, so a caption or group must not hold quotes, "&" or
        // "<".
        xml += Format(LR"(<Column caption="{}" group="{}" type="{}"/>)", levels.back(),
                      levels.size() > 1 ? levels.front() : CString(), type);
    }
    return xml + L"</ReportConfig>";
}

Rows Records(IQuantityMgr& table, const std::vector<TextView>& fields) {
    Rows rows;
    for (const IQuantityRecord* record : table.Records()) {
        std::vector<CString> values;
        for (const TextView field : fields) values.push_back(record->GetValue(field));
        rows.push_back(Join(values, L"|"));
    }
    return rows;
}

}  // namespace ledgerbridge::test::sketch

#pragma once

#include <vector>

#include "platform/basewerk/quantities.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/exception.h"
#include "platform/spreadsheet/workbooks.h"

// Workbooks and tables as lines of text, with "|" between the cells.

namespace ledgerbridge::test::lists {

using Lines = std::vector<CString>;

inline Lines operator+(Lines head, const Lines& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

/// A cell that starts with "#" is a number.
struct TextSheet {
    CString name;
    Lines rows;
};
using TextBook = std::vector<TextSheet>;

/// Gives the path back.
inline CString WriteTextBook(const CString& path, const TextBook& sheets) {
    const spreadsheet::BookPtr book = spreadsheet::CreateBookFor(path);
    for (const auto& [name, rows] : sheets) {
        spreadsheet::Sheet& sheet = *book->addSheet(name);
        for (int row = 0; row < std::ssize(rows); ++row) {
            int col = 0;
            for (const CString& cell : rows[row].Split(L'|')) {
                if (cell.StartsWith(L"#")) {
                    sheet.writeNum(row, col, CStringToolkit::StrToDouble(cell.Mid(1)));
                } else if (!cell.IsEmpty()) {
                    sheet.writeStr(row, col, cell);
                }
                ++col;
            }
        }
    }
    if (!book->save(path)) throw CCoreException(L"cannot write " + path);
    return path;
}

/// A workbook of fixtures/, which make_column_b_books.py writes with other programs.
inline CString FixtureBook(TextView name) {
    return CString::FromUtf8(LEDGERBRIDGE_TESTS_DIR "/plugin/import/lists/fixtures/") + name;
}

/// The values of `fields`, which are separated like the result's.
inline Lines LinesOf(IQuantityMgr& table, const CString& fields) {
    Lines lines;
    for (const IQuantityRecord* record : table.Records()) {
        std::vector<CString> cells = fields.Split(L'|');
        for (CString& cell : cells) cell = record->GetValue(cell);
        lines.push_back(Join(cells, L"|"));
    }
    return lines;
}

}  // namespace ledgerbridge::test::lists

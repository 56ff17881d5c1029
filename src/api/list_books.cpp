/*
 * Builds one comparable text from a project's names, or from the four cells of a sheet that give
 * them, so both sides pass through the same steps.
 */
#include "api/list_books.h"

#include "platform/basewerk/toolkit.h"
#include "platform/lattice/format.h"
#include "platform/spreadsheet/workbooks.h"

namespace ledgerbridge {

CString ListProjectKey(const std::vector<CString>& names) {
    // Narrowing comes before the colons are taken out, so a full-width colon goes too. Names
    // missing at the end leave no trace: "A", "1", "", "" gives "A+1". A name missing in between
    // keeps its plus.
    CString key =
        CCommToolkit::CharacterSBC2DBC(CCommToolkit::FilterBlankChar(Join(names, L"+"))).WithoutAnyOf(L":");
    while (key.EndsWith(L"+")) key = key.Left(key.GetLength() - 1);
    return key;
}

CString ListProjectKeyOf(const spreadsheet::Sheet& sheet) {
    std::vector<CString> names;
    for (int row = list_book::kFirstProjectRow; row < list_book::kHeaderRow; ++row)
        names.push_back(spreadsheet::CellText(sheet, row, list_book::kProjectColumn));
    return ListProjectKey(names);
}

}  // namespace ledgerbridge

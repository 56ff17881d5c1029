#pragma once

#include <vector>

#include "platform/basewerk/quantities.h"
#include "platform/spreadsheet/spreadsheet.h"

// Sheets, column definitions and tables written as lines of text, so that a test shows its data at a glance.

namespace ledgerbridge::test::sketch {

/// One text per row, cells separated by "|". "#1.5" is a number, "<" is merged with the cell to its left and
/// "^" with the one above; anything else is a text.
using Rows = std::vector<CString>;

struct Sheet {
    CString name;
    Rows rows;
};

spreadsheet::Sheet& AddSheet(spreadsheet::Book& book, const Sheet& sheet);
/// The extension picks the format. Throws when the workbook cannot be saved.
void WriteBook(TextView path, const std::vector<Sheet>& sheets);

/// The file of a column definition, from "序号|金额/#合价|?标记": a group stands before "/", "#" marks a
/// column of numbers and "?" one that sheets need not show.
CString Definition(TextView columns);

/// Per record, these fields separated by "|".
Rows Records(IQuantityMgr& table, const std::vector<TextView>& fields);

}  // namespace ledgerbridge::test::sketch

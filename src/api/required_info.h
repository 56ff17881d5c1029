#pragma once

#include "platform/lattice/cstring.h"

// The sheet 必填信息 of a clarification, which names the tender it belongs to. The import compares it with
// the project, and the host reads it again to say which item differs.

namespace ledgerbridge {

namespace spreadsheet {
class Book;
class Sheet;
}  // namespace spreadsheet

inline constexpr TextView kRequiredInfoSheet = L"必填信息";

/// The items of the sheet, trimmed; an item the sheet does not give is empty.
struct RequiredInfo {
    CString tenderListId;
    CString programName;
    CString projectName;
};

/// The sheet of that name, blanks and invisible characters aside; null when the book has none.
const spreadsheet::Sheet* FindRequiredInfoSheet(const spreadsheet::Book& book);

/// Each item is the cell right of its label ("招标清单ID", "工程名称…", "单项工程名称"), by rows until all
/// three are given.
RequiredInfo ReadRequiredInfo(const spreadsheet::Sheet& sheet);

}  // namespace ledgerbridge

#pragma once

#include <vector>

#include "platform/lattice/cstring.h"

// The layout of a key or random list's workbook, which the import reads and the host reads again to say why a
// list marked nothing. Rows and columns count from 0.

namespace ledgerbridge {

namespace spreadsheet {
class Sheet;
}  // namespace spreadsheet

namespace list_book {
/// Rows 1 to 4 of column C name the project: 标包类型, 包号, 工程名称 and 单项工程名称.
inline constexpr int kFirstProjectRow = 1;
inline constexpr int kProjectColumn = 2;
/// The captions; the rows of the list follow.
inline constexpr int kHeaderRow = 5;
/// Column D names the bill report of a row.
inline constexpr int kReportColumn = 3;
}  // namespace list_book

/// The one form in which the model's projects and a workbook's are compared. Blanks, colons and full-width
/// forms tell no package and no name apart, as they tell none apart where packages and names are kept.
CString ListProjectKey(const std::vector<CString>& names);

/// The key of the project that the sheet names.
CString ListProjectKeyOf(const spreadsheet::Sheet& sheet);

}  // namespace ledgerbridge

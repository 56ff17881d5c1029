#pragma once

#include <optional>
#include <variant>

#include "platform/spreadsheet/spreadsheet.h"
#include "platform/tablora/report_config_file.h"

// What one cell of a report's sheet means.

namespace ledgerbridge::host {

/// An empty text stands for an empty cell.
using CellValue = std::variant<CString, double>;

bool IsEmpty(const CellValue& value);
bool IsNumeric(const tablora::report::CReportColumn& column);

/// Without blanks and line breaks, and with full-width characters narrowed.
CString Compact(TextView text);

/// The number that a person reads in the text: "１２", " 1,234.50 ", "¥1 200元". Nothing for a text that is
/// no number or could be several, such as "1,23" or "1.5万".
std::optional<double> ParseWrittenNumber(TextView text);

/// The cell as a value of `column`. A word in a column of numbers ("按实结算") stays as written. Throws
/// `CCoreException` for a cell whose value is unknown, or would be mistaken for another number.
CellValue ReadCell(const spreadsheet::Sheet& sheet, int row, int col,
                   const tablora::report::CReportColumn& column);

/// Throws a `CCoreException` that names the place.
[[noreturn]] void RefuseCell(int row, const tablora::report::CReportColumn& column, TextView reason);

}  // namespace ledgerbridge::host

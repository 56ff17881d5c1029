#pragma once

#include <optional>
#include <string>

#include "platform/spreadsheet/model/workbook.h"

// Changes to one sheet that the rest of the book must follow. Each `sheet` belongs to `book`.

namespace ledgerbridge::spreadsheet::model {

/// The sheet's place in `book.sheets`.
int IndexOf(const Workbook& book, const Worksheet& sheet);

void ShiftLines(Workbook& book, Worksheet& sheet, const Shift& shift, const Limits& limits);
void RenameSheet(Workbook& book, Worksheet& sheet, std::string name, const Limits& limits);
void DeleteSheet(Workbook& book, const Worksheet& sheet, const Limits& limits);
/// Appends a copy, in which references to the sheet itself and its local names mean the copy.
Worksheet& CopySheet(Workbook& book, const Worksheet& sheet, std::string name, const Limits& limits);

/// Leaves the stored result in each cell whose formula has been emptied.
void DetachEmptiedFormulas(Worksheet& sheet);

/// The rows that are repeated on every printed page.
std::optional<Range> RepeatedRows(const Workbook& book, const Worksheet& sheet, const Limits& limits);
/// What is repeated along the other axis stays as it is.
void SetPrintTitles(Workbook& book, const Worksheet& sheet, Axis axis, Span span, const Limits& limits);

}  // namespace ledgerbridge::spreadsheet::model

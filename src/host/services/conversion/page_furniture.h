#pragma once

#include <vector>

#include "host/services/conversion/sheet_header.h"

namespace ledgerbridge::host {

/// The rows below the header that belong to the table: not the titles, headers, column numbers, page numbers
/// and signatures that a sheet laid out for printing repeats. Throws `CCoreException` at a further header
/// that differs from the first, since its rows would be read by the wrong captions.
std::vector<int> TableRows(const spreadsheet::Sheet& sheet, const SheetHeader& header,
                           const CaptionSpelling& spelling);

/// Whether the text labels a sum that is only there because a page ends, such as "本页小计".
bool IsPageSumLabel(const CString& text);

}  // namespace ledgerbridge::host

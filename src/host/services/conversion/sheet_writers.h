#pragma once

#include <vector>

#include "host/services/conversion/sheet_header.h"
#include "platform/tablora/report_cells.h"

// The way back from a report to a sheet. Every failure is a `CCoreException`.

namespace ledgerbridge::host {

/// Writes the report data below a template's header, in the formats of the first row there. Gives the
/// captions of the columns that the sheet lacks.
std::vector<CString> FillTableSheet(spreadsheet::Sheet& sheet, tablora::report::CReportConfigFile columns,
                                    const CaptionSpelling& spelling, TextView dataFile);

/// Writes one paragraph a row, from the template's first empty row on and in its format.
void FillTextSheet(spreadsheet::Sheet& sheet, const tablora::report::CReportCellManager& cells);

/// Writes the values of the report data that differ from the sheet it was read from, and nothing else, so
/// that the author's formulas and layout stay.
void UpdateTableSheet(spreadsheet::Sheet& sheet, tablora::report::CReportConfigFile columns,
                      const CaptionSpelling& spelling, TextView dataFile);

}  // namespace ledgerbridge::host

#pragma once

#include "host/services/conversion/sheet_header.h"
#include "platform/tablora/report_cells.h"
#include "reportdata/trpt_document.h"

// The two kinds of report that a sheet becomes.

namespace ledgerbridge::host {

/// The sheet of a report, brackets and blanks aside, or null. Of several the last counts, as it does in the
/// plug-in's check.
spreadsheet::Sheet* SheetNamed(const spreadsheet::Book& book, TextView name);

/// The field of each column. A name that an earlier column has, as under two groups, is set apart by its
/// group.
std::vector<CString> FieldNames(const tablora::report::CReportConfigFile& definition);

/// Fills an empty document with the sheet's table: a field per column of the definition, a record per row.
/// Gives the sheet row of each record. Throws `CCoreException`, naming the place, rather than give a value
/// that may be wrong.
std::vector<int> ReadTableReport(const spreadsheet::Sheet& sheet,
                                 const tablora::report::CReportConfigFile& definition,
                                 const CaptionSpelling& spelling, CTrptDocumentEx& report);

/// A sheet of free text, such as a cover or the notes: its title, the line that names the project as the left
/// subtitle, and every other row that says anything.
tablora::report::CReportCellManager ReadTextReport(const spreadsheet::Sheet& sheet);

}  // namespace ledgerbridge::host

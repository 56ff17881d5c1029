/*
 * Writes report data back into sheets: into an empty form, for tables and for free text, or into a
 * sheet that was read before. For tables the header is located first and its columns become slots,
 * each joining a data field to a sheet column; the records are then written through these slots
 * row by row. A form gets its extra rows before any value is written, since inserting moves
 * whatever stands below. An update reads the sheet again and touches only cells whose value
 * differs. The sheets change in memory only; nothing is saved here.
 */
#include "host/services/conversion/sheet_writers.h"

#include <algorithm>

#include "host/services/conversion/cell_values.h"
#include "host/services/conversion/sheet_reports.h"
#include "platform/basewerk/quantities.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/exception.h"
#include "platform/spreadsheet/workbooks.h"

namespace ledgerbridge::host {
namespace {

using spreadsheet::Sheet;
using tablora::report::CReportColumn;
using tablora::report::CReportConfigFile;

/// The list marks are added after the import; no form has to show them.
bool IsFlagColumn(const CReportColumn& column) {
    return column.field == field::kFlag;
}

/// A field of the report data, and the column of the sheet that shows it.
struct Slot {
    CString field;
    int col;
    bool numeric;
};

std::vector<Slot> SlotsOf(const SheetHeader& header, const CReportConfigFile& columns) {
    const std::vector<CString> fields = FieldNames(columns);
    std::vector<Slot> slots;
    // The pointer difference is the column's index, so the header must have been located with this
    // same definition object, and its list must not have changed since.
    for (const TableColumn& column : header.columns)
        slots.push_back({fields[column.definition - columns.getConfigColumns().data()], column.firstCol,
                         IsNumeric(*column.definition)});
    return slots;
}

/// Unlike `GetFieldOfStr`, tells a price of zero from none.
CString TextOf(const CTrptRecordEx& record, const Slot& slot) {
    const RHandle value = record.FindFieldVal(slot.field);
    return value ? value->ToText() : CString();
}

void WriteValue(Sheet& sheet, int row, const Slot& slot, TextView text) {
    // A text in a numeric column that is no number is written as text instead of being dropped.
    if (const auto number = slot.numeric ? CStringToolkit::ParseNumber(text) : std::nullopt) {
        sheet.writeNum(row, slot.col, *number);
    } else {
        sheet.writeStr(row, slot.col, text);
    }
}

/// Makes `count` rows of the template's row `model`. What follows it moves down.
void RepeatRow(Sheet& sheet, int model, int count) {
    // The model row itself serves for one record, and stays as it is for none.
    if (count < 2) return;
    const int last = model + count - 1;
    // With model row 5 and a count of 3, rows 6 and 7 are inserted and the old row 6 becomes row
    // 8. If nothing follows the model, the rows below are free and need no insertion.
    if (model + 1 < sheet.lastRow() && !sheet.insertRow(model + 1, last))
        throw CCoreException(L"it has more rows than the sheet can hold");

    std::vector<spreadsheet::Range> merges = sheet.merges();
    // Only merges that lie entirely in the model row are repeated; a taller one would overlap
    // itself.
    std::erase_if(merges,
                  [model](const auto& merge) { return merge.firstRow != model || merge.lastRow != model; });
    const std::vector<int> cols = sheet.usedCols(model);
    for (int row = model + 1; row <= last; ++row) {
        // Formats are copied but not contents, so a text in the model row is not multiplied.
        for (const int col : cols) sheet.setCellFormat(row, col, sheet.cellFormat(model, col));
        for (const spreadsheet::Range& merge : merges)
            sheet.setMerge(row, row, merge.firstCol, merge.lastCol);
    }
}

bool IsBlankRow(const Sheet& sheet, int row) {
    // A row without used cells is blank too, so a search downwards ends below the last used row at
    // the latest.
    return std::ranges::all_of(sheet.usedCols(row),
                               [&](int col) { return spreadsheet::CellText(sheet, row, col).IsEmpty(); });
}

bool SameValue(const CTrptRecordEx& stored, const CTrptRecordEx& shown, const Slot& slot) {
    // Numbers are compared by value, so 1.50 and 1.5 do not count as a change.
    if (slot.numeric) return stored.GetFieldOfDouble(slot.field) == shown.GetFieldOfDouble(slot.field);
    return TextOf(stored, slot) == TextOf(shown, slot);
}

}  // namespace

std::vector<CString> FillTableSheet(Sheet& sheet, CReportConfigFile columns, const CaptionSpelling& spelling,
                                    TextView dataFile) {
    // A project file may bring more columns than the form has, so the search must not insist on any.
    std::vector<const CReportColumn*> wanted;
    // Works on the caller's copy. A column's place among the wanted ones is decided before its
    // flag is cleared, and the pointers stay valid because the list is not resized afterwards.
    for (CReportColumn& column : columns.getConfigColumns()) {
        if (column.IsOnSheet() && !IsFlagColumn(column)) wanted.push_back(&column);
        column.visible = false;
    }
    const SheetHeader header = LocateHeader(sheet, columns, spelling);
    const std::vector<Slot> slots = SlotsOf(header, columns);

    // A form that already has its own repeated rows keeps them.
    if (!sheet.printRepeatRows()) sheet.setPrintRepeatRows(sheet.firstRow(), header.lastRow);

    CTrptDocumentReaderEx data;
    data.LoadFromFile(dataFile);
    int row = header.lastRow + 1;
    RepeatRow(sheet, row, data.GetRecordCount());
    for (; const CTrptRecordEx* record = data.getNextRecord(); ++row) {
        for (const Slot& slot : slots) {
            // An empty value writes nothing, so whatever the form holds in that cell stays.
            if (const CString text = TextOf(*record, slot); !text.IsEmpty())
                WriteValue(sheet, row, slot, text);
        }
    }

    std::vector<CString> leftOut;
    for (const CReportColumn* column : wanted) {
        // Compares addresses, which works because the header was located in this very list of
        // columns.
        if (std::ranges::count(header.columns, column, &TableColumn::definition) == 0)
            leftOut.push_back(column->caption);
    }
    return leftOut;
}

void FillTextSheet(Sheet& sheet, const tablora::report::CReportCellManager& cells) {
    // The text starts in the first blank row, so a heading already on the form is kept.
    int row = sheet.firstRow();
    while (!IsBlankRow(sheet, row)) ++row;
    RepeatRow(sheet, row, cells.getRecordCount());
    for (const auto& texts : cells.getRows()) sheet.writeStr(row++, sheet.firstCol(), Join(texts, L"  "));
}

void UpdateTableSheet(Sheet& sheet, CReportConfigFile columns, const CaptionSpelling& spelling,
                      TextView dataFile) {
    // Must come before the header is located, as erasing moves the elements that its columns point
    // to.
    std::erase_if(columns.getConfigColumns(), IsFlagColumn);
    CTrptDocumentEx shown;
    const std::vector<int> rows = ReadTableReport(sheet, columns, spelling, shown);
    const std::vector<Slot> slots = SlotsOf(LocateHeader(sheet, columns, spelling), columns);

    CTrptDocumentReaderEx data;
    data.LoadFromFile(dataFile);
    // Records are paired with sheet rows by index alone, so differing counts are refused before
    // the first cell is written.
    if (data.GetRecordCount() != shown.GetRecordCount())
        throw CCoreException(L"its rows are no longer the sheet's");
    for (int index = 0; const CTrptRecordEx* record = data.getNextRecord(); ++index) {
        for (const Slot& slot : slots) {
            // Unchanged cells are left alone, along with any formula in them. Unlike when filling
            // a form, an empty value is written too, so that a text removed from the data also
            // leaves the sheet.
            if (!SameValue(*record, shown.GetRecordItem(index), slot))
                WriteValue(sheet, rows[index], slot, TextOf(*record, slot));
        }
    }
}

}  // namespace ledgerbridge::host

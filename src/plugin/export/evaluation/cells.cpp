/*
 * Fills merged ranges and runs of neighbouring cells with text in a single format.
 */
#include "plugin/export/evaluation/cells.h"

namespace ledgerbridge {

void WriteMerged(spreadsheet::Sheet& sheet, const spreadsheet::Range& range, TextView text,
                 spreadsheet::Format* format) {
    sheet.setMerge(range.firstRow, range.lastRow, range.firstCol, range.lastCol);
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        for (int col = range.firstCol; col <= range.lastCol; ++col) sheet.writeStr(row, col, {}, format);
    }
    // The text comes last because the loop above also writes an empty string into the top left
    // cell, the one a merged range displays.
    sheet.writeStr(range.firstRow, range.firstCol, text, format);
}

void WriteCells(spreadsheet::Sheet& sheet, int row, int firstCol, std::initializer_list<TextView> texts,
                spreadsheet::Format* format) {
    for (const TextView text : texts) sheet.writeStr(row, firstCol++, text, format);
}

}  // namespace ledgerbridge

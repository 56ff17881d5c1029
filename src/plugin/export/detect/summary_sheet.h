#pragma once

#include "plugin/export/excel/format_cache.h"

namespace ledgerbridge {

/// The first sheet of a detect report, written line by line below its title: the project's information,
/// then the findings of every report. The sheet and the formats are borrowed.
class SummarySheet {
public:
    /// Headings and information values are merged up to this column.
    static constexpr int kLastMergeColumn = 2;

    SummarySheet(spreadsheet::Sheet& sheet, CFormatCache& formats) : sheet_(sheet), formats_(formats) {}

    /// "一" for the first call, then "二", and so on through the whole workbook.
    CString NextSectionNumber();

    // Each of these fills the next free row.
    void WriteSectionHeading(TextView text);
    void WriteHeading(TextView text);
    void WriteInfoRow(TextView label, TextView value);
    /// A finding. It runs on over the empty cells beside it.
    void WriteFinding(TextView text);
    /// A line in the text format.
    void WriteText(TextView text);
    /// A line in whatever format the sheet has there.
    void WriteUnformatted(TextView text) { sheet_.writeStr(row_++, 0, text); }
    /// The line that introduces a table.
    void WriteTableCaption(TextView text);
    void SkipRow() { ++row_; }

    // A table's row is written cell by cell, and ended with `SkipRow`.
    void WriteCell(int col, TextView text, TextView style);
    void WriteCell(int col, int number, TextView style);

private:
    void WriteMerged(TextView text, TextView style, double height);

    spreadsheet::Sheet& sheet_;
    CFormatCache& formats_;
    int row_ = 1;
    int sections_ = 0;
};

}  // namespace ledgerbridge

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
    void WriteUnformatted(TextView text);
    /// The line that introduces a table.
    void WriteTableCaption(TextView text);
    void SkipRow() { EndRow(); }

    // A table's row is written cell by cell, and ended with `EndRow`.
    void WriteCell(int col, TextView text, TextView style);
    void WriteCell(int col, int number, TextView style);
    void EndRow();

private:
    void WriteMerged(int firstCol, TextView text, TextView style);
    void Write(int col, TextView text, TextView style, double width);

    spreadsheet::Sheet& sheet_;
    CFormatCache& formats_;
    int row_ = 1;
    /// What the cells written into the row so far need, in points.
    double height_ = 0;
    int sections_ = 0;
};

}  // namespace ledgerbridge

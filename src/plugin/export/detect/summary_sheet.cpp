/*
 * Writes the summary sheet downwards, one row at a time. The cell writers put text into the
 * current row and raise height_ to what the tallest text needs; EndRow applies that height, clears
 * it and moves on. The line writers end their own row, while a table row stays open until the
 * caller ends it.
 */
#include "plugin/export/detect/summary_sheet.h"

#include <algorithm>
#include <utility>

#include "plugin/export/excel/chinese_numeral.h"
#include "plugin/export/excel/styles.h"

namespace ledgerbridge {
namespace {

// In points.
constexpr double kSpaceAboveSection = 9;
constexpr double kSpaceAboveHeading = 4;

}  // namespace

CString SummarySheet::NextSectionNumber() {
    return ToChineseNumeral(false, sections_++);
}

void SummarySheet::WriteSectionHeading(TextView text) {
    WriteMerged(0, NextSectionNumber() + L". " + text, style_name::kHeading1);
    // The space has to be added after the text is written. Write keeps the larger of two heights,
    // so space added earlier would be swallowed: a text needing 20 points gets 29 this way.
    height_ += kSpaceAboveSection;
    EndRow();
}

void SummarySheet::WriteHeading(TextView text) {
    WriteMerged(0, text, style_name::kHeading2);
    height_ += kSpaceAboveHeading;
    EndRow();
}

void SummarySheet::WriteInfoRow(TextView label, TextView value) {
    WriteCell(0, CString(label) + L"：", style_name::kInfo);
    WriteMerged(1, value, style_name::kInfo);
    EndRow();
}

void SummarySheet::WriteFinding(TextView text) {
    formats_.GetFormat({style_name::kText})->setWrap(false);
    WriteText(text);
}

void SummarySheet::WriteText(TextView text) {
    WriteCell(0, text, style_name::kText);
    EndRow();
}

void SummarySheet::WriteUnformatted(TextView text) {
    sheet_.writeStr(row_, 0, text);
    EndRow();
}

void SummarySheet::WriteTableCaption(TextView text) {
    WriteMerged(0, text, style_name::kText);
    EndRow();
}

void SummarySheet::EndRow() {
    // Rows that hold nothing, a number or unformatted text leave the height at 0 and keep the
    // sheet's own row height.
    if (height_ > 0) sheet_.setRow(row_, std::exchange(height_, 0));
    ++row_;
}

void SummarySheet::WriteCell(int col, TextView text, TextView style) {
    Write(col, text, style, sheet_.colWidth(col));
}

void SummarySheet::WriteCell(int col, int number, TextView style) {
    sheet_.writeNum(row_, col, number, formats_.GetFormat({style}));
}

void SummarySheet::WriteMerged(int firstCol, TextView text, TextView style) {
    double width = 0;
    // Merged text wraps at the width of all its columns together.
    for (int col = firstCol; col <= kLastMergeColumn; ++col) width += sheet_.colWidth(col);
    Write(firstCol, text, style, width);
    sheet_.setMerge(row_, row_, firstCol, kLastMergeColumn);
}

void SummarySheet::Write(int col, TextView text, TextView style, double width) {
    spreadsheet::Format* format = formats_.GetFormat({style});
    sheet_.writeStr(row_, col, text, format);
    // Without wrapping, the length of the text must not raise the row.
    const TextView wrapped = format->wrap() ? text : TextView();
    height_ = std::max(height_, spreadsheet::WrappedHeight(wrapped, width, format->font()->size()));
}

}  // namespace ledgerbridge

#include "plugin/export/detect/summary_sheet.h"

#include "plugin/export/excel/chinese_numeral.h"
#include "plugin/export/excel/styles.h"

namespace ledgerbridge {
namespace {

// Excel does not fit a row to a merged cell, and would cut the larger fonts.
constexpr double kSectionHeadingHeight = 32;
constexpr double kHeadingHeight = 24;
constexpr double kTextHeight = 18;

}  // namespace

CString SummarySheet::NextSectionNumber() {
    return ToChineseNumeral(false, sections_++);
}

void SummarySheet::WriteSectionHeading(TextView text) {
    WriteMerged(NextSectionNumber() + L". " + text, style_name::kHeading1, kSectionHeadingHeight);
}

void SummarySheet::WriteHeading(TextView text) {
    WriteMerged(text, style_name::kHeading2, kHeadingHeight);
}

void SummarySheet::WriteInfoRow(TextView label, TextView value) {
    WriteCell(0, CString(label) + L"：", style_name::kInfo);
    WriteCell(1, value, style_name::kInfo);
    sheet_.setMerge(row_, row_, 1, kLastMergeColumn);
    ++row_;
}

void SummarySheet::WriteFinding(TextView text) {
    formats_.GetFormat({style_name::kText})->setWrap(false);
    WriteText(text);
}

void SummarySheet::WriteText(TextView text) {
    WriteCell(0, text, style_name::kText);
    ++row_;
}

void SummarySheet::WriteTableCaption(TextView text) {
    WriteMerged(text, style_name::kText, kTextHeight);
}

void SummarySheet::WriteCell(int col, TextView text, TextView style) {
    sheet_.writeStr(row_, col, text, formats_.GetFormat({style}));
}

void SummarySheet::WriteCell(int col, int number, TextView style) {
    sheet_.writeNum(row_, col, number, formats_.GetFormat({style}));
}

void SummarySheet::WriteMerged(TextView text, TextView style, double height) {
    WriteCell(0, text, style);
    sheet_.setMerge(row_, row_, 0, kLastMergeColumn);
    sheet_.setRow(row_, height);
    ++row_;
}

}  // namespace ledgerbridge

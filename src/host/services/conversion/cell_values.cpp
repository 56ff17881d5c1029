/*
 * Turns a spreadsheet cell into a number or a text, depending on its type and on the report column
 * it stands in. Number cells are freed of floating-point noise and scaled for percent columns, and
 * text in a numeric column is parsed the way a person would read it. Whatever could be mistaken
 * for another number ends in `RefuseCell`, which throws with the row and the caption.
 */
#include "host/services/conversion/cell_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/basewerk/toolkit.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/exception.h"
#include "platform/lattice/format.h"

namespace ledgerbridge::host {
namespace {

using spreadsheet::CellType;
using spreadsheet::Sheet;
using tablora::report::ColumnType;
using tablora::report::CReportColumn;

constexpr TextView kDigits = L"0123456789";
constexpr TextView kGroupSeparators = L", \u00a0";
constexpr double kPercent = 100;

/// The value cut to the 15 digits that a spreadsheet shows: 0.1 + 0.2 is 0.3.
double AsShown(double value) {
    constexpr int kShownDigits = 15;
    char digits[32];
    const char* end =
        std::to_chars(digits, std::end(digits), value, std::chars_format::general, kShownDigits).ptr;
    std::from_chars(digits, end, value);
    return value;
}

/// A difference keeps the error of its larger operands, which reaches into the digits shown: 100.1 - 100.
double WithoutCancellationNoise(double value) {
    // 100.1 - 100 gives 0.09999999999999432, which fifteen digits would still show. Rounding to
    // seven places gives 0.1, used only where `FloatEqual` takes both for the same value.
    constexpr int kMeaningfulPlaces = 7;
    const double rounded = DataConvert::FloatRound2(value, kMeaningfulPlaces);
    return DataConvert::FloatEqual(value, rounded) ? rounded : value;
}

/// Whether the column counts in per cent, so that 3.5% is 3.5.
bool CountsPercent(const CReportColumn& column) {
    return column.caption.Contains(L"%") || column.caption.Contains(L"％");
}

bool ShownAsPercent(const Sheet& sheet, int row, int col) {
    constexpr int kPercentFormats[] = {9, 10};  // The built-in "0%" and "0.00%".
    const spreadsheet::Format* format = sheet.cellFormat(row, col);
    return format && std::ranges::count(kPercentFormats, format->numFormat()) > 0;
}

/// Whether the separators of the whole part stand between groups of three digits.
bool IsGroupedInThousands(TextView whole) {
    // Counted from the right, every fourth character has to be a separator. "1,234" has five
    // characters, with its separator four from the end. A length divisible by four means an empty
    // text or a separator in front, or a short group as in "1,23". A leading zero, as in "0,123",
    // does not start a group of thousands.
    constexpr std::size_t kStride = 4;
    if (whole.size() % kStride == 0 || whole.front() == L'0') return false;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const TextView allowed = (whole.size() - i) % kStride == 0 ? kGroupSeparators : kDigits;
        if (allowed.find(whole[i]) == TextView::npos) return false;
    }
    return true;
}

CellValue ReadNumberCell(const Sheet& sheet, int row, int col, const CReportColumn& column) {
    double value = sheet.readNum(row, col);
    // Has to come first, since the rounding and scaling below expect a finite value.
    if (!std::isfinite(value)) RefuseCell(row, column, L"the cell holds no finite number");
    if (sheet.isFormula(row, col)) value = WithoutCancellationNoise(value);
    if (CountsPercent(column) && ShownAsPercent(sheet, row, col)) value *= kPercent;
    // Comes after the scaling, which brings noise of its own: 0.07 * 100 is 7.000000000000001 and
    // becomes 7 here.
    value = AsShown(value);
    if (IsNumeric(column)) return value;

    // Item codes have twelve digits and mostly start with a zero, which a cell of numbers drops.
    constexpr std::size_t kItemCodeLength = 12;
    const CString text = DataConvert::Float2Text(value);
    // The number 10101001001 has eleven digits and becomes "010101001001". The test for digits
    // alone keeps a sign or a decimal point from being counted as part of a code.
    const bool lostZero = column.caption.Contains(L"项目编码") && text.GetLength() == kItemCodeLength - 1 &&
                          text.WithoutAnyOf(kDigits).IsEmpty();
    return lostZero ? CString(L"0") + text : text;
}

CellValue ReadNumericText(CString text, int row, const CReportColumn& column) {
    const bool percent = text.EndsWith(L"%") || text.EndsWith(L"％");
    if (const auto number = ParseWrittenNumber(percent ? text.Left(text.GetLength() - 1) : text)) {
        // "3.5%" is 3.5 in a column that counts in per cent and 0.035 in any other.
        return percent && !CountsPercent(column) ? AsShown(*number / kPercent) : *number;
    }
    // Whoever computes with "1.5万" or "约100" would get 1.5 or 0.
    if (Compact(text).str().find_first_of(kDigits) != CString::npos && !IsPageRemark(text)) {
        RefuseCell(row, column, Format(L"\"{}\" is not a number", text));
    }
    return text;
}

}  // namespace

// A number is never empty, not even zero.
bool IsEmpty(const CellValue& value) {
    const CString* text = std::get_if<CString>(&value);
    return text && text->IsEmpty();
}

bool IsNumeric(const CReportColumn& column) {
    return column.type == ColumnType::Integer || column.type == ColumnType::Decimal ||
           column.type == ColumnType::TaxVariant;
}

CString Compact(TextView text) {
    return CCommToolkit::FilterBlankChar(CCommToolkit::CharacterSBC2DBC(text));
}

std::optional<double> ParseWrittenNumber(TextView text) {
    CString digits =
        CCommToolkit::CharacterSBC2DBC(text).Replaced(L"−", L"-").Trimmed().Trimmed(L"¥￥元").Trimmed();
    const bool negative = digits.StartsWith(L"-");
    // The sign may stand on either side of the currency mark. "¥-5" lost its mark above, and "-¥5"
    // loses it here.
    if (negative) digits = digits.Mid(1).Trimmed(L"¥￥");
    // A second minus would cancel the first, and "--5" would turn into 5.
    if (digits.StartsWith(L"-")) return std::nullopt;

    const CString whole = digits.Left(digits.Find(L"."));
    if (whole.str().find_first_of(kGroupSeparators) != CString::npos) {
        if (!IsGroupedInThousands(whole)) return std::nullopt;
        // Only the whole part loses its separators: "1,234.50" becomes "1234.50".
        digits = whole.WithoutAnyOf(kGroupSeparators) + digits.Mid(whole.GetLength());
    }
    const std::optional<double> number = CStringToolkit::ParseNumber(digits);
    return number && negative ? -*number : number;
}

CellValue ReadCell(const Sheet& sheet, int row, int col, const CReportColumn& column) {
    switch (sheet.cellType(row, col)) {
        case CellType::Number:
            return ReadNumberCell(sheet, row, col, column);
        case CellType::String: {
            CString text = sheet.readStr(row, col).value_or(CString()).Trimmed();
            return IsNumeric(column) ? ReadNumericText(std::move(text), row, column) : std::move(text);
        }
        case CellType::Boolean:
            return DataConvert::Bool2Text(sheet.readBool(row, col));
        case CellType::Error:
            // `RefuseCell` does not return, so control cannot fall into the cases below.
            RefuseCell(row, column, L"the cell holds an error value");
        case CellType::Blank:
        case CellType::Empty:
            break;
    }
    // Only blank and empty cells get here. A formula without a stored result would otherwise pass
    // for an empty cell.
    if (sheet.isFormula(row, col)) {
        RefuseCell(row, column,
                   L"the formula has never been calculated; open the workbook and save it again");
    }
    return CString();
}

void RefuseCell(int row, const CReportColumn& column, TextView reason) {
    // Rows are counted from zero in the code and from one in the message.
    throw CCoreException(Format(L"row {}, column \"{}\": {}", row + 1, column.caption, reason));
}

}  // namespace ledgerbridge::host

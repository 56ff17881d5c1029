/*
 * Spells a zero-based section index as a Chinese numeral, in full-width brackets on request.
 */
#include "plugin/export/excel/chinese_numeral.h"

#include "platform/lattice/convert.h"

namespace ledgerbridge {
namespace {

// 12 gives "十二" and 20 gives "二十": a single ten takes no digit before it, and a zero unit adds the
// empty first entry of `kDigits`.
CString Numeral(int number) {
    constexpr const wchar_t* kDigits[] = {L"", L"一", L"二", L"三", L"四", L"五", L"六", L"七", L"八", L"九"};
    if (number < 1 || number > 99) return DataConvert::Long2Text(number);
    const int tens = number / 10;
    CString text;
    if (tens > 1) text += kDigits[tens];
    if (tens > 0) text += L"十";
    return text + kDigits[number % 10];
}

}  // namespace

CString ToChineseNumeral(bool parenthesised, int index) {
    const CString numeral = Numeral(index + 1);
    return parenthesised ? CString(L"（") + numeral + L"）" : numeral;
}

}  // namespace ledgerbridge

/*
 * Checks the conversion of text and numbers, mostly with tables of an input and its exact result.
 * The cases sit at the edges: malformed UTF-8, halves that binary fractions cannot hold, and
 * numbers followed by other text. Reading does not fail on bad input but gives a replacement
 * character, zero or a limit.
 */
#include <gmock/gmock.h>

#include <climits>
#include <cmath>
#include <limits>

#include "platform/lattice/convert.h"
#include "platform/lattice/cstring.h"

namespace ledgerbridge {
namespace {

using testing::ElementsAre;
using namespace DataConvert;
using namespace CStringToolkit;

TEST(Text, ConvertsUtf8OfEveryLength) {
    // The characters take one, two, three and four bytes in UTF-8, in the order m, ², 清 and the
    // last one.
    const CString text = L"m²清单\U00020BB7";
    EXPECT_EQ(text.ToUtf8(), "m\xC2\xB2\xE6\xB8\x85\xE5\x8D\x95\xF0\xA0\xAE\xB7");
    EXPECT_EQ(CString::FromUtf8(text.ToUtf8()), text);
}

TEST(Text, ReplacesMalformedBytesAndKeepsTheirNeighbours) {
    const std::pair<std::string_view, TextView> cases[] = {
        {"x\xE6\xB8", L"x\uFFFD"},        // Cut short.
        {"\xE6x", L"\uFFFDx"},            // Not continued.
        {"\xE0\x80\xAFx", L"\uFFFDx"},    // An overlong "/".
        {"\xED\xA0\x80", L"\uFFFD"},      // A surrogate.
        {"\xF4\x90\x80\x80", L"\uFFFD"},  // Beyond the last code point.
        {"\x80\xFFx", L"\uFFFD\uFFFDx"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(CString::FromUtf8(bytes), text);
    EXPECT_EQ(ToUtf8(std::wstring(1, 0xD800)), "\xEF\xBF\xBD");
}

TEST(Text, EditsAtTheEdges) {
    EXPECT_EQ(CString(L"\u3000\u00A0 a b\r\n").Trimmed(), L"a b");
    EXPECT_EQ(CString(L"  ").Trimmed(), L"");
    // The search goes on behind the inserted text. The first two letters become aab and the
    // remaining a is kept, which gives aaba.
    EXPECT_EQ(CString(L"aaa").Replaced(L"aa", L"aab"), L"aaba");
    EXPECT_EQ(CString(L"abc").Replaced(L"", L"x"), L"abc");
    EXPECT_EQ(CString(L"abc").Mid(7), L"");
    EXPECT_THAT(CString(L",a,").Split(L','), ElementsAre(L"", L"a", L""));
    // An empty text has no parts at all, unlike a lone separator's neighbours, which count as
    // empty parts.
    EXPECT_THAT(CString().Split(L','), ElementsAre());
}

TEST(Numbers, RoundHalvesAwayFromZeroAsTheyAreRead) {
    const struct {
        double value;
        int places;
        double rounded;
    } cases[] = {
        {1.005, 2, 1.01},         {2.675, 2, 2.68},
        {-2.675, 2, -2.68},       {1.00499999999, 2, 1.0},
        {99.5, 0, 100},           {1.15 * 3, 1, 3.5},
        {1e300, 2, 1e300},        {123456789012.345, 2, 123456789012.35},
        {0.123456, -1, 0.123456},
    };
    // The double nearest to 1.005 lies slightly below it, so plain scaling and rounding would give
    // 1.0. The value 1.00499999999 must still go down, which limits how much tolerance the
    // rounding may use. Negative places leave the value as it is.
    for (const auto& it : cases) EXPECT_EQ(FloatRound2(it.value, it.places), it.rounded) << it.value;

    // Every half cent up to 200.
    for (int mills = 5; mills < 200'000; mills += 10)
        ASSERT_EQ(FloatRound2(mills / 1000.0, 2), (mills + 5) / 10 / 100.0) << mills;
}

TEST(Numbers, AreWrittenAsPlainDecimals) {
    EXPECT_EQ(Float2Text(0.1), L"0.1");
    EXPECT_EQ(Float2Text(1e21), L"1000000000000000000000");
    EXPECT_EQ(Float2Text(1.5e-7), L"0.00000015");
    EXPECT_EQ(Float2Text(-0.0), L"0");
    EXPECT_EQ(Float2Text(NAN), L"0");
    // The value rounds to zero, and the minus sign must go with the digits. The last argument
    // keeps the trailing zeros.
    EXPECT_EQ(Float2Text(-0.001, 2, true), L"0.00");
    EXPECT_EQ(Float2Text(2.5, 3, true), L"2.500");
    EXPECT_EQ(Float2Text(2.499, 2), L"2.5");
    using Limits = std::numeric_limits<double>;
    for (const double value : {0.1 + 0.2, Limits::lowest(), Limits::min(), -1.0 / 3})
        EXPECT_EQ(StrToDouble(Float2Text(value)), value);
}

TEST(Numbers, AreReadFromTheStartOfAText) {
    const std::pair<TextView, double> decimals[] = {
        {L" \u3000+12.5元", 12.5},
        {L"-.5", -0.5},
        {L"1.2E+3", 1200},
        {L"3e", 3},
        {L"1-2", 1},
        {L"+-1", 0},
        {L"inf", 0},
        {L"1e999", 0},
        {L"", 0},
    };
    // Reading stops at the first character that no longer fits, so 3e gives 3 and 1-2 gives 1. A
    // number beyond the range of a double gives 0.
    for (const auto& [text, value] : decimals) EXPECT_EQ(StrToDouble(text), value) << CString(text);

    const std::pair<TextView, int> integers[] = {{L"12abc", 12},
                                                 {L" -2.7", -2},
                                                 {L"030101001001000000000000", INT_MAX},
                                                 {L"-9999999999", INT_MIN},
                                                 {L"-", 0}};
    // Fractions are cut off toward zero, and unlike decimals, a number out of range stops at the
    // nearest limit.
    for (const auto& [text, value] : integers) EXPECT_EQ(StrToIntW(text), value) << CString(text);
}

}  // namespace
}  // namespace ledgerbridge

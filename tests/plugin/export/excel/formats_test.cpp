/*
 * Pins down the format cache, the named style sets and the Chinese section numerals used by the
 * workbook export. The two format tests work on an empty book in memory, so they need neither a
 * template nor a project.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "plugin/export/excel/chinese_numeral.h"
#include "plugin/export/excel/format_cache.h"
#include "plugin/export/excel/styles.h"

namespace ledgerbridge {
namespace {

using spreadsheet::AlignH;
using spreadsheet::Color;

TEST(FormatCache, MakesEachFormatOnce) {
    const spreadsheet::BookPtr book = spreadsheet::CreateXlsxBook();
    CFormatCache cache(*book);
    cache.InitNamedFormats();

    const spreadsheet::Format* failed = cache.GetFormat({L"普通字体", 3, false, true});
    // Comparing pointers and not contents shows that an equal key returns the stored format
    // instead of making another one.
    EXPECT_EQ(cache.GetFormat({L"普通字体", 3, false, true}), failed);
    EXPECT_EQ(failed->alignH(), AlignH::Right);
    EXPECT_EQ(failed->fillColor(), Color::Yellow);
    EXPECT_EQ(failed->font()->color(), Color::Red);

    const spreadsheet::Format* plain = cache.GetFormat({L"普通字体", 7});
    EXPECT_EQ(plain->alignH(), AlignH::General);
    EXPECT_EQ(plain->fillColor(), std::nullopt);

    // The second part of the key counts for headings too: without it kHeading1 has its 16 points,
    // with 1 the font has 9.
    EXPECT_EQ(cache.GetFormat({style_name::kHeading1})->font()->size(), 16);
    EXPECT_EQ(cache.GetFormat({style_name::kHeading1, 1})->font()->size(), 9);
}

TEST(NamedStyles, TheSetsDifferInExtentAndWrapping) {
    const struct {
        StyleSet set;
        std::size_t formats;
        std::ptrdiff_t wrapping;
    } cases[] = {{StyleSet::Check, 19, 0},
                 {StyleSet::Compare, 27, 1},
                 {StyleSet::WrappedCompare, 27, 27},
                 {StyleSet::Headings, 8, 8}};
    const spreadsheet::BookPtr book = spreadsheet::CreateXlsBook();
    for (const auto& c : cases) {
        const spreadsheet::NamedFormats formats = AddNamedFormats(*book, c.set);
        EXPECT_EQ(formats.size(), c.formats);
        EXPECT_EQ(std::ranges::count_if(formats, [](const auto& entry) { return entry.second->wrap(); }),
                  c.wrapping);
    }
}

TEST(ChineseNumeral, CountsFromOne) {
    // The index is zero based, so 18 gives nineteen and 19 gives twenty. Ten and the teens carry
    // no leading 一.
    const std::pair<int, TextView> cases[] = {{0, L"一"},    {9, L"十"},      {10, L"十一"},  {18, L"十九"},
                                              {19, L"二十"}, {20, L"二十一"}, {98, L"九十九"}};
    for (const auto& [index, numeral] : cases) EXPECT_EQ(ToChineseNumeral(false, index), numeral);
    EXPECT_EQ(ToChineseNumeral(true, 2), L"（三）");
}

}  // namespace
}  // namespace ledgerbridge

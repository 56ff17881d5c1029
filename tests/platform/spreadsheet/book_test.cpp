// What callers rely on in both file formats.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <random>

#include "platform/lattice/files.h"
#include "platform/spreadsheet/workbooks.h"

namespace ledgerbridge::spreadsheet {
namespace {

using testing::ElementsAre;

// One file format and its limits. The rows and cols are counts, so the last valid index is one
// less.
struct Kind {
    const char* name;
    TextView extension;
    TextView otherExtension;
    int rows;
    int cols;
};

class BookTest : public testing::TestWithParam<Kind> {
protected:
    /// Saves the book and goes on with what the file holds.
    void Reload() {
        // The assertions return from this helper alone, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop as well. Replacing the book ends the old one, and sheet
        // or format pointers taken from it must not be used afterwards.
        ASSERT_TRUE(book_->save(path_));
        book_ = OpenBook(path_);
        ASSERT_TRUE(book_);
        sheet_ = book_->getSheet(0);
    }

    std::vector<CString> SheetNames() const {
        std::vector<CString> names;
        for (const Sheet* sheet : Sheets(*book_)) names.push_back(sheet->name());
        return names;
    }

    // The order of these members matters: the path needs the folder, the book's format follows
    // from the path, and the sheet belongs to the book.
    const WorkingFolder folder_;
    const CString path_ = folder_.Path() + L"清单" + GetParam().extension;
    BookPtr book_ = CreateBookFor(path_);
    Sheet* sheet_ = book_->addSheet(L"清单");
};

// The upper-case .XLS also checks that the format is chosen without regard to case.
INSTANTIATE_TEST_SUITE_P(Formats, BookTest,
                         testing::Values(Kind{"xls", L".XLS", L".xlsx", 65'536, 256},
                                         Kind{"xlsx", L".xlsx", L".xls", 1'048'576, 16'384}),
                         [](const auto& info) { return info.param.name; });

TEST_P(BookTest, TextsAndNumbersComeBackExactly) {
    // The .xlsx format writes a control character as an escape such as _x0002_, so a text that
    // already looks like one must be escaped itself. Written naively, _x0041 followed by the
    // character 2 would become _x0041_x0002_ and be read back as an A with a tail. The last text
    // has 32,767 characters, the most that a cell holds.
    const CString texts[] = {L" 前后空格 ",
                             L"<&>\"'",
                             L"𠀋 beyond the BMP",
                             L"一\r\n二\t三",
                             L"\x01\x1F\xFFFE",
                             L"_x000D_",
                             L"_x0041\x02",
                             L"=SUM(A1)",
                             L"0012",
                             L"",
                             std::wstring(32'767, L'长')};
    const double numbers[] = {0, -1, 0.1, 1234.56, 1e21, 5e-324, 123456789012345.67, -536870913};
    for (int i = 0; i < std::ssize(texts); ++i) ASSERT_TRUE(sheet_->writeStr(i, 0, texts[i]));
    for (int i = 0; i < std::ssize(numbers); ++i) ASSERT_TRUE(sheet_->writeNum(i, 1, numbers[i]));
    // Neither format can store a NaN as a number, so the cell comes back as an error.
    sheet_->writeNum(0, 2, std::nan(""));
    ASSERT_NO_FATAL_FAILURE(Reload());

    for (int i = 0; i < std::ssize(texts); ++i) {
        // Compared inside EXPECT_TRUE, so that a failure prints the index and not a text of 32,767
        // characters.
        EXPECT_TRUE(sheet_->readStr(i, 0) == texts[i]) << "text " << i;
        EXPECT_FALSE(sheet_->isFormula(i, 0));
    }
    for (int i = 0; i < std::ssize(numbers); ++i) EXPECT_EQ(sheet_->readNum(i, 1), numbers[i]);
    EXPECT_EQ(sheet_->cellType(0, 2), CellType::Error);
    EXPECT_EQ(CellText(*sheet_, 3, 1), L"1234.56");
    // CellString gives text for text cells alone, while CellText above also writes out a number.
    EXPECT_EQ(CellString(*sheet_, 3, 1), L"");
}

TEST_P(BookTest, TheUsedRangeCountsFormattedBlanksAndAnyPositionCanBeRead) {
    // The last row and column are exclusive, so an empty sheet has 0 here and not -1.
    EXPECT_EQ(sheet_->lastRow(), 0);
    EXPECT_TRUE(UsedCols(*sheet_).empty());
    const int farRow = GetParam().rows - 1;
    const int farCol = GetParam().cols - 1;
    sheet_->writeNum(farRow, farCol, 1);
    sheet_->setCellFormat(2, 3, AddFormat(*book_, {.border = true}));
    // A height alone does not make a row used: the first used row below is still 2.
    sheet_->setRow(0, 30);
    ASSERT_NO_FATAL_FAILURE(Reload());

    EXPECT_EQ((Range{sheet_->firstRow(), sheet_->lastRow(), sheet_->firstCol(), sheet_->lastCol()}),
              (Range{2, farRow + 1, 3, farCol + 1}));
    EXPECT_THAT(sheet_->usedRows(), ElementsAre(2, farRow));
    const std::vector<int> cols = UsedCols(*sheet_);
    // The columns run without gaps from 3 to farCol, which makes farCol - 2 of them, or 253 for
    // .xls. The used rows, in contrast, list just the two that hold cells.
    ASSERT_EQ(std::ssize(cols), farCol - 2);
    EXPECT_EQ(cols.front(), 3);
    EXPECT_EQ(cols.back(), farCol);
    EXPECT_EQ(sheet_->cellType(2, 3), CellType::Blank);
    // Position 7 is within the sheet but unused, and the others are outside it. Reading must cope
    // with both.
    for (const int outside : {INT_MIN, -1, 7, INT_MAX}) {
        EXPECT_EQ(sheet_->cellType(outside, 3), CellType::Empty);
        EXPECT_EQ(sheet_->readStr(2, outside), std::nullopt);
        EXPECT_EQ(sheet_->getMerge(outside, outside), std::nullopt);
    }
}

TEST_P(BookTest, FormatsAreSharedKeptAndInherited) {
    Format* money = AddFormat(*book_, {.size = 14,
                                       .bold = true,
                                       .horizontal = AlignH::Right,
                                       .vertical = AlignV::Center,
                                       .wrap = true,
                                       .border = true,
                                       .fontColor = Color::Red,
                                       .numberFormat = L"0.000",
                                       .font = L"黑体"});
    sheet_->writeNum(0, 0, 1, money);
    // Without a format argument the cell keeps the one it has. In the same way, the new cell in
    // column 1 below takes the format of its column.
    sheet_->writeStr(0, 0, L"written over without a format");
    sheet_->setCol(1, 1, 20, money);
    sheet_->writeNum(0, 1, 2);
    // The copy is a format of its own from here on, so the fill set on money below does not reach
    // it.
    Format* copy = book_->addFormat(money);
    sheet_->writeNum(0, 2, 3, copy);
    // Set after the cells were written. They refer to the format and do not hold its values, so
    // they show the fill too.
    money->setFillPattern(FillPattern::Solid);
    money->setPatternForegroundColor(Color::SkyBlue);
    ASSERT_NO_FATAL_FAILURE(Reload());

    const Format* format = sheet_->cellFormat(0, 0);
    EXPECT_EQ(format, sheet_->cellFormat(0, 1));
    EXPECT_EQ(format->fillColor(), Color::SkyBlue);
    EXPECT_EQ(sheet_->cellFormat(0, 2)->fillColor(), std::nullopt);
    EXPECT_EQ(std::tuple(format->alignH(), format->alignV(), format->wrap(), format->border()),
              std::tuple(AlignH::Right, AlignV::Center, true, BorderStyle::Thin));
    EXPECT_EQ(format->numFormat(), book_->addCustomNumFormat(L"0.000"));
    const Font* font = format->font();
    EXPECT_EQ(font->name(), L"黑体");
    EXPECT_EQ(std::tuple(font->size(), font->bold(), font->color()),
              std::tuple(14, true, std::optional(Color::Red)));
}

TEST_P(BookTest, EqualFormatsDoNotUseUpTheFile) {
    // Asks for the same format 5,000 times. Equal requests must end up as one format, or a large
    // sheet would run into the limit of the file.
    for (int row = 0; row < 5'000; ++row) sheet_->writeNum(row, 0, row, AddFormat(*book_, {.bold = true}));
    ASSERT_NO_FATAL_FAILURE(Reload());
    EXPECT_EQ(sheet_->cellFormat(0, 0), sheet_->cellFormat(4'999, 0));
}

TEST_P(BookTest, MergesNeverOverlapAndAreFoundFromEveryCell) {
    constexpr int kSide = 70;
    // The fixed seed makes each run use the same merges, so a failure can be repeated.
    std::mt19937 dice(1);
    const auto roll = [&](int below) { return static_cast<int>(dice() % below); };
    const auto holds = [](const Range& r, int row, int col) {
        return r.firstRow <= row && row <= r.lastRow && r.firstCol <= col && col <= r.lastCol;
    };
    std::vector<Range> expected;
    for (int i = 0; i < 300; ++i) {
        const int row = roll(kSide), col = roll(kSide);
        // One merge in ten may be up to 40 rows tall. The lowest possible row is 69 + 39 = 108,
        // which the scan up to kSide + 40 covers.
        const Range added{row, row + roll(i % 10 == 0 ? 40 : 3), col, col + roll(3)};
        ASSERT_TRUE(sheet_->setMerge(added.firstRow, added.lastRow, added.firstCol, added.lastCol));
        // A merge of a single cell is accepted but has no effect: it is not recorded and removes
        // no older merge.
        if (added == Range{row, row, col, col}) continue;
        // A new merge replaces the old ones that it touches. Clamping its first cell into an old
        // range gives the nearest cell there, and the two overlap exactly when the new range holds
        // that cell. For old rows 2 to 5 and new rows 4 to 6 this is row 4, a hit; for new rows 0
        // to 1 it is row 2, a miss.
        std::erase_if(expected, [&](const Range& old) {
            return holds(added, std::clamp(row, old.firstRow, old.lastRow),
                         std::clamp(col, old.firstCol, old.lastCol));
        });
        expected.push_back(added);
    }
    ASSERT_NO_FATAL_FAILURE(Reload());

    EXPECT_THAT(sheet_->merges(), testing::UnorderedElementsAreArray(expected));
    for (int row = 0; row < kSide + 40; ++row) {
        for (int col = 0; col < kSide; ++col) {
            const auto found =
                std::ranges::find_if(expected, [&](const Range& r) { return holds(r, row, col); });
            ASSERT_EQ(sheet_->getMerge(row, col),
                      found == expected.end() ? std::nullopt : std::optional(*found));
        }
    }
}

TEST_P(BookTest, CellsSizesMergesAndPrintTitlesMoveAlong) {
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 4; ++col) sheet_->writeNum(row, col, row * 10 + col);
    }
    sheet_->setRow(4, 33);
    sheet_->setCol(0, 3, 12);
    sheet_->setCol(2, 2, 40);
    sheet_->setMerge(1, 4, 2, 3);
    sheet_->setMerge(0, 0, 0, 1);
    sheet_->setMerge(5, 5, 0, GetParam().cols - 1);
    sheet_->setPrintRepeatRows(0, 1);
    sheet_->setFooter(L"&C第 &P 页&R<编号>");

    // Both arguments are indexes and the last one is included. Rows 0, 1, 4 and 5 remain as 0 to
    // 3, and the insertion of rows 0 to 2 moves them to 3 to 6.
    ASSERT_TRUE(sheet_->removeRow(2, 3));
    ASSERT_TRUE(sheet_->removeCol(1, 1));
    ASSERT_TRUE(sheet_->insertRow(0, 2));
    ASSERT_NO_FATAL_FAILURE(Reload());

    EXPECT_THAT(sheet_->usedRows(), ElementsAre(3, 4, 5, 6));
    // The value was written to row 4 and column 2. The row moved to 2 and then to 5, and the
    // column to 1.
    EXPECT_EQ(sheet_->readNum(5, 1), 42);
    EXPECT_EQ(sheet_->lastCol(), 3);
    EXPECT_EQ(sheet_->rowHeight(5), 33);
    EXPECT_THAT((std::vector{sheet_->colWidth(0), sheet_->colWidth(1), sheet_->colWidth(2)}),
                ElementsAre(12, 40, 12));
    // The merge of row 0 lost its second column and shrank to one cell, so it is gone. The one
    // across the full width ends a column earlier.
    EXPECT_THAT(sheet_->merges(), ElementsAre(Range{4, 5, 1, 2}, Range{6, 6, 0, GetParam().cols - 2}));
    const Range titles = sheet_->printRepeatRows().value_or(Range{});
    EXPECT_EQ(std::pair(titles.firstRow, titles.lastRow), std::pair(3, 4));
    EXPECT_EQ(sheet_->footer(), L"&C第 &P 页&R<编号>");
}

TEST_P(BookTest, SheetNamesAreValidAndUnique) {
    EXPECT_TRUE(book_->addSheet(L"'a/b[1]:*?\\'"));
    // The last character takes two UTF-16 units, which makes 32 where a sheet name may have 31. It
    // must be dropped whole, not cut in half.
    EXPECT_TRUE(book_->addSheet(std::wstring(30, L'长') + L"𠀋"));
    Sheet* last = book_->addSheet(L"Total");
    EXPECT_FALSE(book_->addSheet(L"TOTAL"));
    EXPECT_FALSE(book_->addSheet(L""));
    EXPECT_FALSE(last->setName(L"清单"));
    // Names are compared without regard to case, but a sheet does not collide with its own name.
    EXPECT_TRUE(last->setName(L"total"));
    ASSERT_NO_FATAL_FAILURE(Reload());
    EXPECT_THAT(SheetNames(), ElementsAre(L"清单", L"_a_b_1______", std::wstring(30, L'长'), L"total"));
}

TEST_P(BookTest, ACopyIsIndependentAndOutlivesItsOriginal) {
    sheet_->writeStr(1, 1, L"电缆", AddFormat(*book_, {.fill = Color::Yellow}));
    sheet_->setMerge(1, 1, 1, 2);
    sheet_->setPrintRepeatRows(0, 1);
    ASSERT_NO_FATAL_FAILURE(Reload());
    const BookPtr other = CreateBookFor(GetParam().otherExtension);
    // The inner call runs first and copies the sheet within the book. That copy then goes to a
    // book of the other format and back again below, so formats and merges are translated twice.
    const Sheet* abroad = other->addSheet(L"别处", book_->addSheet(L"副本", sheet_));
    book_->addSheet(L"回来", abroad);
    // Changing and then deleting the original shows whether a copy still leans on it.
    sheet_->writeStr(1, 1, L"changed");
    ASSERT_TRUE(book_->delSheet(0));
    ASSERT_NO_FATAL_FAILURE(Reload());

    EXPECT_THAT(SheetNames(), ElementsAre(L"副本", L"回来"));
    for (const Sheet* copy : Sheets(*book_)) {
        EXPECT_EQ(CellString(*copy, 1, 1), L"电缆");
        EXPECT_EQ(copy->cellFormat(1, 1)->fillColor(), Color::Yellow);
        EXPECT_THAT(copy->merges(), ElementsAre(Range{1, 1, 1, 2}));
        EXPECT_EQ(copy->printRepeatRows().value_or(Range{}).lastRow, 1);
    }
}

TEST_P(BookTest, OneSheetAtLeastStaysVisible) {
    book_->addSheet(L"二");
    sheet_->setHidden(true);
    ASSERT_NO_FATAL_FAILURE(Reload());
    EXPECT_TRUE(sheet_->hidden());
    // The visible sheet goes and the hidden one is left alone. It has to be shown again, since a
    // workbook needs a visible sheet.
    book_->delSheet(1);
    ASSERT_NO_FATAL_FAILURE(Reload());
    EXPECT_FALSE(sheet_->hidden());
    book_->delSheet(0);
    // With no sheet left there is nothing valid to write, so the save fails.
    EXPECT_FALSE(book_->save(path_));
}

TEST_P(BookTest, WhatDoesNotFitFailsTheSaveAndLeavesTheFile) {
    const int rows = GetParam().rows;
    const int cols = GetParam().cols;
    // Each of these asks for a little more than the format holds. The long text has 16,384
    // characters of two UTF-16 units, 32,768 in all and one too many. The inserted row would push
    // the value in the last row off the sheet. The loop makes 50 * 8 * 5 * 33 = 66,000 different
    // formats.
    const std::function<void()> excesses[] = {
        [&] { EXPECT_FALSE(sheet_->writeNum(rows, 0, 1)); },
        [&] { EXPECT_FALSE(sheet_->writeStr(0, cols, L"x")); },
        [&] { EXPECT_FALSE(sheet_->writeStr(0, 0, std::wstring(16'384, L'𠀋'))); },
        [&] { EXPECT_FALSE(sheet_->setMerge(0, rows, 0, 1)); },
        [&] { EXPECT_FALSE(sheet_->insertRow(0, 0)); },
        [&] {
            for (int i = 0; i < 66'000; ++i) {
                Format* format = book_->addFormat();
                format->setNumFormat(i % 50);
                format->setAlignH(static_cast<AlignH>(i / 50 % 8));
                format->setAlignV(static_cast<AlignV>(i / 400 % 5));
                format->setPatternForegroundColor(static_cast<Color>(8 + i / 2'000));
                sheet_->setCellFormat(i / 100, i % 100, format);
            }
        },
    };
    sheet_->writeNum(rows - 1, 0, 1);
    ASSERT_TRUE(book_->save(path_));
    const auto saved = ReadFileBytes(path_);
    for (const auto& exceed : excesses) {
        // Loading brings back the saved content for each case, above all the value in the last
        // row, and the sheet has to be fetched again from the loaded book.
        ASSERT_TRUE(book_->load(path_));
        sheet_ = book_->getSheet(0);
        exceed();
        EXPECT_FALSE(book_->save(path_)) << "case " << &exceed - excesses;
        EXPECT_TRUE(ReadFileBytes(path_) == saved);
    }
}

TEST_P(BookTest, AFileOfTheOtherFormatNeedsTheRetry) {
    sheet_->writeStr(0, 0, L"电缆");
    const CString misnamed = folder_.Path() + L"misnamed" + GetParam().otherExtension;
    // The book is saved in its own format whatever the extension says, which is how the misnamed
    // file comes about.
    ASSERT_TRUE(book_->save(misnamed));
    EXPECT_FALSE(OpenBook(misnamed));
    const BookPtr retried = OpenBook(misnamed, Retry::OtherFormat);
    ASSERT_TRUE(retried);
    EXPECT_EQ(CellString(*retried->getSheet(0), 0, 0), L"电缆");
}

TEST_P(BookTest, ARefusedLoadLeavesTheBookAsItWas) {
    sheet_->writeStr(0, 0, L"电缆");
    ASSERT_TRUE(book_->save(path_));
    ASSERT_TRUE(WriteFileBytes(path_, ReadFileBytes(path_)->substr(0, 600)));
    for (const CString& path : {path_, folder_.Path(), path_ + L".missing"}) EXPECT_FALSE(book_->load(path));
    // The old sheet pointer is used on purpose: a refused load must not have replaced the sheets.
    EXPECT_EQ(CellString(*sheet_, 0, 0), L"电缆");
}

TEST_P(BookTest, ARefusedLoadSaysWhyAndASoundOneForgetsIt) {
    sheet_->writeStr(0, 0, L"电缆");
    ASSERT_TRUE(book_->save(path_));
    const std::string sound = ReadFileBytes(path_).value();
    const CString large = folder_.Path() + L"large" + GetParam().extension;
    ASSERT_TRUE(WriteFileBytes(large, sound));
    // Extends the sound file to 257 MB, just over the limit. The size must be checked, as its
    // beginning still looks right.
    std::filesystem::resize_file(NativePath(large), std::uintmax_t{257} << 20);
    const CString misnamed = folder_.Path() + L"misnamed" + GetParam().otherExtension;
    ASSERT_TRUE(WriteFileBytes(misnamed, sound));

    const struct {
        // Without a value the file is left as it stands. This keeps the misnamed copy sound for
        // the last open below.
        std::optional<std::string> bytes;
        CString path;
        Retry retry;
        TextView reason;
    } cases[] = {
        {"", path_, Retry::No, L"it is empty"},
        {sound.substr(0, sound.size() / 2), path_, Retry::No, L"it is truncated ("},
        {std::string(sound.size(), 'x'), path_, Retry::No, L"it is not an "},
        {std::string(sound.size(), 'x'), path_, Retry::OtherFormat,
         L"it is no workbook: neither .xlsx nor .xls"},
        {std::nullopt, path_ + L".missing", Retry::OtherFormat, L"it cannot be read"},
        {std::nullopt, large, Retry::OtherFormat, L"it is larger than 256 MB, the most that is read"},
        {std::nullopt, misnamed, Retry::No, L"it is not an "},
    };
    for (const auto& [bytes, path, retry, reason] : cases) {
        if (bytes) {
            ASSERT_TRUE(WriteFileBytes(path, *bytes));
        }
        EXPECT_FALSE(OpenBook(path, retry));
        EXPECT_TRUE(LastLoadFailure().StartsWith(reason)) << LastLoadFailure();
    }
    EXPECT_TRUE(OpenBook(misnamed, Retry::OtherFormat));
    // The reason belongs to the latest attempt, so a successful open clears it.
    EXPECT_EQ(LastLoadFailure(), L"");
}

}  // namespace
}  // namespace ledgerbridge::spreadsheet

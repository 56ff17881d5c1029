// What the formulas of a book say after rows, columns or sheets that they refer to have gone.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/lattice/files.h"
#include "platform/spreadsheet/model/edits.h"
#include "platform/spreadsheet/workbooks.h"

namespace ledgerbridge::spreadsheet {
namespace {

struct Expected {
    int sheet;
    int row;
    int col;
    /// Quotes around sheet names are left out, as either format may spell them.
    const wchar_t* formula;
};

struct Edit {
    const char* name;
    std::function<bool(Book&)> apply;
    std::vector<Expected> formulas;
};

/// make_references.py writes the fixtures: 清单 holds 55, 1, 2, 3 in A1:A4 and the formulas B1 =A1,
/// B2 =SUM(A2:A4), C1 =A3*2; 汇总 holds A1 ='清单'!A1+1, A2 =COUNT(清单:末页!A1), A3 =SUM('清单'!A2:A4).
const Edit kEdits[] = {
    {"a removed row",
     [](Book& book) { return book.getSheet(0)->removeRow(2, 2); },
     {{0, 0, 1, L"A1"},
      {0, 1, 1, L"SUM(A2:A3)"},
      {0, 0, 2, L"#REF!*2"},
      {1, 0, 0, L"清单!A1+1"},
      {1, 1, 0, L"COUNT(清单:末页!A1)"},
      {1, 2, 0, L"SUM(清单!A2:A3)"}}},
    {"a removed column",
     [](Book& book) { return book.getSheet(0)->removeCol(0, 0); },
     {{0, 0, 0, L"#REF!"},
      {0, 1, 0, L"SUM(#REF!)"},
      {0, 0, 1, L"#REF!*2"},
      {1, 0, 0, L"清单!#REF!+1"},
      {1, 1, 0, L"COUNT(清单:末页!A1)"},
      {1, 2, 0, L"SUM(清单!#REF!)"}}},
    {"a deleted sheet",
     [](Book& book) { return book.delSheet(0); },
     {{0, 0, 0, L"#REF!+1"}, {0, 1, 0, L"COUNT(汇总:末页!A1)"}, {0, 2, 0, L"SUM(#REF!)"}}},
};

class FollowTest : public testing::TestWithParam<const char*> {
protected:
    BookPtr Edited(const Edit& edit) const {
        const CString fixture =
            CString::FromUtf8(LEDGERBRIDGE_TESTS_DIR "/platform/spreadsheet/fixtures/references.") +
            CString::FromUtf8(GetParam());
        BookPtr book = OpenBook(fixture);
        if (!book || !edit.apply(*book) || !book->save(path_)) return nullptr;
        return OpenBook(path_);
    }

    const WorkingFolder folder_;
    const CString path_ = folder_.Path() + L"book." + CString::FromUtf8(GetParam());
};

INSTANTIATE_TEST_SUITE_P(Formats, FollowTest, testing::Values("xls", "xlsx"),
                         [](const auto& info) { return info.param; });

TEST_P(FollowTest, AReferenceThatCannotFollowReadsAsARefErrorAndTheRestStays) {
    for (const Edit& edit : kEdits) {
        SCOPED_TRACE(edit.name);
        const BookPtr book = Edited(edit);
        ASSERT_TRUE(book);
        for (const auto& [sheet, row, col, formula] : edit.formulas) {
            std::wstring text(book->getSheet(sheet)->readFormula(row, col).value_or(L"none").c_str());
            std::erase(text, L'\'');
            EXPECT_EQ(text, formula) << "at " << sheet << ", " << row << ", " << col;
        }
    }
}

// A codec that cannot spell a name's formula keeps its bytes; an edit must not empty it, for a name without a
// definition is lost to every formula that uses it.
TEST(FollowModel, ANameThatCannotBeSpeltStaysAsTheFileHadItAndIsMarked) {
    model::Workbook book;
    for (const char* name : {"Bill", "Other"})
        book.sheets.emplace_back(std::make_unique<model::Worksheet>())->name = name;
    const std::string encoded = "\x03\x00\xff\x7f";
    book.names = {{.name = "Odd", .formula = {.encoded = encoded}},
                  {.name = "Local", .sheet = 1, .formula = {.encoded = encoded}},
                  {.name = "Spelt", .formula = {.text = "Bill!$A$1"}}};

    model::ShiftLines(book, *book.sheets[0],
                      {.axis = model::Axis::Rows, .first = 0, .count = 1, .limit = model::kXlsLimits.rows},
                      model::kXlsLimits);
    model::DeleteSheet(book, *book.sheets[0], model::kXlsLimits);

    ASSERT_EQ(book.names.size(), 3u);
    for (const model::DefinedName* name : {&book.names[0], &book.names[1]}) {
        EXPECT_EQ(name->formula.encoded, encoded) << name->name;
        EXPECT_TRUE(name->formula.unfollowed) << name->name;
    }
    EXPECT_EQ(book.names[1].sheet, 0);
    EXPECT_EQ(book.names[2].formula.text, "#REF!");
    EXPECT_FALSE(book.names[2].formula.unfollowed);
}

}  // namespace
}  // namespace ledgerbridge::spreadsheet

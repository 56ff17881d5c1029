/*
 * Exercises the row model behind the simple info grids: cells with their validity flags, the
 * colours and images derived from them, and the moving of rows in and out. Each test fills its own
 * model by appending rows and then asks the model, not the row, for what a grid would display.
 */
#include "plugin/export/excel/simple_info_adapters.h"

#include <gmock/gmock.h>

namespace ledgerbridge {
namespace {

using testing::ElementsAre;

std::vector<CString> Names(const IAdapters& rows) {
    std::vector<CString> names;
    for (int row = 0; row < rows.GetRowCount(); ++row) names.push_back(rows.GetCellText(row, L"name"));
    return names;
}

SimpleInfoItem& AddRow(IAdapters& rows, TextView name) {
    SimpleInfoItem& row = rows.AppendItem();
    row.SetCell(L"name", name);
    return row;
}

TEST(SimpleInfoAdapters, RowsShareTheirKeysButNotTheirCells) {
    CSimpleInfoAdapters rows;
    SimpleInfoItem& first = AddRow(rows, L"a");
    SimpleInfoItem& second = rows.AppendItem();
    // The key "unit" comes into being through the second row alone. The first row must then answer
    // for it as well, with an empty text that counts as valid.
    second.SetCell(L"unit", L"m", false);

    EXPECT_EQ(first.GetText(L"unit"), L"");
    EXPECT_TRUE(first.IsValid(L"unit"));
    EXPECT_EQ(second.GetText(L"name"), L"");
    EXPECT_FALSE(second.IsValid(L"unit"));

    // ValidFlag returns a reference and accepts a key that no cell has used yet, here "new".
    first.ValidFlag(L"new") = false;
    EXPECT_FALSE(first.IsValid(L"new"));
    EXPECT_EQ(first.GetText(L"name"), L"a");
}

TEST(SimpleInfoAdapters, MarkersColourAFailedCellAndAreNotDisplayed) {
    // Read from a default CellColors, so a case with this value states that the background was
    // left as it came in.
    constexpr ColorRef kUnchanged = CellColors{}.background;
    constexpr ColorRef kYellow = 7794160;
    const struct {
        TextView text;
        bool valid, rowOk;
        TextView displayed;
        bool painted;
        ColorRef background;
    } cases[] = {
        {L"12.5#RED", false, true, L"12.5", true, 255},
        {L"1#BLUE#GREEN", false, true, L"1", true, 15570276},
        {L"1#GREEN", false, true, L"1", true, 11206527},
        {L"2#主变", false, true, L"2#主变", true, kUnchanged},
        {L"plain", false, true, L"plain", true, kYellow},
        {L"1#RED", true, true, L"1", false, kUnchanged},
        {L"1#RED", false, false, L"1", true, kYellow},
    };
    // The first known marker decides the colour, so 1#BLUE#GREEN gets the colour of BLUE, and all
    // known markers are cut from the display. An unknown one such as #主变 stays visible and leaves
    // the background alone. A valid cell is painted only when its row is not ok, and then in
    // yellow whatever its marker.
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.text));
        CSimpleInfoAdapters rows;
        SimpleInfoItem& row = rows.AppendItem();
        row.SetCell(L"price", c.text, c.valid);
        row.RowOk() = c.rowOk;

        CellColors colors;
        EXPECT_FALSE(rows.GetCellColors(0, false, L"price", colors));
        EXPECT_EQ(rows.GetCellColors(0, true, L"price", colors), c.painted);
        EXPECT_EQ(colors.background, c.background);
        EXPECT_EQ(rows.GetCellText(0, L"price"), c.displayed);
    }
}

TEST(SimpleInfoAdapters, ShowsFlagsMarksAndCheckStates) {
    CSimpleInfoAdapters rows;
    AddRow(rows, L"a");
    AddRow(rows, L"b").SecondFlag() = true;
    rows.MarkRow(1);

    CellColors colors;
    // The flag column sets the text colour to 255 even though the call returns false, so the
    // return value speaks for the background only.
    EXPECT_FALSE(rows.GetCellColors(0, false, L"招标.claryflag", colors));
    EXPECT_EQ(colors.text, 255U);
    EXPECT_FALSE(rows.GetRowCheck(0));
    EXPECT_TRUE(rows.GetRowCheck(1));
    EXPECT_EQ(rows.GetCellImage(1, L"行标记"), 37);
    EXPECT_EQ(rows.GetCellImage(0, L"行标记"), -1);
    EXPECT_EQ(rows.GetCellImage(1, L"name"), -1);
    rows.ClearMarks();
    EXPECT_EQ(rows.GetCellImage(1, L"行标记"), -1);
}

TEST(SimpleInfoAdapters, KeepsProblemRowsInOrderAndHandsRowsBack) {
    CSimpleInfoAdapters rows;
    AddRow(rows, L"sound");
    AddRow(rows, L"cell").ValidFlag(L"unit") = false;
    // All flags of this row are still good; the text 缺项 in column A is enough to make it a problem
    // row.
    AddRow(rows, L"missing").SetCell(L"A", L"缺项");
    AddRow(rows, L"row").RowOk() = false;

    rows.KeepProblemItems();
    EXPECT_THAT(Names(rows), ElementsAre(L"cell", L"missing", L"row"));

    // RemoveItem hands the ownership to the caller, so the row outlives its place in the model. A
    // second removal of the same row finds nothing and yields null.
    auto last = rows.RemoveItem(rows.GetItem(2));
    EXPECT_EQ(rows.GetItem(2), nullptr);
    EXPECT_EQ(rows.GetItem(-1), nullptr);
    EXPECT_EQ(rows.RemoveItem(last.get()), nullptr);
    rows.InsertItem(0, std::move(last));
    EXPECT_THAT(Names(rows), ElementsAre(L"row", L"cell", L"missing"));
}

}  // namespace
}  // namespace ledgerbridge

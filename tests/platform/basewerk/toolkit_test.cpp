/*
 * Checks three text helpers: ordered sets of marks, narrowing of full-width characters, and trades
 * handed down from marker rows.
 */
#include "platform/basewerk/toolkit.h"

#include <gtest/gtest.h>

namespace ledgerbridge {
namespace {

TEST(CommonToolkit, MarksStayUniqueAndInOneOrder) {
    EXPECT_EQ(CCommToolkit::SortFlagCol(L"随", L"关"), L"关随");
    EXPECT_EQ(CCommToolkit::SortFlagCol(L"关", L"随"), L"关随");
    EXPECT_EQ(CCommToolkit::SortFlagCol(L"关随", L"关"), L"关随");
    EXPECT_EQ(CCommToolkit::RemoveFlagCol(L"关随", L"关"), L"随");
    EXPECT_EQ(CCommToolkit::RemoveFlagCol(L"关随", L""), L"关随");
}

TEST(CommonToolkit, NarrowsFullWidthFormsButNotChinesePunctuation) {
    EXPECT_EQ(CCommToolkit::CharacterSBC2DBC(L"（费、补）０１Ａ　。"), L"(费、补)01A 。");
}

TEST(CommonToolkit, RowsTakeTheTradeOfTheMarkerAboveThem) {
    CCommToolkit::RelJADataInfo rows[] = {
        {L"规费"}, {L"建筑规费项目"}, {L"社会保险费"}, {L" 安装规费项目"}, {L"社会保险费"}};
    // A marker sets the trade for itself and the rows below until the next marker. The first row
    // has none above it and stays empty, hence the leading comma.
    CCommToolkit::SetJAItemType(rows);

    std::vector<CString> types;
    for (const auto& row : rows) types.push_back(row.itemType);
    EXPECT_EQ(Join(types, L","), L",建筑,建筑,安装,安装");
}

}  // namespace
}  // namespace ledgerbridge

/*
 * Writes a report's column settings and its cells to XML through their own classes and reads them
 * back, expecting the same content. Both tests use one path in the fixture's folder, and each ends
 * by handing its document to the other class's loader, which has to refuse it.
 */
#include <gmock/gmock.h>

#include "platform/lattice/files.h"
#include "platform/tablora/report_cells.h"
#include "platform/tablora/report_config_file.h"

namespace ledgerbridge::tablora::report {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;

class ReportFiles : public testing::Test {
protected:
    WorkingFolder folder_;
    CString path_ = folder_.Path() + L"报表.xml";
};

TEST_F(ReportFiles, ColumnsLoadWithDefaultsAndSurviveASave) {
    ASSERT_TRUE(WriteFileBytes(path_, R"xml(<ReportConfig>
        <Column caption="序号"/>
        <Note/>
        <Column field="单价" caption="综合单价" group="金额(元)" type="1" width="80" decimals="2"
                visible="false" position="5" secondaryPosition="0"/>
    </ReportConfig>)xml"));
    CReportConfigFile config;
    // The first round reads the markup above, the second what the first one saved, into the same
    // object. A load that added to the old columns would give four there instead of two.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(config.loadConfigFile(path_));
        EXPECT_THAT(config.getConfigColumns(),
                    ElementsAre(FieldsAre(L"序号", L"序号", L"", ColumnType::Text, 100, -1, true, 0, -1),
                                FieldsAre(L"单价", L"综合单价", L"金额(元)", ColumnType::Decimal, 80, 2,
                                          false, 5, 0)));
        ASSERT_TRUE(config.saveConfigFile(path_));
    }

    CReportCellManager cells;
    EXPECT_FALSE(CReportXmlLoadAdvisor(path_).loadDataModal(cells));
}

TEST_F(ReportFiles, CellsAreSavedInTheFormThatTheImportSearches) {
    CReportCellManager cells;
    cells.getTitles() = {.title = L"总说明", .subTitleLeft = L"工程名称：甲"};
    cells.appendRow({L"删去"});
    cells.appendRow({L"1.1 甲\n1.2 乙", L"", L" "});
    cells.appendRow({});
    cells.deleteAt(0);
    // After the deletion the empty row is row 1, so asking for its second cell has to make the row
    // grow to two cells; the first of them stays empty.
    cells.getCellData(1, 1) = L"丙";
    const CReportXmlLoadAdvisor advisor(path_);
    ASSERT_TRUE(advisor.saveDataModal(cells));

    const std::string markup = ReadFileBytes(path_).value();
    // The text runs on into the next attribute's name, which fixes the order of the attributes
    // too.
    EXPECT_THAT(markup, HasSubstr(R"(TitleText="总说明" MarginTitle)"));
    EXPECT_THAT(markup, HasSubstr(R"(SubTitleLeftText="工程名称：甲" SubTitleCenterText)"));
    EXPECT_THAT(markup, HasSubstr("<cell>丙</cell>"));

    CReportCellManager loaded;
    ASSERT_TRUE(advisor.loadDataModal(loaded));
    EXPECT_EQ(loaded.getTitles().subTitleLeft, L"工程名称：甲");
    EXPECT_THAT(loaded.getRows(),
                ElementsAre(ElementsAre(L"1.1 甲\n1.2 乙", L"", L" "), ElementsAre(L"", L"丙")));
    EXPECT_FALSE(CReportConfigFile().loadConfigFile(path_));
}

}  // namespace
}  // namespace ledgerbridge::tablora::report

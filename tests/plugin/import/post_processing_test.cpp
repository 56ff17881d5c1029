// The rules and offered operations of the project-file import that no facade shows on their own.

#include <gmock/gmock.h>

#include "plugin/import/bill/agency_fee.h"
#include "plugin/import/bill/import_quantity.h"
#include "plugin/import/bill/report_header_check.h"
#include "support/test_host.h"

namespace ledgerbridge {
namespace {

using namespace tablora::report;
using testing::ElementsAre;

TEST(AgencyFee, RunsOnAcrossTheBandLimits) {
    // Each band adds to the fee reached at the end of the one before. From 100 to 500 the fee
    // grows by 0.7 %, so 500 gives 1 + 400 × 0.007 = 3.8.
    const std::pair<double, double> limits[] = {{100, 1},      {500, 3.8},      {1000, 6.55},
                                                {5000, 20.55}, {10'000, 30.55}, {100'000, 75.55}};
    for (const auto& [limit, fee] : limits) {
        EXPECT_DOUBLE_EQ(CalcAgencyFee(limit), fee);
        // Just below a limit the fee must be almost the same, so there is no jump between bands.
        // At 1 % the step of 1e-6 changes it by 1e-8, well within the tolerance.
        EXPECT_NEAR(CalcAgencyFee(limit - 1e-6), fee, 1e-7) << limit;
    }
    EXPECT_DOUBLE_EQ(CalcAgencyFee(200'000), 85.55);
    // A negative amount is charged at the first band's 1 % and gives a negative fee.
    EXPECT_DOUBLE_EQ(CalcAgencyFee(-50), -0.5);
}

TEST(Pruning, RaisesAnEquipmentSummaryOnce) {
    CTrptDocumentEx table;
    CTrptRecordEx& row = table.AddRecord();
    const std::pair<TextView, double> values[] = {{L"单价含税.市场价", 10},
                                                  {L"合价含税.市场价", 100},
                                                  {L"合价含税.运杂费", 5},
                                                  {L"合价含税.配送费", 5}};
    for (const auto& [field, value] : values) {
        table.AddFieldDefine(FieldType::Decimal, field);
        row.AddField(field, value);
    }
    // The path contains two summary names, yet the surcharge counts once: 100 + 5 + 5 = 110, and
    // the unit price follows in proportion from 10 to 11. Raised once per name, the total would be
    // 120.
    CImportQuantity::PruneSummaryRows(table, {}, PruneMode::Summary, L"乙供设备汇总表/甲供设备汇总表.trpt");
    EXPECT_EQ(row.GetFieldOfDouble(L"单价含税.市场价"), 11);
    EXPECT_EQ(row.GetFieldOfDouble(L"合价含税.市场价"), 110);
}

TEST(FeeRemarks, OnlyOneEditionShowsTheRatesOfSiteFees) {
    test::TestHost host;
    const CString path = host.Path(L"措施项目清单（一）.trpt");
    CTrptDocumentEx list;
    for (const TextView field : {L"项目名称", L"备注"}) list.AddFieldDefine(FieldType::Text, field);
    list.AddRecord().AddField(L"项目名称", L"安全文明施工费");
    list.GetRecordItem(0).AddField(L"备注", L"不可竞争");
    list.SaveToFile(path);

    // The edition that leaves the remark alone has to come first, because both passes work on the
    // same file and the second overwrites it.
    const std::pair<Edition, TextView> cases[] = {{Edition::General, L"不可竞争"}, {Edition::Anhui, L"2.9%"}};
    for (const auto& [edition, remark] : cases) {
        host.workspace().SetEdition(edition);
        CImportQuantity::WriteFeeRateRemarks(path, {{L"安全文明施工费", L"2.9"}});
        list.LoadFromFile(path);
        EXPECT_EQ(list.GetRecordItem(0).GetFieldOfStr(L"备注"), remark);
    }
}

TEST(MeasureRemarks, GoToTheRowsWithoutAnItemName) {
    const WorkingFolder folder;
    CTrptDocumentEx list;
    for (const TextView field : {L"工程名称", L"项目名称", L"备注"})
        list.AddFieldDefine(FieldType::Text, field);
    // The first row is a heading. Its 安装 together with the fee's name below makes the key 安装临时设施费
    // under which the rate is passed in.
    for (const TextView name : {L"安装措施项目", L"临时设施费", L"临时设施费"})
        list.AddRecord().AddField(L"工程名称", name);
    list.GetRecordItem(2).AddField(L"项目名称", L"有名称");

    // The file name decides whether remarks are written. `list` is reloaded and reused, so the
    // file that stays without them goes first.
    const std::pair<TextView, TextView> cases[] = {{L"措施项目清单计价表.trpt", L""},
                                                   {L"措施项目清单.trpt", L"1.8%"}};
    for (const auto& [name, remark] : cases) {
        list.SaveToFile(folder.Path() + name);
        CImportQuantity::WriteMeasureRemarks(folder.Path() + name, {{L"安装临时设施费", L"1.8"}});
        list.LoadFromFile(folder.Path() + name);
        EXPECT_EQ(list.GetRecordItem(1).GetFieldOfStr(L"备注"), remark);
        EXPECT_EQ(list.GetRecordItem(2).GetFieldOfStr(L"备注"), L"");
    }
}

TEST(ColumnRepairs, DropHiddenColumnsAndSplitPricesByTax) {
    const WorkingFolder folder;
    CReportConfigFile config;
    config.getConfigColumns() = {{.caption = L"序号", .visible = false},
                                 {.caption = L"隐藏", .visible = false},
                                 {.field = L"单价含税", .caption = L"单价"},
                                 {.field = L"合价不含税", .caption = L"合价"}};
    // Saved with half-width brackets but addressed with full-width ones below, so the file has to
    // be found despite the difference.
    ASSERT_TRUE(config.saveConfigFile(folder.Path() + L"表(一).xml"));

    const CString path = folder.Path() + L"表（一）.xml";
    CReportHeaderCheck::DropHiddenColumns(path);
    CReportHeaderCheck::RenameTaxColumns(path);

    ASSERT_TRUE(config.loadConfigFile(path));
    std::vector<CString> columns;
    // Two price columns become four, the one without tax first, whichever of the two the file
    // held. 序号 stays although it is hidden. `columns` grows at the end of each pass, so its size
    // is the index the position must match.
    for (const CReportColumn& column : config.getConfigColumns()) {
        EXPECT_EQ(column.position, std::ssize(columns));
        EXPECT_EQ(column.type == ColumnType::TaxVariant, !columns.empty());
        columns.push_back(column.caption + L"=" + column.field);
    }
    EXPECT_THAT(columns, ElementsAre(L"序号=序号", L"单价(不含税)=单价不含税", L"单价(含税)=单价含税",
                                     L"合价(不含税)=合价不含税", L"合价(含税)=合价含税"));
    EXPECT_EQ(CReportHeaderCheck::NormalizeFullWidthPunctuation(L"其中： 金额（元）"), L"其中:金额(元)");
}

}  // namespace
}  // namespace ledgerbridge

/*
 * Exports price analyses and a library check of a bill of quantities, then reads the written
 * workbooks back cell by cell. The price tests share a constructor that fills one project with two
 * bids and a limit price, so the numbers expected in the assertions derive from that small table.
 * Exports run either as commands, judged by status and error text, or directly through the
 * exporter, judged by the message recorded in the windows stub. Some tests change the bids,
 * edition or project info halfway, so the order of their steps matters.
 */
#include "host/services/evaluation/library_match.h"
#include "platform/lattice/format.h"
#include "plugin/export/evaluation/evaluation_fixture.h"
#include "support/gapped_analyses.h"

namespace ledgerbridge::test {
namespace {

using spreadsheet::Color;
using spreadsheet::Range;
using testing::ElementsAre;
using testing::IsEmpty;

// Serves both as the key of the bill table in the project and as the name of the sheet that shows
// it.
constexpr TextView kBuilding = L"建筑分部分项工程量清单";
constexpr TextView kDeviationBook = L"单价偏差分析报告.xlsx";
constexpr TextView kShareBook = L"合价占比分析报告.xlsx";
constexpr TextView kSamePriceBook = L"青禾110kV变电站新建工程_同价分析统计结果.xlsx";

/// Two bids beside a limit price of 1000 in all, which lacks the last item.
class PriceReports : public EvaluationTest {
protected:
    // By quantity times price the limit is 290 + 660 + 50 = 1000, so items 001 to 003 weigh 29, 66
    // and 5 percent. 甲 comes to 319 + 660 + 21 = 1000 and 乙 to 320 + 500 = 820. A changed price or
    // quantity shifts the weights and shares expected below.
    PriceReports() {
        // The order counts: the first price of an item belongs to 甲 and the second to 乙, and their
        // columns follow in that order.
        for (const TextView bidder : {L"甲", L"乙"}) AddBid(project(), bidder);
        // A row that is no bill item; the expected rows of the reports leave it out.
        AddRecord(project(), {}, {L"标题"}, {}).SetKind(RecordKind::Other);
        // 3.19 is 10 percent above 2.9, and a little more in binary.
        const std::pair<Item, TextView> items[] = {
            {{L"001", L"100", {L"3.19", L"3.2"}}, L"2.9"},
            {{L"002", L"1", {L"660", L"500"}}, L"660"},
            {{L"003", L"1", {nullptr, L""}}, L"50"},
            {{L"004", L"1", {L"21", L"面议"}}, L""},
        };
        // Null and empty prices differ: in item 003 the null of 甲 is reported as 缺项, the empty
        // text of 乙 as 未报价.
        for (const auto& [item, limitPrice] : items) {
            AddItems(project(), {item});
            // An empty limit price means no record at all, so 004 shows 缺项 on the benchmark side
            // and has no weight.
            if (!limitPrice.empty()) AddRecord(project(), kLimitPriceId, item, limitPrice);
        }
    }
};

TEST_F(PriceReports, DeviationsBeyondTheRangeAndMissingPricesAreMarked) {
    ASSERT_EQ(Export({L"export-deviation"}).status, 0);
    const spreadsheet::Sheet& sheet = SheetOf(kDeviationBook, kBuilding);
    // Row 0 holds the merged party names, so reading starts at the column captions. For 乙, 3.20 -
    // 2.90 = 0.30 and 0.30 / 2.90 = 10.34 percent.
    EXPECT_THAT(
        RowTexts(sheet, 1),
        ElementsAre(L"序号|项目编码|项目名称|单位|工程量|综合单价|权重(%)|综合单价|差值|偏差(%)|综合单价|"
                    L"差值|偏差(%)",
                    L"|001|项001||100|2.90|29.0000|3.19|0.29|10.00|3.20|0.30|10.34",
                    L"|002|项002||1|660.00|66.0000|660.00|0.00|0.00|500.00|-160.00|-24.24",
                    L"|003|项003||1|50.00|5.0000|缺项|||未报价||", L"|004|项004||1|缺项||21.00|||面议||"));
    EXPECT_THAT(sheet.merges(),
                testing::UnorderedElementsAre(Range{0, 0, 0, 6}, Range{0, 0, 7, 9}, Range{0, 0, 10, 12}));
    EXPECT_EQ(CellText(sheet, 0, 0), L"最高投标限价");
    EXPECT_EQ(CellText(sheet, 0, 10), L"乙");
    // The deviation of 甲 on 001 is exactly 10 percent in decimals but slightly more as a double. A
    // comparison without rounding or tolerance would mark it.
    EXPECT_EQ(FillAt(sheet, 2, 9), std::nullopt);
    // Red marks a price too far above the benchmark, here 10.34 percent; green one too far below,
    // here -24.24 percent.
    EXPECT_EQ(FillAt(sheet, 2, 12), Color::Red);
    EXPECT_EQ(FillAt(sheet, 3, 12), Color::LightGreen);
    // Yellow goes on the price cell that lacks a usable number, not on the empty difference beside
    // it. Text such as 面议 counts as no number but is still printed.
    EXPECT_EQ(FillAt(sheet, 4, 7), Color::Yellow);
    EXPECT_EQ(FillAt(sheet, 4, 8), std::nullopt);
    EXPECT_EQ(FillAt(sheet, 5, 10), Color::Yellow);
    EXPECT_NEAR(sheet.colWidth(2), 24, 0.01);
    // Marked or not, the figures of a row stand alike.
    for (const auto& [row, col] : {std::pair{2, 12}, {3, 12}, {4, 7}}) {
        EXPECT_EQ(sheet.cellFormat(row, col)->alignH(), sheet.cellFormat(row, col - 1)->alignH()) << row;
    }
}

TEST_F(PriceReports, SharesAreFilteredByWeightAndTheSettingsAreOnTheSummary) {
    ASSERT_EQ(Export({L"export-share", L"--min-weight", L"29", L"--range", L"25"}).status, 0);
    const spreadsheet::Sheet& sheet = SheetOf(kShareBook, kBuilding);
    // 001 weighs exactly the threshold and goes; 004 has no weight and stays.
    EXPECT_THAT(
        RowTexts(sheet, 2),
        ElementsAre(L"|002|项002|660.00|66.0000|660.00|66.0000|0.0000|0.00|500.00|60.9756|-5.0244|-24.24",
                    L"|004|项004|缺项||21.00|2.1000|||未报价|||"));
    EXPECT_THAT(sheet.merges(), testing::UnorderedElementsAre(Range{0, 1, 0, 0}, Range{0, 0, 1, 4},
                                                              Range{0, 0, 5, 8}, Range{0, 0, 9, 12}));
    // -24.24 lies within the range of 25 given here, so the cell that is green in the deviation
    // report stays plain.
    EXPECT_EQ(FillAt(sheet, 2, 12), std::nullopt);

    EXPECT_THAT(
        RowTexts(SheetOf(kShareBook, L"合价占比分析报告")),
        ElementsAre(L"合价占比分析报告||||||", L"一、工程信息||||||", L"标包类型：||变电施工||||",
                    L"包号：||包1||||", L"工程名称：||青禾110kV输变电工程||||", L"工程电压等级：||||||",
                    L"单项工程名称：||青禾110kV变电站新建工程||||", L"单项工程类型：||变电工程||||",
                    L"二、报价对比单位||||||", L"序号|选择对比标杆|参与对比单位||||",
                    L"1|最高投标限价|甲||||", L"2|最高投标限价|乙||||", L"三、清单项范围筛选||||||",
                    L"偏差范围（综合单价差值占比）：±|||25%|||",
                    L"合价权重范围(清单项占总金额比例)：±|||29%|||"));
}

TEST_F(PriceReports, PlacesWithoutARowItemAreFilteredAndWrittenAsIfAbsent) {
    GappedAnalyses::Register();
    // The direct call below carries no options, so benchmark, range and threshold must be in the
    // project info before it.
    info().Set(PrjInfo::DeviationBenchmark, L"最高投标限价");
    info().Set(PrjInfo::DeviationRange, L"10");
    info().Set(PrjInfo::DeviationWeightThreshold, L"29");
    exporter().ExportPriceAnalysis(&project(), Path(kDeviationBook), AnalysisType::UnitPriceDeviation);
    EXPECT_THAT(windows.messages, ElementsAre(L"导出成功！"));
    const spreadsheet::Sheet& sheet = SheetOf(kDeviationBook, kBuilding);
    EXPECT_THAT(RowTexts(sheet, 2),
                ElementsAre(L"|002|项002||1|660.00|66.0000|660.00|0.00|0.00|500.00|-160.00|-24.24",
                            L"|004|项004||1|缺项||21.00|||面议||"));
    EXPECT_EQ(FillAt(sheet, 2, 12), Color::LightGreen);
}

TEST_F(PriceReports, AnXlsTargetThatCannotHoldTheColumnsIsRefusedBeforehand) {
    // Seven columns of the benchmark and three of each bid: 83 bids fill a sheet of an .xls file.
    for (int bid = 3; bid <= 84; ++bid) AddBid(project(), Format(L"投标人{}", bid));
    const auto exportTo = [&](TextView file) {
        for (host::Project* each : workspace().Projects()) each->Save();
        return Command({L"export-deviation", L"--yes", L"-o", Path(file)});
    };
    const Outcome refused = exportTo(L"84.xls");
    EXPECT_NE(refused.status, 0);
    EXPECT_THAT(refused.err.ToUtf8(), testing::HasSubstr("单价偏差分析报告 needs 259 columns"));
    EXPECT_THAT(refused.err.ToUtf8(), testing::HasSubstr(".xlsx"));
    // The refusal must leave no file behind, not even an incomplete one.
    EXPECT_FALSE(CFileToolkit::FileExist(Path(L"84.xls")));
    ASSERT_EQ(exportTo(L"84.xlsx").status, 0);
    // lastCol is one past the last used column, so it equals the number of columns.
    EXPECT_EQ(SheetOf(L"84.xlsx", kBuilding).lastCol(), 259);

    // The bid is removed by its own name, which is the bidder's name with a suffix. The 83 left
    // need 7 + 3 * 83 = 256 columns, an exact fit.
    project().GetBidList().RemoveBid(L"投标人84的投标文件");
    ASSERT_EQ(exportTo(L"83.xls").status, 0);
    EXPECT_EQ(SheetOf(L"83.xls", kBuilding).lastCol(), 256);
}

TEST_F(PriceReports, TheBenchmarkMayBeABidderOrTheMeanOfTheValidBids) {
    ASSERT_EQ(Export({L"export-deviation", L"--benchmark", L"乙"}).status, 0);
    const spreadsheet::Sheet& sheet = SheetOf(kDeviationBook, kBuilding);
    // Item 002 of 甲 against 乙: (660 - 500) / 500 = 32 percent.
    EXPECT_EQ(CellText(sheet, 3, 9), L"32.00");
    // The benchmark's columns and the bidder's own have one heading, with 甲 between them.
    EXPECT_EQ(sheet.getMerge(0, 7), (Range{0, 0, 7, 9}));

    // The price is far off on purpose: the mean of 660 and 500 is 580, but with 9999 counted it
    // would be about 3720.
    AddRecord(project(), AddBid(project(), L"丙").Get(PrjInfo::BidName), {L"002", L"1"}, L"9999");
    Reject(project(), L"丙", L"串标");
    ASSERT_EQ(Export({L"export-deviation", L"--benchmark", L"投标均价"}).status, 0);
    EXPECT_EQ(CellText(SheetOf(kDeviationBook, kBuilding), 3, 5), L"580.00");

    // An unknown bidder and a range not written in digits both fail the command.
    EXPECT_NE(Export({L"export-deviation", L"--benchmark", L"丁"}).status, 0);
    EXPECT_NE(Export({L"export-deviation", L"--range", L"十"}).status, 0);
}

TEST_F(PriceReports, TheGridDecidesTheColumnsAndAFailedSaveIsTold) {
    WriteConfig(L"grids/evaluation.xml",
                L"<Grids><Grid name='最高投标限价_建筑分部分项工程量清单_合价占比分析'>"
                L"<Column key='code' caption='编码'/><Column key='投标1.total' caption='合价'/>"
                L"</Grid></Grids>");
    ASSERT_EQ(Export({L"export-share"}).status, 0);
    EXPECT_THAT(RowTexts(SheetOf(kShareBook, kBuilding)), IsEmpty());

    workspace().SetEdition(Edition::Henan);
    ASSERT_EQ(Export({L"export-share", L"--min-weight", L"29"}).status, 0);
    // The single 投标1.total column of the grid comes out once per bid, headed by the bidder. The
    // threshold of 29 again leaves 002 and 004.
    EXPECT_THAT(RowTexts(SheetOf(kShareBook, kBuilding)),
                ElementsAre(L"编码|甲|乙", L"|合价|合价", L"002|660|500", L"004|21|未报价"));

    // Called directly, the exporter reports the missing folder as a failed save in a message,
    // whereas the command names the folder in its error text.
    exporter().ExportPriceAnalysis(&project(), Path(L"missing/a.xls"), AnalysisType::TotalPriceShare);
    EXPECT_THAT(windows.messages, ElementsAre(L"导出文件失败，可能文件被占用！"));
}

TEST_F(PriceReports, AnAnalysisForAFolderThatDoesNotExistSaysSo) {
    for (host::Project* each : workspace().Projects()) each->Save();
    for (const TextView command : {L"export-deviation", L"export-share"}) {
        const Outcome refused = Command({CString(command), L"-o", Path(L"没有/分析.xlsx")});
        EXPECT_EQ(refused.status, 1) << ToUtf8(command);
        EXPECT_THAT(refused.err.ToUtf8(),
                    testing::HasSubstr("the folder " + Path(L"没有/").ToUtf8() + " does not exist"))
            << ToUtf8(command);
    }
    // The refused commands must not create the folder either.
    EXPECT_FALSE(CFileToolkit::DirectoryExist(Path(L"没有")));
}

TEST_F(PriceReports, SamePricesAreCountedPerBidAndReport) {
    ASSERT_EQ(Export({L"export-same-price", L"--range", L"10"}).status, 0);
    // 003 and 004 lack a price on one side at least, leaving two items to compare. For 甲, 002 is
    // identical and 001 is just within 10 percent, so the amount is 319 + 660 = 979 of 1000. For 乙
    // both deviations exceed the range.
    EXPECT_THAT(RowTexts(SheetOf(kSamePriceBook, kBuilding)),
                ElementsAre(L"施工标段：||", L"包号：|包1|", L"工程名称：|青禾110kV输变电工程|",
                            L"采购申请号：||", L"行号：||", L"单项工程名称：|青禾110kV变电站新建工程|",
                            L"标杆单位名称:|最高投标限价|", L"设置同价偏差范围:|10%|", L"||", L"统计项|甲|乙",
                            L"参与比较项数|2|2", L"缺项或无单价项数|2|2", L"单价完全相同项数|1|0",
                            L"同价项数(含偏差内)|2|0", L"同价项数占比(%)|100.00|0.00",
                            L"同价项合价(元)|979.00|0.00", L"同价项合价占比(%)|97.90|0.00"));

    workspace().SetEdition(Edition::Jiangxi);
    ASSERT_EQ(Export({L"export-same-price", L"--benchmark", L"甲"}).status, 0);
    const std::vector<CString> rows = RowTexts(SheetOf(kSamePriceBook, kBuilding));
    EXPECT_EQ(rows.at(0), L"标包类型：|变电施工|");
    EXPECT_EQ(rows.at(4), L"标杆单位名称:|甲|");
    // The benchmark bidder is not compared with itself and gets a slash. 乙 has one same price:
    // 3.20 is 0.31 percent above 3.19, while 500 is far below 660.
    EXPECT_EQ(rows.at(11), L"同价项数(含偏差内)|/|1");
}

using LibraryCheck = EvaluationTest;

TEST_F(LibraryCheck, ItemsWithoutAFullMatchAreHighlighted) {
    const auto add = [](IQuantityMgr& table, TextView code, TextView name, TextView unit) {
        IQuantityRecord& record = table.AppendRecord();
        record.SetValue(field::kCode, code);
        record.SetValue(field::kName, name);
        record.SetValue(field::kUnit, unit);
        // A row without a code becomes a heading, which is listed without a match result and is
        // not highlighted.
        record.SetKind(code.empty() ? RecordKind::Other : RecordKind::BillItem);
    };
    host::Table library(L"库");
    add(library, L"010101001001", L"平整(人工)", L"m2");
    add(library, L"010101001002", L"平整(机械)", L"m2");
    add(library, L"010502001001", L"基础", L"m3");
    host::Table& bill = project().GetQuantityMgr({}, kBuilding);
    add(bill, L"", L"土石方", L"");
    add(bill, L"010101001007", L"平整 （机械）", L"m2");
    add(bill, L"010502001001", L"基础", L"t");
    add(bill, L"010502001002", L"垫层", L"t");
    add(bill, L"019999001001", L"基础", L"m3");
    add(bill, L"019999001002", L"围墙", L"m");
    // The full match is 010101001007: it agrees with the library in the first nine digits, and the
    // name picks 平整(机械) despite the space and the full-width brackets. 019999001001 is found by
    // name and unit although its code is unknown.
    EXPECT_EQ(host::MatchAgainstLibrary(project(), library).fullMatches, 1);
    // Added after the matching, so it has no result: its library columns stay empty, yet it is
    // highlighted.
    add(bill, L"019999001003", L"未比对", L"m");

    // Stands in for the user's choice in the save dialog, so it must be set before the export asks
    // for a path.
    windows.savePath = Path(L"对比.xls");
    exporter().ExportStandardLibraryCheck(&project());
    EXPECT_THAT(windows.messages, ElementsAre(L"导出成功！"));
    EXPECT_EQ(windows.saveRequests.at(0).defaultName, L"青禾110kV变电站新建工程_标准清单库对比检测");

    const spreadsheet::Sheet& sheet = SheetOf(L"对比.xls", kBuilding);
    EXPECT_THAT(RowTexts(sheet),
                ElementsAre(L"建筑分部分项工程量清单|||||||",
                            L"序号|项目编码|项目名称|项目特征|单位|库中名称|库中单位|匹配结果",
                            L"||土石方|||||", L"|010101001007|平整 （机械）||m2|平整(机械)|m2|清单全匹配",
                            L"|010502001001|基础||t|基础|m3|单位不一致",
                            L"|010502001002|垫层||t|基础|m3|名称、单位不一致",
                            L"|019999001001|基础||m3|基础|m3|编码不一致",
                            L"|019999001002|围墙||m|||库中无此项", L"|019999001003|未比对||m|||"));
    // Row 2 is the heading and row 3 the full match; from row 4 on everything is yellow.
    for (int row = 2; row < sheet.lastRow(); ++row)
        EXPECT_EQ(FillAt(sheet, row, 0) == Color::Yellow, row > 3) << row;
    EXPECT_THAT(sheet.merges(), ElementsAre(Range{0, 0, 0, 7}));
    EXPECT_NEAR(sheet.colWidth(2), 26, 0.01);

    const std::vector<CString> infoRows = RowTexts(SheetOf(L"对比.xls", L"工程信息"));
    ASSERT_EQ(infoRows.size(), 13u);
    EXPECT_EQ(infoRows[5], L"包号：|包1");
    EXPECT_EQ(infoRows[8], L"二、单项工程信息|");
    EXPECT_EQ(infoRows[10], L"单项工程类型：|变电工程");

    // The library above was just a local table handed to the matching, so the command finds none.
    EXPECT_TRUE(Export({L"export-library-check"}).err.Contains(L"there is no key-bill library"));
}

}  // namespace
}  // namespace ledgerbridge::test

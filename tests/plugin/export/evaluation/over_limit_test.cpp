/*
 * Tests the list that sets bid totals against the limits of their project, package and line, from
 * the comparison rules up to the finished workbook. The tests build programmes, projects and bids
 * in the model, export either through the exporter or with the command export-over-limit, and read
 * the sheets back from the saved file. The first route shows messages in windows, while the second
 * adds warnings on its error output. Limits are given in 万元 and bid totals in yuan, so 1000000
 * appears as 100. Template changes must be made before the export that is to use them.
 */
#include "plugin/export/evaluation/evaluation_fixture.h"
#include "plugin/export/evaluation/over_limit_tree.h"

namespace ledgerbridge::test {
namespace {

using spreadsheet::Color;
using spreadsheet::Range;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr TextView kList = L"超限一览表.xlsx";

// An amount is divided by 10000, so 150 becomes 0.015. What rounds away, like 0.004, reads "0",
// and so does a text that is no number.
TEST(OverLimitRules, AmountsAndTheEdgesOfALimit) {
    EXPECT_EQ(AmountText(L"150"), L"0.015");
    EXPECT_EQ(AmountText(L"0.004"), L"0");
    EXPECT_EQ(AmountText(L"未填"), L"0");

    // The ordinary test forgives an excess of up to 0.00001 and the line test none: 100.000001
    // against 100 passes the first and fails the second. -101 exceeds 100 in the ordinary test,
    // which goes by the size of the amount, but not in the line test. A limit must be a number
    // above 0 to give a verdict.
    const struct {
        TextView amount;
        TextView limit;
        std::optional<bool> ordinary;
        std::optional<bool> line;
    } cases[] = {
        {L"100", L"100", false, false},
        {L"100.000001", L"100", false, true},
        {L"100.00001", L"100", false, true},  // In binary this excess is a little more than is forgiven.
        {L"100.000011", L"100", true, true},
        {L"987654.32101", L"987654.321", false, true},
        {L"987654.321011", L"987654.321", true, true},
        {L"-101", L"100", true, false},
        // A limit that is not set gives no verdict.
        {L"1", L"", std::nullopt, std::nullopt},
        {L"1", L"0", std::nullopt, std::nullopt},
        {L"-101", L"-100", std::nullopt, std::nullopt},
        {L"1", L"见招标文件", std::nullopt, std::nullopt},
    };
    for (const auto& [amount, limit, ordinary, line] : cases) {
        EXPECT_EQ(IsOverLimit(amount, limit), ordinary) << CString(amount);
        EXPECT_EQ(IsOverLineLimit(amount, limit), line) << CString(amount);
    }
}

class OverLimitList : public EvaluationTest {
protected:
    // Every test starts with one project under a package limit of 150, a project limit of 100 and
    // a line limit of 148, all in 万元.
    OverLimitList() {
        program().Set(ProgramInfo::Name, L"青禾");
        program().Set(ProgramInfo::Limit, L"150");
        info().Set(PrjInfo::Name, L"变电站");
        SetLimits(project(), L"10", L"100", L"148");
    }

    static void SetLimits(IProject& project, TextView line, TextView projectLimit, TextView lineLimit) {
        // The purchase number is fixed, so projects that pass through here share a line exactly
        // when their line numbers are equal.
        project.GetProjectInfo().Set(PrjInfo::PurchaseNumber, L"PR1");
        project.GetProjectInfo().Set(PrjInfo::LineNumber, line);
        project.GetProjectInfo().Set(PrjInfo::ProjectLimit, projectLimit);
        project.GetProjectInfo().Set(PrjInfo::LineLimit, lineLimit);
    }

    /// Lists the bidder and adds its bid under a file name of the project's own, as "甲_线路": the totals of
    /// a package and a line sum up a bidder's bids, whatever their files are called.
    static void AddBidOf(host::Project& project, TextView bidder, TextView totalPrice) {
        project.GetBidders().AddBidder(bidder);
        host::Bid& bid = *project.GetBidList().AddBid(CString(bidder) + L"_" + project.GetProjectName());
        bid.Set(PrjInfo::BidderName, bidder);
        bid.Set(PrjInfo::TotalBidPrice, totalPrice);
    }

    // The new programme is put into 变电施工 包1, the package of the default programme, so its bids
    // count towards the same totals unless the caller changes the number. It has no limit until
    // one is set.
    host::Program& AddProgram(TextView name, TextView kind = L"输变电工程") {
        host::Program& added = workspace().AddProgram();
        added.Set(ProgramInfo::PackageType, L"变电施工");
        added.Set(ProgramInfo::PackageNumber, L"包1");
        added.Set(ProgramInfo::Name, name);
        added.Set(ProgramInfo::Kind, kind);
        return added;
    }

    /// The texts of one column, from the first data row on.
    std::vector<CString> Column(TextView sheetName, int col) {
        // Opens the saved workbook anew, so the texts are those of the latest export.
        const spreadsheet::Sheet& sheet = SheetOf(kList, sheetName);
        std::vector<CString> texts;
        for (int row = 2; row < sheet.lastRow(); ++row) texts.push_back(CellText(sheet, row, col));
        return texts;
    }
};

TEST_F(OverLimitList, ShowsEveryBidBesideItsProjectPackageAndLineLimit) {
    host::Project& second = program().AddProject(L"线路", BillStyle::Substation);
    // The same line number 10 puts both projects on one line, whose totals therefore cover them
    // both.
    SetLimits(second, L"10", L"50", L"148");
    AddBidOf(project(), L"甲", L"1000000");
    AddBidOf(project(), L"乙", L"1000001");
    project().GetBidders().AddBidder(L"丙");
    AddBidOf(second, L"乙", L"450000.5");
    AddBidOf(second, L"甲", L"510000");
    // Takes the bidder off the list but leaves the bid. It is still shown, behind the listed
    // bidders, and marked yellow.
    second.GetBidders().RemoveBidder(L"甲");

    exporter().ExportXJSitu();
    EXPECT_THAT(windows.messages, ElementsAre(L"导出成功！"));
    EXPECT_THAT(LeftOvers(), IsEmpty());

    const spreadsheet::Sheet& sheet = SheetOf(kList, L"输变电工程");
    // 甲 has 100 + 51 = 151, over 150, although its first bid just meets the project limit of 100.
    // 乙 has 100.0001, over 100, but its sum of 145.00015 is within the package limit. 丙 is listed
    // without a bid and gets 未导入 in place of numbers.
    EXPECT_THAT(RowTexts(sheet, 2),
                ElementsAre(L"1|变电施工|包1|输变电工程||青禾|150|变电站|100|甲|100|否|151|是",
                            L"2|变电施工|包1|输变电工程||青禾|150|变电站|100|乙|100.0001|是|145.00015|否",
                            L"3|变电施工|包1|输变电工程||青禾|150|变电站|100|丙|未导入|||",
                            L"4|变电施工|包1|输变电工程||青禾|150|线路|50|乙|45.00005|否|145.00015|否",
                            L"5|变电施工|包1|输变电工程||青禾|150|线路|50|甲|51|是|151|是"));
    EXPECT_THAT(sheet.merges(),
                testing::IsSupersetOf({Range{2, 6, 1, 1}, Range{2, 6, 6, 6}, Range{2, 4, 7, 7},
                                       Range{5, 6, 7, 7}, Range{5, 6, 8, 8}}));
    EXPECT_EQ(sheet.cellType(2, 0), spreadsheet::CellType::Number);
    EXPECT_EQ(sheet.cellFormat(3, 11)->font()->color(), Color::Red);
    EXPECT_NE(sheet.cellFormat(2, 11)->font()->color(), Color::Red);
    // The bidder without a bid is marked red from its name to the last verdict.
    for (int col = 9; col <= 13; ++col) EXPECT_EQ(FillAt(sheet, 4, col), Color::Red) << col;
    EXPECT_EQ(FillAt(sheet, 5, 9), std::nullopt);
    EXPECT_EQ(FillAt(sheet, 6, 9), Color::Yellow);

    const spreadsheet::Sheet& lines = SheetOf(kList, L"输变电工程行超限");
    EXPECT_THAT(RowTexts(lines, 2),
                ElementsAre(L"1|输变电工程|PR1|10|148|甲|151|是", L"2|输变电工程|PR1|10|148|乙|145.00015|否",
                            L"3|输变电工程|PR1|10|148|丙|未导入|"));
    // The serial number is a number on the main sheet but a text on the line sheet.
    EXPECT_EQ(lines.cellType(2, 0), spreadsheet::CellType::String);
    EXPECT_THAT(RowTexts(SheetOf(kList, L"技改检修工程"), 2), IsEmpty());
}

TEST_F(OverLimitList, AFormulaThatCannotFollowTheRemovedKeyRowIsNamedToTheUser) {
    // A data table below the first sheet's rows: the workbook layer keeps it, but cannot move what it refers
    // to.
    test::AddDataTable(ConfigPath(L"评标模板/超限一览表导出.xlsx"), 1, 40, 7);
    AddBidOf(project(), L"甲", L"1000000");

    exporter().ExportXJSitu();
    ASSERT_EQ(windows.messages.size(), 2u);
    // The table's cell is named by its place in the finished list. It was at row index 40 in the
    // template, and removing the key row moves it to index 39, which is H40.
    EXPECT_TRUE(windows.messages[0].Contains(L"输变电工程!H40")) << windows.messages[0];
    EXPECT_EQ(windows.messages[1], L"导出成功！");
    EXPECT_TRUE(SheetOf(kList, L"输变电工程").isFormula(39, 7)) << "it is kept, a row higher";
}

TEST_F(OverLimitList, AnUnknownTotalGetsNoVerdictAndLeavesTheBiddersSumsUnknown) {
    // 乙's bid in the first project has no summary; counted as 0, all of its sums would pass their limits.
    host::Project& second = program().AddProject(L"线路", BillStyle::Substation);
    SetLimits(second, L"10", L"50", L"148");
    AddBid(project(), L"甲", L"0");
    // No total is given here, which means unknown, whereas the "0" of 甲 is a known amount and is
    // summed as one.
    AddBid(project(), L"乙");
    AddBid(second, L"乙", L"1200000");
    AddBid(second, L"甲", L"100000");

    exporter().ExportXJSitu();
    // 甲 gets 0 + 10 = 10 and a verdict. 乙 has 120 in the second project and an unknown total in
    // the first, so the sum is 未知 without a verdict, while the project's own 120 is still judged
    // against 50.
    EXPECT_THAT(RowTexts(SheetOf(kList, L"输变电工程"), 2),
                ElementsAre(L"1|变电施工|包1|输变电工程||青禾|150|变电站|100|甲|0|否|10|否",
                            L"2|变电施工|包1|输变电工程||青禾|150|变电站|100|乙|未知||未知|",
                            L"3|变电施工|包1|输变电工程||青禾|150|线路|50|乙|120|是|未知|",
                            L"4|变电施工|包1|输变电工程||青禾|150|线路|50|甲|10|否|10|否"));
    EXPECT_THAT(RowTexts(SheetOf(kList, L"输变电工程行超限"), 2),
                ElementsAre(L"1|输变电工程|PR1|10|148|甲|10|否", L"2|输变电工程|PR1|10|148|乙|未知|"));

    const Outcome outcome = Export({L"export-over-limit"});
    EXPECT_TRUE(outcome.err.Contains(L"变电站: the total of the bid of 乙 is unknown")) << outcome.err;
    // The list shows 否 for a total of 0, so the command points it out separately.
    EXPECT_TRUE(outcome.err.Contains(L"变电站: the bid of 甲 totals 0, which passes every limit"))
        << outcome.err;
    EXPECT_FALSE(outcome.err.Contains(L"线路: the total")) << outcome.err;
}

TEST_F(OverLimitList, EachSheetShowsTheTotalsOfItsOwnProgrammes) {
    // A programme of no kind is listed on both kinds of sheet, with the programmes of each kind that share
    // its package.
    program().Set(ProgramInfo::Limit, L"100");
    AddBidOf(project(), L"甲", L"800000");
    host::Program& unclassified = AddProgram(L"青禾", L"");
    unclassified.Set(ProgramInfo::Limit, L"100");
    AddBidOf(unclassified.AddProject(L"扩建", BillStyle::Substation), L"甲", L"250000");
    host::Program& renovation = AddProgram(L"青禾", L"生产技改");
    renovation.Set(ProgramInfo::Limit, L"100");
    AddBidOf(renovation.AddProject(L"改造", BillStyle::Substation), L"甲", L"250000");

    exporter().ExportXJSitu();
    // 80 + 25 = 105 on this sheet, over the limit of 100.
    EXPECT_THAT(Column(L"输变电工程", 12), ElementsAre(L"105", L"105"));
    EXPECT_THAT(Column(L"输变电工程", 13), ElementsAre(L"是", L"是"));
    // Here the programme of no kind joins the renovation instead: 25 + 25 = 50. A total taken over
    // all three programmes would be 130 on both sheets.
    EXPECT_THAT(Column(L"技改检修工程", 12), ElementsAre(L"50", L"50"));
    EXPECT_THAT(Column(L"技改检修工程", 13), ElementsAre(L"否", L"否"));
}

TEST_F(OverLimitList, ALimitCellStandsBesideTheRowsTestedAgainstIt) {
    // Three programmes that agree in every grouped item share one node; two of them have one limit.
    for (const TextView limit : {L"150", L"80"}) {
        // The limit is not among the grouped items, so the programmes with 150 and 80 join the
        // default programme's node.
        host::Program& added = AddProgram(L"青禾");
        added.Set(ProgramInfo::Limit, limit);
        AddBid(added.AddProject(CString(L"站") + limit, BillStyle::Substation), L"乙", L"100000");
    }
    AddBid(project(), L"甲", L"800000");

    exporter().ExportXJSitu();
    const spreadsheet::Sheet& sheet = SheetOf(kList, L"输变电工程");
    EXPECT_THAT(Column(L"输变电工程", 6), ElementsAre(L"150", L"150", L"80"));
    // The limit cell spans the two rows with 150 and ends before the row with 80, while the
    // package type in column 1 spans all three.
    EXPECT_EQ(sheet.getMerge(2, 6), (Range{2, 3, 6, 6}));
    EXPECT_EQ(sheet.getMerge(2, 1), (Range{2, 4, 1, 1}));
    // 乙's package total of 20 is tested against the limit beside it.
    EXPECT_THAT(Column(L"输变电工程", 12), ElementsAre(L"80", L"20", L"20"));
    EXPECT_THAT(Column(L"输变电工程", 13), ElementsAre(L"否", L"否", L"否"));
}

TEST_F(OverLimitList, ALineIsTestedAgainstTheLimitItShows) {
    // Both projects are on one line, whose limit is shown once; 丁 bids only in the second, which states
    // another limit.
    host::Project& second = program().AddProject(L"线路", BillStyle::Substation);
    // 丁 bids 145, which lies between the two limits: over this project's 140 but within the 148 of
    // the first project, the one that is shown.
    SetLimits(second, L"10", L"50", L"140");
    AddBid(project(), L"甲", L"100000");
    AddBid(second, L"丁", L"1450000");

    exporter().ExportXJSitu();
    EXPECT_THAT(RowTexts(SheetOf(kList, L"输变电工程行超限"), 2),
                ElementsAre(L"1|输变电工程|PR1|10|148|甲|10|否", L"2|输变电工程|PR1|10|148|丁|145|否"));
}

TEST_F(OverLimitList, ALineShowsTheTotalOfABidderWhoBidsInAnyOfItsProjects) {
    // 丙 is listed without a bid in the first project and bids in the second, on the same line.
    host::Project& second = program().AddProject(L"线路", BillStyle::Substation);
    SetLimits(second, L"10", L"50", L"148");
    AddBidOf(project(), L"甲", L"100000");
    project().GetBidders().AddBidder(L"丙");
    AddBidOf(second, L"丙", L"1450000");

    exporter().ExportXJSitu();
    // 丙 shows 145 and not 未导入, since one bid on the line is enough. The mark remains for a bidder
    // with no bid in any project of the line.
    EXPECT_THAT(RowTexts(SheetOf(kList, L"输变电工程行超限"), 2),
                ElementsAre(L"1|输变电工程|PR1|10|148|甲|10|否", L"2|输变电工程|PR1|10|148|丙|145|否"));
}

TEST_F(OverLimitList, AProgrammeWhosePackageNumberIsSpeltOtherwiseSharesThePackagesTotals) {
    AddBidOf(project(), L"甲", L"800000");
    host::Program& respelt = AddProgram(L"青禾");
    // The blank and the full-width digit are ignored in matching. The sheet shows the first
    // spelling, in one merged cell, and the total is 80 + 25 = 105.
    respelt.Set(ProgramInfo::PackageNumber, L"包 １");
    respelt.Set(ProgramInfo::Limit, L"150");
    AddBidOf(respelt.AddProject(L"扩建", BillStyle::Substation), L"甲", L"250000");

    exporter().ExportXJSitu();
    const spreadsheet::Sheet& sheet = SheetOf(kList, L"输变电工程");
    EXPECT_THAT(Column(L"输变电工程", 2), ElementsAre(L"包1", L"包1"));
    EXPECT_EQ(sheet.getMerge(2, 2), (Range{2, 3, 2, 2}));
    EXPECT_THAT(Column(L"输变电工程", 12), ElementsAre(L"105", L"105"));
    EXPECT_THAT(Column(L"输变电工程", 13), ElementsAre(L"否", L"否"));
}

TEST_F(OverLimitList, APackageOfTwoWorksSumsItsBiddersBidsOverBoth) {
    // The package 变电施工 包1 spans the works 青禾 and 白石, which the sheet lists apart.
    program().Set(ProgramInfo::Limit, L"100");
    AddBidOf(project(), L"甲", L"800000");
    host::Program& other = AddProgram(L"白石");
    other.Set(ProgramInfo::Limit, L"100");
    host::Project& extension = other.AddProject(L"扩建", BillStyle::Substation);
    AddBidOf(extension, L"甲", L"250000");
    // Another package of the same 标包类型 has totals of its own.
    host::Program& second = AddProgram(L"红岩");
    second.Set(ProgramInfo::PackageNumber, L"包2");
    AddBidOf(second.AddProject(L"红岩站", BillStyle::Substation), L"甲", L"100000");

    exporter().ExportXJSitu();
    // The works stay apart in the list, yet the total beside 青禾 and 白石 is the same 105. 红岩 is in
    // another package, has 10 of its own, and gets no verdict because its limit was not set.
    EXPECT_THAT(Column(L"输变电工程", 5), ElementsAre(L"青禾", L"白石", L"红岩"));
    EXPECT_THAT(Column(L"输变电工程", 12), ElementsAre(L"105", L"105", L"10"));
    EXPECT_THAT(Column(L"输变电工程", 13), ElementsAre(L"是", L"是", L""));

    // A bidder of the package that has no bid in one of its works has a total that lacks that work.
    AddBidOf(extension, L"乙", L"10000");
    const Outcome outcome = Export({L"export-over-limit"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(outcome.err.Contains(L"变电站: 乙 has no bid here")) << outcome.err;
    EXPECT_FALSE(outcome.err.Contains(L"红岩站: 乙 has no bid here")) << outcome.err;
}

TEST_F(OverLimitList, ALimitThatIsNotSetGivesNoVerdict) {
    program().Set(ProgramInfo::Limit, L"0");
    // The three limits are unusable in different ways: 0 for the package, empty for the project
    // and a text for the line. The sheets show them as given and leave the verdicts empty.
    SetLimits(project(), L"10", L"", L"见附件");
    AddBid(project(), L"甲", L"1000000");

    const Outcome outcome = Export({L"export-over-limit"});
    // Limits that are not set lead to warnings, not to a failed command.
    EXPECT_EQ(outcome.status, 0);
    EXPECT_THAT(RowTexts(SheetOf(kList, L"输变电工程"), 2),
                ElementsAre(L"1|变电施工|包1|输变电工程||青禾|0|变电站||甲|100||100|"));
    EXPECT_THAT(RowTexts(SheetOf(kList, L"输变电工程行超限"), 2),
                ElementsAre(L"1|输变电工程|PR1|10|见附件|甲|100|"));
    for (const TextView warning : {
             L"programme 1: 标包限价 is not set to a number above 0, so its bids get no 是 or 否; set it in "
             L"万元: "
             L"set --programme 1 标包限价=…",
             L"变电站: 单项工程限价 is not set to a number above 0, so its bids get no 是 or 否; set it in "
             L"万元: "
             L"set -p \"变电站\" 单项工程限价=…",
             L"变电站: 行限价 is not set",
         }) {
        EXPECT_TRUE(outcome.err.Contains(warning)) << CString(warning) << " is not in\n" << outcome.err;
    }
}

TEST_F(OverLimitList, ANodeWithoutRowsCostsNoBidderARow) {
    // The first line has no bidders, and the first voltage level of 白沙 no projects.
    host::Project& second = program().AddProject(L"线路", BillStyle::Substation);
    SetLimits(second, L"20", L"50", L"50");
    AddBid(second, L"甲", L"1");
    // Two programmes named 白沙 are made, of which this one gets a voltage level and no project.
    AddProgram(L"白沙").Set(ProgramInfo::Voltage, L"35kV");
    host::Project& third = AddProgram(L"白沙").AddProject(L"白沙站", BillStyle::Substation);
    for (const TextView bidder : {L"乙", L"丙"}) AddBid(third, bidder, L"1");
    AddBid(AddProgram(L"红岩").AddProject(L"红岩站", BillStyle::Substation), L"丁", L"1");

    exporter().ExportXJSitu();
    // A node without bidders still takes a row, with an empty name. It must not push out a bidder
    // of the next node, as would happen if its row were not counted.
    EXPECT_THAT(Column(L"输变电工程", 9), ElementsAre(L"", L"甲", L"", L"乙", L"丙", L"丁"));
    EXPECT_THAT(Column(L"输变电工程", 5), ElementsAre(L"青禾", L"青禾", L"白沙", L"白沙", L"白沙", L"红岩"));
    EXPECT_EQ(SheetOf(kList, L"输变电工程").getMerge(4, 1), (Range{4, 6, 1, 1}));
    EXPECT_THAT(Column(L"输变电工程行超限", 5), ElementsAre(L"", L"甲", L"乙", L"丙", L"丁"));
    // Numbering restarts with a new line. 白沙站 and 红岩站 both have no line number and so form one
    // line, numbered 1 to 3.
    EXPECT_THAT(Column(L"输变电工程行超限", 0), ElementsAre(L"", L"1", L"1", L"2", L"3"));
}

TEST_F(OverLimitList, FurtherLevelsGroupTheProjectsOfEveryLeaf) {
    IProject* const first = &project();
    IProject* const second = &program().AddProject(L"线路", BillStyle::Substation);
    IProject* const third = &program().AddProject(L"通信", BillStyle::Substation);
    SetLimits(*second, L"20", L"100", L"148");
    SetLimits(*third, L"10", L"50", L"148");
    AnalyInfoItem root;
    // Listed in the order first, second, third, which the grouping is to change.
    root.groups[L"PR1"] = {{.project = first}, {.project = second}, {.project = third}};

    GroupOverLimitLeaves(root, PrjInfo::LineNumber);
    GroupOverLimitLeaves(root, PrjInfo::ProjectLimit);
    const std::vector<AnalyInfoItem*> lines = CollectLeaves(root);
    // There are three pairs of line number and limit, but two leaves, one per line number: the
    // split by limit has not become nodes yet.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->caption, ePrjInfoEnumToText(PrjInfo::ProjectLimit));

    AddGroupLevel(lines);
    std::vector<IProject*> projects;
    for (const AnalyInfoItem* leaf : FindNodesByCaption(root.children.at(0), L""))
        projects.push_back(leaf->project);
    EXPECT_THAT(projects, ElementsAre(first, third, second));
}

TEST_F(OverLimitList, TheKindOfAProgrammeChoosesItsSheets) {
    AddBid(project(), L"输变电", L"10000");
    const auto add = [&](TextView name, TextView kind, TextView bidder) -> host::Program& {
        host::Program& added = AddProgram(name, kind);
        AddBid(added.AddProject(name, BillStyle::Substation), bidder, L"10000");
        return added;
    };
    add(L"一", L"生产技改", L"技改");
    add(L"二", L"", L"未分类");
    add(L"三", L"小型基建工程", L"基建");
    // A programme without a package type appears on none of the sheets.
    add(L"四", L"输变电工程", L"无标包").Set(ProgramInfo::PackageType, L"");
    // The last one added, but it has the name of the default programme, so its bidder is listed
    // next to that one and before 未分类.
    add(L"青禾", L"输变电工程", L"同名");

    exporter().ExportXJSitu();
    // The programme of no kind is on both main sheets, but among the line sheets just on that of
    // 技改检修工程. The one of 小型基建工程 is on that line sheet alone.
    EXPECT_THAT(Column(L"输变电工程", 9), ElementsAre(L"输变电", L"同名", L"未分类"));
    EXPECT_THAT(Column(L"输变电工程行超限", 5), ElementsAre(L"输变电", L"同名"));
    EXPECT_THAT(Column(L"技改检修工程", 9), ElementsAre(L"技改", L"未分类"));
    EXPECT_THAT(Column(L"技改检修工程行超限", 5), ElementsAre(L"技改", L"未分类", L"基建"));

    AnalyInfoItem flat;
    CollectFlatItems(flat, workspace(), Edition::General);
    // Six programmes exist, and the one without a package type is left out.
    EXPECT_EQ(flat.children.size(), 5u);
    EXPECT_EQ(flat.lastRow, 5);
}

TEST_F(OverLimitList, EditionsHaveTemplatesOfTheirOwn) {
    AddBid(project(), L"甲", L"10000");
    AddBid(project(), L"乙", L"20000");
    project().GetBidders().RemoveBidder(L"乙");

    const spreadsheet::BookPtr book = spreadsheet::CreateXlsxBook();
    for (const TextView name : {L"输变电工程", L"说明"}) {
        spreadsheet::Sheet& sheet = *book->addSheet(name);
        // Writes the keys into row 1 from column 1 on. Column 0 stays free, and the list puts the
        // serial number there.
        int col = 0;
        for (const TextView key : {L"工程名称", L"投标单位", L"标包投标总价"}) sheet.writeStr(1, ++col, key);
    }
    ASSERT_TRUE(book->save(ConfigPath(L"评标模板/超限一览表导出.xlsx")));
    workspace().SetEdition(Edition::Sichuan);
    exporter().ExportXJSitu();
    // In this edition the package total adds up the bidders: 1 + 2 = 3 beside both names. The
    // verdict goes into the column after the last key.
    EXPECT_THAT(RowTexts(SheetOf(kList, L"输变电工程"), 1),
                ElementsAre(L"1|青禾|甲|3|否", L"2|青禾|乙|3|否"));
    // 乙 is not on the bidders' list, which gave a yellow cell in the general edition but gives
    // none here.
    EXPECT_EQ(FillAt(SheetOf(kList, L"输变电工程"), 2, 2), std::nullopt);
    // A sheet whose name the list does not use keeps its content, key row included.
    EXPECT_THAT(RowTexts(SheetOf(kList, L"说明"), 1), ElementsAre(L"|工程名称|投标单位|标包投标总价"));

    // This edition reads another template, as its sheets 行业配网工程 and 行业配网工程行超限 are not in the file
    // saved above.
    workspace().SetEdition(Edition::Shandong);
    program().Set(ProgramInfo::Kind, L"行业配网");
    program().Set(ProgramInfo::Section, L"一标段");
    exporter().ExportXJSitu();
    EXPECT_THAT(Column(L"行业配网工程", 1), ElementsAre(L"一标段", L"一标段"));
    EXPECT_THAT(Column(L"行业配网工程行超限", 6), ElementsAre(L"1", L"2"));
}

TEST_F(OverLimitList, EndsQuietlyWhenCancelledOrWithoutATemplateButTellsOfABadTarget) {
    windows.savePath = Path(L"missing/list.xlsx");
    exporter().ExportXJSitu();
    // The exchange empties the messages, so the final check covers just the two silent exports
    // that follow.
    EXPECT_THAT(std::exchange(windows.messages, {}), ElementsAre(L"导出失败，文件可能被占用！"));

    windows.savePath.reset();
    exporter().ExportXJSitu();
    windows.savePath = Path();
    ASSERT_TRUE(CFileToolkit::DeleteFileW(ConfigPath(L"评标模板/超限一览表导出.xlsx")));
    exporter().ExportXJSitu();
    EXPECT_THAT(windows.messages, IsEmpty());
    EXPECT_THAT(LeftOvers(), IsEmpty());
    // The command names the cause of the silence, a missing template or one that cannot be opened.
    const CString refusal = L"nothing was written: it needs its template in 评标模板, 超限一览表导出.xlsx";
    const Outcome missing = Export({L"export-over-limit"});
    EXPECT_NE(missing.status, 0);
    EXPECT_TRUE(missing.err.Contains(refusal)) << missing.err;
    EXPECT_FALSE(CFileToolkit::FileExist(Path(kList)));

    ASSERT_TRUE(WriteFileBytes(ConfigPath(L"评标模板/超限一览表导出.xlsx"), "no workbook"));
    // The refusal is the same as for a missing template, with the reason that the workbook cannot
    // be opened added to it.
    const Outcome damaged = Export({L"export-over-limit"});
    EXPECT_NE(damaged.status, 0);
    EXPECT_TRUE(damaged.err.Contains(refusal) && damaged.err.Contains(L"The workbook cannot be opened"))
        << damaged.err;
    EXPECT_FALSE(CFileToolkit::FileExist(Path(kList)));
}

TEST_F(OverLimitList, TheCommandWarnsOfMarksThatMislead) {
    AddBid(project(), L"甲", L"990000");
    // 99 is within all three limits, so the command has nothing to warn of. This is the baseline
    // for the warnings below.
    EXPECT_EQ(Export({L"export-over-limit"}).err, L"");

    AddBid(project(), L"乙");
    host::Project& second = program().AddProject(L"线路", BillStyle::Substation);
    // A project limit of 500000 was evidently entered in yuan. In 万元 no bid here would come near
    // it, and the list would never show 是.
    SetLimits(second, L"10", L"500000", L"");
    AddBid(second, L"乙", L"450000");
    workspace().AddProgram();
    const Outcome outcome = Export({L"export-over-limit"});
    EXPECT_EQ(outcome.status, 0);
    for (const TextView warning : {
             L"变电站: the total of the bid of 乙 is unknown",
             L"线路: 甲 has no bid here",
             L"线路: 单项工程限价 = 500000 looks like yuan",
             L"programme 2: it has no 标包类型 and is left out",
         }) {
        EXPECT_TRUE(outcome.err.Contains(warning)) << CString(warning) << " is not in\n" << outcome.err;
    }
}

TEST_F(OverLimitList, ALineIsJudgedByTheLimitOfItsFirstProjectAndWarnedOfOnce) {
    host::Project& second = program().AddProject(L"线路", BillStyle::Substation);
    AddBidOf(project(), L"甲", L"1000000");
    AddBidOf(second, L"甲", L"450000");
    const struct {
        TextView first;
        TextView second;
        TextView warning;  // Empty for none.
    } cases[] = {
        // The second project's bids are judged in the line, by the first's limit.
        {L"148", L"", L""},
        {L"148", L"148.0", L""},
        {L"148", L"150",
         L"line \"PR1/10\" of 变电站, 线路: the list judges the line by the 行限价 = 148 of its first "
         L"project, "
         L"变电站; it does not use 150 (线路)\n"},
        {L"", L"150",
         L"line \"PR1/10\" of 变电站, 线路: the list judges the line by the 行限价 of its first project, "
         L"变电站, "
         L"which is not set to a number above 0, so the line's bids get no 是 or 否; it does not use 150 "
         L"(线路); "
         L"set it in 万元: set -p \"变电站\" 行限价=…\n"},
        {L"1480000", L"", L"行限价 = 1480000 of its first project, 变电站; that looks like yuan"},
    };
    for (const auto& [firstLimit, secondLimit, warning] : cases) {
        SCOPED_TRACE(ToUtf8(CString(firstLimit) + L" " + CString(secondLimit)));
        // The export restarts the host, so each round finds the projects anew.
        SetLimits(project(0), L"10", L"100", firstLimit);
        SetLimits(project(1), L"10", L"50", secondLimit);
        const Outcome outcome = Export({L"export-over-limit"});
        EXPECT_EQ(outcome.status, 0);
        // Once for the line, and never for one of its projects.
        const std::size_t mentions = std::ranges::count_if(
            outcome.err.Split(L'\n'), [](const CString& line) { return line.Contains(L"行限价"); });
        EXPECT_EQ(mentions, warning.empty() ? 0 : 1) << outcome.err;
        // An empty warning is contained in any text, so the first two cases rest on the count
        // above.
        EXPECT_TRUE(outcome.err.Contains(warning)) << outcome.err;
    }
}

TEST_F(OverLimitList, TheFirstProjectOfALineCountsAlsoInAProgrammeWithoutBids) {
    host::Project& second = AddProgram(L"乙").AddProject(L"线路", BillStyle::Substation);
    // The same purchase and line number place this project on the line of 变电站 from the default
    // programme. Its own line limit is empty, and a warning would appear if that one were used.
    SetLimits(second, L"10", L"50", L"");
    AddBidOf(second, L"甲", L"450000");
    const Outcome outcome = Export({L"export-over-limit"});
    EXPECT_EQ(outcome.status, 0);
    // The line is judged by the 行限价 of 变电站, which has no bid.
    EXPECT_FALSE(outcome.err.Contains(L"行限价")) << outcome.err;
    // One row, as 变电站 has no bidders. It still supplies the limit of 148 against which the total
    // of 45 is judged.
    EXPECT_THAT(RowTexts(SheetOf(kList, L"输变电工程行超限"), 2),
                ElementsAre(L"1|输变电工程|PR1|10|148|甲|45|否"));
}

}  // namespace
}  // namespace ledgerbridge::test

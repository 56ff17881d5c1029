/*
 * Builds small packages of bids, runs the score export on them and checks the workbooks, the
 * stored scores and the messages against figures known beforehand. A test fills projects through
 * the fixture, then either drives the exporter directly and unpacks the resulting zip into the
 * test's folder, from which the sheets are read, or runs the command and looks at its exit status
 * and text. Scoring also writes figures back onto the items, bids and bidders, so several tests
 * change the data after a run and check that those figures are gone. The zip of an earlier run
 * stays in the folder, and the failure tests compare its bytes to show that it was not touched.
 */
#include "api/scores.h"
#include "host/sample/lists.h"
#include "platform/lattice/format.h"
#include "platform/lattice/zip.h"
#include "plugin/export/evaluation/evaluation_fixture.h"

// The expected figures were worked out with exact fractions, apart from this code.

namespace ledgerbridge::test {
namespace {

using spreadsheet::Range;
using testing::ElementsAre;
using testing::IsEmpty;

// The path holds the package type, the package number and the project name, so it fits the
// fixture's own project just as long as a test leaves those three values alone.
constexpr TextView kFirstBook = L"清单评分检查表/变电施工/包1/青禾110kV变电站新建工程.xls";

// Totals and the sheet checks read unpacked files, so Score or Unpack must come first, and again
// after each new run; otherwise they would see the sheets of the run before.
class ScoreReport : public EvaluationTest {
protected:
    /// Two projects of one package; only the first has a key and a random list. 丁 is rejected in the second
    /// and 戊 has no bid there. 乙 lacks one item, and only 丁 offers another.
    void AddPackage() {
        // The prices of 丁 and 戊 are far from the others, such as 1 against 100. If either were let
        // into a base price, the expected figures would shift visibly.
        host::Project& first = project();
        host::Project& second = program().AddProject(L"线路", BillStyle::Substation);
        for (const TextView bidder : {L"甲", L"乙", L"丙", L"丁", L"戊"}) AddBid(first, bidder);
        for (const TextView bidder : {L"甲", L"乙", L"丙", L"丁"}) AddBid(second, bidder);
        // 戊 becomes a bidder here without a bid, which is what leads to the note 文件缺失 and to
        // exclusion from the first project as well, although a bid exists there.
        second.GetBidders().AddBidder(L"戊");
        Reject(second, L"丁", L"资质不符");

        // A record of another kind stands ahead of the items. The expected sheets start their
        // numbering at item 001, so this one must be neither listed nor counted.
        AddRecord(first, {}, {L"标题"}, {}).SetKind(RecordKind::Other);
        // The last value of a row marks list membership: 关 puts an item on the key list and 随 on
        // the random list, so 001 and 002 are key items and 002 alone is a random one. A null
        // price means that the bid has no such item, while the trailing bidders left out of a row
        // have none either.
        AddItems(first, {{L"001", L"10", {L"100", L"110", L"90", L"1", L"1"}, L"关"},
                         {L"002", L"3", {L"250.5", nullptr, L"300", L"1", L"1"}, L"关随"},
                         {L"003", L"2.5", {L"1000", L"1200", L"950.55"}, {}, ItemType::Installation},
                         {L"004", L"1", {nullptr, nullptr, nullptr, L"7"}, {}, ItemType::Installation}});
        info().SetValue(info_key::kKeyListCount, L"2");
        info().SetValue(info_key::kRandomListCount, L"1");
        AddItems(second, {{L"101", L"4", {L"500", L"450", L"700", L"1"}},
                          {L"102", L"7", {L"33.33", L"35", L"31.5"}}});
    }

    /// Unpacks the package into the test's folder and gives its entries.
    std::vector<CString> Unpack() {
        // The zip is opened and unpacked in the same folder, so files of an earlier run with the
        // same names have to be overwritten for a later check to see new figures.
        CLiteUnzipWrapper zip(Path(kScorePackageName), Path());
        EXPECT_TRUE(zip.UnzipAll());
        std::vector<CString> names;
        for (int i = 0; i < zip.GetFileCount(); ++i) names.push_back(zip.GetZipName(i));
        return names;
    }

    // Suits runs that must succeed, since any message box fails the test. Tests of a refusal or a
    // failure call the exporter themselves and check the message.
    std::vector<CString> Score(TextView method = L"平均价法") {
        exporter().ExportScoreReport(Path(), method);
        EXPECT_THAT(windows.messages, IsEmpty());
        return Unpack();
    }

    /// "bidder total note" per row of a summary sheet.
    std::vector<CString> Totals(TextView list) {
        const spreadsheet::Sheet& sheet = SheetOf(L"评分表.xlsx", Format(L"打分({})", list));
        std::vector<CString> totals;
        // Rows 0 to 2 hold the heading, the date and the captions. Trimming takes off the blank
        // that an empty note would leave, so a plain row reads "甲 97.5".
        for (int row = 3; row < sheet.lastRow(); ++row) {
            totals.push_back(
                Format(L"{} {} {}", CellText(sheet, row, 4), CellText(sheet, row, 5), CellText(sheet, row, 6))
                    .Trimmed());
        }
        return totals;
    }
};

// Item 001 shows the whole chain. The prices 100, 110 and 90 average 100, less 2% gives the base
// price 98, and 10 units make 980. Of the list total 4362 that is a weight of 0.22. 甲 is 2.04%
// above the base and gets 97.96; 丙 is 8.16% below, loses half of that and gets 95.92.
TEST_F(ScoreReport, TheCheckWorkbookShowsEveryStepOfTheScore) {
    AddPackage();
    EXPECT_THAT(Score(), testing::UnorderedElementsAre(L"评分表.xlsx", kFirstBook,
                                                       L"清单评分检查表/变电施工/包1/线路.xls"));
    EXPECT_THAT(LeftOvers(), IsEmpty());

    const spreadsheet::Sheet& all = SheetOf(kFirstBook, L"所有清单");
    // The base price is shown unrounded, but the total is rounded to whole units before it is
    // summed: 269.745 x 3 = 809.235 counts as 809. The total score uses the rounded weights and
    // item scores, so 甲 has 0.22 x 97.96 + 0.19 x 96.43 + 0.59 x 98.58 = 98.04. Item 004 is
    // offered by the excluded 丁 alone and so has neither base price nor weight.
    EXPECT_THAT(
        RowTexts(all),
        ElementsAre(L"工程量清单关键单价合理性评分表|||||||||||||||||",
                    L"单项工程名称：青禾110kV变电站新建工程|||||||||||||||||",
                    L"序号|项目编码|项目名称|所属报表|数量|基准价|基准价|清单权重|甲||乙||丙||丁（否决）||"
                    L"戊（否决）|",
                    L"|||||单价|合价||单价|分数|单价|分数|单价|分数|单价|分数|单价|分数",
                    L"1|001|项001|建筑分部分项工程量清单|10|98|980|0.22|100|97.96|110|87.76|90|95.92|/|/|/|/",
                    L"2|002|项002|建筑分部分项工程量清单|3|269.745|809|0.19|250.5|96.43|||300|88.78|/|/|/|/",
                    L"3|003|项003|安装分部分项工程量清单|2.5|1029.17966666667|2573|0.59|1000|98.58|1200|83.4|"
                    L"950.55|96.18|/|/|/|/",
                    L"4|004|项004|安装分部分项工程量清单|1||||||||||/|/|/|/",
                    L"||总清单统计及得分||||4362|||98.04||68.51||94.72||||"));
    // The ranges give first row, last row, first column and last column. Captions without a second
    // line span both caption rows, while 基准价 and each bidder span the two columns beneath them.
    EXPECT_THAT(all.merges(),
                testing::IsSupersetOf({Range{0, 0, 0, 17}, Range{1, 1, 0, 17}, Range{2, 3, 0, 0},
                                       Range{2, 2, 5, 6}, Range{2, 3, 7, 7}, Range{2, 2, 16, 17}}));
    EXPECT_NEAR(all.colWidth(4), 10, 0.01);

    // The weights are worked out anew within the list: 980 of 1789 is 0.55 here, against 0.22
    // among all items. 乙 gets nothing for the missing item 002, hence 0.55 x 87.76 = 48.27.
    EXPECT_THAT(
        RowTexts(SheetOf(kFirstBook, L"关键清单"), 4),
        ElementsAre(L"1|001|项001|建筑分部分项工程量清单|10|98|980|0.55|100|97.96|110|87.76|90|95.92|/|/|/|/",
                    L"2|002|项002|建筑分部分项工程量清单|3|269.745|809|0.45|250.5|96.43|||300|88.78|/|/|/|/",
                    L"||总清单统计及得分||||1789|||97.27||48.27||92.71||||"));
    // A list without items still gets its sheet, with a total row whose figures are blank and not
    // 0.
    EXPECT_THAT(RowTexts(SheetOf(L"清单评分检查表/变电施工/包1/线路.xls", L"随机清单"), 4),
                ElementsAre(L"||总清单统计及得分|||||||||||||||"));
}

// A project counts by its share of the package's base total. Under 平均价法 the totals are 4362 and
// 2384, so the first project weighs about 0.647 and the second 0.353, and the 98.04 and 96.52 of 甲
// give 97.5. The second project has no key or random list, so for those lists the first project's
// score stands unreduced.
TEST_F(ScoreReport, TotalsWeighTheProjectsOfAPackageUnderEachMethod) {
    AddPackage();
    const struct {
        TextView method;
        TextView list;
        TextView totals[3];
    } cases[] = {
        {L"平均价法", L"所有清单", {L"甲 97.5", L"乙 76.75", L"丙 87.02"}},
        {L"平均价法", L"关键清单", {L"甲 97.27", L"乙 48.27", L"丙 92.71"}},
        {L"平均价法", L"随机清单", {L"甲 96.43", L"乙 0", L"丙 88.78"}},
        {L"最低价法", L"所有清单", {L"甲 93.42", L"乙 76.15", L"丙 87.29"}},
        {L"区间平均价法", L"所有清单", {L"甲 96.23", L"乙 75.41", L"丙 82.79"}},
    };
    // The cases share one set of projects and are scored one after another, so a figure left over
    // from the previous method would show up as a wrong total.
    for (const auto& [method, list, totals] : cases) {
        Score(method);
        // The exclusions also hold for the lists that the second project, where they arise, does not have.
        EXPECT_THAT(Totals(list),
                    ElementsAre(totals[0], totals[1], totals[2], L"丁 / 资质不符", L"戊 / 文件缺失"))
            << CString(method) << CString(list);
    }
}

// Three runs follow each other on the same project: one with all three bidders, one without 乙, and
// one with nobody left. Each must clear what the last one stored before it writes its own figures.
TEST_F(ScoreReport, ARunShowsNothingThatAnEarlierRunLeft) {
    for (const TextView bidder : {L"甲", L"乙", L"丙"}) AddBid(project(), bidder);
    AddItems(project(),
             {{L"001", L"10", {L"100", L"110", L"90"}, L"关"}, {L"002", L"1", {L"50", L"55", L"60"}}});
    info().SetValue(info_key::kKeyListCount, L"1");
    Score(L"平均价法");
    // Makes sure that 乙 had a score to lose; without it the checks for empty values further down
    // could pass for the wrong reason.
    ASSERT_NE(project().GetBidList().GetAt(1).GetValue(L"所有清单_得分"), L"");

    Reject(project(), L"乙", L"串标");
    Score(L"最低价法");
    // With 乙 out, the lowest prices are 90 and 50, which make 900 and 50 of 950 and so weights of
    // 0.95 and 0.05. 丙 gets 0.95 x 100 + 0.05 x 83.33 = 99.17. The rejected bidder keeps its
    // columns, filled with a slash.
    EXPECT_THAT(RowTexts(SheetOf(kFirstBook, L"所有清单"), 4),
                ElementsAre(L"1|001|项001|建筑分部分项工程量清单|10|90|900|0.95|100|90|/|/|90|100",
                            L"2|002|项002|建筑分部分项工程量清单|1|50|50|0.05|50|100|/|/|60|83.33",
                            L"||总清单统计及得分||||950|||90.5||||99.17"));
    EXPECT_THAT(RowTexts(SheetOf(kFirstBook, L"关键清单"), 4),
                ElementsAre(L"1|001|项001|建筑分部分项工程量清单|10|90|900|1|100|90|/|/|90|100",
                            L"||总清单统计及得分||||900|||90||||100"));
    EXPECT_THAT(Totals(L"所有清单"), ElementsAre(L"甲 90.5", L"乙 / 串标", L"丙 99.17"));
    const IBidInfo& rejected = project().GetBidList().GetAt(1);
    for (const TextView key : {L"所有清单_得分", L"关键清单_得分"})
        EXPECT_EQ(rejected.GetValue(key), L"") << CString(key);
    EXPECT_EQ(project().GetBidders().GetAt(1).GetValue(L"比例得分"), L"");

    // With every bidder rejected nothing is scored: no package, and no figure of the earlier runs is left;
    // the list total is that of no items.
    Reject(project(), L"甲", L"串标");
    Reject(project(), L"丙", L"串标");
    // The package of the second run is kept in memory, because a refused run must leave the file
    // on disk as it was, byte for byte.
    const auto earlier = ReadFileBytes(Path(kScorePackageName));
    exporter().ExportScoreReport(Path(), L"最低价法");
    EXPECT_THAT(windows.messages,
                ElementsAre(L"没有可评分的清单项：无有效投标或投标均无单价，未导出评分报告！"));
    EXPECT_EQ(ReadFileBytes(Path(kScorePackageName)), earlier);
    EXPECT_THAT(LeftOvers(), IsEmpty());
    const IQuantityRecord& item = project().GetQuantityMgr({}, L"建筑分部分项工程量清单").GetAt(0);
    for (const TextView key : {L"基准价", L"基准合价", L"清单权重"})
        EXPECT_EQ(item.GetValue(key), L"") << CString(key);
    EXPECT_EQ(info().GetValue(L"所有清单_基准合价"), L"0");

    // The command meets the same refusal as the direct call above, but reports it through its exit
    // status and error text.
    const Outcome outcome = Export({L"export-scores"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.err.Contains(L"nothing was scored")) << outcome.err;
    // The refusal gives the reason that the run met, not a guess at a missing template.
    EXPECT_TRUE(outcome.err.Contains(kScorePackageName + CString(L" was not written: 没有可评分的清单项")))
        << outcome.err;
    EXPECT_FALSE(outcome.err.Contains(L"summary template")) << outcome.err;
    EXPECT_EQ(ReadFileBytes(Path(kScorePackageName)), earlier);
}

TEST_F(ScoreReport, AnItemWithoutAPriceCountsAsOneTheBidLacks) {
    // 丙 lacks item 001 in the first package and gives it no price in the others; each package is scored
    // apart, and all must come out alike.
    const wchar_t* const noPrices[] = {nullptr, L"", L"  ", L"见附表"};
    std::vector<host::Project*> projects;
    for (const wchar_t* const noPrice : noPrices) {
        // The first round uses the program and project that the fixture already has, the others
        // add their own. A distinct package number keeps the four apart; under one number they
        // would be weighed together. The pointers are used after further programs were added, so
        // the workspace must not move its projects.
        host::Program& programme = projects.empty() ? program() : workspace().AddProgram();
        programme.Set(ProgramInfo::PackageNumber, Format(L"包{}", projects.size() + 1));
        host::Project& each =
            projects.empty() ? project() : programme.AddProject(L"站", BillStyle::Substation);
        for (const TextView bidder : {L"甲", L"乙", L"丙"}) AddBid(each, bidder);
        AddItems(each, {{L"001", L"10", {L"100", L"110", noPrice}}, {L"002", L"2", {L"50", L"55", L"40"}}});
        projects.push_back(&each);
    }
    // Collects the figures in a fixed order: for each item its base price, base total and weight
    // and then one score per bid, and at the end the list total of each bid. An item that the bid
    // lacks yields an empty text, the same as an offer without a score, so the four packages can
    // be compared directly.
    const auto figures = [](host::Project& each) {
        std::vector<CString> texts;
        for (IQuantityRecord* item : each.GetQuantityMgr({}, L"建筑分部分项工程量清单").Records()) {
            for (const TextView key : {L"基准价", L"基准合价", L"清单权重"})
                texts.push_back(item->GetValue(key));
            for (IBidInfo* bid : each.GetBidList().Entries()) {
                const IQuantityRecord* offer =
                    each.GetQuantityMgr(bid->Get(PrjInfo::BidName), L"建筑分部分项工程量清单")
                        .FindRecord(item->GetKey());
                texts.push_back(offer ? offer->GetValue(L"得分") : CString());
            }
        }
        for (IBidInfo* bid : each.GetBidList().Entries()) texts.push_back(bid->GetValue(L"所有清单_得分"));
        return texts;
    };
    // 最低价法 has to stay last, because the check after the loop reads the figures that the final run
    // stored.
    for (const TextView method : {L"平均价法", L"区间平均价法", L"最低价法"}) {
        Score(method);
        for (std::size_t i = 1; i < projects.size(); ++i)
            EXPECT_EQ(figures(*projects[i]), figures(*projects[0])) << CString(method) << i;
    }
    // The lowest price is that of the bids that price the item, and 丙 is scored on the other item alone.
    EXPECT_THAT(figures(*projects[1]),
                ElementsAre(L"100", L"1000", L"0.93", L"100", L"90.91", L"", L"40", L"80", L"0.07", L"80",
                            L"72.73", L"100", L"98.6", L"89.6374", L"7"));
}

TEST_F(ScoreReport, StoredScoresGoWhenTheBidsChange) {
    for (const TextView bidder : {L"甲", L"乙", L"丙"}) AddBid(project(), bidder);
    AddItems(project(), {{L"001", L"1", {L"100", L"125", L"110"}}});
    // Searches the output of the show command, so this covers what a user sees, while the checks
    // below read the stored values.
    const auto shownScores = [&] { return Export({L"show"}).out.Contains(L"比例得分"); };
    ASSERT_EQ(Export({L"export-scores", L"--method", L"最低价法"}).status, 0);
    ASSERT_TRUE(shownScores());

    // Taking out one bid changes the base prices and with them the scores of all the others, so
    // the figures of the bidders who stay must go too. After the removal index 1 is 丙.
    project().GetBidList().RemoveBidder(L"乙");
    EXPECT_FALSE(shownScores());
    const IQuantityRecord& item = project().GetQuantityMgr({}, L"建筑分部分项工程量清单").GetAt(0);
    EXPECT_EQ(item.GetValue(L"基准价"), L"");
    const IBidInfo& remaining = project().GetBidList().GetAt(1);
    EXPECT_EQ(remaining.GetValue(L"所有清单_得分"), L"");
    EXPECT_EQ(project()
                  .GetQuantityMgr(remaining.Get(PrjInfo::BidName), L"建筑分部分项工程量清单")
                  .GetAt(0)
                  .GetValue(L"得分"),
              L"");

    ASSERT_EQ(Export({L"export-scores", L"--method", L"最低价法"}).status, 0);
    ASSERT_TRUE(shownScores());
    // A bid imported anew, as in place of an earlier one, is added.
    AddBid(project(), L"丁");
    EXPECT_FALSE(shownScores());
    EXPECT_EQ(project().GetBidList().GetAt(0).GetValue(L"所有清单_得分"), L"");
}

// The same bill is imported once more for its own bidder. Its content has not changed, yet the
// scores must go, since the import replaces the bid.
TEST_F(ScoreReport, ABidImportedAgainTakesTheScoresWithIt) {
    const host::sample::Tender tender = host::sample::MakeTender(6, 3);
    ImportTender(tender);
    ASSERT_EQ(Export({L"export-scores"}).status, 0);
    // The last key is in quotation marks so that it matches the JSON name 得分 alone; without them
    // it would also be found inside 比例得分 and 所有清单_得分. The list is checked before the import as
    // well, so that its absence afterwards means something.
    constexpr TextView kStored[] = {L"比例得分", L"所有清单_得分", L"基准价", L"\"得分\""};
    const CString before = Command({L"show", L"--json"}).out;
    for (const TextView key : kStored) ASSERT_TRUE(before.Contains(key)) << CString(key);

    const host::sample::Bill& bid = tender.bids.front();
    host::sample::WriteBill(bid, Phase::Bid, Path(L"again.xlsx"));
    ASSERT_EQ(Command({L"import", Path(L"again.xlsx"), L"--bidder", bid.bidder, L"--yes"}).status, 0);
    const CString after = Command({L"show", L"--json"}).out;
    for (const TextView key : kStored) EXPECT_FALSE(after.Contains(key)) << CString(key);
}

TEST_F(ScoreReport, ARejectionOrAChangeOfBidsTakesTheScoresOfTheWholePackage) {
    // The rejection in one project takes the bidder out of both, and so changes every score of the package.
    host::Project& second = program().AddProject(L"线路", BillStyle::Substation);
    for (host::Project* each : {&project(), &second}) {
        for (const TextView bidder : {L"甲", L"乙", L"丙"}) AddBid(*each, bidder);
        AddItems(*each, {{L"001", L"1", {L"100", L"125", L"110"}}});
    }
    // Counts the bidders with a package score and the bids with a list score in one project. Three
    // scored bidders give 3 + 3 = 6, and with 乙 rejected 2 + 2 = 4 remain.
    const auto storedScores = [&](std::size_t index) {
        host::Project& each = project(index);
        std::size_t count = 0;
        for (IBidInfo* bidder : each.GetBidders().Entries())
            count += !bidder->GetValue(L"比例得分").IsEmpty();
        for (IBidInfo* bid : each.GetBidList().Entries()) count += !bid->GetValue(L"所有清单_得分").IsEmpty();
        return count;
    };
    ASSERT_EQ(Export({L"export-scores"}).status, 0);
    ASSERT_EQ(storedScores(0), 6U);
    ASSERT_EQ(storedScores(1), 6U);

    // A note alone changes no score.
    ASSERT_EQ(Command({L"-p", L"线路", L"set", L"--bidder", L"甲", L"备注=迟到"}).status, 0);
    EXPECT_EQ(storedScores(0), 6U);
    EXPECT_EQ(storedScores(1), 6U);

    // The rejection is entered in the second project, but the first must lose its scores as well.
    ASSERT_EQ(Command({L"-p", L"线路", L"set", L"--bidder", L"乙", L"是否否决=1"}).status, 0);
    EXPECT_EQ(storedScores(0), 0U);
    EXPECT_EQ(storedScores(1), 0U);

    // The other project's shares rest on this one's base totals, which follow its bids.
    ASSERT_EQ(Export({L"export-scores"}).status, 0);
    ASSERT_EQ(storedScores(0), 4U);
    ASSERT_EQ(Command({L"-p", L"线路", L"remove-bidder", L"丙"}).status, 0);
    EXPECT_EQ(storedScores(0), 0U);
}

// A key list decides which items the key scores cover, and a tender gives the items and quantities
// behind the weights, so importing either one leaves the old figures without a basis.
TEST_F(ScoreReport, ANewTenderOrKeyListTakesTheScoresWithIt) {
    const host::sample::Tender tender = host::sample::MakeTender(6, 3);
    ImportTender(tender);
    host::sample::WriteList(tender.list, ListKind::Key, Path(L"key.xlsx"));
    // The key list goes in before the first scoring, because 关键清单_得分 is among the values that must
    // be present.
    ASSERT_EQ(Command({L"import-list", Path(L"key.xlsx")}).status, 0);
    constexpr TextView kStored[] = {L"比例得分", L"关键清单_得分", L"所有清单_得分", L"基准价", L"\"得分\""};
    const auto scoreAndShow = [&] {
        EXPECT_EQ(Export({L"export-scores"}).status, 0);
        const CString before = Command({L"show", L"--json"}).out;
        for (const TextView key : kStored) EXPECT_TRUE(before.Contains(key)) << CString(key);
    };
    scoreAndShow();
    // The very same list is read again: the import itself drops the scores, whether or not the
    // marks differ.
    ASSERT_EQ(Command({L"import-list", Path(L"key.xlsx")}).status, 0);
    const CString marked = Command({L"show", L"--json"}).out;
    for (const TextView key : kStored) EXPECT_FALSE(marked.Contains(key)) << CString(key);

    scoreAndShow();
    host::sample::WriteBill(tender.list, Phase::Tender, Path(L"list.xlsx"));
    // The workbook was written for Phase::Tender, so the phase is switched to match before the
    // import.
    ASSERT_EQ(Command({L"phase", L"招标"}).status, 0);
    ASSERT_EQ(Command({L"import", Path(L"list.xlsx"), L"--yes"}).status, 0);
    const CString after = Command({L"show", L"--json"}).out;
    for (const TextView key : kStored) EXPECT_FALSE(after.Contains(key)) << CString(key);
}

TEST_F(ScoreReport, PackagesAreScoredApartAndTheTemplateIsReadByItsCaptions) {
    AddBid(project(), L"甲");
    AddItems(project(), {{L"001", L"1", {L"100"}}});
    // The first package is left without a scored bidder. As the second has one, the run still
    // succeeds and lists the rejected bidder with a slash.
    Reject(project(), L"甲", L"串标");
    host::Program& other = workspace().AddProgram();
    other.Set(ProgramInfo::PackageNumber, L"包2");
    host::Project& elsewhere = other.AddProject(L"乙站", BillStyle::Substation);
    AddBid(elsewhere, L"甲");
    AddItems(elsewhere, {{L"001", L"1", {L"100"}}});

    // Replaces the template with one whose columns stand in another order, whose 总 分 has a blank
    // in it and whose sheet name uses full-width brackets. Code that relied on fixed columns or
    // exact spelling would put the values in the wrong place or miss the sheet.
    const spreadsheet::BookPtr book = spreadsheet::CreateXlsxBook();
    spreadsheet::Sheet& sheet = *book->addSheet(L"打分（所有清单）");
    int col = 0;
    for (const TextView caption : {L"总 分", L"包号", L"序号"}) sheet.writeStr(2, col++, caption);
    // This sheet carries a caption too, but its name is not that of a score list, so it must come
    // through unchanged.
    book->addSheet(L"说明")->writeStr(2, 0, L"总分");
    ASSERT_TRUE(book->save(ConfigPath(L"评标模板/评分表.xlsx")));

    Score();
    const spreadsheet::Sheet& summary = SheetOf(L"评分表.xlsx", L"打分（所有清单）");
    EXPECT_THAT(CellText(summary, 1, 0).ToUtf8(),
                testing::MatchesRegex("日期：[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}"));
    // The columns follow the template: total, package number, running number. The running number
    // goes on across packages, and the lone bid of the second package scores 97.96 because 100 is
    // measured against a base of 98.
    EXPECT_THAT(RowTexts(summary, 3), ElementsAre(L"/|包1|1", L"97.96|包2|2"));
    EXPECT_THAT(RowTexts(SheetOf(L"评分表.xlsx", L"说明")), ElementsAre(L"", L"", L"总分"));
}

/// The 比例得分 of each bidder of the project, in list order.
std::vector<CString> ProportionalScores(IProject& project) {
    // A bidder without a score gives an empty text, so positions stay in step with the bidder
    // list.
    std::vector<CString> scores;
    for (const IBidInfo* bidder : project.GetBidders().Entries())
        scores.push_back(bidder->GetValue(L"比例得分"));
    return scores;
}

// Under 最低价法 the first project's bids score 80, 64 and 100 (base total 80), the second's 80, 100 and 40
// (base total 120). As one package their shares are 0.4 and 0.6.
TEST_F(ScoreReport, PackagesAreToldApartByTypeAndNumberWhateverTheirSpelling) {
    // The first case keeps two packages, so the summary lists 甲, 乙 and 丙 twice and each share is
    // the whole project score. In the second case they merge: 乙 has 0.4 x 64 + 0.6 x 100 = 25.6 +
    // 60 = 85.6.
    const struct {
        const char* what;
        TextView type;
        TextView number;
        std::vector<CString> totals;
        std::vector<CString> firstShares;
        std::vector<CString> secondShares;
        CString secondBook;
    } cases[] = {
        {"another type with the same number",
         L"线路施工",
         L"包1",
         {L"甲 80", L"乙 64", L"丙 100", L"甲 80", L"乙 100", L"丙 40"},
         {L"80", L"64", L"100"},
         {L"80", L"100", L"40"},
         L"清单评分检查表/线路施工/包1/线路.xls"},
        {"the same package with a blank and a full-width digit",
         L"变电施工",
         L"包 １",
         {L"甲 80", L"乙 85.6", L"丙 64"},
         {L"32", L"25.6", L"40"},
         {L"48", L"60", L"24"},
         L"清单评分检查表/变电施工/包1/线路.xls"},
    };
    // The second project belongs to a different program, so type and number are what can join the
    // two, not the program they sit in.
    host::Program& other = workspace().AddProgram();
    host::Project& second = other.AddProject(L"线路", BillStyle::Substation);
    for (host::Project* each : {&project(), &second}) {
        for (const TextView bidder : {L"甲", L"乙", L"丙"}) AddBid(*each, bidder);
    }
    AddItems(project(), {{L"001", L"1", {L"100", L"125", L"80"}}});
    AddItems(second, {{L"001", L"3", {L"50", L"40", L"100"}}});
    for (const auto& [what, type, number, totals, firstShares, secondShares, secondBook] : cases) {
        SCOPED_TRACE(what);
        // Both values change before each run, and the second case therefore also shows that the
        // shares stored by the first are replaced.
        other.Set(ProgramInfo::PackageType, type);
        other.Set(ProgramInfo::PackageNumber, number);
        EXPECT_THAT(Score(L"最低价法"),
                    testing::UnorderedElementsAre(L"评分表.xlsx", kFirstBook, secondBook));
        EXPECT_THAT(Totals(L"所有清单"), testing::ElementsAreArray(totals));
        EXPECT_THAT(ProportionalScores(project()), testing::ElementsAreArray(firstShares));
        EXPECT_THAT(ProportionalScores(second), testing::ElementsAreArray(secondShares));
        // What is stored stays as typed.
        EXPECT_EQ(other.Get(ProgramInfo::PackageNumber), number);
    }
}

// 乙 is rejected in the first project and has no bid in the second; 甲's notes differ between the two.
TEST_F(ScoreReport, ASummaryNoteIsTheLastProjectsAndAMissingBidIsToldBeforeARejection) {
    // In both projects 甲 scores 80 and 丙 100, so the totals do not depend on how the projects are
    // weighed and the test turns on the notes alone.
    host::Project& second = program().AddProject(L"线路", BillStyle::Substation);
    for (const TextView bidder : {L"甲", L"乙", L"丙"}) AddBid(project(), bidder);
    for (const TextView bidder : {L"甲", L"丙"}) AddBid(second, bidder);
    second.GetBidders().AddBidder(L"乙");
    Reject(project(), L"乙", L"资质不符");
    project().GetBidders().GetBidByName(L"甲")->Set(PrjInfo::Note, L"甲一");
    second.GetBidders().GetBidByName(L"甲")->Set(PrjInfo::Note, L"甲二");
    AddItems(project(), {{L"001", L"1", {L"100", L"90", L"80"}}});
    AddItems(second, {{L"001", L"1", {L"50", L"40"}}});

    Score(L"最低价法");
    EXPECT_THAT(Totals(L"所有清单"), ElementsAre(L"甲 80 甲二", L"乙 / 文件缺失", L"丙 100"));
}

// A quantity of 0 and a price of 0 each bring a base total to 0, so weights and project shares
// would otherwise divide by zero. Item 001 still scores 100 against its base price, but with a
// weight of 0 it adds nothing.
TEST_F(ScoreReport, BaseTotalsOfZeroGiveWeightsAndSharesOfZero) {
    AddBid(project(), L"甲");
    AddItems(project(), {{L"001", L"0", {L"100"}}, {L"002", L"5", {L"0"}}});
    Score(L"区间平均价法");
    EXPECT_THAT(
        RowTexts(SheetOf(kFirstBook, L"所有清单"), 4),
        ElementsAre(L"1|001|项001|建筑分部分项工程量清单|0|100|0|0|100|100",
                    L"2|002|项002|建筑分部分项工程量清单|5|0|0|0|0|0", L"||总清单统计及得分||||0|||0"));
    EXPECT_THAT(Totals(L"所有清单"), ElementsAre(L"甲 0"));
    // With no key list in the whole package, that summary sheet has no bidder rows at all.
    EXPECT_THAT(Totals(L"关键清单"), IsEmpty());
}

// The type and number are built from path parts that would climb out of the package if they were
// used as they are. Slashes of both kinds become underscores.
TEST_F(ScoreReport, NamesStayInsideThePackageAndNoWorkbookReplacesAnother) {
    program().Set(ProgramInfo::PackageType, L"..");
    program().Set(ProgramInfo::PackageNumber, L"../../包");
    info().Set(PrjInfo::Name, L"a/站");
    // All three names come out as a_站 once cleaned, if case is ignored, as some file systems do.
    // The later ones therefore get _2 and _3. The two added projects have no bids or items and
    // still receive a workbook.
    for (const TextView name : {L"a/站", L"A\\站"}) program().AddProject(name, BillStyle::Substation);
    AddBid(project(), L"甲");
    AddItems(project(), {{L"001", L"1", {L"100"}}});
    const CString folder = CString(L"清单评分检查表/") + SafeFileName(L"..") + L"/.._.._包/";
    EXPECT_THAT(Score(), testing::UnorderedElementsAre(L"评分表.xlsx", folder + L"a_站.xls",
                                                       folder + L"a_站_2.xls", folder + L"A_站_3.xls"));
    EXPECT_THAT(LeftOvers(), IsEmpty());
}

TEST_F(ScoreReport, AFailureIsShownOnceAndLeavesTheEarlierPackage) {
    AddBid(project(), L"甲");
    AddItems(project(), {{L"001", L"1", {L"100"}}});
    // Besides leaving a package to protect, this unpacks 评分表.xlsx into the folder, which the first
    // failure below relies on.
    Score();
    const auto earlier = ReadFileBytes(Path(kScorePackageName));
    // Takes the messages out as it checks them, so that each failure is judged by its own single
    // message and not by those before it.
    const auto expectFailure = [&](const CString& folder) {
        exporter().ExportScoreReport(folder, L"平均价法");
        EXPECT_THAT(std::exchange(windows.messages, {}), ElementsAre(L"导出失败！"));
        EXPECT_EQ(windows.captions.back(), L"提示");
        EXPECT_EQ(ReadFileBytes(Path(kScorePackageName)), earlier);
        EXPECT_THAT(LeftOvers(), IsEmpty());
    };
    // The target lies beneath an ordinary file, so the folder cannot be created.
    expectFailure(Path(L"评分表.xlsx/below a file"));

    // 8 + 2 x 125 columns are more than an .xls sheet has.
    for (int bidder = 0; bidder < 125; ++bidder)
        project().GetBidders().AddBidder(Format(L"投标人{}", bidder));
    expectFailure(Path());
    project().GetBidders().RemoveBidder(L"投标人0");

    ASSERT_TRUE(CFileToolkit::DeleteFileW(ConfigPath(L"评标模板/评分表.xlsx")));
    expectFailure(Path());
    EXPECT_NE(Export({L"export-scores"}).status, 0);
}

TEST_F(ScoreReport, TheCommandRefusesMoreBiddersThanASheetHoldsAndAFailedRunStoresNoScore) {
    AddBid(project(), L"甲");
    AddItems(project(), {{L"001", L"1", {L"100"}}});
    ASSERT_EQ(Export({L"export-scores"}).status, 0);
    const auto earlier = ReadFileBytes(Path(kScorePackageName));

    // 8 + 2 x 125 columns are more than an .xls sheet has.
    for (int bidder = 1; bidder < 125; ++bidder)
        project().GetBidders().AddBidder(Format(L"投标人{}", bidder));
    // Together with 甲 there are 125 bidders, which need 258 columns. The limit of 124 comes from
    // (256 - 8) / 2.
    const Outcome refused = Export({L"export-scores"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err,
              Format(L"ledgerbridge: the project {} has 125 bidders, and its score sheet, an .xls sheet of "
                     L"256 columns, holds at most 124: nothing was scored; \"remove-bidder NAME\" takes off "
                     L"a bidder who need not be scored\n",
                     project().GetProjectName()));
    EXPECT_EQ(ReadFileBytes(Path(kScorePackageName)), earlier);

    // A run that fails once it has scored keeps none of it, and warns of nothing that it weighed.
    project().GetBidders().RemoveBidder(L"投标人1");
    ASSERT_TRUE(CFileToolkit::DeleteFileW(ConfigPath(L"评标模板/评分表.xlsx")));
    const Outcome failed = Export({L"export-scores"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_FALSE(failed.err.Contains(L"weights")) << failed.err;
    // Checked through the command and in the data below, because a score kept from a run without a
    // package would look valid.
    EXPECT_TRUE(Command({L"show"}).out.Contains(L"Scores: none stored"));
    EXPECT_EQ(project().GetBidList().GetAt(0).GetValue(L"所有清单_得分"), L"");
    EXPECT_EQ(ReadFileBytes(Path(kScorePackageName)), earlier);
    // A run that succeeds makes its folder, so a folder that is not there yet is not why it failed.
    const Outcome intoNewFolder = Command({L"export-scores", L"-o", Path(L"新/")});
    EXPECT_EQ(intoNewFolder.status, 1);
    EXPECT_TRUE(intoNewFolder.err.Contains(L"评分报告.zip was not written: it needs the summary template"))
        << intoNewFolder.err;
}

TEST_F(ScoreReport, TheCommandSavesTheScoresAndIsQuietAboutSoundData) {
    for (const TextView bidder : {L"甲", L"乙"}) AddBid(project(), bidder);
    AddItems(project(), {{L"001", L"1", {L"100", L"125"}}});
    // One item has a weight of 1 and one project a share of 1, so the 100 / 125 = 80 of 乙 appears
    // unchanged as list score and as package score.
    const Outcome outcome = Export({L"export-scores", L"--method", L"最低价法"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, L"");
    EXPECT_EQ(project().GetBidList().GetAt(1).GetValue(L"所有清单_得分"), L"80");
    EXPECT_EQ(project().GetBidders().GetAt(1).GetValue(L"比例得分"), L"80");

    EXPECT_NE(Export({L"export-scores", L"--method", L"最高价法"}).status, 0);
    // No method is given here, so the warning also shows that 平均价法 is the default.
    WriteConfig(L"scoring/parameters.xml", L"<Scoring/>");
    EXPECT_TRUE(Export({L"export-scores"}).err.Contains(L"no parameters for 平均价法"));
    // A parameter written as a percentage is refused with an exception rather than read as some
    // other number.
    WriteConfig(L"scoring/parameters.xml",
                L"<Scoring><Method name='平均价法'><Param name='m' value='-2%'/></Method></Scoring>");
    EXPECT_THROW(Restart(), CCoreException);
}

// Each oddity in the data leads to one of the warnings, and none of them stops the export: the
// status stays 0.
TEST_F(ScoreReport, TheCommandWarnsOfFiguresThatMislead) {
    host::Project& second = program().AddProject(L"线路", BillStyle::Substation);
    for (const TextView bidder : {L"甲", L"乙", L"丙", L"丁"}) AddBid(project(), bidder);
    for (const TextView bidder : {L"甲", L"丙"}) AddBid(second, bidder);
    // Takes 丁 off the bidder list while the bid remains, which gives a bid that no bidder answers
    // for.
    project().GetBidders().RemoveBidder(L"丁");
    // 乙 has an empty price in 001 and a word in 004, and lacks 002 and 003, so the two kinds are
    // counted apart. Item 003 is priced by 丙 alone, whose rejection leaves it without a scored
    // price.
    AddItems(project(), {{L"001", L"10", {L"100", L"", L"100"}},
                         {L"002", L"约5", {L"1200", nullptr, L"1200"}},
                         {L"003", L"1", {nullptr, nullptr, L"50"}},
                         {L"004", L"1", {L"0", L"见附表", L"10"}}});
    AddItems(second, {{L"101", L"1", {L"10", L"10"}}});
    Reject(project(), L"丙", L"串标");

    const Outcome outcome = Export({L"export-scores"});
    EXPECT_EQ(outcome.status, 0);
    for (const TextView warning : {
             L"the bid of 丁 was not scored",
             L"线路: 乙 is a bidder elsewhere in the package but not here",
             L"the bid of 乙 lacks 2 items (first 002) and gets no points there",
             L"the bid of 乙 has no unit price, or a word in its place, for 2 items (first 001) and gets no "
             L"points there",
             L"the bid of 甲 has a unit price of 0 or less for 1 item (004)",
             L"quantity is not a number for 1 item (002)",
             L"no scored bid prices 1 item (003)",
         }) {
        EXPECT_TRUE(outcome.err.Contains(warning)) << CString(warning) << " is not in\n" << outcome.err;
    }
    // The command writes the package but does not unpack it, so this must come before the summary
    // is read.
    Unpack();
    EXPECT_EQ(Totals(L"所有清单").at(2), L"丙 / 串标");
}

// Weights are rounded to two decimals: 1/201 is just under 0.005 and becomes 0, while 1/18 becomes
// 0.06 and 18 of them make 1.08. Since a running score is held at 100, such a surplus can lift
// several bidders to the same 100. Four weights of 0.25 add up to 1 and bring no warning.
TEST_F(ScoreReport, TheCommandWarnsWhenRoundedWeightsDoNotAddUp) {
    for (const TextView bidder : {L"甲", L"乙"}) AddBid(project(), bidder);
    // 201 equal items weigh 0 each; the 18 of the key list weigh 0.06, and the 4 of the random list 0.25.
    for (int i = 0; i < 201; ++i) {
        AddItems(project(), {{Format(L"{:03}", i),
                              L"1",
                              {L"100", L"101"},
                              i < 4    ? L"关随"
                              : i < 18 ? L"关"
                                       : L""}});
    }
    const CString warnings = Export({L"export-scores"}).err;
    EXPECT_TRUE(warnings.Contains(L"201 items of 所有清单 add up to 0, so its scores are not out of 100"))
        << warnings;
    EXPECT_TRUE(warnings.Contains(L"18 items of 关键清单 add up to 1.08, so several bidders are tied"))
        << warnings;
    EXPECT_FALSE(warnings.Contains(L"随机清单")) << warnings;
}

}  // namespace
}  // namespace ledgerbridge::test

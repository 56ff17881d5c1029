/*
 * Runs whole commands against a test workspace and checks the exit status, the messages and the
 * state left behind. Most tests write a sample bill to a workbook, sometimes spoil a cell or
 * sheet, and import it. The outcome is then read through `show` or from the host's project
 * objects. Tests of a refused command compare the state before and after, so a partial import
 * would show up.
 */
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "platform/lattice/format.h"
#include "platform/spreadsheet/workbooks.h"
#include "support/test_host.h"

namespace ledgerbridge::host {
namespace {

using test::TestHost;

// Gives the first project only. Output that is not JSON, or that lacks the project, throws and so
// fails the test.
nlohmann::json ShownProject(TestHost& host) {
    return nlohmann::json::parse(host.Command({L"show", L"--json"}).out.ToUtf8()).at("projects").at(0);
}

TEST(CommandLine, ANewProcessShowsTheItemsAndTotalsOfTheWorkbook) {
    TestHost host;
    const sample::Bill bid = sample::MakeTender(90, 1).bids.front();
    sample::WriteBill(bid, Phase::Bid, host.Path(L"投标.xls"));
    // The phase has to change first: in a fresh workspace `--bidder` is refused, as the table of
    // mistakes further down shows.
    ASSERT_EQ(host.Command({L"phase", L"评标"}).status, 0);
    const auto imported = host.Command({L"import", host.Path(L"投标.xls"), L"--bidder", bid.bidder});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.err, L"");
    EXPECT_TRUE(imported.out.Contains(L"完成工程量数据解析"));

    const auto shown = ShownProject(host).at("bids").at(0);
    EXPECT_EQ(shown["information"]["投标单位"], bid.bidder.ToUtf8());
    // The total is shown in whole units, so the expected one is rounded the same way: 1234.5 would
    // become 1235.
    EXPECT_EQ(shown["information"]["投标总价"], std::to_string(std::lround(bid.Total())));
    // One iterator runs through both reports, so the test also checks that the building items come
    // before the installation items and that each report keeps their order.
    auto item = bid.items.begin();
    for (const ItemType type : {ItemType::Building, ItemType::Installation}) {
        const auto report = std::ranges::find_if(shown["reports"], [&](const auto& each) {
            return each["report"] == eProjectItemTypeToText(type).ToUtf8();
        });
        ASSERT_NE(report, shown["reports"].end());
        EXPECT_EQ(report->at("total"), bid.ItemTotal(type));
        for (const auto& record : report->at("records")) {
            // Rows that are not items have no counterpart in `bid.items` and must not move the
            // iterator.
            if (record["item"] == false) continue;
            // Stops the test when the report has more items than the bill, before the iterator is
            // dereferenced at its end.
            ASSERT_NE(item, bid.items.end());
            EXPECT_EQ(record["code"], item->code.ToUtf8());
            EXPECT_EQ(std::stod(record["quantity"].get<std::string>()), item->quantity);
            EXPECT_EQ(std::stod(record["price"].get<std::string>()), item->price);
            ++item;
        }
    }
    // Reaching the end shows that no item of the bill was left out.
    EXPECT_EQ(item, bid.items.end());
    // Of the 90 sample items 45 fall to the building list; the other 6 of its 51 rows are not
    // items.
    EXPECT_TRUE(host.Command({L"show"}).out.Contains(L"建筑分部分项工程量清单: 51 rows, 45 items"));
}

TEST(CommandLine, ASecondBidOfABidderReplacesTheFirstOnlyOnYes) {
    TestHost host;
    host.SetPhase(Phase::Evaluation);
    const CString file = host.Path(L"投标.xlsx");
    // Counts the building items of a bidder's bid. The bid's own name selects its quantities, so
    // the count follows whichever bid is stored at the time.
    const auto items = [&](TextView bidder) {
        const CString part = host.project().GetBidList().GetBidByName(bidder)->Get(PrjInfo::BidName);
        return host.project().GetQuantityMgr(part, eProjectItemTypeToText(ItemType::Building)).GetCount();
    };
    sample::WriteBill(sample::MakeTender(2, 1).bids.front(), Phase::Bid, file);
    ASSERT_EQ(host.Command({L"import", file, L"--bidder", L"甲"}).status, 0);
    const int first = items(L"甲");

    // Four sample items instead of two give one more building item, which is how the test tells
    // the second bid from the first.
    sample::WriteBill(sample::MakeTender(4, 1).bids.front(), Phase::Bid, file);
    EXPECT_EQ(host.Command({L"import", file, L"--bidder", L"甲"}).status, 1);
    // The same file goes in for another bidder without a yes, so the refusal above concerns the
    // bidder and not the file.
    EXPECT_EQ(host.Command({L"import", file, L"--bidder", L"乙"}).status, 0);
    EXPECT_EQ(items(L"甲"), first);
    EXPECT_EQ(host.Command({L"import", file, L"--bidder", L"甲", L"--yes"}).status, 0);
    EXPECT_EQ(items(L"甲"), first + 1);
    // Three imports succeeded but two bids remain, so the confirmed one replaced its predecessor.
    EXPECT_EQ(host.project().GetBidList().GetCount(), 2);
    EXPECT_EQ(host.project().GetBidders().GetCount(), 2);
}

TEST(CommandLine, CheckAndImportNameEachBidItemWithoutAUnitPrice) {
    TestHost host;
    host.SetPhase(Phase::Evaluation);
    const CString file = host.Path(L"投标.xlsx");
    const sample::Bill bid = sample::MakeTender(6, 1).bids.front();
    sample::WriteBill(bid, Phase::Bid, file);
    const spreadsheet::BookPtr book = spreadsheet::OpenBook(file);
    spreadsheet::Sheet& sheet = *spreadsheet::FindSheet(*book, L"建筑分部分项工程量清单计价表");
    // Columns count from zero, so 1 is column B and 6 is column G.
    constexpr int kCodeCol = 1, kPriceCol = 6;
    std::vector<CString> expected;
    // Covers both ways a price can be missing: an empty cell and words in place of a number.
    for (const TextView price : {L"", L"见附表"}) {
        // The number of expected messages doubles as the item index, so the first pass spoils item
        // 0 and the second item 1.
        const sample::Item& item = bid.items.at(expected.size());
        // The loop below looks for the row by item code. Its assertion ends the test if the code
        // is not there, instead of running past the sheet.
        int row = 0;
        while (spreadsheet::CellText(sheet, row, kCodeCol) != item.code) ASSERT_LT(++row, sheet.lastRow());
        sheet.writeStr(row, kPriceCol, price);
        expected.push_back(Format(L"建筑分部分项工程量清单计价表 {}（{} {}）",
                                  spreadsheet::CellName(row, kPriceCol), item.code, item.name));
    }
    ASSERT_TRUE(book->save(file));

    // Both commands must succeed and still name the cells: a missing price is reported but does
    // not stop an import.
    for (const std::vector<CString>& words :
         {std::vector<CString>{L"check", file}, {L"import", file, L"--bidder", L"甲"}}) {
        const auto outcome = host.Command(words);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_TRUE(outcome.err.Contains(L"以下清单项的综合单价为空或不是数字")) << outcome.err;
        for (const CString& cell : expected) EXPECT_TRUE(outcome.err.Contains(cell)) << cell << outcome.err;
    }
    // The expected texts are built with `CellName`, so one address is also compared with a
    // literal. Row index 5 and column index 6 make G6.
    EXPECT_EQ(expected.front().Left(expected.front().Find(L"（")), L"建筑分部分项工程量清单计价表 G6");
    // The word stays as the bid has it.
    const nlohmann::json shown = ShownProject(host);
    // Each comparison adds 0 or 1, and a record without a price counts as empty. Only the second
    // spoiled cell held the word, so the sum must be 1.
    int kept = 0;
    for (const auto& report : shown.at("bids").at(0).at("reports")) {
        for (const auto& record : report.at("records")) kept += record.value("price", "") == "见附表";
    }
    EXPECT_EQ(kept, 1);
}

TEST(CommandLine, ATenderOfAnotherProjectNeedsAYesAndACheckImportsNothing) {
    TestHost host;
    const CString file = host.Path(L"招标.xlsx");
    sample::WriteBill(sample::MakeTender(4, 0).list, Phase::Tender, file);
    // Renames the project so that the tender no longer belongs to it, which is what makes the
    // import ask.
    ASSERT_EQ(host.Command({L"set", L"单项工程名称=另一工程"}).status, 0);
    const auto before = ShownProject(host);

    EXPECT_EQ(host.Command({L"import", file}).status, 1);
    // Even with a yes, `check` must leave the project as it was; the comparison below covers this
    // command and the refused import together.
    EXPECT_EQ(host.Command({L"check", file, L"--yes"}).status, 0);
    EXPECT_EQ(ShownProject(host), before);
    // Here the option stands before the subcommand, a place where it must work too.
    EXPECT_EQ(host.Command({L"--yes", L"import", file}).status, 0);
    EXPECT_FALSE(ShownProject(host)["tender"].empty());
}

TEST(CommandLine, ALimitPriceThatLacksAnEssentialReportLeavesTheEarlierOne) {
    TestHost host;
    const sample::Bill limitPrice = sample::MakeTender(20, 0).limitPrice;
    const CString earlier = host.Path(L"限价.xlsx");
    const CString later = host.Path(L"限价（改）.xlsx");
    sample::WriteBill(limitPrice, Phase::LimitPrice, earlier);
    ASSERT_EQ(host.Command({L"import", earlier, L"--limit-price"}).status, 0);
    const auto before = ShownProject(host);

    sample::WriteBill(limitPrice, Phase::LimitPrice, later);
    const spreadsheet::BookPtr book = spreadsheet::OpenBook(later);
    // Renaming the sheet is enough to make the report count as missing, while the rest of the
    // workbook stays the same as the earlier one.
    spreadsheet::FindSheet(*book, L"建筑分部分项工程量清单计价表")->setName(L"建筑清单草稿");
    ASSERT_TRUE(book->save(later));
    const auto outcome = host.Command({L"import", later, L"--limit-price"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.err.Contains(L"缺少必要报表：建筑分部分项工程量清单计价表")) << outcome.err;
    // Comparing the whole project shows that the refused file changed nothing that `show` reports,
    // not just that the old price is still there.
    EXPECT_EQ(ShownProject(host), before);
}

TEST(CommandLine, ARefusedCellIsNamedAsTheReasonAndNotTheNoteBesideIt) {
    TestHost host;
    const CString file = host.Path(L"招标.xlsx");
    sample::WriteBill(sample::MakeTender(4, 0).list, Phase::Tender, file);
    const spreadsheet::BookPtr book = spreadsheet::OpenBook(file);
    // Row and column indexes start at zero, so this is the cell reported below as row 5. The
    // message names the column by its heading.
    spreadsheet::FindSheet(*book, eProjectItemTypeToText(ItemType::Building))->writeStr(4, 5, L"1.5万");
    // An extra sheet causes only a warning. It is added so that the output holds both a warning
    // and the real reason.
    book->addSheet(L"随手记");
    ASSERT_TRUE(book->save(file));

    const auto outcome = host.Command({L"import", file});
    EXPECT_EQ(outcome.status, 1);
    // The whole text is compared, so the warning must come first and the error must stand on a
    // line of its own.
    EXPECT_EQ(outcome.err,
              L"warning: 多余报表：随手记。\n"
              L"ledgerbridge: Sheet \"建筑分部分项工程量清单\": row 5, column \"工程量\": \"1.5万\" is not a "
              L"number\n");
}

TEST(CommandLine, TheStoredLimitPriceIsNamedByItsRoleAndItsSource) {
    TestHost host;
    const sample::Tender tender = sample::MakeTender(4, 0);
    host.Import(tender.list, Phase::Tender);
    host.Import(tender.limitPrice, Phase::LimitPrice);
    const std::string shown = host.Command({L"show"}).out.ToUtf8();
    EXPECT_THAT(shown, testing::HasSubstr(
                           "  Stored files\n    招标.xlsx\n    the limit price, from 最高投标限价.xlsx\n"));
    // The identifier under which the file is stored is internal and must not reach the user.
    EXPECT_THAT(shown, testing::Not(testing::HasSubstr(ToUtf8(kLimitPriceId))));
}

TEST(CommandLine, InformationGoesToTheProgrammeProjectOrBidderNamed) {
    TestHost host;
    // The commands build on each other and must run in this order. Project 2 and 线路 are the same
    // project, so 甲 is added by name and removed by number, which leaves 乙 alone.
    const std::vector<CString> commands[] = {
        {L"add-programme", L"包号=包2"},
        {L"add-project", L"线路", L"--style", L"架空线路工程", L"行号=20"},
        {L"set", L"--programme", L"1", L"工程名称=a=b"},
        {L"-p", L"线路", L"add-bidder", L"甲"},
        {L"-p", L"2", L"add-bidder", L"乙"},
        {L"-p", L"2", L"set", L"--bidder", L"乙", L"是否否决=1"},
        {L"-p", L"2", L"remove-bidder", L"甲"},
        {L"edition", L"澜岳四川"},
    };
    for (const auto& words : commands) ASSERT_EQ(host.Command(words).status, 0) << Join(words, L" ");

    // Indexes start at zero here, while the command line counts from one: `project(1)` is the
    // project addressed as `-p 2`.
    Project& line = host.project(1);
    // Only the first equals sign separates key and value, so `工程名称=a=b` stores `a=b`.
    EXPECT_EQ(host.info().Get(ProgramInfo::Name), L"a=b");
    EXPECT_EQ(line.GetProjectInfo().Get(ProgramInfo::PackageNumber), L"包2");
    EXPECT_EQ(line.GetProjectInfo().Get(PrjInfo::LineNumber), L"20");
    EXPECT_TRUE(line.HasCombinedSubItemTable());
    ASSERT_EQ(line.GetBidders().GetCount(), 1);
    EXPECT_EQ(line.GetBidders().GetAt(0).Get(PrjInfo::Rejected), L"1");
    EXPECT_EQ(Basewerk::CurrentEdition(), Edition::Sichuan);
    // With two projects and no `-p` the command cannot tell which one is meant and has to say so.
    EXPECT_TRUE(host.Command({L"add-bidder", L"丙"}).err.Contains(L"several"));
}

TEST(CommandLine, MistakesEndInAMessageAndAnExitStatus) {
    TestHost host;
    // The file exists but holds plain text, which separates the message for a damaged file from
    // the one for a missing file.
    ASSERT_TRUE(WriteFileBytes(host.Path(L"text.xlsx"), "no workbook"));
    const struct {
        std::vector<CString> words;
        int status;
        TextView message;
    } cases[] = {
        {{}, 2, L"subcommand is required"},
        {{L"import"}, 2, L"FILE is required"},
        {{L"init"}, 1, L"is a workspace already"},
        {{L"import", host.Path(L"missing.xlsx")}, 1, L"there is no file"},
        {{L"import", host.Path(L"text.xlsx")}, 1, L"文件损坏!"},
        {{L"import", host.Path(L"text.xlsx"), L"--bidder", L"甲"}, 1, L"--bidder goes with a bid"},
        {{L"phase", L"开标"}, 1, L"is none of: 招标, 投标, 评标"},
        {{L"set", L"包号"}, 1, L"KEY=VALUE"},
        {{L"-p", L"无", L"show"}, 1, L"has no project 无"},
        {{L"choose-bid", L"甲"}, 1, L"no bid of 甲"},
        {{L"demo", host.Path(L"demo"), L"--items", L"4x"}, 1, L"--items takes a whole number"},
    };
    // Only a fragment of each message is compared, but it has to arrive on the error output.
    for (const auto& [words, status, message] : cases) {
        const auto outcome = host.Command(words);
        EXPECT_EQ(outcome.status, status) << Join(words, L" ");
        EXPECT_TRUE(outcome.err.Contains(message)) << outcome.err;
    }
}

TEST(CommandLine, TheSampleReplacesOnlyWhatItMade) {
    TestHost host;
    // The folder name contains a space and ends in a slash, so both are covered as well.
    const CString folder = host.Path(L"演示 1/");
    const auto first = host.Command({L"demo", folder, L"--items", L"16", L"--bidders", L"3"});
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    const auto inputs = CFileToolkit::ReadDirectory(folder + L"inputs");
    // This file stands for something the user put among the sample's output; the second run must
    // keep it.
    ASSERT_TRUE(WriteFileBytes(folder + L"reports/notes.txt", "mine"));

    const auto second = host.Command({L"demo", folder, L"--items", L"1", L"--bidders", L"1"});
    ASSERT_EQ(second.status, 0) << second.out << second.err;
    // Going from three bidders to one removes two input files. The smaller number of items changes
    // their content but not how many there are.
    EXPECT_EQ(CFileToolkit::ReadDirectory(folder + L"inputs").size(), inputs.size() - 2);
    EXPECT_EQ(ReadFileBytes(folder + L"reports/notes.txt"), "mine");

    // The test's own folder holds a workspace that the sample did not make.
    EXPECT_EQ(host.Command({L"demo", host.Path(L"..")}).status, 1);
    // The refused command must leave the existing workspace with its single project.
    EXPECT_EQ(host.workspace().Projects().size(), 1u);
}

}  // namespace
}  // namespace ledgerbridge::host

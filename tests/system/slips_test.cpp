// Ordinary slips of a user at the real program: each ends in a refusal that says why, or in a warning,
// and never in a silent wrong result.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "host/sample/project_file.h"
#include "host/sample/tender.h"
#include "platform/lattice/files.h"
#include "platform/lattice/format.h"
#include "platform/spreadsheet/workbooks.h"
#include "support/process.h"

namespace ledgerbridge::test {
namespace {

namespace fs = std::filesystem;
namespace sample = host::sample;
using sample::ProjectFileWriter;

// A name that no sample file holds by itself: NameAnotherProject writes it into a copy, and a
// later test looks for it in the warning beside sample::kProjectName.
constexpr TextView kOtherProject = L"松岭220kV变电站扩建工程";

// Marks the columns that hold quantities, rates and money. A column without it keeps the default
// type of the writer's column description.
constexpr auto kNumber = tablora::report::ColumnType::Decimal;
/// The columns of a bid's bill, its fees and a tender's fees in a project file.
const ProjectFileWriter::Columns kBidBill = {
    {.caption = L"序号"},
    {.caption = L"项目编码"},
    {.caption = L"项目名称"},
    {.caption = L"项目特征"},
    {.caption = L"计量单位"},
    {.caption = L"工程量", .type = kNumber},
    {.caption = L"综合单价", .group = L"金额（元）", .type = kNumber},
    {.caption = L"合价", .group = L"金额（元）", .type = kNumber},
    {.caption = L"备注"}};
// The rate is the one column here that states a field as well as a caption, because its caption
// carries the unit （%） and its field name does not.
const ProjectFileWriter::Columns kBidFees = {{.caption = L"序号"},
                                             {.caption = L"项目名称"},
                                             {.caption = L"计算基础"},
                                             {.field = L"费率", .caption = L"费率（%）", .type = kNumber},
                                             {.caption = L"金额", .type = kNumber},
                                             {.caption = L"备注"}};
// A tender's fees have no price columns. Rows of three cells therefore fill this list exactly,
// while the same rows leave the later columns of the two lists above without a value.
const ProjectFileWriter::Columns kTenderFees = {
    {.caption = L"序号"}, {.caption = L"项目名称"}, {.caption = L"备注"}};

/// Every file of a workspace but its cache and its temporary files, by relative path.
std::map<fs::path, std::string> Snapshot(const CString& workspace) {
    // Keyed by relative path and ordered, so two snapshots compare equal whatever order the
    // directory is read in. Only regular files are recorded, so a folder that appears or vanishes
    // empty makes no difference.
    std::map<fs::path, std::string> files;
    const fs::path root = NativePath(workspace);
    // The iterator is advanced by hand because disable_recursion_pending is a member of the
    // iterator, which a range-based loop would hide.
    for (auto entry = fs::recursive_directory_iterator(root); entry != fs::recursive_directory_iterator();
         ++entry) {
        // Paths are compared relative to the workspace, so the next test matches "data" and "tmp"
        // at its top level alone; a folder of that name further down is still recorded.
        const fs::path relative = entry->path().lexically_relative(root);
        if (relative == "data" || relative == "tmp") {
            // This must run before the iterator is advanced: it cancels the descent that the next
            // increment would make into the folder.
            entry.disable_recursion_pending();
        } else if (entry->is_regular_file()) {
            // The bytes are kept, not the time of writing, so a file rewritten with the same
            // content counts as unchanged.
            files[relative] = ReadFileBytes(PathText(entry->path())).value();
        }
    }
    return files;
}

/// Gives every "工程名称：…" in the title rows of the workbook's sheets another project's name.
void NameAnotherProject(const CString& path) {
    // The book is saved back to the path it was opened from, so a caller passes a copy of its own
    // and not a workbook that other tests read.
    const spreadsheet::BookPtr book = spreadsheet::OpenBook(path);
    // A failed ASSERT leaves this helper only: the test is marked as failed, but its body runs on
    // after the call.
    ASSERT_TRUE(book);
    int renamed = 0;
    for (spreadsheet::Sheet* sheet : spreadsheet::Sheets(*book)) {
        // Only rows 0 to 3 are searched, which keeps the change to the title and out of the items
        // below it.
        for (int row = 0; row < 4; ++row) {
            for (const int col : sheet->usedCols(row)) {
                if (!spreadsheet::CellString(*sheet, row, col).StartsWith(L"工程名称")) continue;
                // The label and the name share one cell, so the whole cell is written anew with
                // the label in front; without the label it would no longer read as a project name.
                sheet->writeStr(row, col, CString(L"工程名称：") + kOtherProject);
                ++renamed;
            }
        }
    }
    // Guards the test itself: if no title cell matched, the workbook would still name its own
    // project and a missing warning would be blamed on the program.
    ASSERT_GT(renamed, 0);
    ASSERT_TRUE(book->save(path));
}

/// Copies the workbook with each sheet named as `rename` says; a sheet that it names "" is deleted.
void CopyWithSheets(const CString& from, const CString& to,
                    const std::function<CString(const CString&)>& rename) {
    const spreadsheet::BookPtr book = spreadsheet::OpenBook(from);
    ASSERT_TRUE(book);
    // Goes from the last sheet to the first, because deleting a sheet moves those behind it down
    // by one. `rename` is called in that order too, so a callback that counts gives 1 to the last
    // sheet: of three sheets the first becomes number 3.
    for (int index = book->sheetCount() - 1; index >= 0; --index) {
        spreadsheet::Sheet* sheet = book->getSheet(index);
        const CString name = rename(sheet->name());
        if (name.IsEmpty()) {
            ASSERT_TRUE(book->delSheet(index));
        } else if (name != sheet->name()) {
            ASSERT_TRUE(sheet->setName(name));
        }
    }
    // The changes live in the opened book until this save, so the file at `from` stays as it was
    // unless both paths are the same.
    ASSERT_TRUE(book->save(to));
}

/// A workspace in the phase 评标 with the tender list, the limit price and the bids of 甲 and 乙, made once
/// and copied for each test.
class Slips : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. Building the files and running eight commands
    // for each test would be slow, so the finished workspace "pristine" is kept and SetUp copies
    // it.
    static void SetUpTestSuite() {
        // Comes first, since File() reads files_ for each path below.
        files_ = new WorkingFolder();
        // The second argument asks for three bids, which are indexed 0 to 2 below.
        const sample::Tender tender = sample::MakeTender(30, 3);
        sample::WriteBill(tender.list, Phase::Tender, File(L"招标.xlsx"));
        sample::WriteBill(tender.limitPrice, Phase::LimitPrice, File(L"限价.xlsx"));
        // The same limit price as the line above in the other workbook format, so that tests can
        // hold both formats to the same rules.
        sample::WriteBill(tender.limitPrice, Phase::LimitPrice, File(L"限价.xls"));
        sample::WriteBill(tender.bids[0], Phase::Bid, File(L"甲.xlsx"));
        sample::WriteBill(tender.bids[1], Phase::Bid, File(L"乙.xls"));
        // Written but not imported: 丙 is the bid that tests bring in themselves, under whatever
        // bidder's name they need.
        sample::WriteBill(tender.bids[2], Phase::Bid, File(L"丙.xlsx"));
        // The order matters. The workspace, the programme and the project must exist before an
        // import has a place to go, and the tender list must come in before the phase is set to
        // 评标, which refuses a tender list. The two bids follow once that phase takes them.
        const std::vector<CString> commands[] = {
            {L"init"},
            {L"add-programme", L"标包类型=变电施工", L"包号=包1"},
            {L"add-project", sample::kProjectName},
            {L"import", File(L"招标.xlsx")},
            {L"import", File(L"限价.xlsx"), L"--limit-price"},
            {L"phase", L"评标"},
            {L"import", File(L"甲.xlsx")},
            {L"import", File(L"乙.xls")},
        };
        // Each command is a separate run of the program, so what one leaves for the next is what
        // it stored in the workspace.
        for (const auto& words : commands) {
            std::vector<CString> line = {L"-w", File(L"pristine")};
            line.insert(line.end(), words.begin(), words.end());
            const ProgramOutput outcome = RunProgramPrinting(line);
            // Stops at the first failure, since the later commands build on the earlier ones and
            // would only repeat its consequences.
            ASSERT_EQ(outcome.status, 0) << Join(words, L" ") << '\n' << outcome.err;
        }
    }

    // The exchange sets the pointer to null before the folder object is destroyed, so no stale
    // pointer stays behind in the static member.
    static void TearDownTestSuite() { delete std::exchange(files_, nullptr); }

    // Each test gets its own copy and may change the phase, import or replace bids without
    // touching the next test's start. The recursive option is needed to bring along the contents
    // of subfolders.
    void SetUp() override {
        fs::copy(NativePath(File(L"pristine")), NativePath(workspace_.Path() + L"workspace"),
                 fs::copy_options::recursive);
    }

    // A path in the folder that all tests of the suite share. What a test writes here stays for
    // the later ones, so a test writes or overwrites each extra file before it reads it. The name
    // is appended directly, which needs Path() to end in a separator.
    static CString File(TextView name) { return files_->Path() + name; }
    CString Workspace() const { return workspace_.Path() + L"workspace"; }

    // Puts the workspace option first and the words after it, so `words` may begin with further
    // options such as --yes or -p as well as with a command.
    ProgramOutput Run(const std::vector<CString>& words) const {
        std::vector<CString> line = {L"-w", Workspace()};
        line.insert(line.end(), words.begin(), words.end());
        return RunProgramPrinting(line);
    }

    /// Runs the command, which must fail with a message that holds every one of `texts`, and leave the
    /// workspace as it was.
    void ExpectRefused(const std::vector<CString>& words, const std::vector<TextView>& texts) const {
        SCOPED_TRACE(Join(words, L" ").ToUtf8());
        // Taken before the run and compared after it, so a command that fails but has already
        // stored part of its work is caught too.
        const auto before = Snapshot(Workspace());
        const ProgramOutput outcome = Run(words);
        // The exact status is required: a crash or any other failing status does not count as a
        // refusal.
        EXPECT_EQ(outcome.status, 1);
        // The texts are sought in the error output alone, so a reason printed to the standard
        // output would not pass.
        for (const TextView text : texts) EXPECT_TRUE(outcome.err.Contains(text)) << outcome.err;
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both maps on a mismatch, with
        // the bytes of whole workbooks.
        EXPECT_TRUE(Snapshot(Workspace()) == before) << "the workspace changed";
    }

    /// The project as `show` shows it.
    nlohmann::json Shown() const {
        // Takes the first project, the one that the suite's setup adds. If the command fails and
        // prints no JSON, parse throws and the test fails here instead of going on with an empty
        // value.
        return nlohmann::json::parse(Run({L"show", L"--json"}).out.ToUtf8()).at("projects").at(0);
    }

    /// The names of the project's bidders.
    std::vector<std::string> Bidders() const {
        std::vector<std::string> names;
        // Held in a variable because looping over a part of a temporary would, before C++23, read
        // it after its destruction.
        const nlohmann::json shown = Shown();
        for (const auto& bidder : shown.at("bidders")) names.push_back(bidder.at("投标单位"));
        return names;
    }

    /// A path outside the workspace.
    CString Outside(TextView name) const { return workspace_.Path() + name; }

private:
    // Static, so it outlives the single test, whereas workspace_ is an ordinary member and is new
    // for each test because GoogleTest builds a fixture object per test.
    static WorkingFolder* files_;
    WorkingFolder workspace_;
};

WorkingFolder* Slips::files_ = nullptr;

// Limit prices reach the bid import as a workbook of either format and as a project file, and each
// is refused both with and without --bidder. Naming a bidder must not turn a limit price into that
// bidder's bid.
TEST_F(Slips, ALimitPriceIsNotTakenForABid) {
    sample::ProjectFileWriter stated(Phase::LimitPrice);
    stated.AddReport(L"工程项目最高投标限价汇总表", {}, {});
    stated.Save(File(L"限价.kvl9z"));
    // This file claims the form of a bid while its report is the limit price's summary, so it is
    // caught only if the reports are looked at as well as the stated form.
    sample::ProjectFileWriter misstated(Phase::Bid);
    misstated.AddReport(L"工程项目最高投标限价汇总表", {}, {});
    misstated.Save(File(L"限价投标.kvl9z"));

    for (const TextView name : {L"限价.xlsx", L"限价.xls", L"限价.kvl9z", L"限价投标.kvl9z"}) {
        ExpectRefused({L"import", File(name)}, {L"holds a limit price", L"--limit-price"});
        ExpectRefused({L"import", File(name), L"--bidder", L"限价"}, {L"--limit-price"});
    }
    // The two are 甲 and 乙 from the setup; a bidder called 限价 would make three.
    EXPECT_EQ(Bidders().size(), 2u);
}

TEST_F(Slips, ATenderListOrBidGivenAsTheLimitPriceIsToldToGoWithoutTheOption) {
    // No bids are asked for, since only the tender list goes into the file.
    sample::WriteTenderProjectFile(sample::MakeTender(30, 0).list, File(L"招标.kvl9z"));
    const std::pair<TextView, TextView> cases[] = {
        {L"招标.xlsx",
         L"holds a tender list, not a limit price; it is imported without --limit-price, in the "
         L"phase 招标"},
        {L"招标.kvl9z",
         L"holds a tender list, not a limit price; it is imported without --limit-price, in the "
         L"phase 招标"},
        {L"甲.xlsx",
         L"holds a bid, not a limit price; it is imported without --limit-price, in the phase 投标 "
         L"or 评标"},
    };
    // Both commands must give the same answer: `check` is what a user runs to learn what `import`
    // would do.
    for (const auto& [name, form] : cases) {
        for (const TextView command : {L"import", L"check"})
            ExpectRefused({command, File(name), L"--limit-price"}, {form});
    }
}

TEST_F(Slips, ALimitPriceIsKnownByItsSheetsWhateverItsSummaryIsCalled) {
    constexpr TextView kSummary = L"工程项目最高投标限价汇总表";
    // The variants cover an added suffix, full-width and half-width brackets, an ordinary space,
    // an ideographic space, a missing summary and a zero-width space. In each the other sheets
    // keep their names, and these must be enough to tell a limit price.
    const struct {
        TextView from;
        TextView to;
        TextView summary;  // The summary's new name; "" deletes it.
    } cases[] = {
        {L"限价.xlsx", L"含税.xlsx", L"工程项目最高投标限价汇总表（含税）"},
        {L"限价.xls", L"含税.xls", L"工程项目最高 投标限价汇总表(含税)"},
        {L"限价.xlsx", L"括号.xlsx", L"最高投标（限价）　汇总"},
        {L"限价.xlsx", L"无汇总.xlsx", L""},
        {L"限价.xls", L"无汇总.xls", L""},
        {L"限价.xlsx", L"零宽.xlsx", L"工程项目最高\u200b投标限价汇总表"},
    };
    for (const auto& [from, to, summary] : cases) {
        // Only the summary is renamed. Where the new name is "", the callback returns an empty
        // string and CopyWithSheets deletes the sheet.
        CopyWithSheets(File(from), File(to),
                       [&](const CString& name) { return name == kSummary ? CString(summary) : name; });
        ExpectRefused({L"import", File(to)}, {L"holds a limit price", L"--limit-price"});
    }
    // The message has to quote the name as the workbook spells it, suffix included, so that the
    // user can find the sheet.
    ExpectRefused({L"import", File(L"含税.xlsx")}, {L"the sheet 工程项目最高投标限价汇总表（含税）"});
    // A name that reads as the expected one shows the character that makes it another.
    ExpectRefused({L"import", File(L"零宽.xlsx")}, {L"the sheet 工程项目最高<U+200B>投标限价汇总表"});
    // Sent to --limit-price, which reads the summary by its name alone, the user learns which name.
    ExpectRefused({L"import", File(L"含税.xlsx"), L"--limit-price"},
                  {L"为非限价文件",
                   L"read from the sheet 工程项目最高投标限价汇总表; this workbook names it "
                   L"工程项目最高投标限价汇总表（含税）"});
    // Without its summary, no sheet is offered as one: the notes hold none of its columns, and the other
    // items, which have its columns, are sheets of their own. A sheet that is no other report of the limit
    // price and has the summary's columns is offered, whatever its name.
    CopyWithSheets(File(L"限价.xlsx"), File(L"改名.xlsx"),
                   [&](const CString& name) { return name == kSummary ? CString(L"汇总表") : name; });
    // Two workbooks without a summary and one whose summary is called 汇总表. All three are refused
    // by --limit-price, but only the last has a sheet to offer in place of the expected one.
    for (const TextView name : {L"无汇总.xlsx", L"无汇总.xls", L"改名.xlsx"}) {
        const bool renamedSummary = CString(name) == L"改名.xlsx";
        for (const TextView command : {L"import", L"check"}) {
            ExpectRefused(
                {CString(command), File(name), L"--limit-price"},
                {L"为非限价文件", L"read from the sheet 工程项目最高投标限价汇总表; ",
                 renamedSummary ? L"this workbook names it 汇总表"
                                : L"this workbook has no sheet of that name, nor one with its columns"});
            // ExpectRefused can only require texts, not forbid them, so the command is run once
            // more to see that the notes sheet is not mentioned. The repeat meets the same
            // workspace because the refusal changed nothing.
            EXPECT_FALSE(
                Run({CString(command), File(name), L"--limit-price"}).err.Contains(L"最高投标限价编制说明"))
                << CString(name);
        }
    }
    // The form says bid and the report has the suffixed name, so neither the form nor an exact
    // match of the name gives the limit price away.
    sample::ProjectFileWriter renamed(Phase::Bid);
    renamed.AddReport(L"工程项目最高投标限价汇总表（含税）", {}, {});
    renamed.Save(File(L"含税.kvl9z"));
    ExpectRefused(
        {L"import", File(L"含税.kvl9z")},
        {L"holds a limit price", L"the report 工程项目最高投标限价汇总表（含税）", L"--limit-price"});
    // Without its summary, the limit price's notes still tell it.
    sample::ProjectFileWriter notes(Phase::Bid);
    // A bill of this name occurs in bids and in limit prices alike, so the notes entry added next
    // is the only sign of a limit price.
    notes.AddReport(L"建筑分部分项工程量清单计价表", {{.caption = L"项目编码"}}, {});
    // Written straight into the writer's entries, because the notes are not a table with columns
    // and rows. It has to precede Save, which makes the project file out of the entries.
    ASSERT_TRUE(WriteFileBytes(notes.EntryPath(L"最高投标限价编制说明.xml"), "<ReportCells/>"));
    notes.Save(File(L"说明.kvl9z"));
    ExpectRefused({L"import", File(L"说明.kvl9z")}, {L"the report 最高投标限价编制说明", L"--limit-price"});
    EXPECT_EQ(Bidders().size(), 2u);
}

// Naming a bidder on the command line must not be enough to create one: the file itself has to
// hold at least one report of a bid.
TEST_F(Slips, AFileWithNoneOfABidsReportsIsNoBidder) {
    // One project file has no report at all and the other has one that no bid knows. Both get the
    // same message, which also lists a report that was expected.
    sample::ProjectFileWriter(Phase::Bid).Save(File(L"空.kvl9z"));
    sample::ProjectFileWriter other(Phase::Bid);
    other.AddReport(L"别的表", {{.caption = L"序号"}}, {});
    other.Save(File(L"别的.kvl9z"));
    for (const TextView name : {L"空.kvl9z", L"别的.kvl9z"}) {
        for (const TextView command : {L"import", L"check"}) {
            ExpectRefused({CString(command), File(name), L"--bidder", L"戊"},
                          {L"该文件不含投标文件的任何报表", L"建筑分部分项工程量清单计价表"});
        }
    }
    int serial = 0;
    // Every sheet gets a new name, 附表1, 附表2 and so on, so the bid's data is all there but no sheet
    // can be found by its name. Workbooks are refused with a wording other than that for project
    // files.
    CopyWithSheets(File(L"丙.xlsx"), File(L"别的.xlsx"),
                   [&serial](const CString&) { return Format(L"附表{}", ++serial); });
    ExpectRefused({L"import", File(L"别的.xlsx"), L"--bidder", L"戊"}, {L"缺少全部必要报表"});
    EXPECT_EQ(Bidders().size(), 2u);
}

// A file passes with at least one of the two bills, for building and for installation, and is
// refused with neither. The test tries a tender list and a bid without bills, then a bid with one.
TEST_F(Slips, AProjectFileIsHeldToTheEssentialReportsAsAWorkbookIs) {
    // The order of the checks decides. 建筑分部分项工程量清单计价表 contains both 分部分项 and 计价表 and must get the
    // bill's columns, so 分部分项 is tested first. 规费、税金项目清单计价表 then falls to the bid's fees, and
    // 规费、税金项目清单 to the tender's.
    const auto columnsOf = [&](const CString& report) {
        if (report.Contains(L"分部分项")) return kBidBill;
        return report.Contains(L"计价表") ? kBidFees : kTenderFees;
    };
    // Writes a project file of the given form with one row in each report, so that no report is
    // empty, and returns its path for the command line.
    const auto write = [&](Phase form, const std::vector<CString>& reports, TextView name) {
        sample::ProjectFileWriter file(form);
        for (const CString& report : reports) {
            file.AddReport(report, columnsOf(report), {{L"1", L"010101001001", L"土方"}});
        }
        file.Save(File(name));
        return File(name);
    };
    // These files hold a fees report but no bill. They are therefore not files without any known
    // report, and the refusal has to come from the missing bills.
    const CString fees = write(Phase::Tender, {L"规费、税金项目清单"}, L"招标无清单.kvl9z");
    const CString bidFees = write(Phase::Bid, {L"规费、税金项目清单计价表"}, L"投标无清单.kvl9z");
    const CString oneBill =
        write(Phase::Bid, {L"建筑分部分项工程量清单计价表", L"规费、税金项目清单计价表"}, L"投标一表.kvl9z");

    for (const TextView command : {L"import", L"check"}) {
        ExpectRefused(
            {CString(command), bidFees, L"--bidder", L"戊"},
            {L"当前工程缺少全部必要报表(建筑分部分项工程量清单计价表,安装分部分项工程量清单计价表)"});
    }
    // One of the two bills is enough: the import succeeds and the warning names the absent one.
    const ProgramOutput warned = Run({L"import", oneBill, L"--bidder", L"戊"});
    EXPECT_EQ(warned.status, 0) << warned.err;
    EXPECT_TRUE(warned.err.Contains(L"缺少必要报表：安装分部分项工程量清单计价表")) << warned.err;
    EXPECT_EQ(Bidders().size(), 3u);

    // Adds up the row counts of all the stored tender reports, as the program itself reports them.
    const auto items = [this] {
        std::size_t count = 0;
        const nlohmann::json shown = Shown();
        for (const auto& report : shown.at("tender")) count += report.at("rows").get<std::size_t>();
        return count;
    };
    // The phase has to change first: in 评标 the tender file would be refused for its form, before
    // or beside the reason that is tested here.
    ASSERT_EQ(Run({L"phase", L"招标"}).status, 0);
    const std::size_t stored = items();
    // If nothing were stored, the comparison at the end would hold as zero against zero and prove
    // nothing.
    ASSERT_GT(stored, 0u);
    for (const TextView command : {L"import", L"check"}) {
        ExpectRefused({CString(command), fees},
                      {L"当前工程缺少全部必要报表(建筑分部分项工程量清单,安装分部分项工程量清单)"});
    }
    EXPECT_EQ(items(), stored);
}

// In the phase 评标 each bidder has a bid of its own, so only an earlier bid of the same bidder can
// be replaced. In the phase 投标 the project holds one chosen bid, and a bid of anyone else takes
// its place. Both replacements need a Yes.
TEST_F(Slips, ABidOfAnotherBidderReplacesTheBidPhasesOneOnlyOnYes) {
    int serial = 0;
    CopyWithSheets(File(L"丙.xlsx"), File(L"附表.xlsx"),
                   [&serial](const CString&) { return Format(L"附表{}", ++serial); });
    // In the phase 评标 too, a file that is refused for itself asks nothing about the bid it would replace.
    const auto evaluated = Snapshot(Workspace());
    // Run with --yes, so a question asked too early would show in the output and be answered, and
    // 甲 could lose its bid to a file that cannot be used.
    const ProgramOutput unasked = Run({L"--yes", L"import", File(L"附表.xlsx"), L"--bidder", L"甲"});
    EXPECT_EQ(unasked.status, 1);
    EXPECT_TRUE(unasked.err.Contains(L"缺少全部必要报表")) << unasked.err;
    EXPECT_FALSE(unasked.out.Contains(L"Replace")) << unasked.out;
    EXPECT_TRUE(Snapshot(Workspace()) == evaluated);
    ExpectRefused({L"--no", L"import", File(L"丙.xlsx"), L"--bidder", L"甲"},
                  {L"the earlier bid stays; --yes replaces it"});

    ASSERT_EQ(Run({L"phase", L"投标"}).status, 0);
    // Picks the bid that the phase 投标 goes on with; the setup left two, and the messages below
    // must name this one.
    ASSERT_EQ(Run({L"choose-bid", L"甲"}).status, 0);
    // The first case gives no answer and the second says --no; both must end as No. The refusal
    // also points to the phase 评标, where the two bids can stand side by side.
    for (const std::vector<CString>& words :
         {std::vector<CString>{L"import", File(L"丙.xlsx"), L"--bidder", L"戊"},
          std::vector<CString>{L"--no", L"import", File(L"乙.xls"), L"--bidder", L"戊"}}) {
        ExpectRefused(words, {L"the bid of 甲 stays; --yes replaces it", L"\"phase 评标\""});
    }
    // A file that is refused for itself asks nothing and names no bid that it would replace.
    const auto before = Snapshot(Workspace());
    const ProgramOutput refused = Run({L"--yes", L"import", File(L"附表.xlsx"), L"--bidder", L"戊"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.Contains(L"缺少全部必要报表")) << refused.err;
    // Both outputs are joined, since neither may mention 甲. The file's own name does not contain
    // that character, so a match could come only from talk of a replacement.
    EXPECT_FALSE((refused.out + refused.err).Contains(L"甲")) << refused.out << refused.err;
    EXPECT_TRUE(Snapshot(Workspace()) == before);

    // A check stores nothing, so it succeeds and merely announces the question that an import
    // would ask.
    const ProgramOutput checked = Run({L"check", File(L"丙.xlsx"), L"--bidder", L"戊"});
    EXPECT_EQ(checked.status, 0) << checked.err;
    EXPECT_TRUE(checked.err.Contains(L"an import replaces that of 甲 only on Yes")) << checked.err;

    const ProgramOutput replaced = Run({L"--yes", L"import", File(L"丙.xlsx"), L"--bidder", L"戊"});
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_TRUE(replaced.out.Contains(L"Replace the bid of 甲 by that of 戊?")) << replaced.out;
    EXPECT_TRUE(replaced.out.Contains(L"Imported the bid of 戊")) << replaced.out;
    // Its own bidder's bid is replaced without a question.
    const ProgramOutput again = Run({L"import", File(L"丙.xlsx"), L"--bidder", L"戊"});
    // The same command without --yes now succeeds, because the stored bid has become that of 戊.
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_FALSE(again.out.Contains(L"Replace")) << again.out;
}

// A repeated code at a different price does not stop an import: the first price counts and a
// warning names both places. Workbooks are told by their rows, project files by the position of
// their records.
TEST_F(Slips, AnItemCodeRepeatedAtAnotherPriceIsNamedWithBothRows) {
    const struct {
        TextView from;
        std::vector<CString> whose;  // Who the file is for.
    } cases[] = {{L"丙.xlsx", {L"--bidder", L"戊"}},
                 {L"乙.xls", {L"--bidder", L"己"}},
                 {L"限价.xlsx", {L"--limit-price"}}};
    CString repeated;  // The code that each bid gets twice.
    // Builds a copy of each workbook in which the second item takes over the first item's code and
    // keeps its own price.
    for (const auto& [from, whose] : cases) {
        SCOPED_TRACE(CString(from).ToUtf8());
        const CString copy = File(L"重码" + CString(from));
        const spreadsheet::BookPtr book = spreadsheet::OpenBook(File(from));
        ASSERT_TRUE(book);
        spreadsheet::Sheet& sheet = *spreadsheet::FindSheet(*book, L"建筑分部分项工程量清单计价表");
        // -1 means that the column's heading has not been met yet. The search relies on the
        // headings coming before the items.
        int codeCol = -1;
        int priceCol = -1;
        std::vector<int> items;  // The rows whose code is a full item code.
        for (const int row : sheet.usedRows()) {
            for (const int col : sheet.usedCols(row)) {
                const CString text = spreadsheet::CellString(sheet, row, col);
                if (text == L"项目编码") codeCol = col;
                if (text == L"综合单价") priceCol = col;
                // The heading itself passes the column test, since codeCol has just been set on
                // it, but its 4 characters fail the length test. Codes shorter than 12 characters
                // are passed over as well.
                if (col == codeCol && text.GetLength() == 12) items.push_back(row);
            }
        }
        ASSERT_GE(items.size(), 2u);
        ASSERT_GE(priceCol, 0);
        const CString code = spreadsheet::CellString(sheet, items[0], codeCol);
        // Each round overwrites this, and the checks after the loop look for the last value in the
        // messages about both bids. That holds as long as every sample's bill starts with the same
        // item.
        repeated = code;
        // Without two different prices there is nothing to warn of, as the records with 6.5 and
        // 6.50 further down show.
        ASSERT_NE(spreadsheet::CellText(sheet, items[0], priceCol),
                  spreadsheet::CellText(sheet, items[1], priceCol));
        ASSERT_TRUE(sheet.writeStr(items[1], codeCol, code));
        ASSERT_TRUE(book->save(copy));

        // Rows are counted from 0 in the library and from 1 in the message, as a user sees them:
        // items in rows 7 and 8 are reported as 第8行与第9行.
        const CString line =
            Format(L"建筑分部分项工程量清单计价表 第{}行与第{}行：{}", items[0] + 1, items[1] + 1, code);
        for (const TextView command : {L"check", L"import"}) {
            std::vector<CString> words = {CString(command), copy};
            words.insert(words.end(), whose.begin(), whose.end());
            const ProgramOutput outcome = Run(words);
            EXPECT_EQ(outcome.status, 0) << outcome.err;
            EXPECT_TRUE(outcome.err.Contains(line)) << outcome.err;
            EXPECT_TRUE(outcome.err.Contains(L"按第一条的单价计")) << outcome.err;
        }
    }
    // The scoring warns again, now from the stored bids and by bidder. 甲 was imported unaltered
    // and must not be named.
    const ProgramOutput scored = Run({L"export-scores", L"-o", Outside(L"评分")});
    for (const TextView bidder : {L"戊", L"己"}) {
        EXPECT_TRUE(scored.err.Contains(CString(L"the bid of ") + bidder + L" prices 1 item (" + repeated +
                                        L") a second time at another unit price"))
            << scored.err;
    }
    EXPECT_FALSE(scored.err.Contains(L"the bid of 甲 prices")) << scored.err;

    // A project file's bid is told by its records.
    sample::ProjectFileWriter file(Phase::Bid);
    for (const CString bill : {L"建筑分部分项工程量清单计价表", L"安装分部分项工程量清单计价表"}) {
        // The heading row without a code is a record too, so serial 1 is record 2 and serial 3 is
        // record 4. Records 2 and 3 cost 6.5 and 6.50, the same number, and raise no warning;
        // record 4 at 7.25 does, hence 第2条与第4条.
        file.AddReport(bill, kBidBill,
                       {{L"", L"", L"土石方工程"},
                        {L"1", L"010101001001", L"平整场地", L"", L"m²", L"100", L"6.5", L"650"},
                        {L"2", L"010101001001", L"平整场地", L"", L"m²", L"100", L"6.50", L"650"},
                        {L"3", L"010101001001", L"平整场地", L"", L"m²", L"100", L"7.25", L"725"}});
    }
    file.Save(File(L"重码.kvl9z"));
    for (const TextView command : {L"check", L"import"}) {
        const ProgramOutput outcome = Run({CString(command), File(L"重码.kvl9z"), L"--bidder", L"庚"});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        for (const TextView bill : {L"建筑", L"安装"}) {
            EXPECT_TRUE(outcome.err.Contains(CString(bill) +
                                             L"分部分项工程量清单计价表 第2条与第4条：010101001001"
                                             L"（综合单价 6.5 与 7.25）"))
                << outcome.err;
        }
        EXPECT_FALSE(outcome.err.Contains(L"第3条")) << outcome.err;
    }

    // The bids as they came name no code.
    const ProgramOutput plain = Run({L"check", File(L"丙.xlsx"), L"--bidder", L"丙"});
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_FALSE(plain.err.Contains(L"项目编码重复")) << plain.err;
}

// A bid without its summary is still imported, but its total must read as unknown wherever it is
// used, and not as zero, which would pass under any limit.
TEST_F(Slips, ABidWithoutItsSummaryHasNoKnownTotal) {
    const std::pair<TextView, TextView> bids[] = {{L"丙.xlsx", L"丙"}, {L"乙.xls", L"丁"}};
    for (const auto& [file, bidder] : bids) {
        // Another test gives its limit prices these same names in the shared folder, so the copy
        // is made here right before it is imported.
        const CString copy = File(L"无汇总" + CFileToolkit::LowerExtension(file));
        CopyWithSheets(File(file), copy, [](const CString& name) {
            return name == L"工程项目投标报价汇总表" ? CString() : name;
        });
        const ProgramOutput imported = Run({L"import", copy, L"--bidder", CString(bidder)});
        ASSERT_EQ(imported.status, 0) << imported.err;
        EXPECT_TRUE(imported.out.Contains(CString(L"Imported the bid of ") + bidder +
                                          L", total unknown: its "
                                          L"summary 工程项目投标报价汇总表 is missing"))
            << imported.out;
    }
    // The bids come in the order of import: 甲 and 乙 from the setup at 0 and 1, then 丙 and 丁 at 2
    // and 3, which are the two without a total.
    const nlohmann::json shown = Shown();
    ASSERT_EQ(shown.at("bids").size(), 4u);
    EXPECT_TRUE(shown.at("bids").at(0).at("information").contains("投标总价"));
    for (const int unknown : {2, 3}) {
        EXPECT_FALSE(shown.at("bids").at(unknown).at("information").contains("投标总价"));
    }
    EXPECT_TRUE(Run({L"show"}).out.Contains(L"投标总价: unknown"));

    // The item is a number of 万元, so the limit is 10,000 元, low enough that the known total of 甲
    // lies above it and gets the mark.
    ASSERT_EQ(Run({L"set", L"单项工程限价=1"}).status, 0);
    const ProgramOutput listed = Run({L"export-over-limit", L"-o", Outside(L"超限.xlsx")});
    ASSERT_EQ(listed.status, 0) << listed.err;
    for (const TextView bidder : {L"丙", L"丁"}) {
        EXPECT_TRUE(listed.err.Contains(CString(L"the total of the bid of ") + bidder + L" is unknown"))
            << listed.err;
    }
    const spreadsheet::BookPtr book = spreadsheet::OpenBook(Outside(L"超限.xlsx"));
    ASSERT_TRUE(book);
    const spreadsheet::Sheet& sheet = *spreadsheet::FindSheet(*book, L"输变电工程");
    std::map<CString, std::pair<CString, CString>> marks;  // By bidder: the total and its mark.
    // Rows and columns count from 0, so this starts at the sheet's third row and reads the columns
    // J, K and L.
    for (int row = 2; row <= sheet.lastRow(); ++row) {
        marks[spreadsheet::CellString(sheet, row, 9)] = {spreadsheet::CellString(sheet, row, 10),
                                                         spreadsheet::CellString(sheet, row, 11)};
    }
    EXPECT_EQ(marks[L"甲"].second, L"是");
    // An unknown total is neither over the limit nor within it, so its mark stays empty. If a
    // bidder had no row, the map would yield an empty total instead of 未知 and the check would
    // fail.
    for (const TextView bidder : {L"丙", L"丁"}) {
        EXPECT_EQ(marks[CString(bidder)], std::pair(CString(L"未知"), CString())) << CString(bidder);
    }
}

// The line [导出结果] tells the user where the result lies, so it may appear only once a file has been
// written. Wrong folders, wrong kinds of file and failed saves must all end without it.
TEST_F(Slips, AnExportNamesOnlyAWrittenTargetAndAMissingFolderAlone) {
    const CString missing = Outside(L"没有/报告.xlsx");
    for (const TextView command : {L"export-over-limit", L"export-deviation", L"export-share",
                                   L"export-same-price", L"export-checks", L"export-bill"}) {
        SCOPED_TRACE(CString(command).ToUtf8());
        const ProgramOutput outcome = Run({CString(command), L"-o", missing});
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.out, L"");
        EXPECT_TRUE(outcome.err.Contains(L"the folder " + Outside(L"没有/") + L" does not exist"))
            << outcome.err;
        // The program must not create the missing folder by itself, since a mistyped path would
        // then go unnoticed.
        EXPECT_FALSE(fs::exists(NativePath(Outside(L"没有"))));
    }
    const ProgramOutput refused = Run({L"export-over-limit", L"-o", Outside(L"超限.xls")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_FALSE(refused.out.Contains(L"[导出结果]")) << refused.out;
    // A file of a kind that the export does not write is refused for that, not asked about.
    ASSERT_TRUE(WriteFileBytes(Outside(L"旧.xls"), "mine"));
    // The order of the checks is tested: were the existing file asked about first, the user could
    // agree to replace it and be refused afterwards.
    const ProgramOutput otherKind = Run({L"export-over-limit", L"-o", Outside(L"旧.xls")});
    EXPECT_EQ(otherKind.status, 1);
    EXPECT_FALSE(otherKind.out.Contains(L"Replace it?")) << otherKind.out;
    EXPECT_TRUE(otherKind.err.Contains(L"旧.xls is no file that this export writes")) << otherKind.err;
    EXPECT_EQ(ReadFileBytes(Outside(L"旧.xls")), "mine");
    // A folder that exists and takes no file: the target is accepted, and only the save fails.
    for (const TextView command : {L"export-over-limit", L"export-deviation", L"export-bill"}) {
        // On Linux /proc exists but no ordinary file can be created in it, even by root, so the
        // path passes the folder check and the failure comes at the save.
        const ProgramOutput failed = Run({CString(command), L"-o", L"/proc/a.xlsx"});
        EXPECT_EQ(failed.status, 1) << CString(command).ToUtf8();
        EXPECT_FALSE(failed.out.Contains(L"[导出结果]")) << failed.out;
    }

    const CString target = Outside(L"超限.xlsx");
    const ProgramOutput written = Run({L"export-over-limit", L"-o", target});
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_TRUE(written.out.StartsWith(L"[导出结果] " + target + L"\n[提示] 导出成功！")) << written.out;
}

TEST_F(Slips, AnExportReplacesAFileThatItsOutputNamesOnlyWhenTheUserSaysYes) {
    const CString mine = Outside(L"mine.xlsx");
    // A real workbook stands for the user's file, so a refusal cannot be put down to content that
    // does not open. Its bytes are compared after each run.
    const std::string bid = ReadFileBytes(File(L"甲.xlsx")).value();
    for (const TextView command : {L"export-bill", L"export-over-limit", L"export-deviation", L"export-share",
                                   L"export-same-price", L"export-checks"}) {
        SCOPED_TRACE(CString(command).ToUtf8());
        // Written anew for each command, because the run with --yes at the end of the round
        // replaces it.
        ASSERT_TRUE(WriteFileBytes(mine, bid));
        // The empty list is a run without any answer, which must keep the file just as --no does.
        for (const std::vector<CString>& answer : {std::vector<CString>{L"--no"}, std::vector<CString>{}}) {
            std::vector<CString> words = answer;
            words.insert(words.end(), {L"-o", mine, CString(command)});
            const ProgramOutput kept = Run(words);
            EXPECT_EQ(kept.status, 1) << kept.out << kept.err;
            EXPECT_TRUE(kept.out.Contains(mine + L" exists. Replace it?")) << kept.out;
            EXPECT_TRUE(kept.err.Contains(L"nothing was written")) << kept.err;
            // The question bears the dialog's caption; the line that names a written file holds the path
            // alone.
            EXPECT_FALSE(kept.out.Contains(L"Wrote") || kept.out.Contains(L"[导出结果] " + mine + L"\n"))
                << kept.out;
            EXPECT_EQ(ReadFileBytes(mine).value(), bid);
        }
        const ProgramOutput replaced = Run({L"--yes", L"-o", mine, CString(command)});
        EXPECT_EQ(replaced.status, 0) << replaced.err;
        EXPECT_TRUE(replaced.out.Contains(mine)) << replaced.out;
        EXPECT_NE(ReadFileBytes(mine).value(), bid);
    }

    // This export takes a folder and writes a package of a fixed name into it, so the file at risk
    // is one that the user did not type.
    const CString folder = Outside(L"评分/");
    const CString package = folder + L"评分报告.zip";
    ASSERT_EQ(Run({L"export-scores", L"-o", folder}).status, 0);
    const std::string scored = ReadFileBytes(package).value();
    // Taken after the first export, so whatever that one stored is part of the comparison, and the
    // refused runs must add nothing to it.
    const nlohmann::json shown = Shown();
    for (const TextView answer : {L"--no", L""}) {
        std::vector<CString> words = {L"export-scores", L"-o", folder};
        // The empty text stands for no answer at all. It is left out because an empty word on the
        // command line would be an argument of its own.
        if (!answer.empty()) words.emplace_back(answer);
        const ProgramOutput kept = Run(words);
        EXPECT_EQ(kept.status, 1);
        EXPECT_TRUE(kept.err.Contains(package + L" was kept as it was: nothing was written")) << kept.err;
        EXPECT_EQ(ReadFileBytes(package).value(), scored);
        EXPECT_EQ(Shown(), shown);
    }
    const ProgramOutput rescored = Run({L"export-scores", L"-o", folder, L"--yes"});
    EXPECT_EQ(rescored.status, 0) << rescored.err;
    EXPECT_TRUE(rescored.out.Contains(L"Wrote " + package)) << rescored.out;
}

// The refusal names the form found, the current phase and the command that sets the right one.
// Both directions are tried: a tender list in 评标 and a bid in 招标.
TEST_F(Slips, AFileOfAnotherFormThanThePhaseTakesSaysHowToSetThePhase) {
    sample::WriteTenderProjectFile(sample::MakeTender(30, 0).list, File(L"招标.kvl9z"));
    // A workbook is told only by its sheets, which are those of other lists too; a project file says its
    // form.
    ExpectRefused({L"import", File(L"招标.xlsx")},
                  {L"has the sheets of a tender list, but the phase is 评标", L"\"phase 招标\""});
    ExpectRefused({L"import", File(L"招标.kvl9z")},
                  {L"招标.kvl9z is a tender list, but the phase is 评标", L"\"phase 招标\""});
    ASSERT_EQ(Run({L"phase", L"招标"}).status, 0);
    ExpectRefused(
        {L"import", File(L"丙.xlsx")},
        {L"当前工程缺少全部必要报表", L"has the sheets of a bid, but the phase is 招标", L"\"phase 评标\""});
}

TEST_F(Slips, ABidThatNamesAnotherProjectIsImportedWithAWarningNamingBoth) {
    const CString file = File(L"他项目.xlsx");
    // The title is changed in place, so the work is done on a copy; 丙.xlsx is shared and has to go
    // on naming the sample's project.
    fs::copy_file(NativePath(File(L"丙.xlsx")), NativePath(file), fs::copy_options::overwrite_existing);
    NameAnotherProject(file);

    const ProgramOutput outcome = Run({L"import", file, L"--bidder", L"丙"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(outcome.out.Contains(L"Imported the bid of 丙"));
    EXPECT_TRUE(outcome.err.Contains(kOtherProject)) << outcome.err;
    EXPECT_TRUE(outcome.err.Contains(sample::kProjectName)) << outcome.err;

    // The unaltered file must raise no warning at all. It differs from the bid just stored for 丙,
    // whose title was changed, so the warning about identical files stays away too.
    const ProgramOutput ours = Run({L"import", File(L"丙.xlsx"), L"--bidder", L"丁"});
    EXPECT_EQ(ours.status, 0);
    EXPECT_EQ(ours.err, L"");
}

TEST_F(Slips, BidderNamesAreTrimmedAndNamesThatCannotShowAreRefused) {
    // The name is padded with ordinary spaces and with the ideographic space U+3000, which Chinese
    // input methods produce.
    const ProgramOutput padded = Run({L"import", File(L"丙.xlsx"), L"--bidder", L" \u3000丙 "});
    ASSERT_EQ(padded.status, 0) << padded.err;
    EXPECT_TRUE(padded.out.Contains(L"Imported the bid of 丙,"));
    // Adding a bidder who is already there under the trimmed name succeeds and adds nothing: 丙 is
    // counted once, with 甲 and 乙 beside it.
    EXPECT_EQ(Run({L"add-bidder", L"丙\u3000"}).status, 0);
    const std::vector<std::string> bidders = Bidders();
    EXPECT_EQ(std::ranges::count(bidders, "丙"), 1);
    EXPECT_EQ(bidders.size(), 3u);
    const ProgramOutput exported =
        Run({L"export-bill", L"--bidder", L" 甲\u3000", L"-o", Outside(L"甲.xlsx")});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_TRUE(CFileToolkit::FileExist(Outside(L"甲.xlsx")));
    ExpectRefused({L"export-bill", L"--bidder", L"庚", L"-o", Outside(L"庚.xlsx")}, {L"has no bid of 庚"});

    const std::pair<TextView, TextView> refused[] = {
        {L"", L"cannot be empty"},
        {L" \u3000 ", L"cannot be empty"},
        {L".", L"is no bidder's name"},
        {L"..", L"is no bidder's name"},
        {L"丁\u0001", L"control characters"},
        {L"丁\n戊", L"control characters"},
    };
    // Without --bidder the name comes from the file name. That of "..xlsx" before its extension is
    // ".", which is refused like a name typed by hand.
    fs::copy_file(NativePath(File(L"丙.xlsx")), NativePath(File(L"..xlsx")),
                  fs::copy_options::overwrite_existing);
    ExpectRefused({L"import", File(L"..xlsx")}, {L"is no bidder's name", L"--bidder gives another"});
    for (const auto& [name, reason] : refused) {
        // The same names go through both ways of creating a bidder, so the import cannot let in
        // one that add-bidder refuses.
        ExpectRefused({L"import", File(L"丙.xlsx"), L"--bidder", CString(name)}, {reason});
        ExpectRefused({L"add-bidder", CString(name)}, {reason});
    }
}

TEST_F(Slips, ABidThatIsAnotherBiddersFileGetsAWarningNamingThatBidder) {
    const CString copy = File(L"复制.xlsx");
    fs::copy_file(NativePath(File(L"甲.xlsx")), NativePath(copy), fs::copy_options::overwrite_existing);
    // The copy has another file name and goes to another bidder, so only the content can give it
    // away.
    const ProgramOutput outcome = Run({L"import", copy, L"--bidder", L"戊"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(outcome.err.Contains(L"byte for byte the bid of 甲")) << outcome.err;
    EXPECT_FALSE(outcome.err.Contains(L"乙"));

    // Its own bidder's earlier file is no other bidder's.
    const ProgramOutput again = Run({L"--yes", L"import", copy, L"--bidder", L"戊"});
    EXPECT_EQ(again.status, 0);
    EXPECT_FALSE(again.err.Contains(L"戊")) << again.err;

    // Nor is the bid that the bid phase replaces.
    ASSERT_EQ(Run({L"phase", L"投标"}).status, 0);
    ASSERT_EQ(Run({L"choose-bid", L"戊"}).status, 0);
    // The file now equals two stored bids, those of 甲 and of 戊. The bid of 戊 is the one being
    // replaced, so the warning must name 甲 alone.
    const ProgramOutput replacing = Run({L"--yes", L"import", copy, L"--bidder", L"己"});
    EXPECT_EQ(replacing.status, 0) << replacing.err;
    EXPECT_TRUE(replacing.out.Contains(L"Replace the bid of 戊 by that of 己?")) << replacing.out;
    EXPECT_TRUE(replacing.err.Contains(L"byte for byte the bid of 甲")) << replacing.err;
    EXPECT_FALSE(replacing.err.Contains(L"byte for byte the bid of 戊")) << replacing.err;
}

// A project's name can be given by add-project, by its item 单项工程名称 or by a later `set`, and each
// way has to refuse a name already taken. A space within the name does not make it another.
TEST_F(Slips, AProgrammeTakesEachProjectNameOnce) {
    ExpectRefused({L"add-project", sample::kProjectName}, {L"has a project", sample::kProjectName});
    ExpectRefused({L"add-project", L"青禾110kV 变电站新建工程"}, {L"has a project"});
    ExpectRefused({L"add-project", L"新工程", CString(L"单项工程名称=") + sample::kProjectName},
                  {L"has a project"});
    ExpectRefused({L"add-project", L" \u3000"}, {L"cannot be empty"});
    ASSERT_EQ(Run({L"add-project", L" 线路工程\u3000"}).status, 0);
    // The project was added with spaces around its name and is found without them, which shows
    // that the trimmed name was stored.
    EXPECT_EQ(Run({L"-p", L"线路工程", L"show", L"--json"}).status, 0);
    // -p takes a number as well as a name; 2 is the project just added.
    ExpectRefused({L"-p", L"2", L"set", CString(L"单项工程名称=") + sample::kProjectName},
                  {L"has a project"});
}

TEST_F(Slips, SetRefusesWhatNothingWouldReadAndSaysWhatItSet) {
    // The cases cover misspelt items, values that are no number, and items given to the wrong
    // owner among programme, project and bidder. 标包限价=a=b is split at its first sign, so its value
    // a=b is refused as no number. In the second case a valid item precedes a misspelt one, and
    // ExpectRefused sees to it that neither is stored.
    const struct {
        std::vector<CString> words;
        std::vector<TextView> reason;
    } refused[] = {
        {{L"set", L"单项限价=8000"}, {L"单项限价 is no information item", L"单项工程限价"}},
        {{L"set", L"单项工程限价=1200", L"单项限价=8000"}, {L"单项限价"}},
        {{L"set", L"单项工程限价=八千"}, {L"单项工程限价 takes a number of 万元, not 八千"}},
        {{L"set", L"行限价=1,200"}, {L"takes a number"}},
        {{L"set", L"单项价偏差范围=5"}, {L"no information item"}},
        {{L"set", L"单价偏差范围=五"}, {L"takes a number"}},
        {{L"set", L"标包限价=500"}, {L"item of the programme", L"--programme"}},
        {{L"set", L"--programme", L"1", L"标包限价=a=b"}, {L"标包限价 takes a number"}},
        {{L"set", L"--programme", L"1", L"单项工程限价=5"}, {L"item of a project"}},
        {{L"set", L"--bidder", L"甲", L"是否否决=是"}, {L"是否否决 takes 1 (rejected) or 0"}},
        {{L"set", L"是否否决=1"}, {L"是否否决 is an item of a bidder", L"--bidder"}},
        {{L"set", L"--programme", L"1", L"是否否决=1"}, {L"是否否决 is an item of a bidder"}},
        {{L"set", L"--bidder", L"甲", L"行限价=5"},
         {L"行限价 is an item of a project", L"leave out --bidder"}},
        {{L"add-programme", L"包号=包2", L"标报限价=9"},
         {L"no information item of a programme", L"标包限价"}},
        {{L"add-project", L"新工程", L"单项限价=9"}, {L"单项工程限价"}},
    };
    for (const auto& [words, reason] : refused) ExpectRefused(words, reason);

    // One command sets two items and clears a third, since an empty value after the sign removes
    // the item. The output is compared whole, with one line per item in the order given.
    const ProgramOutput project = Run({L"set", L"单项工程限价=1200", L"行限价=", L"备注=一期"});
    EXPECT_EQ(project.status, 0) << project.err;
    EXPECT_EQ(project.out, CString(L"Set 单项工程限价 = 1200 for project 1: ") + sample::kProjectName +
                               L"\nCleared 行限价 of project 1: " + sample::kProjectName +
                               L"\nSet 备注 = 一期 for project 1: " + sample::kProjectName + L"\n");
    const ProgramOutput programme = Run({L"set", L"--programme", L"1", L"标包限价=1500.5"});
    EXPECT_EQ(programme.out, L"Set 标包限价 = 1500.5 for programme 1\n");
    const ProgramOutput rejected = Run({L"set", L"--bidder", L" 甲", L"是否否决=1"});
    EXPECT_TRUE(rejected.out.StartsWith(L"Set 是否否决 = 1 for the bidder 甲 of project 1")) << rejected.err;
    const nlohmann::json shown = Shown();
    EXPECT_EQ(shown.at("information").at("单项工程限价"), "1200");
    // A cleared item is gone from the project, not kept with an empty value.
    EXPECT_FALSE(shown.at("information").contains("行限价"));
    EXPECT_EQ(shown.at("programme").at("information").at("标包限价"), "1500.5");
    EXPECT_EQ(shown.at("bidders").at(0).at("是否否决"), "1");
}

// A scoring export needs a folder and the others a workbook of a kind they can write. A path of
// the wrong sort is refused before anything is created or overwritten.
TEST_F(Slips, AnOutputThatNamesAFileIsRefusedWhereAFolderIsMeant) {
    const CString zip = Outside(L"x.zip");
    ExpectRefused({L"export-scores", L"-o", zip}, {L"names a file", L"folder"});
    EXPECT_FALSE(fs::exists(NativePath(zip)));

    ASSERT_TRUE(WriteFileBytes(zip, "mine"));
    ExpectRefused({L"export-scores", L"-o", zip}, {L"names a file"});
    EXPECT_EQ(ReadFileBytes(zip), "mine");

    // A workbook under a name of another kind would not open as one.
    const std::pair<std::vector<CString>, TextView> wrongKinds[] = {
        {{L"export-over-limit", L"-o", Outside(L"超限.xls")}, L"give a file *.xlsx"},
        {{L"export-over-limit", L"-o", Outside(L"超限.zip")}, L"give a file *.xlsx"},
        {{L"export-checks", L"-o", Outside(L"对比.txt")}, L"give a file *.xlsx or *.xls"},
        {{L"export-deviation", L"-o", Outside(L"偏差.zip")}, L"give an .xlsx or .xls file"},
    };
    for (const auto& [words, reason] : wrongKinds) {
        ExpectRefused(words, {L"is no", reason});
        EXPECT_FALSE(fs::exists(NativePath(words.back())));
    }
    // A bill can go out as a project file only if it came in as one, and the setup imported
    // workbooks.
    for (const TextView bill : {L"投标.kvl9z", L"投标.zip"}) {
        ExpectRefused({L"export-bill", L"-o", Outside(bill)},
                      {L"is no workbook", L"not imported from a project file"});
        EXPECT_FALSE(fs::exists(NativePath(Outside(bill))));
    }

    // The closing slash marks a folder although the name has a dot in it, so .v2 must not be taken
    // for a file's extension. The folder does not exist beforehand and is made by this export.
    const ProgramOutput scored = Run({L"export-scores", L"-o", Outside(L"评分.v2/")});
    EXPECT_EQ(scored.status, 0) << scored.err;
    EXPECT_TRUE(CFileToolkit::FileExist(Outside(L"评分.v2/评分报告.zip")));
}

// Uses a workspace of its own and not the fixture, because the project must bear a name with a
// slash from the start. A slash in a name would otherwise split the path of the reports that are
// named after it.
TEST(ASlashInTheProjectName, DoesNotBlockTheTenderCheck) {
    const WorkingFolder folder;
    constexpr TextView kName = L"松岭220kV/110kV变电站扩建工程";
    // No bids are needed: the checks compare the tender list with the limit price.
    const sample::Tender tender = sample::MakeTender(10, 0);
    sample::WriteBill(tender.list, Phase::Tender, folder.Path() + L"招标.xlsx");
    sample::WriteBill(tender.limitPrice, Phase::LimitPrice, folder.Path() + L"限价.xlsx");
    CFileToolkit::CreateDirectoryW(folder.Path() + L"reports");
    const std::vector<CString> commands[] = {
        {L"init"},
        {L"add-programme", L"标包类型=变电施工", L"包号=包1"},
        {L"add-project", CString(kName)},
        // The sample's sheets name another project.
        {L"--yes", L"import", folder.Path() + L"招标.xlsx"},
        {L"--yes", L"import", folder.Path() + L"限价.xlsx", L"--limit-price"},
        {L"export-checks", L"-o", folder.Path() + L"reports"},
    };
    for (const auto& words : commands) {
        std::vector<CString> line = {L"-w", folder.Path() + L"workspace"};
        line.insert(line.end(), words.begin(), words.end());
        const ProgramOutput outcome = RunProgramPrinting(line);
        ASSERT_EQ(outcome.status, 0) << Join(words, L" ") << '\n' << outcome.out << outcome.err;
    }
    // The slash has become an underscore in the folder's name, so the two reports lie in one
    // folder and not in a subfolder of 松岭220kV.
    const auto reports =
        CFileToolkit::ReadDirectory(folder.Path() + L"reports/松岭220kV_110kV变电站扩建工程");
    EXPECT_EQ(reports.size(), 2u);
}

}  // namespace
}  // namespace ledgerbridge::test

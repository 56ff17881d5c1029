/*
 * Runs the list commands through the test host and checks exit status, output, error text and what
 * the project holds afterwards. A test writes a workbook or package under a path of the host,
 * passes that path to a command, then reads the result through a later command or `project()`. The
 * fixture shares one sample tender and one workbook path, and many tests write that path several
 * times, so a command sees whatever was written last. Tests that mark items import the tender list
 * first, because a list is refused without it. The refusal tests take a count or a JSON snapshot
 * beforehand, to show that a failed command changed nothing.
 */
#include <gmock/gmock.h>

#include <functional>

#include "host/sample/lists.h"
#include "platform/crateline/package.h"
#include "platform/lattice/format.h"
#include "platform/lattice/zip.h"
#include "platform/spreadsheet/workbooks.h"
#include "plugin/import/lists/text_book.h"
#include "support/test_host.h"

namespace ledgerbridge::test {
namespace {

namespace sample = host::sample;
using test::lists::TextBook;
using test::lists::WriteTextBook;
using testing::HasSubstr;

class ListCommands : public testing::Test, protected TestHost {
protected:
    /// What a command that must succeed prints.
    std::string Done(const std::vector<CString>& words) {
        // The status is checked with EXPECT, so a failing command is reported with its error text
        // and the caller still gets the output. Warnings on the error stream are dropped here; a
        // test that needs them calls `Command` itself.
        const Outcome outcome = Command(words);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        return outcome.out.ToUtf8();
    }

    /// A list of the sample's project whose rows are "code|report", under these captions.
    CString WriteListBook(const CString& path, ListKind kind, const test::lists::Lines& rows,
                          const test::lists::Lines& captions = {L"序号|项目编码|项目名称|所属报表"},
                          TextView packageNumber = sample::kPackageNumber) const {
        // These five lines fill rows 1 to 5 of the sheet, with the values of rows 2 to 5 in column
        // C because of the double bar. A single caption line therefore lands in row 6 and the
        // first code in row 7, the rows that the expected messages name.
        test::lists::Lines lines = {
            eImportBillTypeToText(kind), L"标包类型||" + CString(sample::kPackageType),
            L"包号||" + CString(packageNumber), L"工程名称||" + CString(sample::kProgramName),
            L"单项工程名称||" + CString(sample::kProjectName)};
        lines.insert(lines.end(), captions.begin(), captions.end());
        for (const CString& row : rows) {
            // A row needs its bar even when the report is empty: "X-5|" is accepted, but a row
            // without a bar would make `cells.at(1)` throw.
            const std::vector<CString> cells = row.Split(L'|');
            // `lines.size()` serves as a running number, 6 for the first row after one caption
            // line. "X-1|建筑分部分项工程量清单" thus becomes "6|X-1|项目|建筑分部分项工程量清单", with the code in column
            // B and the report in column D, as in the default captions.
            lines.push_back(Format(L"{}|{}|项目|{}", lines.size(), cells.at(0), cells.at(1)));
        }
        return WriteTextBook(path, {{eImportBillTypeToText(kind), lines}});
    }

    /// "code|report" of the tender's item.
    CString Row(std::size_t index) const {
        // Gives the same "code|report" form that `WriteListBook` splits, so a test can mix real
        // items with invented codes. An index past the end throws through `at`.
        const sample::Item& item = tender.list.items.at(index);
        return item.code + L"|" + eProjectItemTypeToText(item.type);
    }

    /// A package whose "随机清单.zip" holds the workbooks.
    CString WritePackage(const std::vector<CString>& books) const {
        // The zip and the package have fixed names, so a second call in a test replaces the first
        // package. The zip stays on disk afterwards, and one test hands it to a command directly.
        const CString zip = Path(L"随机清单.zip");
        CLiteZipWrapper writer(zip);
        EXPECT_TRUE(writer.Create());
        for (const CString& each : books) writer.ZipFile(each);
        // The zip must be closed before it is packed, since an archive gets its directory of
        // entries at the end.
        EXPECT_TRUE(writer.Close());
        EXPECT_TRUE(Crateline::WritePackage(Path(L"package"), {zip}));
        return Path(L"package");
    }

    const sample::Tender tender = sample::MakeTender(30, 0);
    // The host is a base class and so is constructed before the members, which is why `Path` can
    // be called here.
    const CString book = Path(L"book.xlsx");
};

TEST_F(ListCommands, WhatTheyImportIsThereForTheNextCommand) {
    // The three commands read the same path, each after it was overwritten with another kind of
    // workbook.
    sample::WriteKeyBillLibrary(tender.list, book);
    Done({L"import-library", book});
    sample::WriteOwnerMaterials(book);
    Done({L"import-materials", book});
    sample::WritePriceIntervals(tender.limitPrice, book);
    Done({L"import-intervals", book});

    // By now the file holds the price intervals, so the library and the materials shown can come
    // only from what the earlier commands stored.
    EXPECT_THAT(Done({L"show-library"}), HasSubstr("变电类型工程: 28 rows"));
    EXPECT_THAT(Done({L"show-library", L"--materials"}), HasSubstr("WZ-0204\t组合电器\tZF12-126\t间隔"));
    EXPECT_EQ(project().GetQuantityMgr(L"价格区间", L"安装分部分项工程量清单").GetCount(), 15);
}

TEST_F(ListCommands, AClarificationIsReplacedOnlyWhenSomebodySaysSo) {
    // The check stores nothing: after it and two plain imports the project holds two
    // clarifications, not three.
    sample::WriteClarification(tender.list, book);
    Done({L"check-clarification", book});
    Done({L"import-clarification", book});
    Done({L"import-clarification", book});
    EXPECT_EQ(project().GetClarificationMgr().items().size(), 2u);
    // With "--no" the import adds no further entry, so the count stays at 2, where a plain import
    // would have made it 3.
    Done({L"import-clarification", book, L"--no"});
    EXPECT_EQ(project().GetClarificationMgr().items().size(), 2u);
}

// A clarification of another tender or project is refused with the item that differs, both values, and the
// command that gives the project the clarification's value; that command lets the import through. The check
// of the form passes, and warns that the import would refuse.
TEST_F(ListCommands, AClarificationOfAnotherProjectNamesTheItemAndTheCommandThatMatchesIt) {
    sample::WriteClarification(tender.list, book);
    // `differ` makes one item of the project deviate from the clarification, `line` is the report
    // of that item, and `command` is the remedy that the error text must quote.
    const struct {
        std::vector<CString> differ;
        const char* line;
        const wchar_t* command;
    } cases[] = {
        {{L"set", L"招标清单ID="},
         "招标清单ID：澄清文件为“ZB-2026-0418”，本工程未填写",
         L"set 招标清单ID=ZB-2026-0418"},
        {{L"set", L"--programme", L"1", L"工程名称=别的输变电工程"},
         "工程名称：澄清文件为“青禾110kV输变电工程”，本工程为“别的输变电工程”",
         L"set --programme 1 工程名称=青禾110kV输变电工程"},
        {{L"set", L"单项工程名称=别的变电站"},
         "单项工程名称：澄清文件为“青禾110kV变电站新建工程”，本工程为“别的变电站”",
         L"set 单项工程名称=青禾110kV变电站新建工程"},
    };
    // The rounds build on each other: each ends by running the suggested command, so the next
    // round starts from a matching project and differs in one item alone.
    for (const auto& c : cases) {
        Done(c.differ);
        // The count is 0 in the first round and 1 in the later ones, so the refusal is compared
        // with the count before it and not with a fixed number.
        const std::size_t before = project().GetClarificationMgr().items().size();
        const std::string command = "\"" + CString(c.command).ToUtf8() + "\"";
        const Outcome refused = Command({L"import-clarification", book});
        EXPECT_NE(refused.status, 0) << c.line;
        EXPECT_THAT(
            refused.err.ToUtf8(),
            HasSubstr("必填信息不匹配！请导入相同招标文件ID、工程名称、单项工程名称相同的澄清文件！"));
        EXPECT_THAT(refused.err.ToUtf8(), HasSubstr(c.line));
        EXPECT_THAT(refused.err.ToUtf8(), HasSubstr(command + " gives the project the clarification's"));
        EXPECT_EQ(project().GetClarificationMgr().items().size(), before);

        // The check of the same file succeeds, yet its error stream must carry the warning and the
        // same command as the refusal.
        const Outcome checked = Command({L"check-clarification", book});
        EXPECT_EQ(checked.status, 0) << checked.err;
        EXPECT_THAT(checked.err.ToUtf8(), HasSubstr("import-clarification refuses it"));
        EXPECT_THAT(checked.err.ToUtf8(), HasSubstr(command));

        // The suggested command is run word for word as printed. Splitting at blanks works because
        // none of the values contains one.
        Done(CString(c.command).Split(L' '));
        // "--no" keeps the count at 1 through all three rounds; plain imports would have raised it
        // to 3.
        Done({L"import-clarification", book, L"--no"});
        EXPECT_EQ(project().GetClarificationMgr().items().size(), 1u);
    }
    // An empty item differs too: the check says that the import refuses it, and no command can mend it.
    {
        // Empties the value beside the caption 工程名称 in the first sheet. Rows and columns count
        // from 0 here, so column 1 is B.
        const spreadsheet::BookPtr written = spreadsheet::OpenBook(book);
        spreadsheet::Sheet& sheet = *written->getSheet(0);
        for (const int row : sheet.usedRows()) {
            if (spreadsheet::CellText(sheet, row, 0) == L"工程名称") {
                ASSERT_TRUE(sheet.writeStr(row, 1, L""));
            }
        }
        ASSERT_TRUE(written->save(book));
    }
    for (const CString command : {L"import-clarification", L"check-clarification"}) {
        const Outcome outcome = Command({command, book});
        // One expression covers both commands: the import must fail and the check must pass,
        // though both name the empty item.
        EXPECT_EQ(outcome.status != 0, command == L"import-clarification") << outcome.err;
        EXPECT_THAT(outcome.err.ToUtf8(),
                    HasSubstr("the clarification's 工程名称 is empty; fill it in its sheet 必填信息"));
    }
    EXPECT_THAT(Command({L"check-clarification", book}).err.ToUtf8(),
                HasSubstr("import-clarification refuses it"));
    // Writes the complete clarification again, since the next case is about the differing ID and
    // not about the item emptied above.
    sample::WriteClarification(tender.list, book);

    // Where the workspace has several projects, the command names the one it sets.
    Done({L"add-project", L"间隔扩建"});
    // With two projects the ID is cleared in project 1 alone, and the quoted command must repeat
    // "-p 1"; the commands quoted above, with a single project, carry no such option.
    Done({L"set", L"-p", L"1", L"招标清单ID="});
    EXPECT_THAT(Command({L"-p", L"1", L"import-clarification", book}).err.ToUtf8(),
                HasSubstr("\"set -p 1 招标清单ID=ZB-2026-0418\""));
}

// The check says what the import would: a clarification without a row to import fails both.
TEST_F(ListCommands, AClarificationWithoutRowsFailsItsCheckAsItsImport) {
    // Starts from a valid clarification and blanks its rows, so that the lack of rows is the
    // single reason to refuse it.
    sample::WriteClarification(tender.list, book);
    {
        const spreadsheet::BookPtr written = spreadsheet::OpenBook(book);
        for (spreadsheet::Sheet* sheet : spreadsheet::Sheets(*written)) {
            // The sheet of required items stays filled in. Otherwise the refusal would be about a
            // mismatch with the project and not about the missing rows.
            if (sheet->name() == L"必填信息") continue;
            for (const int row : sheet->usedRows()) {
                for (const int col : sheet->usedCols(row)) {
                    // Rows count from 0, so 3 is the fourth row of the sheet, the first one below
                    // the captions. Blanking the captions as well would test a different fault of
                    // the form.
                    if (row >= 3) {
                        ASSERT_TRUE(sheet->writeStr(row, col, L""));
                    }
                }
            }
        }
        ASSERT_TRUE(written->save(book));
    }
    for (const CString command : {L"check-clarification", L"import-clarification"}) {
        const Outcome outcome = Command({command, book});
        EXPECT_NE(outcome.status, 0) << command;
        EXPECT_THAT(outcome.err.ToUtf8(), HasSubstr("澄清文件没有一行可导入")) << command;
        // A check that fails must not also print its message of success.
        EXPECT_THAT(outcome.out.ToUtf8(), testing::Not(HasSubstr("has the form of a clarification")));
    }
    EXPECT_TRUE(project().GetClarificationMgr().items().empty());
}

TEST_F(ListCommands, AListThatReachesNoProjectIsAFailure) {
    // The marks are put on items of the tender list, so that list has to be there before either
    // import.
    Import(tender.list, Phase::Tender);
    sample::WriteList(tender.list, ListKind::Key, book);
    // The second round repeats the import over the marks of the first. It must again report 8 rows
    // and 8 marks, so a list may be imported anew without being refused or counted twice.
    for (int round = 0; round < 2; ++round)
        EXPECT_THAT(
            Done({L"import-list", book}),
            HasSubstr("Marked project 1, 青禾110kV变电站新建工程, of programme 1: 关键清单 of 8 rows, 8 "
                      "items marked"));
    sample::WriteRandomListPackage(tender.list, Path(L"package"));
    EXPECT_THAT(Done({L"import-list", Path(L"package")}), HasSubstr("随机清单 of 6 rows, 6 items marked"));

    // The codes are still those of the tender, but the list is now written for 别的工程, which matches
    // no project here, so the failure comes from the heading and not from the rows.
    sample::WriteList(tender.list, ListKind::Key, book, L"别的工程");
    const Outcome outcome = Command({L"import-list", book});
    EXPECT_NE(outcome.status, 0);
    EXPECT_THAT(outcome.err.ToUtf8(), HasSubstr("no items for a project of this workspace"));
}

// Each list kind: a workbook whose sheets hold their headers alone is refused, with the sheet and the column
// where the codes were looked for, and what the workspace holds stays as the sample's workbooks left it.
TEST_F(ListCommands, AWorkbookThatWouldStoreNoRowIsRefusedAndTheStoredListStays) {
    // Every kind of list is stored first, so that each refusal below has something it could
    // wrongly wipe out.
    Import(tender.list, Phase::Tender);
    sample::WriteKeyBillLibrary(tender.list, book);
    Done({L"import-library", book});
    sample::WriteOwnerMaterials(book);
    Done({L"import-materials", book});
    sample::WritePriceIntervals(tender.limitPrice, book);
    Done({L"import-intervals", book});
    sample::WriteClarification(tender.list, book);
    Done({L"import-clarification", book});
    sample::WriteList(tender.list, ListKind::Key, book);
    Done({L"import-list", book});

    // A bill without items makes the sample's writers produce the sheets with their headers and no
    // rows.
    const sample::Bill none;
    const CString empty = Path(L"empty.xlsx");
    const CString bill = L"澄清标识|项目编码|项目名称|项目特征|计量单位|工程量";
    // Written by hand with the project's own ID and names, so that the import gets past the
    // comparison of the required items. The two blank lines put the captions in row 3, and the
    // codes are looked for from row 4 on, as the expected message says.
    const TextBook clarification = {
        {L"必填信息",
         {L"招标清单ID|" + CString(sample::kTenderListId), L"工程名称|" + CString(sample::kProgramName),
          L"单项工程名称|" + CString(sample::kProjectName)}},
        {L"建筑分部分项工程量清单", {L"", L"", bill}},
        {L"安装分部分项工程量清单", {L"", L"", bill}}};
    // Each library sheet gets a title in row 1 and captions in row 2, so the codes are looked for
    // from row 3 on.
    TextBook materials;
    for (const auto& [kind, name] : kLibrarySheets)
        materials.push_back({name, {L"甲供物资", L"序号|物料编码|物资名称|计量单位"}});

    // The writers are stored as functions because all cases use the same path: each file has to be
    // written just before its command, or the last one would replace the others.
    const struct {
        const wchar_t* command;
        std::function<void()> write;
        const char* cause;
    } cases[] = {
        {L"import-library", [&] { sample::WriteKeyBillLibrary(none, empty); },
         "工作表“变电类型工程”的B列“清单编码”第2行起"},
        {L"import-materials", [&] { WriteTextBook(empty, materials); },
         "工作表“配网工程”的B列“物料编码”第3行起"},
        {L"import-intervals", [&] { sample::WritePriceIntervals(none, empty); },
         "工作表“安装分部分项工程量清单”的B列“项目编码”第5行起"},
        {L"import-clarification", [&] { WriteTextBook(empty, clarification); },
         "工作表“建筑分部分项工程量清单”的B列“项目编码”第4行起"},
        {L"import-list", [&] { sample::WriteList(none, ListKind::Key, empty); },
         "stores no row, and the 关键清单 of that project stays as it was: its sheet 关键清单 names"},
    };
    for (const auto& c : cases) {
        c.write();
        const Outcome outcome = Command({c.command, empty});
        EXPECT_NE(outcome.status, 0) << CString(c.command);
        EXPECT_THAT(outcome.err.ToUtf8(), HasSubstr(c.cause)) << CString(c.command);
    }

    EXPECT_THAT(Done({L"show-library"}), HasSubstr("变电类型工程: 28 rows"));
    EXPECT_THAT(Done({L"show-library", L"--materials"}), HasSubstr("WZ-0204\t组合电器\tZF12-126\t间隔"));
    // The project's counts are read after a restart, so they cover what was saved and not just
    // what was in memory. They match the first imports: 15 intervals, 1 clarification and 8 rows
    // of the key list.
    Restart();
    EXPECT_EQ(project().GetQuantityMgr(L"价格区间", L"安装分部分项工程量清单").GetCount(), 15);
    EXPECT_EQ(project().GetClarificationMgr().items().size(), 1u);
    EXPECT_EQ(project().GetFlagList(ListKind::Key, L"分部分项工程量清单").GetCount(), 8);
}

// A list that would mark no item of the tender is refused with where its codes were looked for, whichever
// list it is, and what the workspace holds stays as it was.
TEST_F(ListCommands, AListThatWouldMarkNoItemIsRefusedAndTheStoredMarksStay) {
    // Both kinds of list are imported before the snapshot, so a refusal that cleared the marks of
    // either would change the JSON.
    Import(tender.list, Phase::Tender);
    sample::WriteList(tender.list, ListKind::Key, book);
    Done({L"import-list", book});
    sample::WriteRandomListPackage(tender.list, Path(L"package"));
    Done({L"import-list", Path(L"package")});
    const CString before = Command({L"show", L"--json"}).out;

    // The `{0}` is filled in later with the name of the list kind, which is also the name of the
    // sheet, so one text serves both kinds.
    const CString noColumn = L"row 6 of its sheet {0}, where the captions are read, has no column 项目编码";
    // The first case has correct captions and unknown codes. The other two have real codes, so
    // only the captions can be at fault: a blank line pushes them from row 6 to row 7, or the
    // column is called 编码 and not 项目编码.
    const struct {
        test::lists::Lines captions;
        test::lists::Lines rows;
        CString cause;
    } cases[] = {
        {{L"序号|项目编码|项目名称|所属报表"},
         {L"X-1|建筑分部分项工程量清单", L"X-2|安装分部分项工程量清单"},
         L"none of the 2 codes in column B (项目编码) of its sheet {0}, from row 7 on, is an item of the "
         L"tender "
         L"list of 青禾110kV变电站新建工程: X-1, X-2"},
        {{L"", L"序号|项目编码|项目名称|所属报表"}, {Row(0), Row(1)}, noColumn},
        {{L"序号|编码|项目名称|所属报表"}, {Row(0), Row(1)}, noColumn},
    };
    for (const ListKind kind : {ListKind::Key, ListKind::Random}) {
        for (const auto& c : cases) {
            WriteListBook(book, kind, c.rows, c.captions);
            std::vector<CString> words = {L"import-list", book};
            // `import-list` takes a workbook for a key list unless told otherwise; without this
            // word the random list would be refused for its kind.
            if (kind == ListKind::Random) words.push_back(L"--random");
            const Outcome outcome = Command(words);
            EXPECT_NE(outcome.status, 0) << c.cause;
            EXPECT_THAT(outcome.err.ToUtf8(),
                        HasSubstr("marks no item, and the " + eImportBillTypeToText(kind).ToUtf8() +
                                  " and the marks of that project stay as they were"));
            EXPECT_THAT(outcome.err.ToUtf8(),
                        HasSubstr(Format(c.cause, eImportBillTypeToText(kind)).ToUtf8()));
            // Compares everything that `show --json` prints, so a change elsewhere in the project
            // is caught along with one to the marks.
            EXPECT_EQ(Command({L"show", L"--json"}).out, before) << c.cause;
        }
    }
}

// The plug-in finds the project with its 包号 in full-width forms, and so does the reason of the refusal.
TEST_F(ListCommands, TheRefusalFindsTheProjectAsTheImportDoes) {
    Import(tender.list, Phase::Tender);
    // The code is unknown on purpose: the expected refusal speaks of "that project", which it can
    // do only once 包１ has been matched to the project's number.
    WriteListBook(book, ListKind::Key, {L"X-1|建筑分部分项工程量清单"}, {L"序号|项目编码|项目名称|所属报表"},
                  L"包１");
    const Outcome outcome = Command({L"import-list", book});
    EXPECT_NE(outcome.status, 0);
    EXPECT_THAT(outcome.err.ToUtf8(),
                HasSubstr("marks no item, and the 关键清单 and the marks of that project"));
}

TEST_F(ListCommands, AListBeforeTheTenderListIsToldToImportThatFirst) {
    // No tender list is imported here. The codes come from the sample's tender, so the missing
    // list is the one thing in the way.
    sample::WriteList(tender.list, ListKind::Key, book);
    const Outcome outcome = Command({L"import-list", book});
    EXPECT_NE(outcome.status, 0);
    EXPECT_THAT(outcome.err.ToUtf8(),
                HasSubstr("marks no item, and the 关键清单 and the marks of that project stay "
                          "as they were: 青禾110kV变电站新建工程 has no tender list yet, whose "
                          "items a list marks; \"import\" one in the phase 招标 first"));
}

// The codes are the tender's, but its stored report files are damaged: the refusal does not blame the codes.
TEST_F(ListCommands, AListRefusedForDamagedReportFilesDoesNotBlameItsCodes) {
    // Imports a sound tender first, then puts an archive with an unreadable report file in place
    // of its own.
    Import(tender.list, Phase::Tender);
    const CString folder = project().GetDataFolder();
    const CString damaged = Path(L"建筑分部分项工程量清单.trpt");
    ASSERT_TRUE(WriteFileBytes(damaged, "damaged"));
    // The name is appended directly to the folder, which relies on `GetDataFolder` ending in a
    // separator.
    CLiteZipWrapper zip(folder + L"招标_报表附件.zip");
    ASSERT_TRUE(zip.Create());
    zip.ZipFile(damaged);
    ASSERT_TRUE(zip.Close());
    // The archive must be closed before it is stored, and the project saved after that, so that
    // the next command works on the damaged files.
    project().StoreFolderZip(folder, L"招标_报表附件.zip");
    project().Save();

    // Uses a real code under the usual captions, which leaves the damaged files as the reason why
    // nothing is marked.
    WriteListBook(book, ListKind::Key, {Row(0)});
    const Outcome outcome = Command({L"import-list", book});
    EXPECT_NE(outcome.status, 0);
    EXPECT_THAT(outcome.err.ToUtf8(),
                HasSubstr("its codes are items of the tender list of 青禾110kV变电站新建工程, "
                          "but the tender's report files could not be read"));
}

TEST_F(ListCommands, TheRowsThatMarkNothingAreNamedByTheirCodes) {
    Import(tender.list, Phase::Tender);
    // A row whose column D names no bill report is not read at all.
    const CString item = Row(2).Left(Row(2).Find(L"|"));
    // Eight rows are written. Six name a bill report and are read: two real items and X-1 to X-4.
    // The real item under 措施项目清单 and X-5 with its empty report are left out.
    WriteListBook(
        book, ListKind::Key,
        {Row(0), L"X-1|建筑分部分项工程量清单", Row(1), L"X-2|安装分部分项工程量清单",
         L"X-3|安装分部分项工程量清单", L"X-4|建筑分部分项工程量清单", item + L"|措施项目清单", L"X-5|"});
    const Outcome outcome = Command({L"import-list", book});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_THAT(outcome.out.ToUtf8(), HasSubstr("关键清单 of 6 rows, 2 items marked"));
    // The codes come grouped by report, not in sheet order: X-1 and X-4 of the first report, then
    // X-2 of the second. Three are named and X-3 is counted as "1 more".
    EXPECT_THAT(outcome.err.ToUtf8(),
                HasSubstr("青禾110kV变电站新建工程: 4 rows of the 关键清单 mark no item of "
                          "the tender list: X-1, X-4, X-2 and 1 more"));
    EXPECT_THAT(
        outcome.err.ToUtf8(),
        HasSubstr("青禾110kV变电站新建工程: 2 rows of the 关键清单 name none of its bill reports "
                  "(建筑分部分项工程量清单 or 安装分部分项工程量清单) in column D (所属报表), and were not "
                  "imported: " +
                  item.ToUtf8() + ", X-5"));

    // So does a package, workbook by workbook.
    const CString listed =
        WriteListBook(Path(L"本工程.xls"), ListKind::Random, {Row(0), item + L"|措施项目清单"});
    // The package reports its skipped rows on standard output, with the name of the workbook, and
    // still succeeds because `Row(0)` marks an item.
    EXPECT_THAT(
        Done({L"import-list", WritePackage({listed})}),
        HasSubstr("“本工程.xls”：有1行的D列“所属报表”不是建筑分部分项工程量清单或安装分部分项工程量清单，"
                  "未导入：" +
                  item.ToUtf8()));
}

// Success is said only when a list marked items, and each workbook of the package that was left out is
// named; a zip of workbooks is told what the command takes.
TEST_F(ListCommands, APackageSaysWhichWorkbooksItLeftOut) {
    Import(tender.list, Phase::Tender);
    // Both workbooks hold real codes. They differ in the package number, so 别的包.xls is left out
    // for its heading, not for its rows.
    const CString ours = WriteListBook(Path(L"本工程.xls"), ListKind::Random, {Row(0), Row(1)});
    const CString other = WriteListBook(Path(L"别的包.xls"), ListKind::Random, {Row(2)},
                                        {L"序号|项目编码|项目名称|所属报表"}, L"包2");
    const std::string leftOut =
        "“别的包.xls”：C2至C5所写的“变电施工+包2+青禾110kV输变电工程+"
        "青禾110kV变电站新建工程”不对应任何一个单项工程，未导入";

    const std::string out = Done({L"import-list", WritePackage({ours, other})});
    // One message must hold both the success and the workbook left out, so that a partial import
    // does not read as a complete one.
    EXPECT_THAT(out, HasSubstr("[提示] 导入成功！\n" + leftOut));
    EXPECT_THAT(out, HasSubstr("随机清单 of 2 rows, 2 items marked"));

    // With the foreign workbook alone nothing is marked, so the same line about it now comes with
    // a failure and without the message of success.
    const Outcome none = Command({L"import-list", WritePackage({other})});
    EXPECT_NE(none.status, 0);
    EXPECT_THAT(none.out.ToUtf8(), testing::Not(HasSubstr("导入成功")));
    EXPECT_THAT(none.out.ToUtf8(), HasSubstr(leftOut));
    EXPECT_THAT(none.err.ToUtf8(), HasSubstr("was not imported in full, for the reasons above"));

    // This zip was left behind by the last `WritePackage` call, so the file exists and the refusal
    // is about its type.
    const Outcome zip = Command({L"import-list", L"--random", Path(L"随机清单.zip")});
    EXPECT_NE(zip.status, 0);
    EXPECT_THAT(zip.err.ToUtf8(),
                HasSubstr("is neither a workbook nor a package: import-list takes a key list or, "
                          "with --random, a random list (.xls, .xlsx), or the package (.tar)"));
    // The two rows of the first import are still there after both failures.
    EXPECT_EQ(project().GetFlagList(ListKind::Random, L"分部分项工程量清单").GetCount(), 2);
}

// A key list given for a random list, or the other way round, is told the command that takes it, and
// marks nothing.
TEST_F(ListCommands, AListOfTheOtherKindIsToldTheCommandThatImportsIt) {
    Import(tender.list, Phase::Tender);
    const CString before = Command({L"show", L"--json"}).out;
    const struct {
        ListKind written;
        std::vector<CString> words;
        const char* told;
    } cases[] = {
        {ListKind::Random,
         {L"import-list", book},
         "is a random list (随机清单), which \"import-list --random\" imports"},
        {ListKind::Key,
         {L"import-list", book, L"--random"},
         "is a key list (关键清单), which \"import-list\" imports"},
    };
    for (const auto& [written, words, told] : cases) {
        // The workbook is written in the kind that the command does not expect, so each case pairs
        // a valid list with the wrong command.
        sample::WriteList(tender.list, written, book);
        const Outcome outcome = Command(words);
        EXPECT_NE(outcome.status, 0) << told;
        EXPECT_THAT(outcome.err.ToUtf8(), HasSubstr(told));
        EXPECT_EQ(Command({L"show", L"--json"}).out, before) << told;
    }
}

// A list shares its sheets with a tender list; the bill import that refuses it names the list's own command,
// in either phase, and never how to set the phase.
TEST_F(ListCommands, AListGivenToTheBillImportIsToldTheCommandThatImportsIt) {
    Import(tender.list, Phase::Tender);
    // The expected names include their quotation marks. The closing one matters for "import-list",
    // which would otherwise also match the advice for "import-list --random".
    const struct {
        std::function<void()> write;
        const char* command;
    } cases[] = {
        {[&] { sample::WriteKeyBillLibrary(tender.list, book); }, "\"import-library\""},
        {[&] { sample::WriteOwnerMaterials(book); }, "\"import-materials\""},
        {[&] { sample::WritePriceIntervals(tender.limitPrice, book); }, "\"import-intervals\""},
        {[&] { sample::WriteClarification(tender.list, book); }, "\"import-clarification\""},
        {[&] { sample::WriteList(tender.list, ListKind::Key, book); }, "\"import-list\""},
        {[&] { sample::WriteList(tender.list, ListKind::Random, book); }, "\"import-list --random\""},
    };
    // Begins with 评标 and ends with 招标, so the advice is checked both in the phase of the tender
    // import and outside it.
    for (const CString phase : {L"评标", L"招标"}) {
        Done({L"phase", phase});
        for (const auto& c : cases) {
            // The file is written anew for each command, since all six kinds share one path.
            c.write();
            const Outcome outcome = Command({L"import", book});
            EXPECT_NE(outcome.status, 0) << c.command;
            EXPECT_THAT(outcome.err.ToUtf8(), HasSubstr(c.command)) << phase;
            EXPECT_THAT(outcome.err.ToUtf8(), testing::Not(HasSubstr("sets the phase"))) << c.command;
        }
    }
}

// The random lists' package is no project file: import and check, in every phase, name its command.
TEST_F(ListCommands, TheRandomListsPackageGivenToTheBillImportIsToldTheCommandThatImportsIt) {
    Import(tender.list, Phase::Tender);
    // The list goes inside a zip inside a package, the form that `import-list` takes for random
    // lists.
    const CString list = Path(L"随机清单.xls");
    sample::WriteList(tender.list, ListKind::Random, list);
    const CString package = WritePackage({list});
    for (const CString phase : {L"招标", L"投标", L"评标"}) {
        Done({L"phase", phase});
        for (const CString command : {L"import", L"check"}) {
            const Outcome outcome = Command({command, package, L"--yes"});
            EXPECT_EQ(outcome.status, 1) << phase << command;
            EXPECT_THAT(outcome.err.ToUtf8(),
                        HasSubstr(" is a package of random lists (随机清单), which \"import-list\" imports"))
                << phase << command;
        }
    }
    // After three phases with two commands each, no row of the random list may have reached the
    // project.
    EXPECT_EQ(project().GetFlagList(ListKind::Random, L"分部分项工程量清单").GetCount(), 0);
}

// Sheets whose names carry blanks or invisible characters, and captions with a blank, are those of the
// library, the material list and the price intervals: their own commands import them, and the bill import
// that refuses them names those commands.
TEST_F(ListCommands, ListSheetsAreKnownWhateverBlanksOrInvisibleCharactersTheirNamesCarry) {
    Import(tender.list, Phase::Tender);
    // Puts a zero-width space after the second character and a full-width blank at the end. The
    // name looks almost the same when displayed but no longer compares equal to the plain one.
    const auto blurred = [](const CString& name) {
        return name.Left(2) + L"\u200b" + name.Mid(2) + L"\u3000";
    };
    TextBook library, materials;
    for (const auto& [kind, name] : kLibrarySheets) {
        library.push_back(
            {blurred(name), {L"序号|清单编码 |清单名称|计量单位", L"1|010101001001|平整场地|m2"}});
        materials.push_back(
            {blurred(name), {L"甲供物资", L"序号|物料编码|物资名称 |计量单位", L"1|W1|电缆|m"}});
    }
    // The captions take rows 3 and 4 and the single data row is row 5, where the codes of the
    // price intervals are looked for.
    const test::lists::Lines intervalRows = {L"价格区间表", L"",
                                             L"序号|项目编码|项目名称|价格区间表综合单价||备注",
                                             L"|||参考上限|参考下限", L"1|010101001001|平整场地|#20|#15|"};
    const TextBook intervals = {{L"建筑分部分项工程量清单 ", intervalRows},
                                {L"安装\u200b分部分项工程量清单", intervalRows}};
    // The cases refer to the workbooks above without copying them, so those must outlive the loop.
    const struct {
        const wchar_t* command;
        const TextBook& book;
        const char* imported;
    } cases[] = {
        {L"import-library", library, "变电类型工程: 1 rows"},
        {L"import-materials", materials, "配网工程: 1 rows"},
        {L"import-intervals", intervals, "安装分部分项工程量清单: 1 rows"},
    };
    // The same file goes first to its own command, which must import one row per sheet, and then
    // to the bill import, which must refuse it and name that command. Both have to recognise the
    // altered sheet names.
    for (const auto& c : cases) {
        WriteTextBook(book, c.book);
        EXPECT_THAT(Done({c.command, book}), HasSubstr(c.imported)) << CString(c.command);
        const Outcome outcome = Command({L"import", book});
        EXPECT_NE(outcome.status, 0);
        EXPECT_THAT(outcome.err.ToUtf8(), HasSubstr("\"" + CString(c.command).ToUtf8() + "\""))
            << outcome.err;
    }
}

}  // namespace
}  // namespace ledgerbridge::test

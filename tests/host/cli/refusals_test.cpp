// A refusal names its cause, and a check says what the import would say.

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>

#include "platform/lattice/zip.h"
#include "platform/spreadsheet/workbooks.h"
#include "support/test_host.h"

namespace ledgerbridge::host {
namespace {

using test::TestHost;
using testing::HasSubstr;
using testing::Not;

// Feeds the import and export commands workbooks and folders that are damaged, miscaptioned or
// absent, and checks the exit status, the message and what is left in the workspace. The fixture
// holds one host and one sample tender; a test writes that tender to a file, spoils a cell or a
// sheet, and hands the path to a command. Where a refusal must leave no trace, a snapshot of the
// state is taken before the command and compared afterwards. Tests about bids import the tender
// first and then switch to the evaluation phase, in that order.
class Refusals : public testing::Test {
protected:
    // The JSON is the snapshot that tests compare, so a change is noticed only where this command
    // prints it.
    std::string Shown() { return host.Command({L"show", L"--json"}).out.ToUtf8(); }

    /// The tender list as a workbook, with `edit` applied to its sheet of building items.
    CString TenderList(TextView name, const std::function<void(spreadsheet::Sheet&)>& edit = {}) {
        // The file is complete before any edit. An edit reopens it, changes the sheet in memory
        // and saves over the same path, so the returned path names the edited workbook.
        const CString file = host.Path(name);
        sample::WriteBill(tender.list, Phase::Tender, file);
        if (edit) {
            // The sheet is reached through this book, which therefore has to stay alive until the
            // edit is done and saved.
            const spreadsheet::BookPtr book = spreadsheet::OpenBook(file);
            edit(*spreadsheet::FindSheet(*book, eProjectItemTypeToText(ItemType::Building)));
            EXPECT_TRUE(book->save(file));
        }
        return file;
    }

    TestHost host;
    // Several tests take bids.front(), so the tender must come with at least one bid.
    const sample::Tender tender = sample::MakeTender(6, 1);
};

/// The cell whose text is `text`, in the first rows.
std::pair<int, int> Find(const spreadsheet::Sheet& sheet, TextView text) {
    // Rows and columns count from 0, and the scan goes row by row, so the topmost match wins. The
    // comparison is exact: a caption with an extra character is not found.
    for (int row = 0; row < 10; ++row) {
        for (const int col : sheet.usedCols(row)) {
            if (spreadsheet::CellString(sheet, row, col) == text) return {row, col};
        }
    }
    // The failure does not stop the test; the caller goes on with the first cell, and the test is
    // reported as failed all the same.
    ADD_FAILURE() << "no cell holds " << ToUtf8(text);
    return {0, 0};
}

/// An encrypted workbook is a container that holds its package where a workbook would hold its stream.
std::string Encrypted(std::string xls) {
    // Directory names are stored as UTF-16 with the low byte first, so a zero byte after each
    // character is enough, for ASCII only.
    const auto utf16 = [](std::string_view ascii) {
        std::string wide;
        for (const char c : ascii) wide += {c, '\0'};
        return wide;
    };
    constexpr std::size_t kNameSize = 64;  // A directory entry starts with its name, then the name's size.
    // The two zero bytes are the terminator of the name. With them the search cannot stop at a
    // longer name that merely begins with Workbook.
    const std::size_t entry = xls.find(utf16("Workbook") + std::string(2, '\0'));
    EXPECT_NE(entry, std::string::npos);
    const std::string name = utf16("EncryptedPackage") + std::string(2, '\0');
    // The new name takes 16 characters, or 32 bytes, and 2 for its terminator; 30 zero bytes fill
    // the field up to 64. Replacing exactly 64 bytes keeps every later offset of the container
    // valid.
    xls.replace(entry, kNameSize, name + std::string(kNameSize - name.size(), '\0'));
    // The size counts the terminator, so it is 34 here and fits into the low byte of the field.
    xls[entry + kNameSize] = static_cast<char>(name.size());
    return xls;
}

TEST_F(Refusals, AWorkbookThatCannotBeOpenedIsRefusedWithItsReasonAndNoClaimOfProgress) {
    // Both formats are written from the same tender, so the damaged copies below start from
    // workbooks that were whole.
    const CString sound = TenderList(L"招标.xlsx");
    const std::string xlsx = ReadFileBytes(sound).value();
    sample::WriteBill(tender.list, Phase::Tender, host.Path(L"招标.xls"));
    const std::string xls = ReadFileBytes(host.Path(L"招标.xls")).value();

    ASSERT_TRUE(WriteFileBytes(host.Path(L"readme.txt"), "a note"));
    // This is a proper zip archive with a text file as its only entry, so the refusal has to come
    // from what the package holds, not from its format. It must be closed before the import reads
    // it.
    CLiteZipWrapper zip(host.Path(L"document.xlsx"));
    ASSERT_TRUE(zip.Create());
    zip.ZipFile(host.Path(L"readme.txt"));
    ASSERT_TRUE(zip.Close());
    ASSERT_TRUE(WriteFileBytes(host.Path(L"large.xlsx"), ""));
    // Stretching an empty file gives it a size of 300 MB, above the limit of 256, without the test
    // having to build that content.
    std::filesystem::resize_file(NativePath(host.Path(L"large.xlsx")), std::uintmax_t{300} << 20);

    const struct {
        TextView name;
        // No value means that the file was made above and must not be overwritten. An empty string
        // is a value: it writes a file of zero bytes.
        std::optional<std::string> bytes;
        TextView reason;
    } cases[] = {
        {L"empty.xlsx", "", L"it is empty"},
        {L"cut.xlsx", xlsx.substr(0, xlsx.size() / 2), L"it is truncated"},
        {L"cut.xls", xls.substr(0, xls.size() / 2), L"it is truncated"},
        {L"text.xlsx", "项目编码,工程量\n", L"it is no workbook: neither .xlsx nor .xls"},
        {L"document.xlsx", std::nullopt, L"its package holds no workbook"},
        {L"encrypted.xls", Encrypted(xls), L"it is encrypted"},
        {L"encrypted.xlsx", Encrypted(xls), L"it is encrypted"},
        {L"large.xlsx", std::nullopt, L"it is larger than 256 MB"},
    };
    const std::string before = Shown();
    for (const auto& [name, bytes, reason] : cases) {
        if (bytes) {
            ASSERT_TRUE(WriteFileBytes(host.Path(name), *bytes));
        }
        // The encrypted bytes are tried under both extensions and must give the same reason, so
        // the extension cannot decide it.
        const auto outcome = host.Command({L"import", host.Path(name)});
        EXPECT_EQ(outcome.status, 1) << ToUtf8(name);
        EXPECT_THAT(outcome.err.ToUtf8(),
                    HasSubstr("文件损坏!\nThe workbook cannot be opened: " + ToUtf8(reason)));
        EXPECT_THAT(outcome.out.ToUtf8(), Not(HasSubstr("完成报表数据生成"))) << ToUtf8(name);
    }
    // These commands read workbooks too and must give the same reason. They use the cut file that
    // the loop above has written, so this loop has to come second.
    for (const TextView command : {L"import-library", L"import-intervals", L"import-clarification",
                                   L"check-clarification", L"import-list", L"check"}) {
        const auto outcome = host.Command({command, host.Path(L"cut.xls")});
        EXPECT_EQ(outcome.status, 1) << ToUtf8(command);
        EXPECT_THAT(outcome.err.ToUtf8(), HasSubstr("\nThe workbook cannot be opened: it is truncated"))
            << ToUtf8(command);
    }
    EXPECT_EQ(Shown(), before);

    // The counterpart of the refusals: a whole file does print the progress lines, which gives
    // their absence above its meaning.
    const auto imported = host.Command({L"import", sound});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_THAT(imported.out.ToUtf8(), HasSubstr("完成报表数据生成\n  完成工程量数据解析\nImported"));
}

TEST_F(Refusals, ACaptionThatDiffersIsNamedWithTheOneExpected) {
    // Each variant changes the one caption in a different way, and the message must tell the
    // variants apart.
    const CString renamed = TenderList(L"改名.xlsx", [](spreadsheet::Sheet& sheet) {
        const auto [row, col] = Find(sheet, L"工程量");
        sheet.writeStr(row, col, L"工程数量");
    });
    // A character that does not show must not make two captions read alike.
    const CString hidden = TenderList(L"隐藏.xlsx", [](spreadsheet::Sheet& sheet) {
        const auto [row, col] = Find(sheet, L"工程量");
        sheet.writeStr(row, col, L"工程\u200b数量");
    });
    // The caption moves from column F, index 5, to index 8, which is I. The message must then name
    // both the wrong caption and the place where the right one stands.
    const CString moved = TenderList(L"移位.xlsx", [](spreadsheet::Sheet& sheet) {
        const auto [row, col] = Find(sheet, L"工程量");
        sheet.writeStr(row, col, L"数量");
        sheet.writeStr(row, col + 3, L"工程量");
    });
    // A number above the header ends the rows in which it is looked for.
    const CString lowered = TenderList(L"下移.xlsx", [](spreadsheet::Sheet& sheet) {
        const int header = Find(sheet, L"序号").first;
        // The header stands at index 2. Inserting rows 2 to 10 pushes it down by 9 to index 11,
        // which the message calls A12; the number then goes into row 3, so the search covers only
        // rows 1 and 2.
        sheet.insertRow(header, header + 8);
        sheet.writeNum(header, 0, 2026);
    });
    // A detail is only a part of the message, so one file may appear twice to check two parts of
    // it.
    const struct {
        CString file;
        std::string detail;
    } cases[] = {
        {renamed,
         R"(Sheet "建筑分部分项工程量清单", column F: the caption is "工程数量" where "工程量" is expected; )"
         R"(its header was looked for in rows 1 to )"},
        {hidden, R"(column F: the caption is "工程<U+200B>数量" where "工程量" is expected)"},
        {moved,
         R"(column F: the caption is "数量" where "工程量" is expected; its header was looked for in rows )"},
        {moved, R"(; "工程量" stands in I3)"},
        {lowered,
         R"(where "序号" is expected; its header was looked for in rows 1 to 2, above row 3, the first )"
         R"(that holds a number; "序号" stands in A12)"},
    };
    const std::string before = Shown();
    for (const auto& [file, detail] : cases) {
        const auto outcome = host.Command({L"import", file});
        EXPECT_EQ(outcome.status, 1);
        EXPECT_THAT(outcome.err.ToUtf8(),
                    HasSubstr("存在表头不规范的报表：建筑分部分项工程量清单。不允许导入!!\n"));
        EXPECT_THAT(outcome.err.ToUtf8(), HasSubstr(detail));
        // Only the building sheet was edited, so the refusal must not blame a sheet of the
        // installation items.
        EXPECT_THAT(outcome.err.ToUtf8(), Not(HasSubstr("安装分部分项")));
    }
    EXPECT_EQ(Shown(), before);
}

TEST_F(Refusals, CaptionsAndSheetNamesAreReadWithoutCharactersThatDoNotShow) {
    const CString file = TenderList(L"招标.xlsx", [](spreadsheet::Sheet& sheet) {
        const auto [row, col] = Find(sheet, L"工程量");
        // The characters stand before, within and after the caption, so trimming the ends alone
        // would not be enough.
        sheet.writeStr(row, col, L"\u200b工程\u2060量\ufeff");
        sheet.setName(sheet.name() + L"\u200b");
    });
    const auto outcome = host.Command({L"import", file});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // The renamed sheet must be taken for the expected one, and so be reported neither as lacking
    // nor as superfluous.
    EXPECT_THAT(outcome.err.ToUtf8(), Not(HasSubstr("建筑分部分项工程量清单")));
    // A status of 0 alone would not show that rows were stored; the code of the first item does.
    EXPECT_THAT(Shown(), HasSubstr(ToUtf8(tender.list.items.front().code)));
}

TEST_F(Refusals, CaptionsThatSlippedBelowTheirMergedCellsAreFoundAndTold) {
    host.Import(tender.list, Phase::Tender);
    host.SetPhase(Phase::Evaluation);
    const CString file = host.Path(L"投标.xlsx");
    sample::WriteBill(tender.bids.front(), Phase::Bid, file);
    const spreadsheet::BookPtr book = spreadsheet::OpenBook(file);
    spreadsheet::Sheet& sheet = *spreadsheet::FindSheet(*book, L"建筑分部分项工程量清单计价表");
    const auto [row, col] = Find(sheet, L"序号");
    // The rest of the test relies on a caption merged over two rows of one column, so the layout
    // is made certain before it is changed.
    ASSERT_EQ(sheet.getMerge(row, col), (spreadsheet::Range{row, row + 1, col, col}));
    // As a program that moves the texts one row down, but not the merged ranges.
    for (const int each : sheet.usedCols(row)) {
        // Only captions whose merged cells end one row below the header are moved; the others stay
        // where they are.
        if (!sheet.getMerge(row, each) || sheet.getMerge(row, each)->lastRow != row + 1) continue;
        // The text is copied before its old cell is emptied, for the second write would otherwise
        // leave nothing to copy.
        sheet.writeStr(row + 1, each, spreadsheet::CellString(sheet, row, each));
        sheet.writeStr(row, each, L"");
    }
    ASSERT_TRUE(book->save(file));

    const std::string before = Shown();
    const auto outcome = host.Command({L"import", file});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(Shown(), before);
    EXPECT_THAT(
        outcome.err.ToUtf8(),
        HasSubstr(R"(its header was looked for in rows 1 to 6; "序号" stands in A4, inside the merged )"
                  R"(cells A3:A4, whose first cell is empty)"));
}

TEST_F(Refusals, AReportForAFolderThatDoesNotExistSaysSoAlone) {
    host.Import(tender.list, Phase::Tender);
    const CString target = host.Path(L"没有/检测.xlsx");
    const auto outcome = host.Command({L"export-checks", L"-o", target});
    EXPECT_EQ(outcome.status, 1);
    // Neither a busy file nor the target, which was never written.
    EXPECT_EQ(outcome.out, L"");
    EXPECT_THAT(outcome.err.ToUtf8(),
                HasSubstr("the folder " + host.Path(L"没有/").ToUtf8() + " does not exist"));
    // The command must not create the folder on its own either.
    EXPECT_FALSE(CFileToolkit::DirectoryExist(host.Path(L"没有")));
}

TEST_F(Refusals, AComparisonOfNoBidsSaysHowToImportOne) {
    host.Import(tender.list, Phase::Tender);
    ASSERT_EQ(host.Command({L"phase", L"评标"}).status, 0);
    const CString target = host.Path(L"对比.xlsx");
    for (const TextView command :
         {L"export-checks", L"export-deviation", L"export-share", L"export-same-price"}) {
        // The commands share one target, which must still be absent after each of them.
        const auto outcome = host.Command({command, L"-o", target});
        EXPECT_EQ(outcome.status, 1) << ToUtf8(command);
        EXPECT_THAT(outcome.err.ToUtf8(), HasSubstr(R"( has no bid to compare)")) << ToUtf8(command);
        EXPECT_THAT(outcome.err.ToUtf8(), HasSubstr(R"("import FILE --bidder NAME" imports one)"))
            << ToUtf8(command);
        EXPECT_FALSE(CFileToolkit::FileExist(target));
    }
}

TEST_F(Refusals, ACheckSaysWhatTheImportWouldAndKeepsNothing) {
    // Indexes 4 and 5 are cell F5, in the column of the quantities, which thus gets a text instead
    // of a number.
    const CString refused =
        TenderList(L"拒.xlsx", [](spreadsheet::Sheet& sheet) { sheet.writeStr(4, 5, L"1.5万"); });
    const CString noted = TenderList(L"注.xlsx");
    {
        const spreadsheet::BookPtr book = spreadsheet::OpenBook(noted);
        // An additional sheet brings a warning, not a refusal, so the two files cover both
        // outcomes.
        book->addSheet(L"随手记");
        ASSERT_TRUE(book->save(noted));
    }
    const std::string before = Shown();
    // The check runs before the import of the same file, and the state is compared between the
    // two. The noted file has to come last, because its import changes the state that the snapshot
    // describes.
    for (const CString& file : {refused, noted}) {
        const auto checked = host.Command({L"check", file});
        EXPECT_EQ(Shown(), before);
        const auto imported = host.Command({L"import", file});
        EXPECT_EQ(checked.status, imported.status);
        EXPECT_EQ(checked.err, imported.err);
        EXPECT_THAT(checked.out.ToUtf8(), Not(HasSubstr("Imported")));
    }
    EXPECT_THAT(host.Command({L"check", noted}).err.ToUtf8(), HasSubstr("warning: 多余报表：随手记。"));

    host.SetPhase(Phase::Evaluation);
    sample::WriteBill(tender.bids.front(), Phase::Bid, host.Path(L"乙.xlsx"));
    // The import above changed the project, so the check of a bid needs a snapshot of its own.
    const std::string tenderOnly = Shown();
    const auto checkedBid = host.Command({L"check", host.Path(L"乙.xlsx")});
    EXPECT_EQ(checkedBid.status, 0) << checkedBid.err;
    EXPECT_THAT(checkedBid.out.ToUtf8(), HasSubstr("passes the checks of an import, and was not imported"));
    EXPECT_EQ(Shown(), tenderOnly);

    // No bidder is given; the warning below shows that the name 乙 comes from the name of the file.
    ASSERT_EQ(host.Command({L"import", host.Path(L"乙.xlsx")}).status, 0);
    const std::string withBid = Shown();
    EXPECT_THAT(
        host.Command({L"check", host.Path(L"乙.xlsx")}).err.ToUtf8(),
        HasSubstr("warning: the project has a bid of 乙 already, which an import replaces only on Yes"));
    EXPECT_EQ(Shown(), withBid);
}

}  // namespace
}  // namespace ledgerbridge::host

/*
 * Tests the export of a bill to a workbook or to the stored project file, through the facade and
 * through the command. Most tests import a sample bill, export it and then read the result or
 * import it again and compare the records. Templates and report lists come from the host's
 * configuration, which some tests edit or move to see which one the export uses. Failures must
 * leave an existing target untouched, and the fixture checks after every test that no working
 * files are left over.
 */
#include <gmock/gmock.h>

#include "host/sample/project_file.h"
#include "platform/lattice/files.h"
#include "platform/spreadsheet/workbooks.h"
#include "reportdata/trpt_document.h"
#include "support/test_host.h"

namespace ledgerbridge {
namespace {

namespace sample = host::sample;
using namespace spreadsheet;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr TextView kBuildingBill = L"建筑分部分项工程量清单";

// The fixture is itself a test host, so its helpers and members are used directly. Its destructor
// runs before that of the host, while the folders to be searched for leftovers still exist.
class ReportFileExport : public testing::Test, public test::TestHost {
protected:
    ~ReportFileExport() override { EXPECT_THAT(LeftOvers(), IsEmpty()); }

    /// Whether the facade reports success.
    bool Export(Phase form, const CString& target) {
        exporter().ExportReportFile(&project(), ePrjPhaseTypeToText(form), target, true);
        // The outcome is read from the last message, so this helper suits only exports that
        // announce it; a silent one may leave the list empty.
        return windows.messages.back() == L"导出成功！";
    }

    void ImportFile(const CString& path, bool limitPrice = false, TextView note = L"") {
        CString error;
        // An import can succeed and still leave a text, such as a list of missing reports. The
        // note is compared on success too, so an unexpected one fails the test.
        ASSERT_TRUE(importer().ImportFile(path, &project(), error, true, nullptr, limitPrice)) << error;
        EXPECT_EQ(error, CString(note));
    }

    /// Every record of a part, one line each.
    std::vector<CString> Records(TextView part) {
        std::vector<CString> lines;
        for (const CString& report : project().ReportsOf(part)) {
            for (const IQuantityRecord* record : project().GetQuantityMgr(part, report).Records()) {
                // The reference stays valid because nothing else is added to the vector until the
                // line is complete.
                CString& line = lines.emplace_back(report);
                for (const TextView name : {L"serial", L"code", L"name", L"feature", L"model", L"unit",
                                            L"quantity", L"price", L"total", L"base", L"rate", L"remark"})
                    line += L"|" + record->GetValue(name);
            }
        }
        return lines;
    }

    void MoveConfig(TextView from, TextView to) {
        // The new place may lie in a folder that does not exist yet.
        CFileToolkit::CreateDirectoryW(CFileToolkit::GetFileDirectory(ConfigPath(to)));
        ASSERT_TRUE(CFileToolkit::MoveFileW(ConfigPath(from), ConfigPath(to)));
    }

    sample::Tender tender_ = sample::MakeTender(12, 2);
};

TEST_F(ReportFileExport, EveryFormImportsAgainToTheSameRecords) {
    // The digits must survive in full and not as rounded for display. The text below would turn
    // into a formula, or break the markup of the file, if it were written without care.
    tender_.list.items[0].quantity = 1234.56789;
    tender_.list.items[1].feature = L"=1+1\n<第二行> & \"引号\"";
    for (const Phase form : {Phase::Tender, Phase::LimitPrice, Phase::Bid}) {
        const bool limitPrice = form == Phase::LimitPrice;
        const sample::Bill& bill = form == Phase::Tender ? tender_.list
                                   : limitPrice          ? tender_.limitPrice
                                                         : tender_.bids[0];
        // A bill's records are kept under its bidder, while the limit price has an identifier of
        // its own.
        const CString part = limitPrice ? CString(kLimitPriceId) : bill.bidder;
        // The limit price is handled in the tender phase; it is the form, not the phase, that
        // tells it from the list.
        SetPhase(form == Phase::Bid ? Phase::Bid : Phase::Tender);
        Import(bill, form);
        const std::vector<CString> imported = Records(part);
        // Guards against comparing two empty lists below.
        ASSERT_GT(imported.size(), bill.items.size());

        for (const TextView extension : {L".xlsx", L".XLS"}) {
            // An imported bid is filed under the name of its file, so the file must be called
            // after the bidder for the records to meet again.
            const CString target = Path((form == Phase::Bid ? bill.bidder : L"导出") + extension);
            SCOPED_TRACE(ePrjPhaseTypeToText(form) + extension);
            ASSERT_TRUE(Export(form, target));
            ImportFile(target, limitPrice);
            // Importing the bill a second time must replace its records; added ones would make the
            // list longer than before.
            EXPECT_EQ(Records(part), imported);
        }
    }
}

TEST_F(ReportFileExport, TheWorkbookCarriesNameIdentifierNotesAndTheTemplatesFormats) {
    info().Set(PrjInfo::TenderListId, L"A&B");
    Import(tender_.list, Phase::Tender);
    ASSERT_TRUE(Export(Phase::Tender, Path(L"a.xlsx")));

    const BookPtr book = OpenBook(Path(L"a.xlsx"));
    const Sheet& bill = *FindSheet(*book, kBuildingBill);
    EXPECT_EQ(CellText(bill, 1, 0), L"工程名称：" + CString(sample::kProjectName));
    // In a footer & starts a control code, so the one in the identifier has to be doubled. &L and
    // &R open the left and the right section.
    EXPECT_TRUE(bill.footer().StartsWith(L"&LID : A&&B&R")) << bill.footer();
    const int lastRow = bill.lastRow() - 1;
    EXPECT_EQ(bill.cellType(lastRow, 1), CellType::String) << "a code keeps its leading zero";
    EXPECT_EQ(bill.cellType(lastRow, 5), CellType::Number);
    EXPECT_EQ(bill.cellFormat(lastRow, 6)->border(), BorderStyle::Thin);

    const Sheet& notes = *FindSheet(*book, L"总说明");
    EXPECT_TRUE(CellText(notes, 2, 0).StartsWith(L"1、工程概况"));
    EXPECT_TRUE(CellText(notes, 3, 0).StartsWith(L"2、编制依据"));
    // The two notes fill the rows 2 and 3, and nothing may follow them.
    EXPECT_EQ(notes.lastRow(), 4);
}

TEST_F(ReportFileExport, AUsersTemplateDecidesTheColumnsAndKeepsItsClosingLines) {
    Import(tender_.list, Phase::Tender);
    const CString bookTemplate = ConfigPath(L"报表模板/招标/变电工程.xlsx");
    const BookPtr edited = OpenBook(bookTemplate);
    // Removing the features moves the quantity from column 5 to 4, where it is expected below. The
    // export must find its columns by caption and tell the user which one the template lacks.
    FindSheet(*edited, kBuildingBill)->removeCol(3, 3);
    FindSheet(*edited, kBuildingBill)->writeStr(4, 0, L"编制人：");
    ASSERT_TRUE(edited->save(bookTemplate));
    ASSERT_TRUE(Export(Phase::Tender, Path(L"a.xlsx")));
    EXPECT_TRUE(windows.messages.front().Contains(L"项目特征")) << windows.messages.front();

    const BookPtr book = OpenBook(Path(L"a.xlsx"));
    const Sheet& bill = *FindSheet(*book, kBuildingBill);
    EXPECT_EQ(bill.readNum(4, 4), tender_.list.items[0].quantity);
    // The filled rows start at 3 and the closing line stood at 4. It has to move down by the count
    // less one: with 20 records it ends up at 23.
    EXPECT_EQ(CellText(bill, 3 + project().GetQuantityMgr(L"", kBuildingBill).GetCount(), 0), L"编制人：");
}

TEST_F(ReportFileExport, AFormulaThatCannotFollowTheFilledRowsIsNamedToTheUser) {
    Import(tender_.list, Phase::Tender);
    // A data table below the bill: the workbook layer keeps it, but cannot move what it refers to.
    const CString bookTemplate = ConfigPath(L"报表模板/招标/变电工程.xlsx");
    const BookPtr original = OpenBook(bookTemplate);
    const std::vector<Sheet*> sheets = Sheets(*original);
    const auto bill = std::ranges::find(sheets, CString(kBuildingBill), &Sheet::name) - sheets.begin();
    // The helper counts sheets from one, the vector from zero.
    test::AddDataTable(bookTemplate, static_cast<int>(bill) + 1, 199, 7);

    ASSERT_TRUE(Export(Phase::Tender, Path(L"a.xlsx")));
    // One row of the template is replaced by as many rows as there are records, so what stands
    // below moves by the count less one. With 20 records, row 199 becomes 218.
    const int row = 199 + project().GetQuantityMgr(L"", kBuildingBill).GetCount() - 1;
    const CString cell = CString(kBuildingBill) + L"!" + CellName(row, 7);
    EXPECT_TRUE(std::ranges::any_of(windows.messages, [&](const CString& text) {
        return text.Contains(cell);
    })) << cell;
    EXPECT_TRUE(FindSheet(*OpenBook(Path(L"a.xlsx")), kBuildingBill)->isFormula(row, 7)) << "it is kept";
}

TEST_F(ReportFileExport, AFailedExportLeavesTheTargetAsItWas) {
    const CString target = Path(L"a.xlsx");
    ASSERT_TRUE(WriteFileBytes(target, "old"));
    EXPECT_FALSE(Export(Phase::Tender, target)) << "nothing is imported";
    EXPECT_EQ(windows.messages.back(), L"导出文件失败，可能文件被占用！");

    Import(tender_.list, Phase::Tender);
    EXPECT_FALSE(Export(Phase::Tender, Path(L"a.kvl9z"))) << "no project file is stored";
    const BookPtr book = OpenBook(ConfigPath(L"报表模板/招标/变电工程.xlsx"));
    // With its sheet renamed the bill has no place in the template. The export has to fail as a
    // whole, since a workbook without these rows would look complete.
    FindSheet(*book, kBuildingBill)->setName(L"改了名");
    ASSERT_TRUE(book->save(ConfigPath(L"报表模板/招标/变电工程.xlsx")));
    EXPECT_FALSE(Export(Phase::Tender, target)) << "the bill's rows would be lost";

    workspace().SetEdition(Edition::Shandong);
    MoveConfig(L"报表模板/招标/变电工程.xlsx", L"gone.xlsx");
    windows.messages.clear();
    // Called directly with messages switched off. The helper above would read the last entry of an
    // empty list.
    exporter().ExportReportFile(&project(), L"招标", target, false);
    EXPECT_THAT(windows.messages, IsEmpty());
    EXPECT_EQ(ReadFileBytes(target), "old");
}

TEST_F(ReportFileExport, TheTendersProjectFileComesBackByteForByte) {
    // A bid of the same file name is stored ahead of the tender.
    SetPhase(Phase::Bid);
    // Both files are called 工程.kvl9, so a search of the store by name alone could hand out the bid
    // instead of the tender.
    sample::ProjectFileWriter bid(Phase::Bid);
    bid.AddReport(
        L"其他项目清单计价表",
        {{.caption = L"序号"}, {.caption = L"项目名称"}, {.caption = L"金额"}, {.caption = L"备注"}}, {});
    // A bid without its bills would be refused.
    for (const TextView bill : {L"建筑分部分项工程量清单计价表", L"安装分部分项工程量清单计价表"}) {
        bid.AddReport(
            CString(bill),
            {{.caption = L"序号"},
             {.caption = L"项目编码"},
             {.caption = L"项目名称"},
             {.caption = L"项目特征"},
             {.caption = L"计量单位"},
             {.caption = L"工程量", .type = tablora::report::ColumnType::Decimal},
             {.caption = L"综合单价", .group = L"金额（元）", .type = tablora::report::ColumnType::Decimal},
             {.caption = L"合价", .group = L"金额（元）", .type = tablora::report::ColumnType::Decimal},
             {.caption = L"备注"}},
            {});
    }
    bid.Save(Path(L"工程.kvl9"));
    // The import succeeds although reports are missing, and the note lists them.
    ImportFile(Path(L"工程.kvl9"), false,
               L"缺少报表：工程项目投标报价汇总表、措施项目清单（一）计价表、规费、税金项目清单计价表。\r\n");
    SetPhase(Phase::Tender);
    // This overwrites the bid's file on disk; from here on the bid exists only in the project's
    // store.
    sample::WriteTenderProjectFile(tender_.list, Path(L"工程.kvl9"));
    ImportFile(Path(L"工程.kvl9"));

    ASSERT_TRUE(Export(Phase::Tender, Path(L"out.KVL9Z")));
    // value() throws if the source cannot be read, so two unreadable files cannot pass for equal
    // ones.
    EXPECT_EQ(ReadFileBytes(Path(L"out.KVL9Z")), ReadFileBytes(Path(L"工程.kvl9")).value());

    ASSERT_TRUE(Export(Phase::Tender, Path(L"out.xlsx")));
    EXPECT_EQ(OpenBook(Path(L"out.xlsx"))->sheetCount(), 5) << "reports that the file lacks get no sheet";
}

TEST_F(ReportFileExport, AStoredNameCannotLeaveTheWorkingFolder) {
    ASSERT_TRUE(WriteFileBytes(Path(L"a.kvl9"), "bytes"));
    // The stored name climbs two folders up. Only the target may appear beside the source, and the
    // check for leftovers in the destructor covers the rest.
    project().GetAttachmentMgr().AddFile(L"../../files/stray", Path(L"a.kvl9"), AttachKind::Tender);
    ASSERT_TRUE(Export(Phase::Tender, Path(L"b.kvl9")));
    EXPECT_THAT(CFileToolkit::ReadDirectory(Path()), ElementsAre(Path(L"a.kvl9"), Path(L"b.kvl9")));
}

TEST_F(ReportFileExport, TheTemplateAndTheListFollowTheKindOfProject) {
    SetPhase(Phase::Bid);
    Import(tender_.bids[0], Phase::Bid);
    // These two follow where the template and the list currently lie, so that each step can move
    // them on from there.
    CString bookTemplate = L"投标/变电工程.xlsx";
    CString list = L"变电工程/投标";
    const auto expectSources = [&](const CString& newTemplate, const CString& newList) {
        SCOPED_TRACE(newTemplate);
        // The export must fail while the files are still in their old place. This shows that the
        // changed setting is heeded and that there is no falling back to the earlier template.
        EXPECT_FALSE(Export(Phase::Bid, Path(L"a.xlsx")));
        // The exchange hands over the old place and notes the new one in a single step.
        MoveConfig(L"报表模板/" + std::exchange(bookTemplate, newTemplate), L"报表模板/" + newTemplate);
        // Some settings affect the template alone, and then the list stays where it is.
        if (newList != list)
            MoveConfig(L"报表列表/" + std::exchange(list, newList) + L"_报表列表.xmdx",
                       L"报表列表/" + newList + L"_报表列表.xmdx");
        EXPECT_TRUE(Export(Phase::Bid, Path(L"a.xlsx")));
    };

    IBidInfo& bid = *project().GetBidList().GetCurrentBid();
    // The rules of 2017 are a property of the bid, while the settings that follow belong to the
    // project. They add up: one puts a suffix on the name, another adds a folder.
    bid.SetValue(info_key::kBidPwDataType, ePwDataTypeEnumToText(PwDataType::Rules2017));
    expectSources(L"投标/变电工程2017.xlsx", L"变电工程2017/投标");
    info().Set(PrjInfo::DemolitionKind, L"技改拆除");
    expectSources(L"投标/变电工程2017_技改拆除.xlsx", L"变电工程2017/投标");
    info().Set(PrjInfo::PriceMode, L"全费用综合单价");
    expectSources(L"投标/全费用综合单价/变电工程2017_技改拆除.xlsx", L"变电工程2017/投标全费用综合单价");
    info().SetValue(host::kProgramProjectKey, L"是");
    // The price mode is still set, yet the folder for the program project takes the place of the
    // one for full cost prices.
    expectSources(L"投标/输变电工程/变电工程2017_技改拆除.xlsx", L"变电工程2017/投标输变电工程");

    bid.SetValue(info_key::kBidPwDataType, L"");
    workspace().SetEdition(Edition::Qinghai);
    info().Set(PrjInfo::BillStyle, L"行业配网工程");
    info().Set(PrjInfo::IndustryNetworkType, L"新版");
    // Without the bid's data type the 2017 is gone again. The new kind of network adds _1 after
    // the demolition suffix, but only to the template and not to the list.
    expectSources(L"投标/输变电工程/行业配网工程_技改拆除_1.xlsx", L"行业配网工程/投标输变电工程");
}

TEST_F(ReportFileExport, OneEditionHandsOutTheBiddersOwnWorkbook) {
    workspace().SetEdition(Edition::Shandong);
    SetPhase(Phase::Evaluation);
    // No bid has been imported, so there is no workbook to hand out.
    EXPECT_FALSE(Export(Phase::Bid, Path(L"a.xlsx")));

    // One name is the beginning of the other, so a search that compares only the first part would
    // find the wrong workbook.
    tender_.bids[0].bidder = L"甲_二公司";
    tender_.bids[1].bidder = L"甲";
    for (const sample::Bill& bid : tender_.bids) Import(bid, Phase::Bid);
    ASSERT_TRUE(Export(Phase::Bid, Path(L"a.xlsx")));
    EXPECT_EQ(ReadFileBytes(Path(L"a.xlsx")), ReadFileBytes(Path(L"甲.xlsx")).value());

    // The imported workbook is an .xlsx, so copying its bytes is not enough here; the content has
    // to be converted.
    ASSERT_TRUE(Export(Phase::Bid, Path(L"a.xls")));
    EXPECT_NE(OpenBook(Path(L"a.xls")), nullptr) << "the content must be what the extension says";
}

TEST_F(ReportFileExport, OneEditionBringsTheImportedTenderWorkbookUpToDate) {
    workspace().SetEdition(Edition::Shandong);
    sample::WriteBill(tender_.list, Phase::Tender, Path(L"招标.xlsx"));
    const BookPtr original = OpenBook(Path(L"招标.xlsx"));
    Sheet& originalBill = *FindSheet(*original, kBuildingBill);
    // An unusual width serves as a trace: if it turns up in the result, the export started from
    // the imported workbook and not from the template.
    originalBill.setCol(2, 2, 55);
    ASSERT_TRUE(original->save(Path(L"招标.xlsx")));
    ImportFile(Path(L"招标.xlsx"));

    const CString dataFile = project().GetDataFolder() + L"招标/" + kBuildingBill + L".trpt";
    CTrptDocumentEx data;
    data.LoadFromFile(dataFile);
    // The data changes behind the workbook's back. Record 1 is the second one, and as the rows
    // start at 3 it belongs to row 4.
    data.GetRecordItem(1).SetField(L"工程量", 77.5);
    data.SaveToFile(dataFile);
    ASSERT_TRUE(Export(Phase::Tender, Path(L"a.xlsx")));

    const BookPtr book = OpenBook(Path(L"a.xlsx"));
    const Sheet& bill = *FindSheet(*book, kBuildingBill);
    EXPECT_NEAR(bill.colWidth(2), 55, 0.01);
    EXPECT_EQ(bill.readNum(4, 5), 77.5);
    // The neighbouring row and the number of rows show that only the changed value was brought up
    // to date and no row was added.
    EXPECT_EQ(bill.readNum(5, 5), originalBill.readNum(5, 5));
    EXPECT_EQ(bill.lastRow(), originalBill.lastRow());
    EXPECT_EQ(bill.footer(), L"&LID : " + CString(sample::kTenderListId));
}

TEST_F(ReportFileExport, TheCommandExportsTheChosenBidder) {
    ImportTender(tender_);
    const CString bidder = tender_.bids[0].bidder;
    const std::vector<CString> imported = Records(bidder);
    // The output is deliberately not named after the bidder. Importing it files the records under
    // 副本, so the originals cannot be mistaken for the result.
    ASSERT_EQ(Command({L"export-bill", L"--bidder", bidder, L"-o", Path(L"副本.xlsx")}).status, 0);
    ImportFile(Path(L"副本.xlsx"));
    EXPECT_EQ(Records(L"副本"), imported);

    // An unknown bidder, and a project file that was never stored, must show in the status of the
    // command.
    EXPECT_NE(Command({L"export-bill", L"--bidder", L"无此单位", L"-o", Path(L"b.xlsx")}).status, 0);
    EXPECT_NE(Command({L"export-bill", L"--project-file", L"-o", Path(L"b.kvl9")}).status, 0);
}

// Only the tender list is written as the project file that it came from, and an existing one is replaced only
// on Yes, as a workbook is.
TEST_F(ReportFileExport, TheCommandWritesTheStoredProjectFileForTheTenderListAlone) {
    ImportTender(tender_);
    SetPhase(Phase::Tender);
    sample::WriteTenderProjectFile(tender_.list, Path(L"工程.kvl9"));
    ImportFile(Path(L"工程.kvl9"));
    // The tender file is asked for in a later phase, so the command cannot rely on the current
    // phase to find it.
    SetPhase(Phase::Evaluation);

    const CString target = Path(L"已有.kvl9");
    ASSERT_TRUE(WriteFileBytes(target, "old"));
    // Without an answer the question counts as declined, exactly as with --no.
    for (const TextView answer : {L"--no", L""}) {
        std::vector<CString> words = {L"export-bill", L"--project-file", L"-o", target};
        if (!answer.empty()) words.emplace_back(answer);
        const Outcome kept = Command(words);
        EXPECT_EQ(kept.status, 1) << ToUtf8(answer);
        EXPECT_TRUE(kept.out.Contains(target + L" exists. Replace it?")) << kept.out;
        EXPECT_EQ(ReadFileBytes(target), "old");
    }
    EXPECT_EQ(Command({L"export-bill", L"--project-file", L"-o", target, L"--yes"}).status, 0);
    EXPECT_EQ(ReadFileBytes(target), ReadFileBytes(Path(L"工程.kvl9")).value());

    // The first two ask for a project file of something other than the tender list, the third asks
    // for the tender list under an extension that fits no format. Each must give its reason and
    // create no file.
    const struct {
        std::vector<CString> options;
        TextView name;
        const char* reason;
    } refused[] = {
        {{L"--bidder", tender_.bids[0].bidder},
         L"标.kvl9",
         "only the tender list is written as the project file"},
        {{L"--limit-price"}, L"限价.kvl9", "only the tender list is written as the project file"},
        {{L"--tender"}, L"清单.txt", "nor a project file of the kind (.kvl9) from which the tender list"},
    };
    for (const auto& [options, name, reason] : refused) {
        std::vector<CString> words = {L"export-bill", L"-o", Path(name)};
        words.insert(words.end(), options.begin(), options.end());
        const Outcome outcome = Command(words);
        EXPECT_EQ(outcome.status, 1) << ToUtf8(name);
        EXPECT_THAT(outcome.err.ToUtf8(), testing::HasSubstr(reason)) << outcome.err;
        EXPECT_FALSE(CFileToolkit::FileExist(Path(name)));
    }
}

}  // namespace
}  // namespace ledgerbridge

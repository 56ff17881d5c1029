/*
 * Checks the import of key and random lists, which mark items of a tender that the project already
 * holds. SetUp imports a tender of four items, List builds a workbook that refers to them, and the
 * book then goes in directly through Flag or inside a zipped package through FlagFromPackage. The
 * direct way answers with a bool, the package way with texts in windows.messages. Marks, Count,
 * list and Stored read the result back; most refusals are proved by showing that marks set earlier
 * are still there.
 */
#include <gmock/gmock.h>

#include "platform/basewerk/toolkit.h"
#include "platform/crateline/package.h"
#include "platform/lattice/format.h"
#include "platform/lattice/zip.h"
#include "platform/tablora/report_config_file.h"
#include "plugin/import/lists/import_flag_bill.h"
#include "plugin/import/lists/text_book.h"
#include "reportdata/trpt_document.h"
#include "support/test_host.h"

namespace ledgerbridge::test::lists {
namespace {

namespace sample = host::sample;
using tablora::report::CReportConfigFile;
using testing::ElementsAre;
using testing::IsEmpty;

const CString kBuilding = L"建筑分部分项工程量清单";
const CString kInstallation = L"安装分部分项工程量清单";
const CString kCombined = L"分部分项工程量清单";
constexpr TextView kFailed = L"加载文件失败";

// The four items of the tender, as rows of a list.
const CString kB1 = L"1|010101001001|场地平整|" + kBuilding;
// The cells are serial, code, name and report. A test may append a fifth for the reason, as in kB1
// with 金额 大.
const CString kB2 = L"2|010102001001|挖基坑土方|" + kBuilding;
const CString kI1 = L"3|030401001001|主变压器安装|" + kInstallation;
const CString kI2 = L"4|030402001001|中性点成套装置|" + kInstallation;

// Stands in row 6 of the sheet. The code is looked up by its caption 项目编码, so a book that words it
// otherwise yields no codes.
constexpr TextView kCaptions = L"序号|项目编码|项目名称|所属报表|理由";

// The kind names the sheet, which the import compares with the kind it was asked for. Captions are
// passed as lines, so that a case can change or empty that row.
TextBook List(ListKind kind, const Lines& rows, const CString& project = sample::kProjectName,
              const Lines& captions = {CString(kCaptions)}) {
    // Five rows, the first empty; the other four put package type, package number, program and
    // project in C2 to C5, by which a book finds its project. Captions follow in row 6 and data
    // from row 7, the positions that the messages quote. The extra colon and blank must not
    // prevent a match.
    const Lines head = {L"", CString(L"||") + sample::kPackageType,
                        CString(L"||") + sample::kPackageNumber + L"：",
                        CString(L"|| ") + sample::kProgramName, L"||" + project};
    return {{eImportBillTypeToText(kind), head + captions + rows}};
}

// Each test starts from a freshly imported tender without marks. Results are read through the
// project, or from its files where the stored form matters.
class FlagImport : public testing::Test, protected TestHost {
protected:
    void SetUp() override { Import(sample::MakeTender(4, 0).list, Phase::Tender); }
    void TearDown() override { EXPECT_THAT(LeftOvers(), IsEmpty()); }

    // True does not mean that something was marked: a list written for another project is passed
    // over and also returns true.
    bool Flag(ListKind kind, const TextBook& book) {
        return exporter().ImportFlagBill(WriteTextBook(Path(L"list.xlsx"), book), kind);
    }
    bool FlagRows(ListKind kind, const Lines& rows) { return Flag(kind, List(kind, rows)); }

    /// The marks of the tender's items in the model, building first.
    CString Marks() {
        Lines marks;
        for (const CString& report : {kBuilding, kInstallation}) {
            for (const IQuantityRecord* record : project().GetQuantityMgr({}, report).Records()) {
                // Records without a code are skipped, which leaves one slot for each of the four
                // items, in the order kB1, kB2, kI1, kI2.
                if (!record->GetCode().IsEmpty()) marks.push_back(record->GetValue(field::kFlag));
            }
        }
        // An unmarked item leaves its slot empty: 关随|关|| means that the first item is on both
        // lists, the second on the key list and the installation items on neither.
        return Join(marks, L"|");
    }

    // This is the number of items marked, not of rows stored: a row whose code is not in its
    // report is kept in the list but not counted.
    CString Count(ListKind kind) { return info().GetValue(ListCountKey(kind)); }

    /// The tender's report files, both lists and their counts, as the workspace holds them.
    CString Stored() {
        // Drops what is in memory first, so that two results can be compared as states on disk.
        // References taken from the project before the call should not be used after it.
        Restart();
        CString stored;
        for (const CString& file : CFileToolkit::ReadDirectory(project().GetDataFolder() + L"招标/"))
            stored += file + L"\n" + CString::FromUtf8(ReadFileBytes(file).value_or("")) + L"\n";
        for (const ListKind kind : {ListKind::Key, ListKind::Random})
            stored += Join(LinesOf(list(kind), L"serial|code|name|所属报表"), L";") + Count(kind) + L"\n";
        return stored + Marks();
    }
    // Both lists are fetched under the combined name, even for a project with split reports; the
    // column 所属报表 tells which report a row belongs to.
    IQuantityMgr& list(ListKind kind) { return project().GetFlagList(kind, kCombined); }
    CString TenderFile(const CString& name) { return project().GetDataFolder() + L"招标/" + name; }

    int FlagFields(const CString& report) {
        // Reads the saved data file itself, because a duplicated field definition would not show
        // in the marks.
        CTrptDocumentEx document;
        document.LoadFromFile(TenderFile(report + L".trpt"));
        return std::ranges::count(document.GetFieldDefines(), CString(field::kFlag), &tagFIELDDEF::name);
    }

    /// Imports a package whose zip holds the books under these entry names.
    void FlagFromPackage(const std::vector<std::pair<CString, TextBook>>& books) {
        CLiteZipWrapper zip(Path(L"随机清单.zip"));
        ASSERT_TRUE(zip.Create());
        // The entry keeps its folders inside the zip, while the file on disk gets a flattened
        // name, so no folders have to be created for it.
        for (const auto& [entry, book] : books)
            zip.ZipFile(entry, WriteTextBook(Path(SafeFileName(entry)), book));
        // A zip's directory is written at its end, so the archive has to be closed before it is
        // wrapped in the package.
        ASSERT_TRUE(zip.Close());
        FlagFromPackageOf(Path(L"随机清单.zip"));
    }
    void FlagFromPackageOf(const CString& file) {
        // An ASSERT in a helper ends just the helper; the test goes on and fails at its next
        // comparison.
        ASSERT_TRUE(Crateline::WritePackage(Path(L"package"), {file}));
        exporter().ImportFlagBillsFromPackage(Path(L"package"), ListKind::Random);
    }
};

TEST_F(FlagImport, AReimportDropsAnItemFromOneListAndKeepsItsMarkOfTheOther) {
    ASSERT_TRUE(FlagRows(ListKind::Random, {kB1, kI2}));
    // The row for 别的表 names no report of the project and is dropped, leaving three. kI1 comes
    // first in the sheet but third in the list, which is grouped by report and numbered anew; the
    // blank in the reason is removed.
    ASSERT_TRUE(FlagRows(ListKind::Key, {kI1, kB1 + L"|金额 大", L"9|X|不明|别的表", kB2}));
    EXPECT_EQ(Marks(), L"关随|关|关|随");
    EXPECT_EQ(Count(ListKind::Key), L"3");
    EXPECT_THAT(
        LinesOf(list(ListKind::Key), L"serial|所属报表|理由"),
        ElementsAre(L"1|" + kBuilding + L"|金额大", L"2|" + kBuilding + L"|", L"3|" + kInstallation + L"|"));

    // The second row names an installation item in the wrong report.
    Restart();
    // The new key list replaces the old one: kB1 loses its key mark but keeps the random one, and
    // kI1 loses its mark because its code is not in the building report. Both rows are stored, one
    // is counted.
    ASSERT_TRUE(FlagRows(ListKind::Key, {kB2, L"3|030401001001||" + kBuilding}));
    Restart();
    EXPECT_EQ(Marks(), L"随|关||随");
    EXPECT_EQ(Count(ListKind::Key), L"1");
    EXPECT_EQ(Count(ListKind::Random), L"2");
    EXPECT_EQ(list(ListKind::Key).GetCount(), 2);
    // Reading marks, lists and counts after the restart must not have loaded the project.
    EXPECT_FALSE(project().IsLoaded());
}

TEST_F(FlagImport, TheFlagColumnComesFirstAndOnlyOnce) {
    CReportConfigFile before, after;
    ASSERT_TRUE(before.loadConfigFile(TenderFile(kBuilding + L".xml")));
    ASSERT_TRUE(FlagRows(ListKind::Key, {kB1}));
    // The second import finds the column that the first one added, so it has to reuse it: one
    // column more than before, not two.
    ASSERT_TRUE(FlagRows(ListKind::Random, {kB1}));

    Restart();
    ASSERT_TRUE(after.loadConfigFile(TenderFile(kBuilding + L".xml")));
    const auto& columns = after.getConfigColumns();
    ASSERT_EQ(columns.size(), before.getConfigColumns().size() + 1);
    EXPECT_EQ(columns[0].field, field::kFlag);
    EXPECT_EQ(columns[0].caption, L"标记");
    // Putting the flag in front moves the other columns, so their stored positions have to be
    // numbered again without gaps.
    for (int i = 0; i < std::ssize(columns); ++i) EXPECT_EQ(columns[i].position, i);
    EXPECT_EQ(FlagFields(kBuilding), 1);
}

TEST_F(FlagImport, TheDataGetsOneFlagFieldWhateverTheConfigurationHolds) {
    CReportConfigFile config;
    // The building configuration now names the flag while the data has no such field, and the
    // installation configuration is removed. Whether the field is added must depend on the data
    // file alone.
    config.getConfigColumns().push_back({.field = field::kFlag});
    ASSERT_TRUE(config.saveConfigFile(TenderFile(kBuilding + L".xml")));
    ASSERT_TRUE(CFileToolkit::DeleteFileW(TenderFile(kInstallation + L".xml")));

    ASSERT_TRUE(FlagRows(ListKind::Key, {kB1}));
    ASSERT_TRUE(FlagRows(ListKind::Random, {kI1}));
    EXPECT_EQ(Marks(), L"关||随|");
    EXPECT_EQ(FlagFields(kBuilding), 1);
    EXPECT_EQ(FlagFields(kInstallation), 1);
}

TEST_F(FlagImport, ABookThatIsRefusedOrPassedOverChangesNothing) {
    ASSERT_TRUE(FlagRows(ListKind::Key, {kB1}));

    EXPECT_FALSE(exporter().ImportFlagBill(Path(L"missing.xls"), ListKind::Key));
    // The sheet is named for the random list but imported as the key list, which is a failure.
    EXPECT_FALSE(Flag(ListKind::Key, List(ListKind::Random, {kB2})));
    // A list for another project is no failure, yet it must not replace the key list stored above.
    EXPECT_TRUE(Flag(ListKind::Key, List(ListKind::Key, {kB2}, L"别的工程")));
    // Meant for this project, but no row names one of its reports: a failure.
    EXPECT_FALSE(FlagRows(ListKind::Key, {L"2|010102001001||" + kCombined, L"3|030401001001|主变压器安装|"}));

    EXPECT_EQ(Marks(), L"关|||");
    EXPECT_EQ(Count(ListKind::Key), L"1");
    EXPECT_THAT(LinesOf(list(ListKind::Key), L"name"), ElementsAre(L"场地平整"));
    // The direct import reports by its return value and opens no message window.
    EXPECT_THAT(windows.messages, IsEmpty());
}

TEST_F(FlagImport, BlanksColonsAndMissingNamesDoNotHideAProject) {
    // The book has its blank in another place and a half-width colon, and still matches.
    info().Set(PrjInfo::Name, L"青禾 变电站：一期");
    EXPECT_TRUE(Flag(ListKind::Key, List(ListKind::Key, {kB1}, L"青禾变电站: 一期")));
    // With the name empty on both sides, the remaining three cells identify the project.
    info().Set(PrjInfo::Name, L"");
    EXPECT_TRUE(Flag(ListKind::Random, List(ListKind::Random, {kB2}, L"")));
    EXPECT_EQ(Marks(), L"关|随||");
    // Nor do full-width digits, which make no other package either.
    project().program().Set(ProgramInfo::PackageNumber, L"包 １");
    // The package number now holds a blank and a full-width digit, the book a plain one. The new
    // key list takes the mark from kB1 and gives it to kI1.
    EXPECT_TRUE(Flag(ListKind::Key, List(ListKind::Key, {kI1}, L"")));
    EXPECT_EQ(Marks(), L"|随|关|");
}

TEST_F(FlagImport, ACombinedProjectTakesTheRowsOfItsOneTable) {
    info().Set(PrjInfo::BillStyle, kdBillPrjStyleEnumToText(BillStyle::OverheadLine));
    // The sample tender has split reports, so a copy of the building data serves as the one table
    // of this style.
    ASSERT_TRUE(CFileToolkit::CopyFileW(TenderFile(kBuilding + L".trpt"), TenderFile(kCombined + L".trpt")));
    ASSERT_TRUE(FlagRows(ListKind::Key, {kB1, L"2|010102001001||" + kCombined}));

    // The building report still exists on disk, but kB1 names it and this style does not use it,
    // so no mark may appear there. The second row has no name and is found by its code.
    EXPECT_EQ(Marks(), L"|||");
    EXPECT_THAT(LinesOf(project().GetQuantityMgr({}, kCombined), L"code|claryflag"),
                testing::IsSupersetOf({L"010101001001|", L"010102001001|关"}));
}

TEST_F(FlagImport, AMissingReportIsPassedOverButADamagedOneFails) {
    ASSERT_TRUE(CFileToolkit::DeleteFileW(TenderFile(kBuilding + L".trpt")));
    // One report without a data file does not stop the other; kB1 is left out of the count.
    EXPECT_TRUE(FlagRows(ListKind::Key, {kB1, kI1}));
    EXPECT_EQ(Marks(), L"||关|");
    EXPECT_EQ(Count(ListKind::Key), L"1");

    ASSERT_TRUE(WriteFileBytes(TenderFile(kInstallation + L".trpt"), "damaged"));
    // A file that exists but cannot be read fails the book, and the message names both the
    // workbook and the report.
    FlagFromPackage({{L"a.xls", List(ListKind::Random, {kI2})}});
    EXPECT_THAT(windows.messages,
                ElementsAre(L"“a.xls”：加载文件失败，青禾110kV变电站新建工程原有的随机清单未"
                            L"改动：招标报表“安装分部分项工程量清单”的数据文件无法读取"));
    EXPECT_THAT(list(ListKind::Random).Records(), IsEmpty());
}

TEST_F(FlagImport, AnAttachmentThatCannotBeRebuiltFailsAndTheStoredOneStays) {
    // A folder under the attachment's name keeps the file from being written there.
    CFileToolkit::CreateDirectoryW(project().GetDataFolder() + L"招标_报表附件.zip");
    EXPECT_FALSE(FlagRows(ListKind::Key, {kB1}));
    Restart();
    // The failure comes from the attachment, yet the report's data must not have gained the flag
    // field either.
    EXPECT_EQ(FlagFields(kBuilding), 0);
}

TEST_F(FlagImport, APackageYieldsItsXlsBooksAtAnyDepth) {
    // The upper-case extension and the nested folders must not hide the first book. The others are
    // left out for different reasons, and each reason follows the success line in the same
    // message, the .xlsx books first.
    FlagFromPackage({{L"包1/一期/清单.XLS", List(ListKind::Random, {kB2})},
                     {L"包2/别的.xls", List(ListKind::Random, {kB1}, L"别的工程")},
                     {L"包3/新格式.xlsx", List(ListKind::Random, {kI1}, L"别的工程")},
                     {L"包4/说明.xlsx", TextBook{{L"说明", {L"|随机清单"}}}}});
    // Success, and each workbook that was left out, with why.
    EXPECT_THAT(
        windows.messages,
        ElementsAre(
            L"导入成功！\n“包3/新格式.xlsx”：只导入.xls格式的随机清单，未导入\n“包4/说明.xlsx”："
            L"只导入.xls格式的随机清单，未导入\n“包2/别的.xls”："
            L"C2至C5所写的“变电施工+包1+青禾110kV输变电工程+别的工程”不对应任何一个单项工程，未导入"));
    EXPECT_THAT(windows.captions, ElementsAre(L"提示"));
    EXPECT_EQ(Marks(), L"|随||");
}

// An .xlsx list of a project of the model is one that the user meant to be kept: leaving it out fails the
// package, whose .xls lists are still imported, and the project's marks stay as they were.
TEST_F(FlagImport, APackagedXlsxListOfAProjectOfTheModelFailsThePackage) {
    ASSERT_TRUE(FlagRows(ListKind::Random, {kB1}));
    // The project's name has a leading blank and still matches, which is what turns the left-out
    // .xlsx from a note into a failure.
    FlagFromPackage({{L"包1/新格式.xlsx", List(ListKind::Random, {kI1}, L" 青禾110kV变电站新建工程")},
                     {L"包2/别的.xls", List(ListKind::Random, {kB1}, L"别的工程")}});
    EXPECT_THAT(windows.messages,
                ElementsAre(L"“包1/新格式.xlsx”：只导入.xls格式的随机清单，未导入，青禾110kV变电站新建工程"
                            L"原有的随机清单未改动：它的C2至C5对应青禾110kV变电站新建工程，请另存为.xls格式后"
                            L"再导入\n“包2/别的.xls”：C2至C5所写的“变电施工+包1+青禾110kV输变电工程+别的工程”"
                            L"不对应任何一个单项工程，未导入"));
    EXPECT_EQ(Marks(), L"随|||");
    EXPECT_EQ(Count(ListKind::Random), L"1");
}

TEST_F(FlagImport, APackageReportsItsFaultsAndStillImportsItsGoodBooks) {
    // The first sheet is a key list and fails, while the second book is still imported. The
    // package then reports the failure and does not announce success.
    FlagFromPackage({{L"1.xls", List(ListKind::Key, {kB1})}, {L"2.xls", List(ListKind::Random, {kB2})}});
    EXPECT_EQ(Marks(), L"|随||");

    // A zip whose entry climbs out of the working folder, a damaged zip, and no package at all.
    FlagFromPackage({{L"up/x.xls", List(ListKind::Random, {kI1})}});
    std::string zip = *ReadFileBytes(Path(L"随机清单.zip"));
    // Both names have the same length, so the sizes and offsets in the archive stay valid. The
    // name occurs in the entry's header and again in the directory at the end, hence the loop.
    for (std::size_t at; (at = zip.find("up/x.xls")) != std::string::npos;) zip.replace(at, 2, "..");
    // The second variant is cut in half and so loses the directory at its end. Both give the same
    // message.
    for (const std::string& bytes : {zip, zip.substr(0, zip.size() / 2)}) {
        ASSERT_TRUE(WriteFileBytes(Path(L"随机清单.zip"), bytes));
        FlagFromPackageOf(Path(L"随机清单.zip"));
    }
    // This file is left from the first package: a plain workbook where a package is expected.
    exporter().ImportFlagBillsFromPackage(Path(L"1.xls"), ListKind::Random);
    EXPECT_THAT(
        windows.messages,
        ElementsAre(L"“1.xls”：加载文件失败，第一个工作表名为“关键清单”，不是“随机清单”", L"导入成功！",
                    L"“随机清单.zip”：加载文件失败，压缩包已损坏，只导入其中完好的文件",
                    L"“随机清单.zip”：加载文件失败，压缩包已损坏，只导入其中完好的文件",
                    L"“1.xls”：加载文件失败，不是可以打开的项目文件包"));
}

// The list is meant for this project, but none of its rows names one of the project's reports.
TEST_F(FlagImport, APackagedListThatWouldStoreNoRowFailsNamingWhereTheReportsWereLookedFor) {
    ASSERT_TRUE(FlagRows(ListKind::Random, {kB1}));
    // The project has split reports, so the combined name matches neither. The message quotes the
    // row, the column and the two names that would have been accepted.
    FlagFromPackage({{L"1.xls", List(ListKind::Random, {L"2|010102001001|挖基坑土方|" + kCombined})}});
    EXPECT_THAT(
        windows.messages,
        ElementsAre(
            L"“1.xls”：随机清单没有一行可导入，青禾110kV变电站新建工程原有的随机清单未改动：工作表“随机清单”"
            L"第7行起，D列“所属报表”中没有一行是建筑分部分项工程量清单或安装分部分项工程量清单"));
    EXPECT_EQ(Marks(), L"随|||");
    EXPECT_EQ(Count(ListKind::Random), L"1");
    EXPECT_THAT(LinesOf(list(ListKind::Random), L"name"), ElementsAre(L"场地平整"));
}

TEST_F(FlagImport, APackageWithoutAListWorkbookFailsAndChangesNothing) {
    ASSERT_TRUE(FlagRows(ListKind::Random, {kB1}));
    ASSERT_TRUE(WriteFileBytes(Path(L"说明.txt"), "no list"));
    // A package whose attachment is neither a workbook nor a zip ends with the general message
    // that no list was found.
    FlagFromPackageOf(Path(L"说明.txt"));
    FlagFromPackage({{L"新格式.xlsx", List(ListKind::Random, {kI1})}});
    // The .xlsx list of this project fails it by its own cause.
    EXPECT_THAT(
        windows.messages,
        ElementsAre(L"未找到随机清单文件！",
                    L"“新格式.xlsx”：只导入.xls格式的随机清单，未导入，青禾110kV变电站新建工程原有的随机"
                    L"清单未改动：它的C2至C5对应青禾110kV变电站新建工程，请另存为.xls格式后再导入"));
    EXPECT_EQ(Marks(), L"随|||");
    EXPECT_EQ(Count(ListKind::Random), L"1");
    EXPECT_THAT(LinesOf(list(ListKind::Random), L"name"), ElementsAre(L"场地平整"));
}

// A list whose rows would mark no item of the tender would take the marks of the list before it: it is
// refused, naming where the codes were looked for, and the files, lists and counts stay as they were.
TEST_F(FlagImport, AListThatWouldMarkNoItemIsRefusedAndTheStoredMarksStay) {
    ASSERT_TRUE(FlagRows(ListKind::Key, {kB1, kI1}));
    ASSERT_TRUE(FlagRows(ListKind::Random, {kB2}));
    // Taken once both lists are stored, so that a refused list of one kind is also shown to leave
    // the other kind alone.
    const CString before = Stored();

    // The leading 9 fills column A and moves the captions one column to the right as well; as a
    // data row it holds no code of the tender.
    const CString lower = L"9|" + CString(kCaptions);
    // In the first case all three rows name a known report but no known code. The message lists
    // the codes by report, building first, so the row without a code comes before the installation
    // code although it is last in the sheet.
    const struct {
        Lines captions;
        Lines rows;
        const wchar_t* why;
    } cases[] = {
        {{CString(kCaptions)},
         {L"1|010101001009|场地平整|" + kBuilding, L"2|030401001009|主变压器安装|" + kInstallation,
          L"3||无编码|" + kBuilding},
         L"B列“项目编码”第7行起的3个编码都不在青禾110kV变电站新建工程的招标工程量清单中：010101001009、"
         L"（无编码）、030401001009"},
        // The captions one row lower, so that the row of captions is empty.
        {{L""}, {lower, kB1, kI2}, L"第6行中没有列名“项目编码”，读不到项目编码"},
        {{L"序号|编码|项目名称|所属报表"}, {kB1, kI2}, L"第6行中没有列名“项目编码”，读不到项目编码"},
    };
    for (const ListKind kind : {ListKind::Key, ListKind::Random}) {
        for (const auto& c : cases) {
            const TextBook book = List(kind, c.rows, sample::kProjectName, c.captions);
            EXPECT_FALSE(Flag(kind, book)) << c.why;
            // Stored restarts the host, so each case begins from what is on disk and not from
            // leftovers of the one before.
            EXPECT_EQ(Stored(), before) << c.why;
        }
    }
    // Only random lists come in a package.
    for (const auto& c : cases) {
        FlagFromPackage({{L"1.xls", List(ListKind::Random, c.rows, sample::kProjectName, c.captions)}});
        EXPECT_THAT(
            windows.messages,
            ElementsAre(L"“1.xls”：随机清单没有标记任何一项，青禾110kV变电站新建工程原有的随机清单未改动："
                        L"工作表“随机清单”" +
                        CString(c.why)));
        // The next case expects exactly one message, so this one has to go.
        windows.messages.clear();
        EXPECT_EQ(Stored(), before) << c.why;
    }
}

// Some rows that mark nothing do not stop the others, and the package says which codes they have.
TEST_F(FlagImport, APackageNamesTheCodesOfTheRowsThatMarkNothing) {
    Lines rows = {kB1};
    // Gives serials 2 to 5 with the codes 990001 to 990004. Four is one more than the message
    // spells out: it names three and adds the total.
    for (int i = 1; i <= 4; ++i) rows.push_back(Format(L"{}|99000{}|不在清单|{}", i + 1, i, kInstallation));
    FlagFromPackage({{L"1.xls", List(ListKind::Random, rows)}});
    EXPECT_THAT(
        windows.messages,
        ElementsAre(L"导入成功！\n“1.xls”：有4行的编码不在青禾110kV变电站新建工程的招标工程量清单中，未标记："
                    L"990001、990002、990003等4个"));
    EXPECT_EQ(Marks(), L"随|||");
    // The four rows that marked nothing are still kept in the list beside the one that did.
    EXPECT_EQ(list(ListKind::Random).GetCount(), 5);
}

// Success is said only once something was marked.
TEST_F(FlagImport, APackageThatMarksNothingInTheModelIsNoSuccess) {
    // The workbook is sound but belongs to another project, so the message opens with the text for
    // nothing imported and then gives the reason.
    FlagFromPackage({{L"1.xls", List(ListKind::Random, {kB1}, L"别的工程")}});
    EXPECT_THAT(
        windows.messages,
        ElementsAre(
            CString(CImportFlagBill::kNothingImported) +
            L"\n“1.xls”：C2至C5所写的“变电施工+包1+青禾110kV输变电工程+别的工程”不对应任何一个单项工程，"
            L"未导入"));
    EXPECT_EQ(Marks(), L"|||");
}

TEST_F(FlagImport, RemovingReportRowsSparesTheReportsWithoutNewRows) {
    ASSERT_TRUE(FlagRows(ListKind::Key, {kB1, kB2, kI1}));
    CImportFlagBill::RowGroups groups;
    // One default row is enough: whether a report has new rows decides, not what they hold. The
    // installation entry exists but is empty, so its stored row stays while both building rows go.
    groups[kBuilding].emplace_back();
    groups[kInstallation] = {};
    CImportFlagBill::RemoveReportRows(list(ListKind::Key), groups);
    EXPECT_THAT(LinesOf(list(ListKind::Key), L"name"), ElementsAre(L"主变压器安装"));
}

}  // namespace
}  // namespace ledgerbridge::test::lists

/*
 * Runs the import of three kinds of workbook (key bill library, owner materials, price intervals)
 * from file to table. Books are described as lines of text, written to disk by WriteTextBook,
 * handed to ImportKeyBill and read back with LinesOf, so an expectation looks like the sheet it
 * came from. The fixture's tests share one error string, which ImportAs clears before each import;
 * the outcome is judged by the return value, that string, the tables, and the files stored under
 * fixed names. Tests of persistence call Restart() before they read the tables again.
 */
#include <gmock/gmock.h>

#include <functional>

#include "plugin/import/lists/import_key_bill_quantity.h"
#include "plugin/import/lists/text_book.h"
#include "support/test_host.h"

namespace ledgerbridge::test::lists {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr TextView kDuplicateCodes = L"存在相同的项目编码，不允许导入！";
// The code stands in column B, and this is the only header row of a library sheet, so its data
// start at row 2. The refusal messages below quote both.
const CString kLibraryHeader = L"序号|清单编码|清单名称|计量单位";
const CString kBuilding = L"建筑分部分项工程量清单";

/// The substation's sheet holds `rows`, the sheets of the other kinds the header alone.
TextBook ByKind(const Lines& header, const Lines& rows) {
    TextBook book;
    // The book keeps the order of kLibrarySheets. Later tests take front() for the substation's
    // sheet, so that kind has to come first there.
    for (const auto& [kind, name] : kLibrarySheets)
        book.push_back({name, kind == LibraryKind::Substation ? header + rows : header});
    return book;
}

TextBook Library(const Lines& rows) {
    return ByKind({kLibraryHeader}, rows);
}

// The title line pushes the captions down to row 2 and the data to row 3, which is why messages on
// this list quote other rows than those on the library.
TextBook Materials(const Lines& rows) {
    return ByKind({L"甲供物资", L"序号|物料编码|物资名称|计量单位"}, rows);
}

// Four header lines, so data start at row 5. The price caption in column D covers D and E, and
// `lowerHeader` names its two halves; passing a shorter one leaves the lower limit without a
// caption. Only the building sheet gets `rows`, the installation sheet stays at its headers.
TextBook Intervals(const Lines& rows, const CString& lowerHeader = L"|||参考上限|参考下限") {
    const Lines header = {L"价格区间表", L"", L"序号|项目编码|项目名称|价格区间表综合单价||备注",
                          lowerHeader};
    return {{kBuilding, header + rows}, {L"安装分部分项工程量清单", header}};
}

class KeyBillImport : public testing::Test, protected TestHost {
protected:
    // Holds for refused and failed imports too, so an import may not leave anything behind on its
    // error paths.
    void TearDown() override { EXPECT_THAT(LeftOvers(), IsEmpty()); }

    // The extension of `name` matters twice: it selects the format that WriteTextBook writes, and
    // the stored copy of the book takes it over.
    bool ImportAs(ExcelType type, const TextBook& book, TextView name = L"book.xlsx") {
        // A file that can't be read leaves the string untouched, so without this a message of an
        // earlier import could pass for one of this import.
        error.Clear();
        return importer().ImportKeyBill(WriteTextBook(Path(name), book), &project(), error, type, nullptr);
    }

    // These three look their table up on each call, so they can be used after Restart() without
    // holding on to a table from before it.
    IQuantityMgr& library() { return *workspace().GetKeyBillLibrary(LibraryKind::Substation); }
    IQuantityMgr& materials() { return *workspace().GetOwnerMaterialList(LibraryKind::Substation); }
    IQuantityMgr& intervals() { return project().GetQuantityMgr(L"价格区间", kBuilding); }

    // Compared with ElementsAre, the names also show that no second file, such as the old book
    // under another extension, is left in the folder.
    static Lines StoredFiles(TextView folderKey) {
        Lines names = CFileToolkit::ReadDirectory(Basewerk::GetPath(folderKey));
        for (CString& name : names) name = CFileToolkit::GetFileLogicName(name);
        return names;
    }

    CString error;
};

TEST(BillItemCode, HasTwelveCharactersOrIsASupplementaryFee) {
    // The last code is far shorter than twelve characters and passes by its supplement marker
    // alone.
    for (const CString code : {L"010101001001", L"(费)010101001001", L"(费、补)1"})
        EXPECT_TRUE(CImportKeyBillQuantity::IsBillItemCode(code)) << code;
    // The third code is exactly twelve characters long with its prefix, three for (费) and nine
    // digits. It fails because the prefix doesn't count towards the twelve. In the last one the
    // marker stands at the end, where it doesn't help.
    for (const CString code : {L"", L"01010100100", L"(费)010101001", L"010101001001(费)"})
        EXPECT_FALSE(CImportKeyBillQuantity::IsBillItemCode(code)) << code;
}

TEST_F(KeyBillImport, ALibraryKeepsTheNamedRowsUpToElevenWithoutACode) {
    // The second code is a number cell and has to come back as plain digits. 010101001003 has no
    // name and is dropped. Ten rows without a code are skipped and the row after them is still
    // read, but eleven in a row end the sheet, so 010101001005 is not in the result.
    const Lines rows = Lines{L"|01|土方工程", L"|#310101001001|平整", L"|（费）010101001002|外运",
                             L"|0102|回填|m3", L"5|010101001003||m3"} +
                       Lines(10, L"||无编码") + Lines{L"6|010101001004|十行之后"} + Lines(11, L"") +
                       Lines{L"7|010101001005|十一行之后"};
    ASSERT_TRUE(ImportAs(ExcelType::KeyBillLibrary, Library(rows))) << error;

    EXPECT_THAT(LinesOf(library(), L"code|name"),
                ElementsAre(L"01|土方工程", L"310101001001|平整", L"（费）010101001002|外运", L"0102|回填",
                            L"010101001004|十行之后"));
    // Row 0 has neither a unit nor a full code, which makes it a heading. 0102 is too short for a
    // bill item code but has a unit; the other rows have a full code, one of them behind a
    // full-width （费）, and no unit.
    EXPECT_EQ(library().GetAt(0).GetKind(), RecordKind::Other);
    for (int i = 1; i < library().GetCount(); ++i)
        EXPECT_EQ(library().GetAt(i).GetKind(), RecordKind::BillItem);
}

TEST_F(KeyBillImport, ASheetOfNoKindOfWorkThatHoldsRowsIsNamedAsLeftOut) {
    TextBook book = Library({L"1|010101001001|平整"});
    book.push_back({L"其他", {kLibraryHeader, L"1|010101001002|外运|m3"}});
    ASSERT_TRUE(ImportAs(ExcelType::KeyBillLibrary, book)) << error;
    EXPECT_THAT(LinesOf(library(), L"name"), ElementsAre(L"平整"));
    // The import has succeeded and still left a message, so callers must go by the return value
    // and not by whether the string is empty.
    EXPECT_EQ(error, L"工作表“其他”不对应任何一类工程，未导入");

    // The sheets of the other kinds hold headers alone here, and such sheets draw no message.
    ASSERT_TRUE(ImportAs(ExcelType::KeyBillLibrary, Library({L"1|010101001001|平整"}))) << error;
    EXPECT_TRUE(error.IsEmpty()) << error;
}

TEST_F(KeyBillImport, EachStoredBookReplacesOnlyItsOwnKindAndLoadsAfterARestart) {
    // Opening succeeds even though no library has been imported yet.
    EXPECT_TRUE(importer().OpenKeyBillLibrary());
    // The stored file gets a fixed base name and the extension in lower case, whatever the
    // imported book was called.
    ASSERT_TRUE(ImportAs(ExcelType::KeyBillLibrary, Library({L"1|A|旧"}), L"old.XLS"));
    EXPECT_THAT(StoredFiles(path_key::kKeyBillLibrary), ElementsAre(L"默认清单库.xls"));
    ASSERT_TRUE(ImportAs(ExcelType::OwnerMaterials, Materials({L"1|W1|电缆|m"})));
    // The new book has another extension, so storing it doesn't overwrite the .xls. The old file
    // has to be removed as well, or two libraries would lie in the folder.
    ASSERT_TRUE(ImportAs(ExcelType::KeyBillLibrary, Library({L"1|B|新"})));
    EXPECT_THAT(LinesOf(library(), L"name"), ElementsAre(L"新"));
    EXPECT_THAT(StoredFiles(path_key::kKeyBillLibrary), ElementsAre(L"默认清单库.xlsx"));
    EXPECT_THAT(StoredFiles(path_key::kOwnerMaterials), ElementsAre(L"默认甲供物资清单.xlsx"));

    // Each list is opened from its own stored file, hence the two calls. Only the second library
    // may come back.
    Restart();
    importer().OpenKeyBillLibrary();
    importer().OpenOwnerMaterialList();
    EXPECT_THAT(LinesOf(library(), L"name"), ElementsAre(L"新"));
    EXPECT_THAT(LinesOf(materials(), L"code|name|unit"), ElementsAre(L"W1|电缆|m"));
}

// The stored lists, their stored files and the interval attachment stay as the first imports left them.
TEST_F(KeyBillImport, ARefusedBookChangesNothing) {
    // All three first books are .xls while the refused ones below are .xlsx, so a stored file or
    // attachment that was replaced would show by its extension.
    ASSERT_TRUE(ImportAs(ExcelType::KeyBillLibrary, Library({L"1|A|旧"}), L"old.xls"));
    ASSERT_TRUE(ImportAs(ExcelType::OwnerMaterials, Materials({L"1|A|旧"}), L"old.xls"));
    ASSERT_TRUE(ImportAs(ExcelType::PriceInterval, Intervals({L"1|A|旧"}), L"old.xls"));

    const Lines twice = Lines(2, L"1|010101001001|新");  // In the very first data rows.
    // The added sheet lacks the unit caption, so the book is refused for its format.
    TextBook extraSheet = Library({L"1|B|新"});
    extraSheet.push_back({L"说明", {L"清单编码|清单名称"}});
    // The host has a table for each kind of work, and none for another sheet.
    // Two sheets of one name, blanks and invisible characters aside, would fill one table.
    TextBook oneKindTwice = Library({L"1|B|新"});
    oneKindTwice.push_back({L"变电\u200b类型工程 ", {kLibraryHeader, L"1|010101001002|又一个|m2"}});
    // Here the captions are complete. The book passes the format check and is refused because the
    // sheets that do belong to a kind of work hold no row.
    TextBook rowsOfNoKind = Library({});
    rowsOfNoKind.push_back({L"其他", {kLibraryHeader, L"1|010101001001|新|m2"}});
    // Messages are compared in full. The column letters and start rows in them follow from where
    // the captions were found: with "||" before 序号 the code caption moves from B to D, and a code
    // typed in B is then not seen. Data are looked for from the row below the last header line, so
    // from row 2, 3 or 5 depending on the type.
    const struct {
        const char* what;
        ExcelType type;
        TextBook book;
        TextView message;
    } cases[] = {
        {"sheet missing",
         ExcelType::KeyBillLibrary,
         {Library(twice).front()},
         L"关键清单库格式有误,请确认！缺少工作表“架空线路”、“架空输电线路工程”、“配网工程”"},
        {"extra sheet", ExcelType::KeyBillLibrary, extraSheet,
         L"关键清单库格式有误,请确认！工作表“说明”第1行缺少列名“计量单位”"},
        {"library code twice", ExcelType::KeyBillLibrary, Library(twice), kDuplicateCodes},
        {"header row", ExcelType::OwnerMaterials, Library({}),
         L"甲供物资清单格式有误,请确认！工作表“变电类型工程”第2行缺少列名“物料编码”、“物资名称”、“计量单位”；"
         L"工作表“架空线路”第2行缺少列名“物料编码”、“物资名称”、“计量单位”；工作表“架空输电线路工程”第2行"
         L"缺少列名“物料编码”、“物资名称”、“计量单位”；工作表“配网工程”第2行缺少列名“物料编码”、“物资名称”、"
         L"“计量单位”"},
        {"no lower limit", ExcelType::PriceInterval, Intervals({}, L"|||参考上限"),
         L"价格区间表格式有误,请确认！工作表“建筑分部分项工程量清单”第3行缺少列名“价格区间表综合单价."
         L"参考下限”；"
         L"工作表“安装分部分项工程量清单”第3行缺少列名“价格区间表综合单价.参考下限”"},
        {"interval code twice", ExcelType::PriceInterval, Intervals(twice), kDuplicateCodes},
        {"library sheet twice", ExcelType::KeyBillLibrary, oneKindTwice,
         L"关键清单库格式有误,请确认！工作表“变电类型工程”与“变电<U+200B>类型工程 ”不计空白与不可见字符同名，"
         L"只能有一个"},
        // A blank typed after a code, or a code in full-width digits, is the same code all the same.
        {"library code twice, with blanks", ExcelType::KeyBillLibrary,
         Library({L"1|010101001001 |新", L"2| 010101001001 |新"}), kDuplicateCodes},
        {"interval code twice, once in full-width digits", ExcelType::PriceInterval,
         Intervals({L"1|010101001001|新", L"2|０１０１０１００１００１\u3000|新"}), kDuplicateCodes},
        {"library code twice in column D", ExcelType::KeyBillLibrary,
         ByKind({L"||序号|清单编码|清单名称|计量单位"}, Lines(2, L"||1|010101001001|新")), kDuplicateCodes},
        {"interval code twice in column D",
         ExcelType::PriceInterval,
         {{kBuilding,
           {L"价格区间表", L"", L"||序号|项目编码|项目名称|价格区间表综合单价", L"|||||参考上限|参考下限",
            L"||1|010101001001|新|#2|#1", L"||2|010101001001|新|#2|#1"}},
          {L"安装分部分项工程量清单",
           {L"", L"", L"项目编码|项目名称|价格区间表综合单价", L"||参考上限|参考下限"}}},
         kDuplicateCodes},
        {"intervals without a row", ExcelType::PriceInterval, Intervals({}),
         L"价格区间表没有一行可导入，原有的价格区间表未改动。编码查找于：工作表“建筑分部分项工程量清单”的B列“"
         L"项目编码”"
         L"第5行起；工作表“安装分部分项工程量清单”的B列“项目编码”第5行起"},
        {"library rows without codes", ExcelType::KeyBillLibrary,
         ByKind({L"||序号|清单编码|清单名称|计量单位"}, {L"1||无编码", L"|2|编码在B列"}),
         L"关键清单库没有一行可导入，原有的关键清单库未改动。编码查找于：工作表“变电类型工程”的D列“清单编码”"
         L"第2行起；"
         L"工作表“架空线路”的D列“清单编码”第2行起；工作表“架空输电线路工程”的D列“清单编码”第2行起；"
         L"工作表“配网工程”的D列“清单编码”第2行起"},
        {"library rows without names", ExcelType::KeyBillLibrary, Library({L"1|010101001001|"}),
         L"关键清单库没有一行可导入，原有的关键清单库未改动。编码查找于：工作表“变电类型工程”的B列“清单编码”"
         L"第2行起；"
         L"工作表“架空线路”的B列“清单编码”第2行起；工作表“架空输电线路工程”的B列“清单编码”第2行起；"
         L"工作表“配网工程”的B列“清单编码”第2行起"},
        {"library rows of no kind of work", ExcelType::KeyBillLibrary, rowsOfNoKind,
         L"关键清单库没有一行可导入，原有的关键清单库未改动。编码查找于：工作表“变电类型工程”的B列“清单编码”"
         L"第2行起；"
         L"工作表“架空线路”的B列“清单编码”第2行起；工作表“架空输电线路工程”的B列“清单编码”第2行起；"
         L"工作表“配网工程”的B列“清单编码”第2行起。工作表“其他”不对应任何一类工程，不导入"},
        {"materials without a row", ExcelType::OwnerMaterials, Materials({}),
         L"甲供物资清单没有一行可导入，原有的甲供物资清单未改动。编码查找于：工作表“变电类型工程”的B列“物料编"
         L"码”第3行起；"
         L"工作表“架空线路”的B列“物料编码”第3行起；工作表“架空输电线路工程”的B列“物料编码”第3行起；"
         L"工作表“配网工程”的B列“物料编码”第3行起"},
    };
    // No import in this loop may succeed, so the tables and files are checked once, after all the
    // refusals have had their chance to change them.
    for (const auto& c : cases) {
        EXPECT_FALSE(ImportAs(c.type, c.book)) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
    }

    // An unreadable or absent file gives false without a message. The importer is called directly
    // because ImportAs would clear the string and write a proper workbook to the path.
    error = L"as it was";
    ASSERT_TRUE(WriteFileBytes(Path(L"damaged.xlsx"), "no workbook"));
    for (const TextView name : {L"damaged.xlsx", L"missing.xlsx"})
        EXPECT_FALSE(
            importer().ImportKeyBill(Path(name), nullptr, error, ExcelType::KeyBillLibrary, nullptr));
    EXPECT_EQ(error, L"as it was");

    for (IQuantityMgr* table : {&library(), &materials(), &intervals()})
        EXPECT_THAT(LinesOf(*table, L"name"), ElementsAre(L"旧"));
    EXPECT_THAT(StoredFiles(path_key::kKeyBillLibrary), ElementsAre(L"默认清单库.xls"));
    EXPECT_THAT(StoredFiles(path_key::kOwnerMaterials), ElementsAre(L"默认甲供物资清单.xls"));
    EXPECT_EQ(project().GetAttachmentMgr().GetAt(0).GetFileName(), L"价格区间.xls");
}

TEST_F(KeyBillImport, ALibraryThatCannotBeStoredLeavesTheOldOne) {
    ASSERT_TRUE(ImportAs(ExcelType::KeyBillLibrary, Library({L"1|A|旧"}), L"old.xls"));
    // A folder that bears the name of the file to be stored makes saving fail. The old library is
    // an .xls, so its own file is not in the way and has to survive.
    CFileToolkit::CreateDirectoryW(Basewerk::GetPath(path_key::kKeyBillLibrary) + L"默认清单库.xlsx");

    EXPECT_FALSE(ImportAs(ExcelType::KeyBillLibrary, Library({L"1|B|新"})));
    EXPECT_EQ(error, L"保存文件失败！");
    // The table may only be replaced once the book has been stored; otherwise the list in memory
    // and the file loaded after a restart would differ.
    EXPECT_THAT(LinesOf(library(), L"name"), ElementsAre(L"旧"));
    EXPECT_THAT(StoredFiles(path_key::kKeyBillLibrary), ElementsAre(L"默认清单库.xls"));
}

TEST_F(KeyBillImport, AHostWithoutALibraryFolderFailsTheImport) {
    // Answers for the temporary folder alone and gives an empty path for any other key, the
    // library's folder included.
    struct TempOnly final : IPathManager {
        // Read while the host's own path manager is still in force. Once the managers below are
        // swapped in, Basewerk would ask this object.
        CString temp = Basewerk::GetPath(path_key::kTemp);
        CString GetPath(TextView key) const override { return key == path_key::kTemp ? temp : CString(); }
        CString GetEditionText() const override { return {}; }
        CString GetPhaseText() const override { return {}; }
    } paths;
    // Captions and checks are passed on as they are, so only the paths change. Declared after
    // `paths`, the scope ends first and the object outlives its use.
    const Basewerk::ScopedManagers managers({.paths = &paths,
                                             .captions = &Basewerk::GetTrptAnalysisCfgMgr(),
                                             .excelChecks = &Basewerk::GetExcelCheckMgr()});

    EXPECT_FALSE(ImportAs(ExcelType::KeyBillLibrary, Library({L"1|B|新"})));
    EXPECT_EQ(error, L"保存文件失败！");
    EXPECT_EQ(library().GetCount(), 0);
}

TEST_F(KeyBillImport, MaterialsLoseTheirValuesAfterSixWithoutANameUntilOneHasANameAgain) {
    // Unlike in the library, rows without a name are kept and a repeated code is no reason to
    // refuse the book.
    ASSERT_TRUE(ImportAs(ExcelType::OwnerMaterials, Materials(Lines(7, L"|W||m") + Lines{L"8|W8|电缆|m"})));
    // Eight rows in, eight records out. The first five nameless rows keep code and unit, the sixth
    // loses its unit, the seventh its code as well, and W8, which has a name, is whole again.
    EXPECT_EQ(LinesOf(materials(), L"code|name|unit"),
              Lines(5, L"W||m") + Lines({L"W||", L"||", L"W8|电缆|m"}));
}

TEST_F(KeyBillImport, PriceIntervalsKeepPositiveLimitsAndTheWorkbook) {
    // A limit counts only if it is a number above zero: 0 and -1 come back empty. 560.5 is typed
    // as text and still counts, while 面议 is no number and leaves the lower limit empty without
    // failing the import.
    ASSERT_TRUE(ImportAs(ExcelType::PriceInterval, Intervals({L"1|A|平整|#20.35|#15.7|甲", L"2|B|回填|#0|#-1",
                                                              L"3|C|垫层|560.5|面议"})));
    EXPECT_EQ(error, L"");
    // The intervals belong to the project, so they outlast the restart only if it is saved. The
    // library and the materials are stored by the import itself.
    project().Save();

    Restart();
    EXPECT_THAT(LinesOf(intervals(), L"code|upper|lower|remark"),
                ElementsAre(L"A|20.35|15.7|甲", L"B|||", L"C|560.5||"));
    CString folder = Path();
    ASSERT_TRUE(project().ExtractAttachment(folder, L"价格区间.xlsx"));
    // The attachment is the imported workbook byte for byte; only its name is changed, to a fixed
    // one with the book's extension.
    EXPECT_EQ(ReadFileBytes(folder + L"价格区间.xlsx"), ReadFileBytes(Path(L"book.xlsx")));
}

TEST_F(KeyBillImport, PriceIntervalsAreImportedEvenWhenTheirAttachmentFails) {
    // The folder takes the name the attachment would get. Unlike a library that can't be stored,
    // this doesn't undo the import: it returns true, fills the table and reports the failure in
    // the message.
    CFileToolkit::CreateDirectoryW(project().GetDataFolder() + L"价格区间.xlsx");
    EXPECT_TRUE(ImportAs(ExcelType::PriceInterval, Intervals({L"1|A|平整|#2|#1"})));
    EXPECT_EQ(error, L"保存附件文件失败！");
    EXPECT_EQ(intervals().GetCount(), 1);
}

TEST_F(KeyBillImport, ALineProjectHasPriceIntervalsOfItsOwnForm) {
    // The bill style decides which sheets an interval book must have. For a cable line it is a
    // single sheet, so the pair of building and installation sheets is refused and the same rows
    // under the other name are accepted.
    info().Set(PrjInfo::BillStyle, kdBillPrjStyleEnumToText(BillStyle::CableLine));
    const TextBook book = Intervals({L"1|A|平整|#2|#1"});
    EXPECT_FALSE(ImportAs(ExcelType::PriceInterval, book));
    EXPECT_TRUE(ImportAs(ExcelType::PriceInterval, {{L"分部分项工程量清单", book.front().rows}})) << error;
}

// Column A empty, or columns A and B empty with 序号 in column C: every row is found under its captions.
TEST_F(KeyBillImport, BooksOfOtherProgramsWithEmptyFirstColumnsKeepEveryRowAndTheirLastColumn) {
    // Prefix, stem and extension make up names such as column_c_intervals.xls. Four passes with
    // three books each need twelve fixtures.
    for (const auto& [prefix, extension] : {std::pair{L"column_b_", L".xlsx"},
                                            {L"column_b_", L".xls"},
                                            {L"column_c_", L".xlsx"},
                                            {L"column_c_", L".xls"}}) {
        SCOPED_TRACE(CString(prefix) + extension);
        const auto import = [&](TextView stem, ExcelType type) {
            return importer().ImportKeyBill(FixtureBook(CString(prefix) + stem + extension), &project(),
                                            error, type, nullptr);
        };
        ASSERT_TRUE(import(L"library", ExcelType::KeyBillLibrary)) << error;
        // The expected rows are the same in each pass, so an import that added to the list instead
        // of replacing it would fail from the second pass on.
        EXPECT_THAT(LinesOf(library(), L"code|name|unit|feature"),
                    ElementsAre(L"010101001001|平整场地|m2|三类土", L"010101002001|挖一般土方|m3|深2m以内"));
        EXPECT_THAT(
            LinesOf(*workspace().GetKeyBillLibrary(LibraryKind::OverheadLine), L"code|name|unit|feature"),
            ElementsAre(L"BA1101|铁塔组立|t|自立塔"));

        ASSERT_TRUE(import(L"intervals", ExcelType::PriceInterval)) << error;
        EXPECT_THAT(
            LinesOf(intervals(), L"code|name|upper|lower|remark"),
            ElementsAre(L"010101001001|平整场地|20.35|15.7|含运距", L"010101002001|挖一般土方|48|36.5|人工"));
        EXPECT_THAT(LinesOf(project().GetQuantityMgr(L"价格区间", L"安装分部分项工程量清单"),
                            L"code|name|upper|lower|remark"),
                    ElementsAre(L"030101001001|变压器安装|9800|7600|110kV"));

        ASSERT_TRUE(import(L"materials", ExcelType::OwnerMaterials)) << error;
        EXPECT_THAT(
            LinesOf(materials(), L"code|name|unit|model"),
            ElementsAre(L"500012345|电力电缆|m|YJV22-8.7/15-3×240", L"500067890|主变压器|台|SZ20-50000/110"));
    }
}

TEST_F(KeyBillImport, ACaptionThatTheCheckWantsInTheLastColumnOfASheetWithoutColumnAIsFound) {
    // With column A empty the three captions stand in B to D. A search over as many columns as are
    // filled, three from A, would end at C and miss 计量单位.
    ASSERT_TRUE(ImportAs(ExcelType::KeyBillLibrary,
                         ByKind({L"|清单编码|清单名称|计量单位"}, {L"|010101001001|平整场地|m2"})))
        << error;
    EXPECT_THAT(LinesOf(library(), L"code|name|unit"), ElementsAre(L"010101001001|平整场地|m2"));
    ASSERT_TRUE(ImportAs(ExcelType::OwnerMaterials,
                         ByKind({L"|甲供物资", L"|物料编码|物资名称|计量单位"}, {L"|500012345|电力电缆|m"})))
        << error;
    EXPECT_THAT(LinesOf(materials(), L"code|name|unit"), ElementsAre(L"500012345|电力电缆|m"));
}

// Captions typed with blanks around or inside them, or carrying a zero-width space from text copied off the
// web, read as the bill's captions do: the check passes and every field is filled.
TEST_F(KeyBillImport, CaptionsAreComparedWithoutBlanksAndInvisibleCharacters) {
    ASSERT_TRUE(ImportAs(ExcelType::KeyBillLibrary, ByKind({L"序号|清单编码 |\u200b清单名称|计量 单位"},
                                                           {L"1|010101001001|平整场地|m2"})))
        << error;
    EXPECT_THAT(LinesOf(library(), L"code|name|unit"), ElementsAre(L"010101001001|平整场地|m2"));
    ASSERT_TRUE(ImportAs(
        ExcelType::OwnerMaterials,
        ByKind({L"甲供物资", L"序号|物料\u200b编码|物资名称 |计量单位"}, {L"1|500012345|电力电缆|m"})))
        << error;
    EXPECT_THAT(LinesOf(materials(), L"code|name|unit"), ElementsAre(L"500012345|电力电缆|m"));
    // A limit is found by two captions, the group's and the one below it, as in 价格区间表综合单价.参考上限.
    // Both lines carry stray characters here, so both have to be compared without them.
    ASSERT_TRUE(ImportAs(ExcelType::PriceInterval,
                         {{kBuilding,
                           {L"价格区间表", L"", L"序号| 项目编码|项目名称|价格区间表\u200b综合单价||备注",
                            L"|||参考上限 |\u3000参考下限", L"1|010101001001|平整场地|20.35|15.7|含运距"}},
                          {L"安装分部分项工程量清单",
                           {L"价格区间表", L"", L"序号|项目编码|项目名称|价格区间表综合单价||备注",
                            L"|||参考上限|参考下限"}}}))
        << error;
    EXPECT_THAT(LinesOf(intervals(), L"code|name|upper|lower|remark"),
                ElementsAre(L"010101001001|平整场地|20.35|15.7|含运距"));
}

// Sheets are found as a bill's are, whatever blanks or invisible characters their names carry, and a refusal
// that quotes such a name writes those characters out.
TEST_F(KeyBillImport, SheetsAreFoundWithoutBlanksAndInvisibleCharacters) {
    const CString row = L"1|010101001001|平整场地|m2";
    const struct {
        ExcelType type;
        TextBook book;
        // Called after each import, so the table is looked up at that point. The lambdas spell out
        // their reference result, since a deduced one would be a value.
        std::function<IQuantityMgr&()> table;
    } kinds[] = {
        {ExcelType::KeyBillLibrary, Library({row}), [&]() -> IQuantityMgr& { return library(); }},
        {ExcelType::OwnerMaterials, Materials({row}), [&]() -> IQuantityMgr& { return materials(); }},
        {ExcelType::PriceInterval, Intervals({L"1|010101001001|平整场地|#20.35|#15.7"}),
         [&]() -> IQuantityMgr& { return intervals(); }},
    };
    for (const auto& [type, book, table] : kinds) {
        for (const TextView name : {L"book.xlsx", L"book.xls"}) {
            for (const TextView blur : {L" ", L"\u3000", L"\u200b"}) {
                TextBook renamed = book;
                CString& sheet = renamed.front().name;
                // For 变电类型工程 and a blank this gives "变电 类型工程 ", with one blank inside and one at
                // the end. The zero-width space is put inside only.
                sheet = sheet.Left(2) + blur + sheet.Mid(2) + (blur == L"\u200b" ? L"" : CString(blur));
                const CString what = eExcelTypeToText(type) + L" " + name + L" " + sheet;
                EXPECT_TRUE(ImportAs(type, renamed, name)) << what << ": " << error;
                EXPECT_THAT(LinesOf(table(), L"code|name"), ElementsAre(L"010101001001|平整场地")) << what;
            }
        }
    }

    // The name caption is missing on all four sheets, so the message goes on to list the others,
    // and only the part on the renamed sheet is looked for.
    TextBook lacking = ByKind({L"序号|清单编码|计量单位"}, {row});
    lacking.front().name = L"变电\u200b类型工程";
    EXPECT_FALSE(ImportAs(ExcelType::KeyBillLibrary, lacking));
    EXPECT_THAT(error.ToUtf8(), testing::HasSubstr("工作表“变电<U+200B>类型工程”第1行缺少列名“清单名称”"));
    // The renamed sheet must count as found, with a caption missing, and not as a sheet that isn't
    // there.
    EXPECT_THAT(error.ToUtf8(), testing::Not(testing::HasSubstr("缺少工作表")));
}

}  // namespace
}  // namespace ledgerbridge::test::lists

/*
 * Writes workbooks into a temporary folder, converts their sheets with ReportToolkit and compares
 * the outcome with expected rows. Most tests go through Read, which writes a definition from a
 * column list, converts the sheet "S" and returns either the records, joined with "|", or the
 * messages that the scripted windows caught. Both have the type Rows, so the same matcher serves
 * for success and refusal. The last test checks the number parser without a workbook.
 */
#include "host/services/conversion/report_toolkit.h"

#include <gmock/gmock.h>

#include "host/services/conversion/cell_values.h"
#include "platform/lattice/files.h"
#include "platform/lattice/format.h"
#include "platform/lattice/zip.h"
#include "platform/spreadsheet/workbooks.h"
#include "platform/tablora/report_cells.h"
#include "reportdata/trpt_document.h"
#include "support/scripted_windows.h"
#include "support/sketch.h"

namespace ledgerbridge::host {
namespace {

namespace sketch = test::sketch;
using sketch::Rows;
using testing::ElementsAre;

// In a column list "|" separates the columns, "/" puts a caption under its group, "#" marks a
// column of numbers and "?" one that the sheet may lack. In sheet rows "#" writes a number instead
// of a text, while "<" and "^" merge a cell with the one to its left or above it.
constexpr TextView kBill = L"序号|项目编码|项目名称|计量单位|#工程量|金额(元)/#综合单价|金额(元)/#合价";
constexpr TextView kShort = L"项目名称|#数量|#单价";

class ReportToolkitTest : public testing::Test {
protected:
    ReportToolkitTest() { SetWindowSystem(&windows_); }
    // The destructor body runs before the members are destroyed, so the global pointer is cleared
    // while windows_ still exists.
    ~ReportToolkitTest() override { SetWindowSystem(nullptr); }

    CString Path(TextView name) const { return folder_.Path() + name; }
    CString Workbook() const { return Path(L"book.xlsx"); }
    void Write(TextView name, TextView text) const { ASSERT_TRUE(WriteFileBytes(Path(name), ToUtf8(text))); }

    // Also writes the definition file, so items that share a definition name share one file, with
    // the columns of the latest call.
    ConversionRequest Item(const CString& report, TextView definitionName, TextView columns) const {
        Write(definitionName, sketch::Definition(columns));
        return {.name = report, .dataFile = Path(report + L".trpt"), .formatFile = Path(definitionName)};
    }
    bool Convert(std::vector<ConversionRequest> items) {
        return toolkit_.Convert({.name = Workbook(), .items = std::move(items)});
    }

    // Walks the document's field definitions and not the record's own fields, so a missing value
    // keeps its place as an empty text. A heading row under kBill thus reads "||一、土石方||||".
    Rows Converted(const CString& report) const {
        CTrptDocumentEx document;
        document.LoadFromFile(Path(report + L".trpt"));
        Rows rows;
        for (const CTrptRecordEx& record : document.Records()) {
            std::vector<CString> values;
            for (const tagFIELDDEF& field : document.GetFieldDefines())
                values.push_back(record.GetFieldOfStr(field.name));
            rows.push_back(Join(values, L"|"));
        }
        return rows;
    }

    /// The records of the workbook's sheet "S", or the message of the refusal.
    Rows Read(TextView columns) {
        if (Convert({Item(L"S", L"S.xml", columns)})) return Converted(L"S");
        // Takes the messages out of the double, so that the next Read in the same test does not
        // report them again.
        return std::exchange(windows_.messages, {});
    }
    Rows Read(TextView columns, const Rows& rows) {
        sketch::WriteBook(Workbook(), {{L"S", rows}});
        return Read(columns);
    }

    /// Formulas and errors cannot be written through the spreadsheet layer, so this package is made by hand.
    Rows ReadQuantityCell(TextView attributes, TextView content) {
        constexpr TextView kMain = L"http://schemas.openxmlformats.org/spreadsheetml/2006/main";
        constexpr TextView kOffice = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships";
        const auto relation = [&](TextView type, TextView target) {
            return Format(
                LR"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                LR"(<Relationship Id="r1" Type="{}/{}" Target="{}"/></Relationships>)",
                kOffice, type, target);
        };
        // The package relation leads to xl/workbook.xml, and there r1 leads to the sheet, with the
        // caption in A1 and the cell under test in A2. Each relation file holds a single entry, so
        // both can use the same Id.
        const std::pair<CString, CString> parts[] = {
            {L"[Content_Types].xml",
             LR"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"},
            {L"_rels/.rels", relation(L"officeDocument", L"xl/workbook.xml")},
            {L"xl/_rels/workbook.xml.rels", relation(L"worksheet", L"sheet.xml")},
            {L"xl/workbook.xml", Format(LR"(<workbook xmlns="{}" xmlns:r="{}"><sheets>)"
                                        LR"(<sheet name="S" sheetId="1" r:id="r1"/></sheets></workbook>)",
                                        kMain, kOffice)},
            {L"xl/sheet.xml", Format(LR"(<worksheet xmlns="{}"><sheetData>)"
                                     LR"(<row r="1"><c r="A1" t="inlineStr"><is><t>数量</t></is></c></row>)"
                                     LR"(<row r="2"><c r="A2" {}>{}</c></row></sheetData></worksheet>)",
                                     kMain, attributes, content)},
        };
        CLiteZipWrapper zip(Workbook());
        EXPECT_TRUE(zip.Create());
        for (const auto& [name, text] : parts) {
            // Part names contain slashes, so each part lies in the flat folder under a substitute
            // name and gets its real one only inside the zip.
            Write(SafeFileName(name), text);
            zip.ZipFile(name, Path(SafeFileName(name)));
        }
        EXPECT_TRUE(zip.Close());
        return Read(L"#数量");
    }

    WorkingFolder folder_;
    test::ScriptedWindows windows_;
    // A sheet caption 数量(含损耗) counts as 数量, but a column that bears 数量 itself comes first.
    ReportToolkit toolkit_{CaptionAliasMap{{L"数量(含损耗)", L"数量"}}};
};

TEST_F(ReportToolkitTest, ReadsASheetLaidOutForPrinting) {
    // The header takes three rows: captions, the two captions under the merged 金额 group, and a row
    // that numbers the columns. None of them may turn up as a record, on the second page either.
    const Rows page = {L"序号|项目编码|项目 名称|计量\n单位|工程量|金额（元）|<", L"^|^|^|^|^|综合单价|合价",
                       L"#1|#2|#3|#4|#5|#6|7=5×6"};
    Rows rows = {L"分部分项工程量清单|<|<|<|<|<|表-08", L"工程名称：青禾站|<|<|标段：一|||第1页 共2页"};
    rows.insert(rows.end(), page.begin(), page.end());
    // Just the heading 一、土石方 and the item below it become records. The blank row, the page
    // subtotal, the signature line and the repeated titles are dropped.
    rows.insert(rows.end(), {L"一、土石方|<|<|<|<|<|<", L"#1|010101001001|平整场地|m2|#10|#2.5|#25", L"",
                             L"本页小计|<|<|<|<|<|#25", L"编制人：张三|||||2026年3月1日",
                             L"分部分项工程量清单（续）|<|<|<|<|<|表-08",
                             L"工程名称：青禾站|<|<|标段：一|||第2页 共2页"});
    rows.insert(rows.end(), page.begin(), page.end());
    // The code is a number here and has lost its leading zero; its 11 digits are filled up to 12.
    // "1,200.5" and the full-width ２ are texts that must be read as numbers. The total 2426 is 25
    // + 2401 and belongs to 合价, although its merged cell begins under 工程量.
    rows.insert(rows.end(), {L"#2|#10101002001|挖土方|m3|1,200.5|２|#2401", L"合 计|<|<|<|#2426|<|<"});

    EXPECT_THAT(Read(kBill, rows),
                ElementsAre(L"||一、土石方||||", L"1|010101001001|平整场地|m2|10|2.5|25",
                            L"2|010101002001|挖土方|m3|1200.5|2|2401", L"||合 计||||2426"));
}

TEST_F(ReportToolkitTest, FindsEachColumnByItsCaptions) {
    // 人工费 and 材料费 each stand in both groups, so a column is identified by group and caption
    // together.
    constexpr TextView kTwoGroups = L"名称|单价/#人工费|单价/#材料费|合价/#人工费|合价/#材料费";
    // Records follow the order of the definition, not of the sheet: the cells 3, x, 2, a under 单价,
    // 产地, 数量, 项目名称 give "a|2|3", and 产地, which the definition does not name, is left out. An item
    // called 人工费 under the caption 人工费 is a record and no repeated header. An optional column that
    // the sheet lacks gives an empty field, as 标记 does in "a||x|2".
    const struct {
        const char* layout;
        TextView columns;
        Rows rows;
        TextView record;
    } cases[] = {
        {"another order, a margin and a stranger",
         kShort,
         {L"|单价|产地|数量|项目名称", L"|#3|x|#2|a"},
         L"a|2|3"},
        {"an alias and a unit", kShort, {L"项目名称|数量（含损耗）|单价（元）", L"a|#2|#3"}, L"a|2|3"},
        {"the caption beside its alias",
         kShort,
         {L"项目名称|数量(含损耗)|单价|数量", L"a|#9|#3|#2"},
         L"a|2|3"},
        {"a caption on two rows", kShort, {L"项目|数量|单价", L"名称|^|(元)", L"a|#2|#3"}, L"a|2|3"},
        {"a caption over two columns", kShort, {L"项目名称|数量|单价|<", L"a|#2||#3"}, L"a|2|3"},
        {"groups in another order",
         kTwoGroups,
         {L"名称|合价|<|单价|<", L"^|人工费|材料费|人工费|材料费", L"a|#3|#4|#1|#2"},
         L"a|1|2|3|4"},
        {"groups without merges",
         kTwoGroups,
         {L"名称|合价||单价|", L"|人工费|材料费|人工费|材料费", L"a|#3|#4|#1|#2"},
         L"a|1|2|3|4"},
        {"a header without its groups",
         kBill,
         {L"工程名称：x|<|<|<|<|<|<", L"序号|项目编码|项目名称|计量单位|工程量|综合单价|合价",
          L"1|c|a|m|#2|#3|#6"},
         L"1|c|a|m|2|3|6"},
        {"an item named like a caption",
         L"项目名称|#人工费",
         {L"项目名称|人工费", L"人工费|#5"},
         L"人工费|5"},
        {"optional columns", L"项目名称|?标记|?产地|#数量", {L"项目名称|数量|产地", L"a|#2|x"}, L"a||x|2"},
    };
    for (const auto& c : cases) EXPECT_THAT(Read(c.columns, c.rows), ElementsAre(c.record)) << c.layout;
}

TEST_F(ReportToolkitTest, RefusesWhatItCannotPlaceForCertain) {
    // A unit of 元 is accepted in the test above, but 万元 is not, because its amounts would come out
    // 10,000 times too small. The rows searched depend on the definition: 1 to 3 for the flat
    // kShort, 1 to 4 for one with a group. Messages count rows from 1, as a spreadsheet shows
    // them.
    const struct {
        TextView columns;
        Rows rows;
        TextView reason;
    } cases[] = {
        {kShort, {L"a|#1|#2"}, L"it has no header row: no caption of its definition is in its first 1 rows"},
        {kShort,
         {L"项目名称|数量|单价(万元)", L"a|#1|#2"},
         L"the column \"单价\" is missing; its header was looked for in rows 1 to 3"},
        {kShort,
         {L"项目名称|单价|产地|数量|数量"},
         L"the column \"数量\" cannot be told from another; its header was looked for in rows 1 to 3"},
        {L"名称|单价/#人工费",
         {L"名称|合价", L"^|人工费", L"a|#1"},
         L"the column \"单价 人工费\" is missing; its header was looked for in rows 1 to 4; \"人工费\" "
         L"stands in B2"},
        // Taking the second page's header would lose the first page.
        {kShort,
         {L"项目名称|数目|单价", L"a|#1|#2", L"b|#1|#2", L"项目名称|数量|单价", L"c|#1|#2"},
         L"the column \"数量\" is missing; its header was looked for in rows 1 to 3; \"数量\" stands in B4"},
        {kShort,
         {L"项目名称|数量|单价", L"a|#1|#2", L"项目名称|单价|数量", L"b|#2|#1"},
         L"row 3: this header differs from the first one"},
        {kShort,
         {L"项目名称|数量|单价|<", L"a|#1|#2|#3"},
         L"row 2, column \"单价\": there are two values under this one caption"},
        {kShort,
         {L"项目名称|数量|单价", L"a|#1|1.5万"},
         L"row 2, column \"单价\": \"1.5万\" is not a number"},
    };
    for (const auto& c : cases)
        EXPECT_THAT(Read(c.columns, c.rows), ElementsAre(CString(L"Sheet \"S\": ") + c.reason));
}

// A merged text holds for each row it covers, so b and c both get the unit t. A merged amount
// stays with its first row: 90 goes to b and c has none, since repeating it would make the sum
// 180. The two rows of a share number, name and amounts and become one record with both
// descriptions; d and e share just the number 4 and stay apart.
TEST_F(ReportToolkitTest, MergedRowsShareTextsButNeverAnAmount) {
    EXPECT_THAT(
        Read(L"序号|项目名称|项目特征|计量单位|#工程量|#合价",
             {L"序号|项目名称|项目特征|计量单位|工程量|合价", L"1|a|深2m|m3|#5|#50", L"^|^|三类土|^|^|^",
              L"2|b||t|#1|#90", L"3|c||^|#2|^", L"4|d", L"^|e"}),
        ElementsAre(L"1|a|深2m\n三类土|m3|5|50", L"2|b||t|1|90", L"3|c||t|2|", L"4|d||||", L"4|e||||"));
}

// The meaning of a written percentage depends on its column: "3.5%" gives 3.5 under 费率(%) but
// 0.035 under 数量. Words such as 按实结算 are kept, whereas the test above refuses 1.5万. The code
// 01010100100 is a text, so it gets no extra zero although it has 11 digits.
TEST_F(ReportToolkitTest, KeepsEveryValueAsAPersonReadsIt) {
    EXPECT_THAT(Read(L"项目编码|#数量|#费率(%)",
                     {L"项目编码|数量|费率(%)", L"#1.1|#0|3.5%", L"01010100100|#0.00005|按实结算",
                      L"#110101001001|#0.30000000000000004|—", L"#500012345|3.5%| -1 200 "}),
                ElementsAre(L"1.1|0|3.5", L"01010100100|0.00005|按实结算", L"110101001001|0.3|—",
                            L"500012345|0.035|-1200"));
}

TEST_F(ReportToolkitTest, ARateShownAsAPercentageCountsInPerCent) {
    const spreadsheet::BookPtr book = spreadsheet::CreateXlsxBook();
    spreadsheet::Format* percent = book->addFormat();
    percent->setNumFormat(10);
    // Rows and columns count from 0 here, so the number lies right below the caption. The cell
    // holds 0.07 but displays a percentage, and must therefore read 7.
    sketch::AddSheet(*book, {L"S", {L"费率(%)"}}).writeNum(1, 0, 0.07, percent);
    ASSERT_TRUE(book->save(Workbook()));
    EXPECT_THAT(Read(L"#费率(%)"), ElementsAre(L"7"));
}

TEST_F(ReportToolkitTest, AFormulaCountsByItsResult) {
    const CString place = L"Sheet \"S\": row 2, column \"数量\": ";
    // Rounding to 15 significant digits would not be enough, as it leaves 0.0999999999999943. The
    // error of the subtraction has to disappear, while 1/3 below keeps its fifteen digits.
    EXPECT_THAT(ReadQuantityCell(L"", L"<f>100.1-100</f><v>9.9999999999994316E-2</v>"), ElementsAre(L"0.1"));
    EXPECT_THAT(ReadQuantityCell(L"", L"<f>1/3</f><v>0.33333333333333331</v>"),
                ElementsAre(L"0.333333333333333"));
    // An empty text as the result leaves the row empty, which gives no record and no refusal.
    EXPECT_THAT(ReadQuantityCell(L"t=\"str\"", L"<f>\"\"</f><v></v>"), ElementsAre());
    EXPECT_THAT(ReadQuantityCell(L"t=\"e\"", L"<f>1/0</f><v>#DIV/0!</v>"),
                ElementsAre(place + L"the cell holds an error value"));
    // The cell has no stored result, and reading it as blank or zero would silently lose an
    // amount.
    EXPECT_THAT(
        ReadQuantityCell(L"", L"<f>2*3</f>"),
        ElementsAre(place + L"the formula has never been calculated; open the workbook and save it again"));
}

TEST_F(ReportToolkitTest, WalksOnlyTheCellsOfAHugeUsedRange) {
    const spreadsheet::BookPtr book = spreadsheet::CreateXlsxBook();
    spreadsheet::Sheet& sheet = sketch::AddSheet(*book, {L"S", {L"项目名称|数量|单价", L"a|#1|#2"}});
    // Counted from 0, these are the last two rows of an xlsx sheet, and 16'383 is its last column.
    // Visiting the whole used range would mean about 17 billion cells. The stray text stands under
    // no caption and adds no record.
    sheet.writeStr(1'048'574, 0, L"last");
    sheet.writeStr(1'048'575, 16'383, L"stray");
    ASSERT_TRUE(book->save(Workbook()));
    EXPECT_THAT(Read(kShort), ElementsAre(L"a|1|2", L"last||"));
}

TEST_F(ReportToolkitTest, FindsASheetUnderItsReportsOrItsDefinitionsName) {
    const CString longName = L"名称很长很长很长很长很长很长很长很长很长很长很长很长很长很长的定义";
    const auto sheet = [](CString name, const CString& item) { return sketch::Sheet{name, {L"名称", item}}; };
    // The brackets of 措施 (一) differ from the report's in width and spacing, which must not matter.
    // 材料表_12 and 设备表2015版_1 find their sheets although these bear neither the number nor the year.
    sketch::WriteBook(Workbook(), {sheet(L"措施 (一)", L"a"), sheet(L"材料表", L"b"), sheet(L"设备表", L"c"),
                                   sheet(longName, L"d")});
    // The last item's definition also points to 措施 (一), but that sheet belongs to the report of
    // that name. So 缺 gets no file, and the conversion still succeeds.
    ASSERT_TRUE(Convert({Item(L"措施（一）", L"x.xml", L"名称"), Item(L"乙", L"材料表_12.xml", L"名称"),
                         Item(L"丙", L"设备表2015版_1.xml", L"名称"),
                         Item(L"丁", longName + L".xml", L"名称"), Item(L"缺", L"措施（一）.xml", L"名称")}));
    EXPECT_THAT(Converted(L"措施（一）"), ElementsAre(L"a"));
    EXPECT_THAT(Converted(L"乙"), ElementsAre(L"b"));
    EXPECT_THAT(Converted(L"丙"), ElementsAre(L"c"));
    EXPECT_THAT(Converted(L"丁"), ElementsAre(L"d"));
    EXPECT_FALSE(CFileToolkit::FileExist(Path(L"缺.trpt")));

    // Neither report names a sheet and both definitions lead to 材料表, so nothing decides between
    // them and the conversion is refused.
    EXPECT_FALSE(Convert({Item(L"甲", L"材料表.xml", L"名称"), Item(L"乙", L"材料表.xml", L"名称")}));
}

TEST_F(ReportToolkitTest, FreeTextBecomesReportCells) {
    sketch::WriteBook(
        Workbook(),
        {{L"总说明", {L"总 说 明|表-01", L"工程名称：|青禾站|第1页", L"", L"1、概况", L"|工期|#180"}}});
    // Without a formatFile the sheet has no columns to look for and is taken over as titles and
    // free rows.
    ASSERT_TRUE(Convert({{.name = L"总说明", .dataFile = Path(L"notes.xml")}}));

    tablora::report::CReportCellManager cells;
    ASSERT_TRUE(tablora::report::CReportXmlLoadAdvisor(Path(L"notes.xml")).loadDataModal(cells));
    EXPECT_THAT(cells.getTitles(), testing::FieldsAre(L"总 说 明", L"表-01", L"工程名称：青禾站", L"第1页"));
    // The blank row and the empty first cell are gone, and the number 180 has become a text. In
    // the titles, the label 工程名称： and its neighbour 青禾站 have been joined.
    EXPECT_THAT(cells.getRows(), ElementsAre(ElementsAre(L"1、概况"), ElementsAre(L"工期", L"180")));
}

TEST(WrittenNumbers, AreReadOnlyWhenThereIsOneReading) {
    // A comma or a space may separate groups of three digits, and the minus may stand on either
    // side of the currency sign. Full-width digits and the minus sign U+2212 count like the ASCII
    // ones.
    const std::pair<TextView, double> numbers[] = {
        {L"1,234,567.5", 1234567.5}, {L"１，２００．５", 1200.5}, {L"\u3000 12\n", 12}, {L"¥1 200元", 1200},
        {L"-¥1,200", -1200},         {L"¥-1,200", -1200},         {L"−0.5", -0.5},      {L"1E-5", 0.00001}};
    for (const auto& [text, number] : numbers) EXPECT_EQ(ParseWrittenNumber(text), number) << CString(text);
    // "1,23" and "0,123" might use a decimal comma, and "12 5" might be two numbers. "1e999"
    // exceeds the range of a double, and "nan" must not pass although common parsers accept it.
    for (const CString text : {L"", L"-", L"1,23", L"0,123", L"12 5", L",123", L"1.234,5", L"1.2.3", L"12m",
                               L"--1", L"1e999", L"nan"}) {
        EXPECT_EQ(ParseWrittenNumber(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace ledgerbridge::host

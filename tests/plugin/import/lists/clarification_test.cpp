/*
 * Checks the import of clarification workbooks from end to end: each import test describes a book
 * as lines of text, has it written to disk and imported, then reads back the stored records, the
 * error text and the questions shown. Info, Form, Items and Charges build the sheets, and Clarify
 * writes and imports them, leaving its message in the shared error member. Refusals are compared
 * as whole texts, so wording, punctuation and the order of the sheets named are part of the
 * contract. Where storage matters, a test saves the project and restarts the host before it looks.
 */
#include <gmock/gmock.h>

#include "plugin/frame/activator.h"
#include "plugin/import/lists/import_clary_quan.h"
#include "plugin/import/lists/text_book.h"
#include "support/test_host.h"

namespace ledgerbridge::test::lists {
namespace {

namespace sample = host::sample;
using testing::ElementsAre;
using testing::IsEmpty;

// The project's style decides which of these a book may hold: a Substation project takes the
// building and installation sheets and refuses the combined one, an OverheadLine project the
// reverse.
const CString kBuilding = L"建筑分部分项工程量清单";
const CString kInstallation = L"安装分部分项工程量清单";
const CString kCombined = L"分部分项工程量清单";
const CString kMeasures = L"措施项目清单一";
const CString kFees = L"规费、税金项目清单";
const CString kBillHeader = L"澄清标识|项目编码|项目名称|项目特征|计量单位|工程量";
// Cells are divided by bars, so the mark stands in column A and the code in B. The # is not part
// of the value: the quantity is read back as 12.5.
const CString kItem = L"修改|010101001001|平整|三类土|m2|#12.5";

/// As untidy as it may be: blanks in names and values, labels in the third column and with more text.
TextSheet Info(const CString& id = sample::kTenderListId, const CString& project = sample::kProjectName) {
    // The two leading bars put each label in column C and its value in D. With an empty id the
    // value cell holds a single blank, which the import must treat as empty.
    return {L"必填 信息",
            {L"||单项工程名称|" + project, L"||招标清单ID：| " + id,
             L"||工程名称（必填）|青禾 110kV 输变电工程"}};
}

TextSheet Form(const CString& name, const CString& header, const Lines& rows = {}) {
    // The name fills row 1, row 2 is blank, the header is row 3 and data starts in row 4. The
    // refusals that say where rows were looked for quote that row 4, so a change of layout here
    // changes their texts.
    return {name, Lines{name, L"", header} + rows};
}

TextSheet Items(const CString& name, const Lines& rows) {
    return Form(name, kBillHeader, rows);
}

TextSheet Charges(const CString& name, const Lines& rows) {
    // Two columns are enough for these sheets: the name in B is the key, and a section marker is a
    // row with a name such as 建筑措施项目 and no mark.
    return Form(name, L"澄清标识|项目名称", rows);
}

class ClarificationImport : public testing::Test, protected TestHost {
protected:
    // GoogleTest calls this even after a failed ASSERT has ended the test body, so the check for
    // leftovers covers the early exits too.
    void TearDown() override { EXPECT_THAT(LeftOvers(), IsEmpty()); }

    // A null result means the book was refused and error says why. The file name matters twice:
    // its extension picks the workbook format, and the whole name, extension included, becomes the
    // name of the clarification.
    IClarification* Clarify(const TextBook& book, TextView name = L"澄清.xlsx", bool askReplace = true) {
        // Tests call this several times in a row; a message kept from an earlier refusal could
        // otherwise pass for the answer to the present book.
        error.Clear();
        const CString path = WriteTextBook(Path(name), book);
        return importer().ImportClary(path, &project(), error, askReplace, nullptr, false);
    }

    // Keeps the manager's order, on which the tests of adding and replacing rely to tell which
    // clarification was replaced.
    Lines Names() {
        Lines names;
        for (const IClarification* c : project().GetClarificationMgr().GetClarifications())
            names.push_back(c->GetName());
        return names;
    }

    // The style is stored as text in the project's information and counts from the next import on,
    // without a restart.
    void SetStyle(BillStyle style) { info().Set(PrjInfo::BillStyle, kdBillPrjStyleEnumToText(style)); }

    CString error;
};

TEST_F(ClarificationImport, RowsAndFileAreThereAfterARestart) {
    // The table ends after twenty rows in a row without a code. The row that has a name but no
    // code and the 18 blank ones make 19, so B is still read; the 20 blanks after it end the
    // table. C has no mark and would get the book refused if it were read.
    const Lines items = Lines{kItem, L"||只有名称"} + Lines(18, L"") + Lines{L"新增| B |十九行之后"} +
                        Lines(20, L"") + Lines{L"|C|表后的注"};
    ASSERT_TRUE(
        Clarify({Info(),
                 {L"总说明", {L"随便写"}},
                 Items(kBuilding, items),
                 Items(kInstallation, {}),
                 Charges(kMeasures, {L"|建筑措施项目", L"新增|夜间施工", L"|安装措施项目", L"删除|脚手架"}),
                 Charges(kFees, {L"|安装规费项目", L"|规费"})}))
        << error;
    // Clarify asks for the replace question by default, but the project has no clarification yet,
    // so there is nothing to ask about.
    EXPECT_THAT(windows.questions, IsEmpty());
    project().Save();

    // The pointer returned by the import is not kept across this: everything below is fetched
    // anew, so it shows what was saved and not what was in memory.
    Restart();
    ASSERT_THAT(Names(), ElementsAre(L"澄清.xlsx"));
    IClarification& stored = *project().GetClarificationMgr().GetClarifications().front();
    IQuantityMgr& building = stored.GetReportQuantity(kBuilding);
    EXPECT_THAT(LinesOf(building, L"change|code|name|quantity"),
                ElementsAre(L"修改|010101001001|平整|12.5", L"新增|B|十九行之后|"));
    // The index counts stored records, not sheet rows: the row without a code was dropped, so B is
    // at 1. It is a bill item although it has neither unit nor quantity.
    EXPECT_EQ(building.GetAt(1).GetKind(), RecordKind::BillItem);
    EXPECT_EQ(stored.GetReportQuantity(kInstallation).GetCount(), 0);
    // Section markers are not stored themselves; they set jzantype for the rows below them until
    // the next marker.
    EXPECT_THAT(LinesOf(stored.GetReportQuantity(kMeasures), L"name|jzantype"),
                ElementsAre(L"夜间施工|建筑", L"脚手架|安装"));
    // This fee row has no mark and is still stored, while an item with a code but no mark gets a
    // bill sheet refused.
    EXPECT_THAT(LinesOf(stored.GetReportQuantity(kFees), L"name|jzantype"), ElementsAre(L"规费|安装"));
}

// A sheet whose name carries blanks or invisible characters is the configured one, so its rows are not
// passed over in silence; a refusal that quotes such a name writes those characters out.
TEST_F(ClarificationImport, SheetsAreFoundWithoutBlanksAndInvisibleCharacters) {
    // Both formats are tried against one project, so the second pass meets the clarification of
    // the first; askReplace is off to keep the question out of it.
    for (const CString name : {L"澄清.xlsx", L"澄清.xls"}) {
        IClarification* created =
            Clarify({Info(), Items(kBuilding + L" ", {kItem}), Items(L"安装\u200b分部分项工程量清单", {}),
                     Charges(L"措施项目\u3000清单一", {L"|建筑措施项目", L"新增|夜间施工"})},
                    name, /*askReplace=*/false);
        ASSERT_TRUE(created) << name << ": " << error;
        // The lookup uses the configured name, without the blank that the sheet's own name ends
        // with.
        EXPECT_THAT(LinesOf(created->GetReportQuantity(kBuilding), L"code|name"),
                    ElementsAre(L"010101001001|平整"))
            << name;
        EXPECT_THAT(LinesOf(created->GetReportQuantity(kMeasures), L"name|jzantype"),
                    ElementsAre(L"夜间施工|建筑"))
            << name;
    }
    // The same kind of sheet name, now with an item that lacks its mark: the refusal proves that
    // the sheet was recognised and its rows were checked.
    EXPECT_FALSE(Clarify(
        {Info(), Items(L"建筑\u200b分部分项工程量清单", {L"|010101001001|平整"}), Items(kInstallation, {})}));
    EXPECT_EQ(error, L"澄清标识填写不全:建筑<U+200B>分部分项工程量清单。");
}

TEST_F(ClarificationImport, OnlyBillSheetsForgiveCaptionsAndNoneIsReadBeyondThirtyColumns) {
    // The configured caption has half-width brackets and no blank. The building sheet below writes
    // it with a blank and full-width brackets, the measures sheet with full-width brackets alone.
    WriteConfig(L"captions/test.xml",
                L"<Captions><Map reports='*'><Field caption='暂估价(元)' name='estimate'/></Map></Captions>");
    Restart();
    // The estimate is the 7th column, and 23 bars further on is the 30th, index 29 from zero. The
    // remark there is still read; the total in the 31st is not, so its field stays empty.
    const CString toColumn29(std::wstring(23, L'|'));
    IClarification* created = Clarify(
        {Info(),
         Form(kBuilding, kBillHeader + L"|暂估价 （元）" + toColumn29 + L"备注|合价",
              {kItem + L"|#7" + toColumn29 + L"末列|#9"}),
         Form(kMeasures, L"澄清标识|项目名称|暂估价（元）", {L"|建筑措施项目", L"新增|夜间施工|#7"})});
    ASSERT_TRUE(created) << error;
    EXPECT_THAT(LinesOf(created->GetReportQuantity(kBuilding), L"estimate|remark|total"),
                ElementsAre(L"7|末列|"));
    // The full-width brackets alone are enough for the caption to go unmatched here: the row is
    // stored, but its estimate is empty.
    EXPECT_THAT(LinesOf(created->GetReportQuantity(kMeasures), L"name|estimate"), ElementsAre(L"夜间施工|"));
}

TEST_F(ClarificationImport, CaptionsThatPassTheCheckWithBlanksInsideAreImportedWhole) {
    // A blank or a line feed inside a caption is ignored on measures and fees sheets too, unlike
    // the width of brackets in the test before. All three columns must arrive, not just the key.
    const CString header = L"澄清 标识|项目 名称|计算\n基础";
    IClarification* created =
        Clarify({Info(), Items(kBuilding, {kItem}),
                 Form(kMeasures, header,
                      {L"|建筑措施项目", L"新增|夜间施工|人工费", L"|安装措施项目", L"修改|脚手架|材料费"}),
                 Form(kFees, header, {L"|建筑规费项目", L"新增|社会保险费|人工费"})});
    ASSERT_TRUE(created) << error;
    EXPECT_THAT(LinesOf(created->GetReportQuantity(kMeasures), L"change|name|base|jzantype"),
                ElementsAre(L"新增|夜间施工|人工费|建筑", L"修改|脚手架|材料费|安装"));
    EXPECT_THAT(LinesOf(created->GetReportQuantity(kFees), L"change|name|base|jzantype"),
                ElementsAre(L"新增|社会保险费|人工费|建筑"));
}

TEST_F(ClarificationImport, BooksOfOtherProgramsWithoutColumnAKeepTheirLastColumn) {
    for (const TextView extension : {L".xlsx", L".xls"}) {
        SCOPED_TRACE(CString(extension));
        // The workbook is a ready-made fixture, so the importer is called directly instead of
        // through Clarify, which writes its own file.
        IClarification* created =
            importer().ImportClary(FixtureBook(L"column_b_clarification" + CString(extension)), &project(),
                                   error, false, nullptr, false);
        ASSERT_TRUE(created) << error;
        // Comparing six fields at once shows a shift by one column, which would empty or misplace
        // a value at the edge of the table.
        EXPECT_THAT(LinesOf(created->GetReportQuantity(kFees), L"name|base|rate|total|change|jzantype"),
                    ElementsAre(L"规费|建筑人工费|20|1000|修改|建筑", L"规费|安装人工费|25|800|新增|安装"));
    }
}

// Every row starts with an empty cell, so marks stand in B and names in C, the last column. A
// reader that counted columns from the first used one would miss the key.
TEST_F(ClarificationImport, AKeyCaptionInTheLastColumnOfASheetWithoutColumnAIsFound) {
    // Fees and section markers need no mark, so nothing needs to stand in column A.
    IClarification* created = Clarify({Info(),
                                       {kFees,
                                        {L"|" + kFees, L"", L"|澄清标识|项目名称", L"||建筑规费项目",
                                         L"|修改|规费", L"||安装规费项目", L"|新增|规费"}}});
    ASSERT_TRUE(created) << error;
    EXPECT_THAT(LinesOf(created->GetReportQuantity(kFees), L"change|name|jzantype"),
                ElementsAre(L"修改|规费|建筑", L"新增|规费|安装"));
}

TEST_F(ClarificationImport, YesAddsAndNoReplacesTheLast) {
    const TextBook book = {Info(), Items(kBuilding, {kItem})};
    Clarify(book, L"1.xlsx");
    // Queued after the first import, which asks nothing. The second import takes the yes and is
    // added; the third takes the no and replaces 2.xls, while 1.xlsx stays.
    windows.answers = {true, false};
    Clarify(book, L"2.xls");
    EXPECT_THAT(Names(), ElementsAre(L"1.xlsx", L"2.xls"));

    IClarification* third = Clarify({Info(), Items(kBuilding, {L"新增|B|回填"})}, L"3.xlsx");
    EXPECT_THAT(Names(), ElementsAre(L"1.xlsx", L"3.xlsx"));
    EXPECT_THAT(LinesOf(third->GetReportQuantity(kBuilding), L"name"), ElementsAre(L"回填"));

    // Without the question the book is added, and the count of two questions below confirms that
    // none was put.
    Clarify(book, L"4.xlsx", /*askReplace=*/false);
    EXPECT_THAT(Names(), ElementsAre(L"1.xlsx", L"3.xlsx", L"4.xlsx"));
    EXPECT_EQ(windows.questions,
              Lines(2,
                    L"当前单项工程已经存在澄清文件，当前澄清文件是否在之前澄清的基础上新增（发布新澄清）？"
                    L"否则，将覆盖上一份澄清文件。"));
    EXPECT_EQ(windows.captions, Lines(2, L"提示"));
}

TEST_F(ClarificationImport, ARefusedBookAsksNothingAndChangesNothing) {
    // An existing clarification makes the refusals telling: a book that got through the checks
    // would raise the replace question, and the test ends by requiring that none was raised.
    ASSERT_TRUE(Clarify({Info(), Items(kBuilding, {kItem})}, L"first.xlsx")) << error;
    constexpr BillStyle kSplit = BillStyle::Substation;
    constexpr BillStyle kOneTable = BillStyle::OverheadLine;
    const CString kMismatch = L"必填信息不匹配！请导入相同招标文件ID、工程名称、单项工程名称相同的澄清文件！";
    // Puts the item in row 6 instead of row 4. An item in row 4 or 5 of a sheet that the style
    // does not take is refused with one text, an item in row 6 with another that differs in its
    // blank and quotation marks.
    const Lines lowItem = {L"", L"", kItem};
    // The installation marker has no rows below it. A one-table project names just the sections
    // that hold rows, so this yields 建筑措施项目 alone.
    const Lines sections = {L"|建筑措施项目", L"新增|甲", L"|安装措施项目"};
    // Each case gives the style, the book and the complete message. Where several sheets share a
    // fault, one message lists them all in the order of the book.
    const struct {
        BillStyle style;
        TextBook book;
        CString message;
    } cases[] = {
        {kSplit, {Items(kBuilding, {kItem})}, L"导入的澄清excel缺少\"必填信息\"页签, 不可导入!"},
        {kSplit, {Info(L"")}, L"必填信息页签\"招标清单ID\"不能为空!"},
        {kSplit,
         {Info(), Items(kBuilding, {kItem}), Items(kBuilding + L"\u200b", {kItem})},
         L"工作表“建筑分部分项工程量清单”与“建筑分部分项工程量清单<U+200B>"
         L"”不计空白与不可见字符同名，只能有一个"},
        // Each item that differs is named with both values.
        {kSplit, {Info(L"ZB-1")}, kMismatch + L"\n招标清单ID：澄清文件为“ZB-1”，本工程为“ZB-2026-0418”"},
        {kSplit,
         {Info(sample::kTenderListId, L"别的\u200b工程")},
         kMismatch + L"\n单项工程名称：澄清文件为“别的<U+200B>工程”，本工程为“青禾110kV变电站新建工程”"},
        {kSplit,
         {Info(), Form(kBuilding, L"澄清标识|项目编码"), Items(kInstallation, {}), Form(kFees, L"项目名称")},
         L"      你导入的数据有以下问题，请检查！\n "
         L"存在表头不规范的报表：建筑分部分项工程量清单、规费、税金项目清单。"},
        {kSplit,
         {Info(), Form(L"招标人采购材料设备表", L"澄清标识|名称|规格型号|计量单位|数量")},
         L"澄清文件格式有误，请确认！"},
        {kSplit,
         {Info(), Items(kCombined, {L"", kItem})},
         L"当前工程类型招标工程量清单，不存在澄清文件中的“分部分项工程量清单，无法导入！"},
        {kOneTable,
         {Info(), Items(kInstallation, {kItem})},
         L"当前工程类型招标工程量清单，不存在澄清文件中的“建筑/安装分部分项工程量清单”，无法导入！"},
        {kSplit,
         {Info(), Items(kBuilding, {kItem, L"|B", L"|C"}), Items(kInstallation, {L" |D"})},
         L"澄清标识填写不全:建筑分部分项工程量清单、安装分部分项工程量清单。"},
        {kSplit,
         {Info(), Charges(kMeasures, Lines{L"新增|在前"} + sections),
          Charges(kFees, {L"新增|甲", L"新增|乙"})},
         L"以下表格式不规范：措施项目清单一、规费、税金项目清单。"},
        {kSplit,
         {Info(), Charges(kMeasures, {}), Charges(kFees, {})},
         L"以下表格式不规范：措施项目清单一、规费、税金项目清单。"},
        // One row lies outside every section as much as two do.
        {kSplit, {Info(), Charges(kFees, {L"新增|甲"})}, L"以下表格式不规范：规费、税金项目清单。"},
        {kOneTable,
         {Info(), Charges(kMeasures, sections),
          Charges(kFees, {L"|建筑规费项目", L"|安装规费项目", L"新增|乙"})},
         L"该工程类型无建筑措施项目、安装规费项目。"},
        {kSplit,
         {Info(), Items(kCombined, lowItem)},
         L"当前工程类型招标工程量清单， 不存在澄清文件中的“分部分项工程量清单”，无法导入！"},
        {kOneTable,
         {Info(), Items(kBuilding, lowItem)},
         L"当前工程类型招标工程量清单， 不存在澄清文件中的“建筑/安装分部分项工程量清单”，无法导入！"},
        // Books that would store no row at all.
        {kSplit,
         {Info(), Items(kBuilding, {}), Items(kInstallation, {L"修改||只有名称"})},
         L"澄清文件没有一行可导入，原有的澄清未改动。查找于：工作表“建筑分部分项工程量清单”的B列“项目编码”第4"
         L"行起；"
         L"工作表“安装分部分项工程量清单”的B列“项目编码”第4行起"},
        {kSplit,
         {Info(), Charges(kMeasures, {L"|建筑措施项目", L"|安装措施项目"})},
         L"澄清文件没有一行可导入，原有的澄清未改动。查找于：工作表“措施项目清单一”的B列“项目名称”第4行起"},
        {kSplit,
         {Info(), {L"说明", {L"无"}}},
         L"澄清文件中没有一个工作表是清单的报表，没有一行可导入，原有的澄清未改动。工作表：必填 信息、说明"},
    };
    for (const auto& c : cases) {
        SetStyle(c.style);
        EXPECT_FALSE(Clarify(c.book)) << CString(c.message);
        EXPECT_EQ(error, CString(c.message));
    }

    // No file was written under this name, so this reaches the reading failure, which comes before
    // any look at sheets.
    EXPECT_FALSE(importer().ImportClary(Path(L"missing.xlsx"), &project(), error, true, nullptr, false));
    EXPECT_EQ(error, L"读取澄清文件失败！");
    EXPECT_THAT(Names(), ElementsAre(L"first.xlsx"));
    EXPECT_THAT(windows.questions, IsEmpty());
}

TEST_F(ClarificationImport, TheShandongEditionSplitsIndustryDistributionBills) {
    SetStyle(BillStyle::IndustryDistribution);
    const TextBook split = {Info(), Items(kBuilding, {kItem})};
    EXPECT_FALSE(Clarify(split));
    // The measures rows stand outside any section, which a Substation project refuses; this style
    // accepts them.
    EXPECT_TRUE(Clarify({Info(), Items(kCombined, {kItem}), Charges(kMeasures, {L"新增|甲", L"新增|乙"})}))
        << error;
    // The edition is all that changes between the refusal of this book and its acceptance.
    workspace().SetEdition(Edition::Shandong);
    EXPECT_TRUE(Clarify(split)) << error;
}

TEST_F(ClarificationImport, TheSheetsNameAndTheStylePickCaptionsAndKeyColumn) {
    // A check's key is made of a fixed prefix, the sheet's name and optionally the style's text.
    // Keys with a style win over the one without, which serves the styles not listed.
    WriteConfig(L"excel-checks/test.xml",
                L"<ExcelChecks><Sheet name='拆除工程项目清单' report='拆除'/>"
                L"<Check key='澄清文件拆除工程项目清单' captions='别的表头'/>"
                L"<Check key='澄清文件拆除工程项目清单变电工程,澄清文件拆除工程项目清单行业配网工程' "
                L"captions='序号'/>"
                L"</ExcelChecks>");
    Restart();
    // Each row fills one of two possible key columns, so the row that is stored tells which column
    // was used: 序号 for Substation, 项目编码 for IndustryDistribution.
    const TextBook book = {Info(), Form(L"拆除工程项目清单", L"澄清标识|序号|项目编码|项目名称",
                                        {L"新增|1||有序号", L"新增||A|有编码"})};
    for (const auto& [style, name] :
         {std::pair{BillStyle::Substation, L"有序号"}, {BillStyle::IndustryDistribution, L"有编码"}}) {
        SetStyle(style);
        IClarification* created = Clarify(book);
        ASSERT_TRUE(created) << error;
        EXPECT_THAT(LinesOf(created->GetReportQuantity(L"拆除"), L"name"), ElementsAre(name));
    }
    // No key names this style, so the general check applies, and its caption 别的表头 is not in the
    // book.
    SetStyle(BillStyle::Communication);
    EXPECT_FALSE(Clarify(book));
}

TEST_F(ClarificationImport, TheReportServiceChecksAnOpenBookWithoutItsRequiredInformation) {
    const auto check = [&](const Lines& rows) {
        // The service borrows the open book by raw pointer, so the local owner has to outlive the
        // call. The book holds no sheet of required information, which the import itself would
        // refuse.
        const auto book = spreadsheet::OpenBook(WriteTextBook(Path(L"open.xlsx"), {Items(kBuilding, rows)}));
        return host().reports().CheckClaryBook(book.get(), &project(), error);
    };
    EXPECT_TRUE(check({kItem})) << error;
    EXPECT_FALSE(check({L"|B"}));
    EXPECT_EQ(error, L"澄清标识填写不全:建筑分部分项工程量清单。");
    // The import refuses a book that would store no row, so its check does too.
    EXPECT_FALSE(check({}));
    EXPECT_EQ(
        error,
        L"澄清文件没有一行可导入，原有的澄清未改动。查找于：工作表“建筑分部分项工程量清单”的B列“项目编码”第4"
        L"行起");
    // The check creates no clarification, not even for the book it accepted.
    EXPECT_THAT(Names(), IsEmpty());
}

TEST_F(ClarificationImport, AUniqueNameTakesTheSmallestFreeNumber) {
    // One worker serves both calls: the taken names are looked up at each call, not when it is
    // constructed.
    const CImportClaryQuan worker({}, &project(), false);
    EXPECT_EQ(worker.MakeUniqueClaryName(L"a/澄清.xlsx"), L"澄清");
    // The gap at 2 is the point: the answer is the first free number, not one more than the
    // highest. Folder and extension are dropped before comparing.
    for (const TextView name : {L"澄清", L"澄清_1", L"澄清_3"})
        project().GetClarificationMgr().CreateClarification(name, {});
    EXPECT_EQ(worker.MakeUniqueClaryName(L"a/澄清.xlsx"), L"澄清_2");
}

TEST_F(ClarificationImport, GeneralNotesAreStoredOnlyWhenSomebodyHasFilledThemIn) {
    const auto save = [&](const CString& lastRow) {
        // The upper rows hold nothing but labels, some with blanks, colons or a line feed, and
        // these must not count as filled in. The last row decides: a label alone, or a label with
        // a value.
        const CString path = WriteTextBook(
            Path(L"notes.xlsx"),
            {{L"总说明",
              {L"总说明", L"", L"工程概况|工程名称：|建设 性质", L"|设计单位:|建设地点\n", lastRow}}});
        // The opened book is a temporary that lives to the end of this statement, long enough for
        // the call that takes it by reference.
        return CImportClaryQuan({}, &project(), false)
            .SaveGeneralNotes(*spreadsheet::OpenBook(path), error, Path(L"work/"), path);
    };
    const auto stored = [&] { return ReadFileBytes(project().GetDataFolder() + L"澄清文件/总说明.xml"); };

    EXPECT_TRUE(save(L"其它说明"));
    // Success without a file: notes that nobody filled in are no failure, they are just not
    // stored.
    EXPECT_FALSE(stored());
    // No facade reaches this operation, and the copy that is linked here has no activator yet.
    EXPECT_FALSE(save(L"其它说明|工期顺延"));
    EXPECT_THAT(windows.messages, ElementsAre(L"保存澄清附件失败！"));

    // Has to stay in scope for the save below; its construction is the sole difference from the
    // call that failed.
    CLedgerBridgeBundleActivator activator;
    ASSERT_TRUE(save(L"其它说明|工期顺延"));
    project().Save();
    Restart();
    EXPECT_THAT(stored(), testing::Optional(testing::HasSubstr("工期顺延")));
}

}  // namespace
}  // namespace ledgerbridge::test::lists

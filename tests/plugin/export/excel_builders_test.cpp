/*
 * Runs the check builder and the compare builder against a real template and reads back what they
 * write. The fixture lays a copy of the template at the output path, a test opens it through
 * Build, lets the builder write while a row counter is passed from section to section, and then
 * saves and reopens the file. Further tests cover the cell maps, the naming of workbooks per unit
 * and what remains on disk when building or saving fails.
 */
#include <gmock/gmock.h>

#include "platform/basewerk/managers.h"
#include "plugin/export/excel/excel_builder.h"
#include "plugin/export/excel/excel_compare_builder.h"
#include "support/test_host.h"

namespace ledgerbridge::Export {
namespace {

using spreadsheet::AlignH;
using spreadsheet::Sheet;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::UnorderedElementsAre;

/// An empty report sheet, then a bill sheet with a title, a project line, a decoy and a header row.
const CString kTemplate =
    CString::FromUtf8(LEDGERBRIDGE_TESTS_DIR "/plugin/export/data/builder_template.xls");
constexpr int kReportSheet = 0;
constexpr int kBillSheet = 1;

/// Rows as their first three cells, joined by "|"; a cell merged into its left neighbour reads "<".
std::vector<std::string> Lines(const Sheet& sheet, int firstRow = 0) {
    std::vector<std::string> lines;
    // lastRow is one past the last used row, so the loop stops before it.
    for (int row = firstRow; row < sheet.lastRow(); ++row) {
        std::vector<CString> cells;
        for (int col = 0; col < 3; ++col) {
            const auto merge = sheet.getMerge(row, col);
            // Only the leftmost cell of a merge shows its text. A heading merged over three
            // columns therefore reads "text|<|<", and one merged over two reads "text|<|".
            cells.push_back(merge && merge->firstCol < col ? L"<" : spreadsheet::CellText(sheet, row, col));
        }
        lines.push_back(Join(cells, L"|").ToUtf8());
    }
    return lines;
}

// Common ground of the builder tests: a host with a project, an output workbook and a folder for
// workbooks per unit. The order of the members matters, since output_ and folder_ are initialized
// from host_. The output starts as a copy of the template, so a test that expects no change can
// compare the two byte for byte.
class Builders : public testing::Test {
protected:
    Builders() {
        CFileToolkit::CopyFileW(kTemplate, output_);
        CFileToolkit::CreateDirectoryW(folder_);
        host_.info().Set(PrjInfo::Name, L"城东");
    }

    void InstallUnitTemplate(TextView name) {
        // Templates for units are looked up in the configuration, in a folder for the kind of
        // project, and not next to the output.
        const CString folder = host_.ConfigPath(L"检测报告模板/变电工程/");
        ASSERT_TRUE(CFileToolkit::CreateDirectoryW(folder) &&
                    CFileToolkit::CopyFileW(kTemplate, folder + name));
    }

    void AddBid(TextView unit, TextView bidder) {
        host_.project().GetBidList().AddBid(unit)->Set(PrjInfo::BidderName, bidder);
    }

    /// The names of whatever the test's folder holds besides the output workbook.
    std::vector<CString> UnitFiles() const {
        std::vector<CString> names;
        for (const CString& path :
             CFileToolkit::ReadDirectory(host_.Path(), CFileToolkit::Depth::Recursive)) {
            if (path != output_) names.push_back(path.Without(folder_));
        }
        return names;
    }

    static Sheet& Open(TemplateBuilder& builder, int sheet = kReportSheet) {
        builder.Build();
        // Throwing ends the test with a message; going on would dereference a null book. The
        // returned sheet belongs to the builder's book, so it must not be used once the builder
        // has saved or built again.
        if (!builder.GetBook()) throw std::runtime_error("the builder opened no workbook");
        return *builder.GetBook()->getSheet(sheet);
    }

    const Sheet& SaveAndRead(TemplateBuilder& builder, int sheet = kReportSheet) {
        builder.Save();
        // Reading the file again checks what reached the disk and not what the builder holds in
        // memory. The book is kept in saved_ because the returned sheet belongs to it; the next
        // call replaces it.
        saved_ = spreadsheet::OpenBook(output_);
        if (!builder.Succeeded() || !saved_) throw std::runtime_error("the workbook was not saved");
        return *saved_->getSheet(sheet);
    }

    test::TestHost host_;
    const CString output_ = host_.Path(L"报告.xls");
    const CString folder_ = host_.Path(L"units/");
    spreadsheet::BookPtr saved_;
};

TEST_F(Builders, TheCheckBuilderNumbersItsSectionsInOrderOfWriting) {
    host_.SetPhase(Phase::Bid);
    host_.project().program().Set(ProgramInfo::PackageType, L"施工");
    host_.project().program().Set(ProgramInfo::PackageNumber, L"01");
    host_.project().program().Set(ProgramInfo::Name, L"输变电");
    host_.info().Set(PrjInfo::Owner, L"建设公司");
    CExcelBuilder builder(host_.project(), output_);
    Sheet& sheet = Open(builder);
    // The writers share this counter by reference, and each section begins below the one before.
    // When they are done it rests on the last row written, which is why it equals lastRow minus
    // one.
    int row = 0;
    builder.WriteBasicInfo(sheet, row);
    builder.WriteDemolitionCheck(sheet, row, L"拆除");
    builder.WritePurchaseMaterialCheck(sheet, row, L"采购");

    const Sheet& saved = SaveAndRead(builder);
    const char* passed = "通过检测！||";
    // clang-format off
    EXPECT_THAT(Lines(saved), ElementsAreArray({
        "一. 工程基本信息|<|<",
        "招标年份：||<", "所属批次：||<", "标包类型：|施工|<", "包号：|01|<", "工程名称：|输变电|<",
        "工程电压等级：||<", "单项工程名称：|城东|<", "建设管理单位：|建设公司|<",
        "||",
        "二. 拆除工程项目清单规范性检测|<|<",
        "1. 项目编码唯一性检测|<|<",
        "2. 清单编码规范性检测|<|<", passed,
        "3. 清单项目特征规范性检测|<|<", passed,
        "4. 清单计量单位规范性检测|<|<", passed,
        "5. 清单工程量规范性检测|<|<", passed,
        "||",
        "三. 拆除工程项工程量清单计价表额外警示项|<|<",
        "1. 清单综合单价规范性检测|<|<", passed,
        "2. 清单合价规范性检测|<|<", passed,
        "||",
        "四. 招标人采购材料（设备）表规范性检测|<|<",
        "1. 材料/设备唯一性检测|<|<",
        "2. 材料/设备计量单位规范性检测|<|<", passed,
        "3. 材料/设备数量规范性检测|<|<", passed,
        "4. 材料/设备单价规范性检测|<|<", passed,
        "5.材料/设备合价规范性检测|<|<", passed}));
    // clang-format on
    EXPECT_EQ(row, saved.lastRow() - 1);
    // Row 0 is a section heading, row 11 the title of a check and row 13 its verdict: one heading,
    // eight lines of basic information and a blank fill rows 0 to 9, and the second section starts
    // at 10.
    EXPECT_EQ(saved.cellFormat(0, 0)->font()->size(), 16);
    EXPECT_EQ(saved.cellFormat(11, 0)->font()->size(), 14);
    EXPECT_EQ(saved.cellFormat(13, 0)->font()->size(), 12);

    CString numerals;
    // Four sections have used up 一 to 四, so the next calls go on from 五. There are seven calls but
    // six numerals in the result: past ten the builder yields an empty text.
    for (int section = 5; section <= 11; ++section) numerals += builder.ToChineseNumeral();
    EXPECT_EQ(numerals, L"五六七八九十");
}

TEST_F(Builders, TheCheckIndexRunsOnIntoThePriceWarningsOfTheBidPhase) {
    struct WithFindings : CExcelBuilder {
        using CExcelBuilder::CExcelBuilder;
        // Whatever name is asked for, the same root comes back, so the index of the child alone
        // decides which check a finding belongs to.
        const ReportTreeNode* FindCheckItem(TextView) const override { return &root; }
        ReportTreeNode root;
    };
    for (const Phase phase : {Phase::Tender, Phase::Bid}) {
        host_.SetPhase(phase);
        WithFindings builder(host_.project(), output_);
        // The demolition section consumes the children 0 to 4. The finding sits at index 5, which
        // is reached only if the price warnings carry on counting instead of starting at 0 again,
        // and these warnings are written in the bid phase alone.
        for (int check = 0; check < 5; ++check) builder.root.AddChild(L"");
        builder.root.AddChild(L"").AddChild(L"挖土方");
        Sheet& sheet = Open(builder);
        int row = 0;
        builder.WriteDemolitionCheck(sheet, row, L"拆除");

        const auto expected = std::string("以下清单综合单价为0或空，请检查！|项目名称|挖土方");
        EXPECT_EQ(std::ranges::count(Lines(sheet), expected), phase == Phase::Bid ? 1 : 0);
    }
}

TEST_F(Builders, ReadAndCompleteABillSheetOfTheTemplate) {
    AddBid(L"一号", L"甲公司");
    host_.info().SetValue(L"报表工程名称", L"城东变电站");
    CExcelCompareBuilder builder(host_.project(), output_);
    // The unit key picks the bid whose bidder goes into the title further down, here 甲公司.
    builder.SetUnitKey(L"一号");
    Sheet& sheet = Open(builder, kBillSheet);

    const HeaderColumns header = builder.ReadHeaderColumns(sheet).value();
    EXPECT_THAT((std::vector{header.row, header.serial, header.code, header.name, header.features,
                             header.unit, header.quantity, header.remark}),
                ElementsAre(3, 0, 1, 2, 3, 4, 5, kNoColumn));
    // A sheet without a header row gives no result at all, not a result full of kNoColumn.
    EXPECT_FALSE(builder.ReadHeaderColumns(*builder.GetBook()->getSheet(kReportSheet)));
    EXPECT_EQ(builder.ReadCellText(sheet, 2, 1), CString(L"2.5"));
    // A column that the header lacks is kNoColumn, and reading it is allowed: it gives no text
    // instead of failing.
    EXPECT_EQ(builder.ReadCellText(sheet, 2, header.remark), std::nullopt);

    // The name comes from the value 报表工程名称 and not from the project name 城东, and it is appended to
    // the label found in row 1.
    builder.WriteProjectName(sheet, 1);
    builder.WriteBidderInTitle(sheet);
    const Sheet& saved = SaveAndRead(builder, kBillSheet);
    EXPECT_EQ(saved.readStr(0, 0), CString(L"投标工程量清单（甲公司）"));
    EXPECT_EQ(saved.cellFormat(0, 0)->font()->size(), 18);
    EXPECT_EQ(saved.readStr(1, 0), CString(L"工程名称：城东变电站"));
}

TEST_F(Builders, ASheetThatBeginsBelowAndRightOfA1IsReadToItsLastRowAndColumn) {
    host_.info().SetValue(L"报表工程名称", L"城东变电站");
    CExcelCompareBuilder builder(host_.project(), output_);
    Open(builder);
    // Nothing is in row 0 or column 0 of this sheet, so a scan that takes the number of filled
    // rows or columns for the last index would stop too early. The label in column 6 and the last
    // caption, also in column 6, are the ones it would miss.
    Sheet& sheet = *builder.GetBook()->addSheet(L"移位");
    sheet.writeStr(2, 1, L"编制：");
    sheet.writeStr(2, 6, L"工程名称：");
    int col = 1;
    // The features come last here, unlike in the template, so the columns can be found only by
    // their captions.
    for (const TextView caption : {L"序号", L"项目编码", L"项目名称", L"计量单位", L"工程量", L"项目特征"})
        sheet.writeStr(4, col++, caption);

    const std::optional<HeaderColumns> header = builder.ReadHeaderColumns(sheet);
    ASSERT_TRUE(header);
    EXPECT_THAT((std::vector{header->row, header->serial, header->code, header->name, header->unit,
                             header->quantity, header->features}),
                ElementsAre(4, 1, 2, 3, 4, 5, 6));
    builder.WriteProjectName(sheet, 2);
    EXPECT_EQ(sheet.readStr(2, 6), CString(L"工程名称：城东变电站"));
}

TEST_F(Builders, CellFormatsAreYellowUnlessTheirFlagsSayOtherwise) {
    CExcelBuilder check(host_.project(), output_);
    CExcelCompareBuilder compare(host_.project(), output_);
    // Formats belong to a book, and before Build there is none, hence the null.
    EXPECT_EQ(check.CreateCellFormat({}), nullptr);
    check.Build();
    compare.Build();

    // The check builder's key has one flag, and true keeps the cell free of yellow. The compare
    // builder's key has two, and both must be true: with true and false the cell is still yellow.
    // The alignment 两端 comes out as General.
    const struct {
        spreadsheet::Format* format;
        AlignH alignment;
        bool yellow;
    } cases[] = {
        {check.CreateCellFormat({L"居中", false}), AlignH::Center, true},
        {check.CreateCellFormat({L"居右", true}), AlignH::Right, false},
        {compare.CreateCellFormat({L"居左", true, false}), AlignH::Left, true},
        {compare.CreateCellFormat({L"两端", true, true}), AlignH::General, false},
    };
    for (const auto& [format, alignment, yellow] : cases) {
        EXPECT_EQ(format->alignH(), alignment);
        EXPECT_EQ(format->fillColor() == spreadsheet::Color::Yellow, yellow);
        EXPECT_EQ(format->border(), spreadsheet::BorderStyle::Thin);
    }
}

TEST_F(Builders, CellMapsAreReadInTheBuildersOwnPhasesAndKeptByKindOfReport) {
    // The configuration is read from the system path, which the test must fill before a builder
    // loads a map.
    ASSERT_TRUE(CFileToolkit::CreateDirectoryW(Basewerk::GetPath(path_key::kSystem) + L"Template"));
    ASSERT_TRUE(
        WriteFileBytes(Basewerk::GetPath(path_key::kSystem) + L"Template/ReportConfig.xml", R"(<reports>
        <report name="建筑分部分项工程量清单计价"><cell name="合价" row="4" col="7"/></report>
        <report name="建筑分部分项工程量清单计价"><cell name="备注" row="4" col="8"/></report>
        <report name="其他项目清单计价表"><cell name="合价" col="3"/></report>
    </reports>)"));
    // Where "合价" is for the building report, its evaluation form, the other items and any other report.
    const auto positions = [](TemplateBuilder&& builder) {
        builder.LoadCellMap(L"建筑分部分项工程量清单计价");
        builder.LoadCellMap(L"其他项目清单计价表");
        // The building report occurs twice in the file and the first entry wins. The position of
        // 备注 stands in the second entry, so it must stay unknown.
        EXPECT_EQ(builder.FindReportColumn(L"建筑分部分项工程量清单计价", L"备注"), nullptr);
        std::vector<CString> found;
        for (const TextView report : {L"建筑分部分项工程量清单计价", L"评标建筑分部分项工程量清单计价",
                                      L"其他项目清单计价表", L"汇总表"}) {
            const ReportCellPos* cell = builder.FindReportColumn(report, L"合价");
            // The other items have no row attribute, which leaves the row empty: their position
            // reads ":3", the building report's "4:7".
            found.push_back(cell ? cell->row + L":" + cell->col : L"-");
        }
        return Join(found, L" ");
    };

    // The check builder loads maps in the bid phase only, the compare builder in the evaluation as
    // well. After both loads the check builder answers the three names other than the building
    // report with the position of the other items. The compare builder treats the evaluation form
    // like the building report and has no answer for 汇总表.
    const std::tuple<Phase, CString, CString> cases[] = {
        {Phase::Tender, L"- - - -", L"- - - -"},
        {Phase::Bid, L"4:7 :3 :3 :3", L"4:7 4:7 :3 -"},
        {Phase::Evaluation, L"- - - -", L"4:7 4:7 :3 -"},
    };
    for (const auto& [phase, check, compare] : cases) {
        host_.SetPhase(phase);
        EXPECT_EQ(positions(CExcelBuilder(host_.project(), output_)), check);
        EXPECT_EQ(positions(CExcelCompareBuilder(host_.project(), output_)), compare);
    }
}

TEST_F(Builders, TheCompareBuilderListsTheFindingsUnderItsSixChecks) {
    host_.SetPhase(Phase::Bid);
    const CString building = eProjectItemTypeToText(ItemType::Building);
    CExcelCompareBuilder builder(host_.project(), output_);
    Sheet& sheet = Open(builder);
    // The root exists only after Build, so the findings have to be added once the sheet is open.
    // Its children stand for the checks by position.
    ReportTreeNode& root = *builder.FindingsRoot(building);
    ReportTreeNode& names = root.AddChild(L"");
    // The repeated code is dropped from the list and the rest keeps the order of insertion, so
    // 0102 comes before 0101.
    for (const TextView code : {L"0102", L"0101", L"0102"}) names.AddChild(code);
    ReportTreeNode& features = root.AddChild(L"");
    // A finding with children is not listed itself; its children take its place, and the numbering
    // runs on from them to 0203.
    ReportTreeNode& parent = features.AddChild(L"parent");
    for (const TextView code : {L"0201", L"0202"}) parent.AddChild(code);
    features.AddChild(L"0203");
    // The empty groups hold the places of the unit and quantity checks, so that 0501 falls to the
    // fifth. No sixth group is added, and a missing group counts as passed just like an empty one.
    root.AddChild(L"");
    root.AddChild(L"");
    root.AddChild(L"").AddChild(L"0501");

    int row = 0;
    builder.WriteBasicInfo(sheet, row);
    builder.WriteCompareSections(sheet, row, building);

    const Sheet& saved = SaveAndRead(builder);
    EXPECT_EQ(saved.readStr(0, 0), CString(L"一. 工程基本信息"));
    // clang-format off
    EXPECT_THAT(Lines(saved, 9), ElementsAreArray({
        "||",
        "二. 建筑分部分项工程量清单计价对比检测|<|<",
        "1. 清单项目名称对比检测|<|<",
        "投标工程量清单中以下项目编码的清单与招标工程量清单的清单项目名称不一致，请检查！|<|<",
        "序号|项目编码|<", "1|0102|<", "2|0101|<",
        "2. 清单项目特征对比检测|<|<",
        "投标工程量清单中以下项目编码的清单与招标工程量清单的清单项目特征不一致，请检查！|<|<",
        "序号|项目编码|<", "1|0201|<", "2|0202|<", "3|0203|<",
        "3. 清单计量单位对比检测|<|<", "通过检测！||",
        "4. 清单工程量对比检测|<|<", "通过检测！||",
        "5. 投标工程量清单新增清单检测|<|<",
        "投标工程量清单中以下项目编码的清单项在招标工程量清单中无对应清单项，是新增清单！|<|",
        "序号|项目编码|<", "1|0501|<",
        "6. 投标工程量清单缺失清单检测|<|<", "通过检测！||"}));
    // clang-format on
    EXPECT_EQ(saved.cellType(14, 0), spreadsheet::CellType::Number);
    // Row 14 is the first listed finding. Column 2 is covered by the merge, but it needs a border
    // of its own, or the frame would be open on the right.
    EXPECT_EQ(saved.cellFormat(14, 2)->border(), spreadsheet::BorderStyle::Thin);
}

TEST_F(Builders, PurchaseItemsAreListedWithTheirModelAndFindingsLastForOneBuild) {
    host_.SetPhase(Phase::Bid);
    const TextView purchases = L"招标人采购材料设备";
    CExcelCompareBuilder builder(host_.project(), output_);
    // Before the first Build there are no findings to hang anything on.
    EXPECT_EQ(builder.FindingsRoot(purchases), nullptr);
    Sheet& sheet = Open(builder);
    // Groups without a root of their own share one, while the purchased items are kept apart from
    // them.
    EXPECT_EQ(builder.FindingsRoot(L"其他项目清单"), builder.FindingsRoot(L"规费"));
    EXPECT_NE(builder.FindingsRoot(purchases), builder.FindingsRoot(L"规费"));
    builder.FindingsRoot(purchases)->AddChild(L"").AddChild(L"电缆").thirdText = L"YJV22";

    // The writer moves down before it writes, so starting at -1 puts the first line on row 0.
    int row = -1;
    builder.WriteGroupFindings(sheet, row, purchases, CExcelCompareBuilder::kNames, L"不一致");
    EXPECT_THAT(Lines(SaveAndRead(builder)),
                ElementsAre("不一致|<|<", "序号|材料（设备）名称|型号规格", "1|电缆|YJV22"));

    // Building again discards the findings of the previous build, so nothing from one unit can
    // show up in the next report.
    builder.Build();
    EXPECT_TRUE(builder.FindingsRoot(purchases)->children.empty());
}

TEST_F(Builders, AnEvaluationGivesEachUnitAWorkbookInsideTheFolder) {
    host_.SetPhase(Phase::Evaluation);
    // Names from the project become parts of file names. Each slash turns into an underscore, so
    // "../城东" ends up as ".._城东" and cannot lead out of the folder.
    host_.info().Set(PrjInfo::Name, L"../城东");
    AddBid(L"一号", L"甲公司");
    AddBid(L"二号", L"甲公司");
    AddBid(L"三号", L"/../../乙");
    InstallUnitTemplate(L"投标版、评标版工程量对比检测报告.xls");

    CExcelCompareBuilder builder(host_.project(), folder_);
    // Two units share the bidder 甲公司, so the second file gets the suffix _2. The second run must
    // arrive at the same three names, which means that files of an earlier run are overwritten and
    // do not push the number up.
    for (int run = 0; run < 2; ++run) {
        CompareExportDirect(host_.project(), builder).Direct(BillStyle::Substation, nullptr);
    }
    EXPECT_TRUE(builder.Succeeded());
    EXPECT_THAT(UnitFiles(), UnorderedElementsAre(L".._城东_甲公司_评标工程量对比检测报告.xls",
                                                  L".._城东_甲公司_评标工程量对比检测报告_2.xls",
                                                  L".._城东__.._.._乙_评标工程量对比检测报告.xls"));
}

TEST_F(Builders, TheCheckBuilderNamesAUnitsWorkbookByItsKey) {
    host_.SetPhase(Phase::Evaluation);
    InstallUnitTemplate(L"评标工程量对比检测报告.xls");
    // The folder is given without a closing slash here, and the files must still land inside it.
    CExcelBuilder builder(host_.project(), host_.Path(L"units"));
    // An empty key leaves just the report's own name; any other key is put in front of it after
    // its slashes are replaced.
    for (const TextView unit : {L"", L"../一号"}) {
        builder.SetUnitKey(unit);
        CExportDirect(host_.project(), builder).StartCheck();
        EXPECT_TRUE(builder.Succeeded());
    }
    EXPECT_THAT(UnitFiles(),
                UnorderedElementsAre(L"评标工程量对比检测报告.xls", L".._一号评标工程量对比检测报告.xls"));
}

TEST_F(Builders, AfterAFailedBuildNothingIsWritten) {
    const CString earlierReport = folder_ + L"评标工程量对比检测报告.xls";
    // The two phases are made to fail in different ways: the tender finds an output that is no
    // workbook, the evaluation finds no template once the configuration folder is gone.
    ASSERT_TRUE(WriteFileBytes(output_, "no workbook") && CFileToolkit::CopyFileW(kTemplate, earlierReport));
    CFileToolkit::DeleteToRecycle(host_.ConfigPath(L"检测报告模板"));

    for (const Phase phase : {Phase::Tender, Phase::Evaluation}) {
        host_.SetPhase(phase);
        CExcelBuilder builder(host_.project(), phase == Phase::Tender ? output_ : folder_);
        CExportDirect(host_.project(), builder).StartCheck();
        EXPECT_FALSE(builder.Succeeded());
    }
    // One message for each failed run, even though the task goes through all its steps after the
    // failed Build.
    EXPECT_THAT(host_.windows.messages, ElementsAre(L"打开Excel文件失败！", L"打开Excel文件失败！"));
    EXPECT_EQ(host_.windows.captions.at(0), L"导出检测报告");
    EXPECT_EQ(ReadFileBytes(output_), "no workbook");
    EXPECT_EQ(ReadFileBytes(earlierReport), ReadFileBytes(kTemplate));
}

TEST_F(Builders, AFailedSaveLeavesTheOutputAsItWas) {
    CExcelBuilder builder(host_.project(), output_);
    // An .xls sheet has 65536 rows, so index 65535 is the last one. The heading still fits, the
    // lines below it do not, and the failed writing makes the save fail.
    int lastRowOfXls = 65535;
    builder.WriteBasicInfo(Open(builder), lastRowOfXls);
    builder.Save();

    EXPECT_FALSE(builder.Succeeded());
    // A failed save closes the book as well, so nobody can go on writing into it.
    EXPECT_EQ(builder.GetBook(), nullptr);
    EXPECT_EQ(ReadFileBytes(output_), ReadFileBytes(kTemplate));
}

}  // namespace
}  // namespace ledgerbridge::Export

// Where the writer and its builders put things, also under configurations that the host does not ship.

#include "detect_fixture.h"
#include "host/services/checks/check_managers.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/format.h"
#include "platform/lattice/zip.h"
#include "support/gapped_analyses.h"

namespace ledgerbridge::test {
namespace {

using host::sample::MistakeKind;
using spreadsheet::BookPtr;
using spreadsheet::Range;
using spreadsheet::Sheet;
using testing::Contains;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::Not;

/// Puts other checks for one report in the place of the configured ones while it lives.
class OnlyChecks final : private IRptChkCmpMgr {
public:
    // Copies the key but keeps a reference to the checks, so they must outlive this object.
    OnlyChecks(TextView key, const IItemCCMgr& checks) : key_(key), checks_(checks) {}

private:
    // A key other than the one given gets null, so a report under that key finds no checks while
    // this object is in place.
    const IItemCCMgr* GetItemCCMgr(TextView key, bool) const override {
        return key_ == key ? &checks_ : nullptr;
    }

    CString key_;
    const IItemCCMgr& checks_;
    // Declared last because registering this object makes GetItemCCMgr reachable, which reads key_
    // and checks_. Members are destroyed in reverse order, so the registration also goes before
    // the two fields it depends on. The other four managers are passed on as they are at
    // construction.
    Basewerk::ScopedManagers managers_{{.paths = &Basewerk::GetPathMgr(),
                                        .system = &Basewerk::GetSystemInfo(),
                                        .controls = &Basewerk::GetCtrlCfgMgr(),
                                        .relations = &Basewerk::GetRptRelMgr(),
                                        .checks = this}};
};

// Gives the tests two shortcuts: Results cuts the summary down to what the checks wrote, and
// UseGrid swaps in a column configuration. Both lean on the fixture's Summary and Restart.
class DetectLayout : public DetectTest {
protected:
    /// The summary below the project's information.
    static std::vector<CString> Results(const spreadsheet::Book& book) {
        std::vector<CString> lines = Summary(book);
        // The search compares whole lines, so the label has to be present and without a value.
        // Erasing goes one past it, which leaves the first heading of the results as element 0.
        lines.erase(lines.begin(), std::ranges::find(lines, L"建设管理单位：") + 1);
        return lines;
    }

    // Both texts go into the XML unescaped, so a name must not hold a single quote, and columns
    // must be complete Column elements.
    void UseGrid(TextView name, TextView columns) {
        WriteConfig(L"grids/z.xml",
                    CString(L"<Grids><Grid name='") + name + L"'>" + columns + L"</Grid></Grids>");
        // The file is written before the restart so that the restarted host reads it. Callers set
        // the phase again afterwards where they need one.
        Restart();
    }
};

TEST_F(DetectLayout, TheInformationBlockFollowsEditionAndConfiguration) {
    ImportList();
    // The ampersand matters for the footer: there it starts a code, so a literal one must be
    // doubled. The expected &RR&&D-1 is the code &R for the right section followed by the text
    // R&&D-1.
    info().Set(PrjInfo::FileId, L"R&D-1");
    CheckTenderList(project());
    BookPtr book = ExportBook();
    const std::vector<CString> lines = Summary(*book);
    // The fourteen lines are the heading and eleven labels of the information block, then the
    // first two lines of the results. A label without a value has no "|" behind it.
    EXPECT_THAT(
        std::span(lines).subspan(1, 14),
        ElementsAre(L"一. 工程基本信息", L"招标年份：", L"所属批次：", L"标包类型：|变电施工", L"包号：|包1",
                    L"施工标段：", L"工程性质：|输变电工程", L"工程名称：|青禾110kV输变电工程",
                    L"工程电压等级：", L"单项工程名称：|青禾110kV变电站新建工程", L"采购申请号：",
                    L"建设管理单位：", L"二. 建筑分部分项工程量清单规范性检测", L"1. 项目编码唯一性检测"));
    EXPECT_THAT(lines, Contains(L"三. 安装分部分项工程量清单规范性检测"));
    // Counted over the whole summary, so the passes of the building and the installation bill add
    // up to ten.
    EXPECT_THAT(lines, Contains(L"检测通过").Times(10));
    EXPECT_EQ(CellText(*book->getSheet(1), 1, 0), L"工程名称:青禾110kV变电站新建工程");
    for (const Sheet* sheet : Sheets(*book)) EXPECT_EQ(sheet->footer(), L"&L&C第 &P 页&RR&&D-1");

    WriteConfig(L"grids/z.xml", L"<Grids><Hidden page='工程管理' item='标包类型'/></Grids>");
    Restart();
    workspace().SetEdition(Edition::Liaoning);
    CheckTenderList(project());
    // Index 2 is the line right below the block's heading, where 招标年份 stood before. The
    // configuration hides 标包类型 by name; the other lines that no longer come first are not named in
    // it.
    EXPECT_EQ(Summary(*ExportBook()).at(2), L"施工标段：");
}

TEST_F(DetectLayout, ATemplateTakesTheColumnsThatHaveACaption) {
    // More digits than the grid's two decimals, so that the cell must read 3.14.
    tender.list.items.front().quantity = 3.14159;
    ImportList();
    // The unit column has a caption of one blank, which counts as none. Three of the four columns
    // remain, and 量 and 标记 move up to the sheet columns 1 and 2.
    UseGrid(L"建筑分部分项工程量清单_招标检测",
            L"<Column key='招标.code' caption='编码'/><Column key='unit' caption=' '/>"
            L"<Column key='quantity' caption='量' decimals='2'/><Column key='claryflag' caption='标记'/>");
    const BookPtr edited = Open(Template(L"招标规范性检测报告.xlsx"));
    // The trailing blank shows that a template sheet is matched to its report even when its name
    // is not typed exactly.
    edited->getSheet(1)->setName(CString(kBuilding) + L" ");
    // Without its sheet the installation bill is left out of the workbook, and the last
    // expectation shows that its section leaves the summary too.
    edited->delSheet(2);
    ASSERT_TRUE(edited->save(Template(L"招标规范性检测报告.xlsx")));
    // Record 0 is the heading 土石方工程, so record 1 is the first item. In the sheet these two are
    // rows 3 and 4.
    project().GetQuantityMgr({}, kBuilding).GetAt(1).SetValue(field::kFlag, L"关");
    CheckTenderList(project());

    const BookPtr book = ExportBook();
    const Sheet& sheet = *book->getSheet(1);
    EXPECT_EQ(Line(sheet, 3), L"") << "a heading has no quantity, not one of 0";
    EXPECT_EQ(Line(sheet, 4), L"010101001001|3.14|关");
    EXPECT_EQ(sheet.cellFormat(4, 2)->font()->color(), spreadsheet::Color::Red);
    EXPECT_THAT(sheet.usedCols(sheet.lastRow() - 1), ElementsAre(0, 1, 2));
    EXPECT_THAT(Summary(*book), Not(Contains(L"三. 安装分部分项工程量清单规范性检测")));
}

TEST_F(DetectLayout, TheProjectNameGoesBesideItsLabelInTheLastColumnOfASheetWithoutColumnA) {
    ImportList();
    const BookPtr edited = Open(Template(L"招标规范性检测报告.xlsx"));
    // The name is copied because the sheet it comes from is deleted in the next step.
    const CString name = edited->getSheet(1)->name();
    ASSERT_TRUE(edited->delSheet(1));
    Sheet& sheet = *edited->addSheet(name);
    sheet.writeStr(0, 1, name);
    sheet.writeStr(1, 1, L"黄色为未通过项");
    // Column 7 is the last one: the seven captions below fill columns 1 to 7. The label therefore
    // has no column to its right for the project name, and the name has to share the label's cell.
    sheet.writeStr(1, 7, L"工程名称：");
    int col = 1;
    for (const TextView caption :
         {L"序号", L"项目编码", L"项目名称", L"项目特征", L"计量单位", L"工程量", L"检测结果"})
        sheet.writeStr(2, col++, caption);
    ASSERT_TRUE(edited->save(Template(L"招标规范性检测报告.xlsx")));
    CheckTenderList(project());

    const BookPtr book = ExportBook();
    // Looked up by name, because the replacement sheet was added at the end and no longer stands
    // at index 1.
    const Sheet* written = spreadsheet::FindSheet(*book, name);
    ASSERT_TRUE(written);
    EXPECT_EQ(CellText(*written, 1, 7), L"工程名称:青禾110kV变电站新建工程");
}

TEST_F(DetectLayout, WarningsGetASubHeadingAndNamelessChecksKeepTheirNumber) {
    struct : INormItemCCMgr {
        const std::vector<NormCheckItem>& GetItems() const override { return items; }
        std::vector<NormCheckItem> items = {{.subEntries = {{}}}};
    } checks;
    ImportList();
    CheckTenderList(project());
    // Placed after the check has run, so the substitute affects just the export. The key is the
    // report's name followed by 变电工程, whereas the comparison test further down registers under the
    // report's name alone.
    const OnlyChecks only(CString(kBuilding) + L"变电工程", checks);
    host::Table& table = project().GetQuantityMgr({}, kBuilding);

    // The nameless second entry writes nothing but still uses up number 2, so 丙 becomes 3 and 丁
    // becomes 4. The blank line of 甲 is dropped beside its real finding. 丙 has nothing but a blank
    // line and 丁 no line, and both read as passed.
    table.SetCheckItems({{.name = L"甲", .lines = {L"", L"有误"}},
                         {},
                         {.name = L"丙", .extraWarning = true, .lines = {L""}},
                         {.name = L"丁", .extraWarning = true}});
    EXPECT_THAT(Results(*ExportBook()),
                ElementsAre(L"二. 建筑分部分项工程量清单规范性检测", L"一. 规范性检测", L"1. 甲", L"有误",
                            L"二. 额外警示项", L"3. 丙", L"检测通过", L"4. 丁", L"检测通过"));

    // With warnings alone, the sub-heading keeps its "二." although no "一." comes before it, while
    // the numbering of the checks starts at 1.
    table.SetCheckItems({{.name = L"甲", .extraWarning = true}});
    EXPECT_THAT(Results(*ExportBook()), ElementsAre(testing::_, L"二. 额外警示项", L"1. 甲", L"检测通过"));
}

TEST_F(DetectLayout, OneEditionListsTheOtherItemsFromTheTree) {
    ImportList();
    WriteConfig(L"relations/z.xml",
                L"<Relations><Style name='输变电工程_变电工程'><Report key='其他项目清单'>"
                L"<Name use='tender' report='建筑分部分项工程量清单'/></Report></Style></Relations>");
    WriteConfig(L"checks/z.xml",
                L"<Checks><Normative reports='其他项目清单'><Check rule='present' field='name' name='甲' "
                L"remark='无名'/>"
                L"<Check rule='present' field='unit' name='乙' remark='无单位'/></Normative></Checks>");
    Restart();
    // A project of a programme takes its template from a folder below 输变电工程, so the ordinary
    // template is copied there before the export asks for it.
    CFileToolkit::CreateDirectoryW(Template(L"../输变电工程/变电工程"));
    CFileToolkit::CopyFileW(Template(L"招标规范性检测报告.xlsx"),
                            Template(L"../输变电工程/变电工程/招标规范性检测报告.xlsx"));
    info().SetValue(host::kProgramProjectKey, L"是");
    workspace().SetEdition(Edition::Jiangsu);
    // Made a bill item so that the checks apply to it. It has a name and no unit, hence 甲 passes
    // and 乙 reports it.
    project().GetQuantityMgr({}, L"其他项目清单").GetAt(0).SetKind(RecordKind::BillItem);
    CheckTenderList(project());

    // This form of the report words a pass as 通过检测! and numbers the findings themselves, unlike
    // the 检测通过 of the other normative tests.
    EXPECT_THAT(Results(*ExportBook()),
                ElementsAre(testing::_, L"1. 甲", L"通过检测!", L"2. 乙", L"1.序号1 暂列金额：无单位"));
}

TEST_F(DetectLayout, AComparisonIsWordedForABidWithoutSpoilingTheLimitPriceReport) {
    // The two spoilt units differ on purpose: the limit price has another unit and the bid has
    // none, so the last cell of a table tells which of the two was compared.
    Plant(tender.limitPrice, MistakeKind::OtherUnit, 0);
    Plant(tender.bids.front(), MistakeKind::NoUnit, 0);
    Import(tender.list, Phase::Tender);
    Import(tender.limitPrice, Phase::LimitPrice);
    SetPhase(Phase::Bid);
    Import(tender.bids.front(), Phase::Bid);

    host::CompareChecks checks;
    const host::ConfiguredCheck<host::CompareRule> units{host::CompareRule::SameText, field::kUnit, 0,
                                                         L"不同"};
    checks.Add(units, {L"最高投标限价的单位", L"最高投标限价不同："});
    // The node has one child for these two sub-items.
    checks.Add(units, {L"分组", L"", {{L"甲"}, {L"乙"}}});
    // Third in the list, and therefore headed "3." although 分组 in second place shows no number of
    // its own.
    checks.Add(units, {L"最高投标限价的单位复核", L"最高投标限价复核："});
    const OnlyChecks only(kBuilding, checks);
    // A blank row follows each item's findings, whether they are a table or a pass.
    const auto expected = [](const CString& part, TextView unit) {
        // The tender's unit m2 comes first and the checked bill's unit last. An absent unit is
        // written as （空）.
        const CString table = CString(L"1|010101001001|场地平整|m2|") + unit;
        return std::vector<CString>{L"",
                                    L"二. 建筑分部分项工程量清单计价表计价对比检测",
                                    L"1. " + part + L"的单位",
                                    part + L"不同：",
                                    L"序号|项目编码|项目名称|招标清单|被检清单",
                                    table,
                                    L"",
                                    L"分组",
                                    L"1. 甲",
                                    L"通过检测！",
                                    L"",
                                    L"3. " + part + L"的单位复核",
                                    part + L"复核：",
                                    L"序号|项目编码|项目名称|招标清单|被检清单",
                                    table};
    };

    // The bid's report comes first. Its export replaces 最高投标限价 by 投标工程量清单 in the configured texts,
    // and the limit price report made afterwards in the same host proves that the shared checks
    // kept their own wording.
    CheckCurrentBid(project(), BidFileKind::Evaluation);
    EXPECT_THAT(Results(*ExportBook()), ElementsAreArray(expected(L"投标工程量清单", L"（空）")));

    SetPhase(Phase::Tender);
    CheckTenderList(project());
    Export();
    EXPECT_THAT(Results(*Open(Path(L"checks/招标工程量清单-最高投标限价对比检测报告.xls"))),
                ElementsAreArray(expected(L"最高投标限价", L"项")));
}

TEST_F(DetectLayout, TheHorizontalComparisonGivesEachBidItsOwnColumns) {
    // One bid is spoilt and the others are not, so the loop below sees both a finding and empty
    // finding cells.
    Plant(tender.bids[1], MistakeKind::OtherName, 0);
    ImportTender(tender);
    const auto price = [](const host::sample::Bill& bill) {
        return DataConvert::Float2Text(bill.items.front().price, 2, true);
    };

    // The tender part is 6 columns wide against the tender list and 8 against the limit price. The
    // bids therefore begin at column 6 or at column 8.
    for (const auto& [base, tenderColumns] : {std::pair{L"招标工程量清单", 6}, {L"最高投标限价", 8}}) {
        info().Set(PrjInfo::CompareBase, base);
        const BookPtr book = ExportBook();
        const Sheet& sheet = *FindSheet(*book, kBuilding);
        EXPECT_EQ(CellText(sheet, 0, 0), base);
        // A Range lists first row, last row, first column, last column. The base's name spans the
        // whole tender part.
        EXPECT_EQ(sheet.getMerge(0, 0), (Range{0, 0, 0, tenderColumns - 1}));
        EXPECT_EQ(sheet.printRepeatRows()->lastRow, 1);
        // Column 6 holds the limit price's unit price when the tender part has 8 columns. With 6
        // columns it is already the first column of the first bid, and the two must differ.
        EXPECT_EQ(CellText(sheet, 3, 6) == price(tender.limitPrice), tenderColumns == 8);

        int col = tenderColumns;
        // A bid takes four columns, with its price in the second and its finding in the fourth.
        // From column 6, the first bid fills 6 to 9 and the next starts at 10.
        for (const host::sample::Bill& bid : tender.bids) {
            const bool spoilt = !bid.mistakes.empty();
            EXPECT_EQ(CellText(sheet, 0, col), bid.bidder);
            EXPECT_EQ(sheet.getMerge(0, col), (Range{0, 0, col, col + 3}));
            EXPECT_EQ(CellText(sheet, 3, col + 1), price(bid));
            EXPECT_EQ(CellText(sheet, 3, col + 3), spoilt ? L"项目名称不一致：场地平整（含运输）" : L"");
            EXPECT_EQ(IsYellow(sheet, 3, col + 3), spoilt);
            col += 4;
        }
        // lastCol is one past the last used column, so it equals the start of the bid that would
        // come next.
        EXPECT_EQ(sheet.lastCol(), col);
        EXPECT_THAT(Summary(*book), Contains(L"1|010101001001 场地平整|" + tender.bids[1].bidder));
    }
}

TEST_F(DetectLayout, EachPrintedPageOfTheHorizontalComparisonHoldsWholeBids) {
    tender = host::sample::MakeTender(4, 6);
    ImportTender(tender);
    const BookPtr book = ExportBook();
    const Sheet& sheet = *FindSheet(*book, kBuilding);

    const WorkingFolder loose;
    // An xlsx file is a zip archive. The page breaks and print titles are read from its XML parts,
    // with sheet2.xml being the sheet behind the summary.
    CLiteUnzipWrapper zip(Path(L"report.xlsx"), loose.Path());
    ASSERT_TRUE(zip.UnzipAll());
    // A part that cannot be read becomes an empty string, and the test then fails at the assertion
    // that there are breaks.
    const std::string part = ReadFileBytes(loose.Path() + L"xl/worksheets/sheet2.xml").value_or("");
    const std::string workbook = ReadFileBytes(loose.Path() + L"xl/workbook.xml").value_or("");
    // Spreadsheet programs disregard manual breaks on a sheet that is scaled to fit its pages, so
    // that setting must be absent.
    EXPECT_THAT(part, Not(testing::HasSubstr("fitToPage")));
    // The limit price's eight columns are repeated on every page.
    ASSERT_EQ(sheet.getMerge(0, 0)->lastCol, 7);
    EXPECT_THAT(workbook, testing::HasSubstr("!$A:$H,"));

    // A page of columns begins with a bid's first column, and every bid ends on the page that it began on.
    std::vector<int> breaks;
    // Row breaks use the same brk element and come earlier in the part, so the search starts at
    // the list of column breaks. Without such a list the view is empty and the loop does not run.
    const std::size_t listed = part.find("<colBreaks");
    const std::string_view list = listed == std::string::npos ? "" : std::string_view(part).substr(listed);
    for (std::size_t at = list.find("<brk id=\""); at != std::string_view::npos;
         at = list.find("<brk id=\"", at + 1)) {
        // The searched text is 9 characters long, so the number begins at offset 9. stoi stops at
        // the closing quote.
        breaks.push_back(std::stoi(std::string(list.substr(at + 9))));
    }
    ASSERT_FALSE(breaks.empty());
    std::vector<int> bidStarts;
    // Steps from one merged bidder cell to the next, starting behind the limit price's columns 0
    // to 7. The size check below shows that no bid was skipped.
    for (int col = 8; col < sheet.lastCol(); col = sheet.getMerge(0, col)->lastCol + 1)
        bidStarts.push_back(col);
    ASSERT_EQ(bidStarts.size(), tender.bids.size());
    for (const int col : breaks) EXPECT_THAT(bidStarts, Contains(col));
}

TEST_F(DetectLayout, AnXlsTargetThatCannotHoldTheComparedBidsIsRefusedBeforehand) {
    ImportFirstBid();
    SetPhase(Phase::Evaluation);
    // Two columns of the tender (a tender list shows no prices) and 255 of the one bid.
    CString columns =
        L"<Column key='招标.code' caption='编码'/><Column key='招标.name' caption='名称'/>"
        L"<Column key='招标.price' caption='单价'/><Column key='招标.total' caption='合价'/>";
    // 2 + 255 = 257 columns, one more than the 256 that a sheet of the xls format can hold.
    for (int col = 0; col < 255; ++col) columns += Format(L"<Column key='投标1.price' caption='价{}'/>", col);
    UseGrid(L"工程量横向对比", columns);
    SetPhase(Phase::Evaluation);
    project().Save();

    const Outcome refused = Command({L"export-checks", L"--yes", L"-o", Path(L"a.xls")});
    EXPECT_NE(refused.status, 0);
    EXPECT_THAT(refused.err.ToUtf8(), testing::HasSubstr("工程量横向对比检测报告 needs 257 columns"));
    // The refusal must come before anything is written. The same command with an xlsx target
    // succeeds, since that format has room for 16384 columns.
    EXPECT_FALSE(CFileToolkit::FileExist(Path(L"a.xls")));
    ASSERT_EQ(Command({L"export-checks", L"--yes", L"-o", Path(L"a.xlsx")}).status, 0);
    EXPECT_EQ(FindSheet(*Open(Path(L"a.xlsx")), kBuilding)->lastCol(), 257);
}

TEST_F(DetectLayout, ARowIsTallEnoughForAllLinesOfItsFeatures) {
    // Two short lines, then one of 30 wide characters that has to wrap. The row is expected to
    // hold five lines, so more than 5 * 9 = 45 points.
    tender.list.items.front().feature = L"1.三类土\n2.就地找平\n3." + std::wstring(30, L'长');
    ImportList();
    CheckTenderList(project());
    constexpr double kLines = 5, kFontSize = 9;
    EXPECT_GT(ExportBook()->getSheet(1)->rowHeight(4), kLines * kFontSize);
}

TEST_F(DetectLayout, RowsStartBelowBothHeaderRowsEvenWithoutGroupTexts) {
    ImportFirstBid();
    SetPhase(Phase::Evaluation);
    // Neither column has a group text, so row 0 stays empty. It is kept all the same, and the data
    // begins in row 2.
    UseGrid(L"工程量横向对比",
            L"<Column key='招标.name' caption='名称'/><Column key='招标.unit' caption='单位'/>");

    const BookPtr book = ExportBook();
    EXPECT_EQ(Line(*book->getSheet(1), 0), L"");
    EXPECT_EQ(Line(*book->getSheet(1), 1), L"名称|单位");
    EXPECT_EQ(Line(*book->getSheet(1), 2), L"土石方工程");
}

TEST_F(DetectLayout, APlaceWithoutARowItemTakesNoRow) {
    ImportFirstBid();
    SetPhase(Phase::Evaluation);
    const auto lines = [&](TextView file) {
        const BookPtr book = ExportBook(file);
        const Sheet& sheet = *FindSheet(*book, kBuilding);
        std::vector<CString> found;
        for (int row = 0; row < sheet.lastRow(); ++row) found.push_back(Line(sheet, row));
        return found;
    };
    const std::vector<CString> whole = lines(L"whole.xlsx");
    Restart();
    // Registered after the first export and the restart, so that the first list is the ungapped
    // one which the second has to equal.
    GappedAnalyses::Register();
    EXPECT_EQ(lines(L"gapped.xlsx"), whole);
}

TEST_F(DetectLayout, ReportsThatShareAHorizontalSheetFollowOneAnother) {
    ImportFirstBid();
    SetPhase(Phase::Evaluation);
    constexpr int kHeaderRows = 2;
    const BookPtr apart = ExportBook(L"apart.xlsx");
    std::vector<CString> expected;
    const auto appendRows = [](const Sheet& sheet, std::vector<CString>& lines) {
        for (int row = kHeaderRows; row < sheet.lastRow(); ++row) lines.push_back(Line(sheet, row));
    };
    // The expected rows are those of the two separate sheets in order, without their two header
    // rows.
    appendRows(*apart->getSheet(1), expected);
    appendRows(*apart->getSheet(2), expected);

    WriteConfig(L"relations/substation.xml",
                L"<Relations><Style name='变电工程'>"
                L"<Report key='建筑分部分项工程量清单'><Name use='horizontal' report='清单'/></Report>"
                L"<Report key='安装分部分项工程量清单'><Name use='horizontal' report='清单'/></Report>"
                L"</Style></Relations>");
    // The restart makes the host read the relation that gives both reports the sheet 清单, and the
    // phase is then set again.
    Restart();
    SetPhase(Phase::Evaluation);
    std::vector<CString> shared;
    // The book is a temporary that lives until the call has returned, so the sheet must not be
    // kept. Equal rows also prove that the second report adds no header of its own in the middle.
    appendRows(*FindSheet(*ExportBook(), L"清单"), shared);
    EXPECT_EQ(shared, expected);
}

}  // namespace
}  // namespace ledgerbridge::test

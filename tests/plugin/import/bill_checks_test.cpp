// The checks that a bill workbook passes before it is converted.

#include "plugin/import/bill_fixture.h"

namespace ledgerbridge::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using BillChecks = BillImportFixture;

TEST_F(BillChecks, JudgesMissingAndExtraReportsByEditionAndPhase) {
    // This report weighs more than the other essential ones. A General bid that has it but lacks 甲
    // passes with a note, while one that has 甲 and 乙 but lacks this is refused. Sichuan refuses in
    // both situations.
    const CString vital = L"表1-6 分部分项工程量清单与计价表";
    // The definitions cover the ways a sheet can be matched. 乙（一） is found as "乙 (一)" and as "乙一",
    // since brackets and blanks do not count; 丙 is found under its own name or as 丙表; 丁, with
    // exist="false", is not reported as missing.
    Configure({{L"甲", kEssential},
               {L"乙（一）", kEssential},
               {vital, kEssential},
               {L"丙", LR"(compaName="丙表")"},
               {L"丁", LR"(exist="false")"}});
    // This sheet belongs to no configured report, yet it is not listed as surplus, unlike 目录 and
    // 草稿 in the General case that holds all three.
    const CString info = L"工程文件信息（勿动）";
    const struct {
        Edition edition;
        Phase phase;
        std::vector<CString> sheets;
        Result result;
    } cases[] = {
        {Edition::General, Phase::Bid, {L"甲", L"乙 (一)", vital, L"丙表", info}, Passed()},
        {Edition::General,
         Phase::Bid,
         {L"丙"},
         Refused(L"当前工程缺少全部必要报表(甲,乙（一）," + vital + L")不可导入！")},
        {Edition::General, Phase::Bid, {L"甲", L"乙一", L"丙"}, Refused(L"缺少必要报表：" + vital + L"\r\n")},
        // Only one of two sheets of a report would be read.
        {Edition::General,
         Phase::Bid,
         {L"甲", L"乙一", vital, L"乙 (一)", L"丙表"},
         Refused(L"工作表“乙一”与“乙 (一)”不计括号与空格同名，只能有一个，不可导入！")},
        {Edition::General, Phase::Bid, {L"乙一", vital, L"丙"}, Passed(L"缺少必要报表：甲\r\n")},
        {Edition::General, Phase::Bid, {vital, L"丙"}, Passed(L"缺少必要报表：甲,乙（一）\r\n")},
        {Edition::Sichuan, Phase::Bid, {vital, L"丙"}, Refused(L"缺少必要报表：甲,乙（一）")},
        {Edition::General,
         Phase::Bid,
         {L"甲", L"乙一", vital, L"目录", info, L"草稿"},
         Passed(L"缺少报表：丙。\r\n多余报表：目录、草稿。\r\n")},
        {Edition::Jiangsu, Phase::Bid, {L"甲", L"乙一", vital, L"丙", L"目录"}, Passed()},
        {Edition::Jiangsu, Phase::Bid, {L"甲", L"乙一", vital, L"丙", L"草稿"}, Refused(L"多余报表：草稿。")},
        {Edition::Jiangsu,
         Phase::Evaluation,
         {L"甲", L"乙一", vital, L"丙", L"草稿"},
         Passed(L"多余报表：草稿。\r\n")},
    };
    for (const auto& c : cases) {
        Enter(c.edition, c.phase);
        std::vector<sketch::Sheet> sheets;
        // The sheets differ in name alone, so the names, the edition and the phase decide the
        // outcome.
        for (const CString& name : c.sheets) sheets.push_back(Good(name));
        EXPECT_EQ(Check(Book(sheets)), c.result) << Join(c.sheets, L",");
    }
    // Check only judges: even the workbooks that passed have left no stored file behind.
    EXPECT_THAT(StoredFiles(), IsEmpty());
}

TEST_F(BillChecks, AProgressDisplayChangesWhatTheNotesMean) {
    Configure({{L"甲"}, {L"乙"}});
    const CString book = Book({Good(L"甲"), Good(L"草稿")});
    ProgressLog progress;
    // A limit price that lacks a report would replace a whole one with less, with a progress display or not.
    EXPECT_EQ(ImportLimitPrice(book), Refused(L"缺少报表：乙。\r\n多余报表：草稿。\r\n"));
    // With a display the surplus sheet goes unmentioned, but the missing report still refuses the
    // import.
    EXPECT_EQ(ImportLimitPrice(book, &progress), Refused(L"缺少报表：乙。\r\n"));
    EXPECT_EQ(ImportFile(book, &progress), Passed(L"缺少报表：乙。\r\n多余报表：草稿。\r\n"));
    Enter(Edition::Shaanxi, Phase::Tender);
    // The same book and display as in the call before, but a Shaanxi tender drops the note about
    // the surplus sheet.
    EXPECT_EQ(ImportFile(book, &progress), Passed(L"缺少报表：乙。\r\n"));
}

TEST_F(BillChecks, ImportsAnUntidyHeaderRightlyOrNotAtAll) {
    Configure({{L"清单"}});
    const Result bad = Refused(L"存在表头不规范的报表：清单。不允许导入!!");
    // Twelve filler rows put the header in the thirteenth row. It is still found there, because no
    // number stands above it.
    sketch::Rows lowHeader(12, L"说明");
    lowHeader.insert(lowHeader.end(), {L"项目名称|数量", L"a|#2"});
    // A number above the header stops the host from finding a caption that the check itself missed.
    const auto belowANumber = [](int headerRow, const CString& header) {
        // The number takes row 0 and headerRow - 1 fillers follow, so headerRow is the header's
        // index counted from zero. Index 9, the tenth row, passes and index 10 is refused, which
        // marks how far down the check itself looks.
        sketch::Rows rows = {L"#1"};
        rows.insert(rows.end(), headerRow - 1, L"说明");
        rows.insert(rows.end(), {header, L"a|#2"});
        return rows;
    };
    const std::pair<sketch::Rows, Result> cases[] = {
        {{L"项目\n名称|数量（含损耗）", L"a|#2"}, Passed()},
        {belowANumber(1, L"项目名称|数量（含损耗）"), Passed()},
        {belowANumber(1, L"项目 名称|数量"), Passed()},
        {belowANumber(1, L"项目\n名称|数量"), Passed()},
        {belowANumber(9, L"项目名称|数量"), Passed()},
        {belowANumber(10, L"项目名称|数量"), bad},
        {{L"项目名称|<|<|数量", L"a|<|<|#2", L"||第1页"}, Passed()},
        {lowHeader, Passed()},
        // Narrowing this caption would throw the second name away.
        {{L"项目名称|<|数量", L"a||#2", L"|b|#3"}, bad},
        {{L"|项目名称|数量", L"|a|#2"}, bad},
        {{L"项目名称|单价|数量", L"a|#9|#2"}, bad},
        {{L"项目名称"}, bad},
    };
    for (const auto& [rows, result] : cases) {
        SCOPED_TRACE(Join(rows, L" / "));
        // The project is shared by all cases, so without this the rows of an earlier case would be
        // counted for the next one.
        project().GetQuantityMgr(L"", L"清单").Clear();
        EXPECT_EQ(ImportFile(Book({{L"清单", rows}})), result);
        // A refused workbook must leave no items at all. A passing one yields exactly one, so the
        // filler rows and the page footer must not turn into items.
        EXPECT_EQ(Items(L"", L"清单"), result.first ? sketch::Rows{L"a|2"} : sketch::Rows{});
    }
}

TEST_F(BillChecks, ASheetIsReadUnderItsDefinitionsNameAndByTheVariantItMatched) {
    Configure({{L"表1.1"}, {L"设备", LR"(format="设备表2015版.xml" compaName="器材")"}});
    // The sheet's captions 项目名称 and 工程量 fit the variant _2 and not this one, which has no quantity
    // column. Reading by the matched variant is what gives the quantity 2 below.
    Define(L"招标", L"小型基建工程", L"表1.1_1", L"序号|项目名称");
    Define(L"招标", L"小型基建工程", L"表1.1_2", L"项目名称|#工程量");
    Define(L"招标", L"小型基建工程", L"设备表2015版", kColumns);
    ProgressLog progress;
    EXPECT_EQ(ImportFile(Book({{L"表1.1", {L"项目名称|工程量", L"a|#2"}}, Good(L"器材")}), &progress),
              Passed());
    EXPECT_THAT(Items(L"", L"表1.1"), ElementsAre(L"a|2"));
    // The sheet is called 器材, but its items are filed under the report's own name.
    EXPECT_THAT(Items(L"", L"设备"), ElementsAre(L"器材|1"));
    // The step shows the format's name without its ending "2015版.xml", neither the sheet's name
    // nor the report's.
    EXPECT_THAT(progress.steps, testing::Contains(L"设备表"));
}

TEST_F(BillChecks, AVariantServesTheReportWhoseSheetMatchedItWhateverTheDefinitionIsCalled) {
    // The second report's name is not the form in which its sheet is matched.
    Configure({{L"设备", LR"(format="设备表.xml")"}, {L"材料（一）", LR"(format="设备表.xml")"}});
    Define(L"招标", L"小型基建工程", L"设备表", kColumns);
    Define(L"招标", L"小型基建工程", L"设备表_1", L"项目名称|#工程量");
    const sketch::Rows rows = {L"项目名称|工程量", L"a|#2"};
    EXPECT_EQ(ImportFile(Book({{L"设备", rows}, {L"材料(一)", rows}})), Passed());
    EXPECT_THAT(Items(L"", L"设备"), ElementsAre(L"a|2"));
    // Filed under the configured name with full-width brackets, not under the sheet's spelling.
    EXPECT_THAT(Items(L"", L"材料（一）"), ElementsAre(L"a|2"));
}

TEST_F(BillChecks, AnEvaluationWithoutEssentialReportsDropsTheSheetsThatFail) {
    Configure({{L"甲"}, {L"乙"}});
    SetPhase(Phase::Evaluation);
    // One sound sheet is enough for an evaluation to go on: 甲 is dropped and named in the note,
    // and 乙 is imported.
    EXPECT_EQ(ImportFile(Book({Swapped(L"甲"), Good(L"乙")})),
              Passed(L"存在表头不规范的报表：甲。\n\r\n注：文件可以导入，但表头不规范的报表不会导入展现!\n"));
    EXPECT_THAT(Items(L"甲公司", L"甲"), IsEmpty());
    EXPECT_THAT(Items(L"甲公司", L"乙"), ElementsAre(L"乙|1"));

    // With every sheet faulty nothing would be left to import.
    EXPECT_EQ(ImportFile(Book({Swapped(L"甲"), Swapped(L"乙")}, L"both.xlsx")),
              Refused(L"存在表头不规范的报表：甲、乙。不允许导入!!"));
}

TEST_F(BillChecks, AnEvaluationDropsJustTheSheetsThatFail) {
    // This name contains the next one as its ending. Dropping sheets by a partial match would lose
    // the sound general sheet together with the faulty building sheet.
    const CString building = L"建筑分部分项工程量清单";
    const CString general = L"分部分项工程量清单";
    Configure({{building, kEssential}, {general, kEssential}});
    const CString book = Book({Swapped(building), Good(general)});
    const CString label = L"存在表头不规范的报表：" + building + L"。";

    SetPhase(Phase::Evaluation);
    EXPECT_EQ(ImportFile(book), Passed(label + L"\n\r\n注：文件可以导入，但表头不规范的报表不会导入展现!\n"));
    EXPECT_THAT(Items(L"甲公司", building), IsEmpty());
    EXPECT_THAT(Items(L"甲公司", general), ElementsAre(general + L"|1"));

    // The same workbook in the same phase is refused as a limit price, where no sheet may be
    // dropped.
    EXPECT_EQ(Check(book, /*limitPrice=*/true), Refused(label + L"不允许导入!!"));
    // With both essential sheets faulty nothing essential would remain, so the evaluation is
    // refused, with a message of its own for essential reports.
    EXPECT_EQ(Check(Book({Swapped(building), Swapped(general)}, L"both.xlsx")),
              Refused(L"\r\n必要报表（" + general + L"," + building + L"）表头不规范,不允许导入!"));
    // These editions refuse a faulty sheet even in an evaluation, where the fixture's starting
    // edition let the same workbook pass.
    for (const Edition edition : {Edition::Infrastructure, Edition::Shaanxi, Edition::Shanghai}) {
        Enter(edition, Phase::Evaluation);
        EXPECT_EQ(Check(book), Refused(label + L"不允许导入!!"));
    }
}

TEST_F(BillChecks, TwoEditionsRefuseRepeatedItemCodes) {
    const CString bill = L"分部分项工程量清单计价表";
    Configure({{bill}});
    const CString header = L"序号|项目编码|项目名称|计量单位|工程量";
    Define(L"投标", L"小型基建工程", bill, header);
    // These rows repeat values without counting as duplicates: the code A on a row without a
    // serial number, B on two rows with the unit %, blank codes, and the header itself.
    const sketch::Rows clean = {header,
                                L"1|A|a|m|#1",
                                L"2||b|m|#1",
                                L"3||c|m|#1",
                                header,
                                L"4|B|d|%|#1",
                                L"5|B|e|%|#1",
                                L"|A|小节标题",
                                L"6|#11|f||#1",
                                L"7|#12|g||#1",
                                L"8|（费）010101001001|h"};
    sketch::Rows repeated = clean;
    // A code is listed once for each repeat after its first use: A stands in three numbered rows
    // and is reported twice. The text 11 repeats the number 11 from row 6, so codes are compared
    // by their text, whatever the cell type.
    repeated.insert(repeated.end(), {L"9|A|i|m", L"10|A|j|m", L"11|11|k|m", L"12|（费）010101001001|l"});
    const Result refusal =
        Refused(L"以下报表项目编码存在重复：\r\n" + bill + L":\r\nA\r\nA\r\n11\r\n（费）010101001001\r\n");

    Enter(Edition::Hubei, Phase::Bid);
    EXPECT_EQ(Check(Book({{bill, clean}})), Passed());
    const CString book = Book({{bill, repeated}});
    EXPECT_EQ(Check(book), refusal);
    EXPECT_EQ(duplicateSheets, bill);
    // Hubei looks for repeats in a bid but not in an evaluation, whereas Hunan refuses them in an
    // evaluation as well.
    Enter(Edition::Hubei, Phase::Evaluation);
    EXPECT_EQ(Check(book), Passed());
    Enter(Edition::Hunan, Phase::Evaluation);
    EXPECT_EQ(ImportFile(book), refusal);
}

TEST_F(BillChecks, AnIndustryNetworkMustUseTheFormsOfItsType) {
    Configure({{L"清单"}}, BillStyle::IndustryDistribution);
    // The variant _1 stands for the form 新版 and the plain definition for 旧版. Each type accepts
    // only the workbook that fits its own form, so the two books swap their results when the type
    // changes.
    Define(L"投标", L"行业配网工程", L"清单_1", L"#数量|项目名称");
    Enter(Edition::Qinghai, Phase::Bid);
    const CString original = Book({Good(L"清单")}, L"旧.xlsx");
    const CString revised = Book({Swapped(L"清单")}, L"新.xlsx");
    const Result refusal = Refused(L"导入工程失败，请导入与选择的行业配网类型相匹配的文件\r\n");

    info().Set(PrjInfo::IndustryNetworkType, L"旧版");
    EXPECT_EQ(ImportFile(revised), refusal);
    EXPECT_EQ(ImportFile(original), Passed());
    info().Set(PrjInfo::IndustryNetworkType, L"新版");
    EXPECT_EQ(ImportFile(original), refusal);
    EXPECT_EQ(ImportFile(revised), Passed());
    // The matched variant is packed under the plain name, without its suffix _1; the content
    // compared below is that of the variant.
    EXPECT_THAT(PackedFiles(L"投标"), ElementsAre(L"清单.trpt", L"清单.xml"));
    EXPECT_EQ(ReadFileBytes(project().GetDataFolder() + L"投标/清单.xml"),
              ToUtf8(sketch::Definition(L"#数量|项目名称")));
}

TEST_F(BillChecks, TheNetworkTypeIsJudgedByTheReportsVariantWhateverTheDefinitionIsCalled) {
    // The report is called 设备 but its definition 设备表, so looking up the matched variant by the
    // definition's name would miss it. The type must be judged by what was matched for the report.
    Configure({{L"设备", LR"(format="设备表.xml")"}}, BillStyle::IndustryDistribution);
    Define(L"投标", L"行业配网工程", L"设备表", kColumns);
    Define(L"投标", L"行业配网工程", L"设备表_1", L"#数量|项目名称");
    Enter(Edition::Qinghai, Phase::Bid);
    const CString revised = Book({Swapped(L"设备")});

    info().Set(PrjInfo::IndustryNetworkType, L"旧版");
    EXPECT_EQ(ImportFile(revised), Refused(L"导入工程失败，请导入与选择的行业配网类型相匹配的文件\r\n"));
    info().Set(PrjInfo::IndustryNetworkType, L"新版");
    EXPECT_EQ(ImportFile(revised), Passed());
    EXPECT_THAT(Items(L"甲公司", L"设备"), ElementsAre(L"设备|1"));
}

TEST_F(BillChecks, ADemolitionTakesTheVariantsOfThe2017Forms) {
    const CString analysis = L"拆除工程量清单综合单价分析表";
    Configure({{analysis}}, BillStyle::Distribution, L"2017");
    Define(L"招标", L"配网工程2017", analysis + L"_1", L"#数量|项目名称");

    EXPECT_EQ(ImportFile(Book({Good(analysis)})), Passed());
    EXPECT_EQ(info().Get(PrjInfo::DemolitionKind), L"配网基建");
    EXPECT_EQ(info().Get(PrjInfo::BillSoftType), L"配网清单2017");
    // A sheet that fits the plain definition leaves the variant in the package under its own
    // suffixed name. After the swapped sheet below, which fits the variant, only the plain names
    // remain.
    EXPECT_THAT(PackedFiles(L"招标"), testing::Contains(analysis + L"_1.xml"));

    EXPECT_EQ(ImportFile(Book({Swapped(analysis)})), Passed());
    EXPECT_EQ(info().Get(PrjInfo::DemolitionKind), L"技改拆除");
    EXPECT_THAT(PackedFiles(L"招标"), ElementsAre(analysis + L".trpt", analysis + L".xml"));

    // Checking the workbook again passes but leaves the kind empty, so the value set by the import
    // does not outlive a later check.
    EXPECT_EQ(Check(Path(L"甲公司.xlsx")), Passed());
    EXPECT_EQ(info().Get(PrjInfo::DemolitionKind), L"");
}

TEST_F(BillChecks, ATenderUnderTheOldNetworkRulesNeedsTheUsersConsent) {
    const CString purchases = L"投标人采购设备材料表";
    Configure({{purchases}}, BillStyle::Distribution);
    // A value set beforehand shows that neither a declined question nor a faulty header overwrites
    // the type; only a check that passes does.
    info().Set(PrjInfo::PwDataType, L"先前");

    // The answers are used up in order. The first declines and refuses without a message. The
    // second agrees, but the swapped header still fails the check. The third agrees and lets the
    // workbook pass.
    windows.answers = {false, true, true};
    EXPECT_EQ(Check(Book({Good(purchases)})), Refused());
    EXPECT_FALSE(Check(Book({Swapped(purchases)})).first);
    EXPECT_EQ(info().Get(PrjInfo::PwDataType), L"先前");
    EXPECT_EQ(Check(Book({Good(purchases)})), Passed());
    EXPECT_EQ(info().Get(PrjInfo::PwDataType), L"配网2014增值税版");
    EXPECT_THAT(
        windows.questions,
        testing::AllOf(testing::SizeIs(3),
                       testing::Each(L"当前导入配网版本为配电网工程造价2014（增值税版），是否继续导入!")));
    EXPECT_EQ(windows.captions.back(), L"确认导入");

    // An import asks nothing, and the other items' header outweighs the purchase table.
    EXPECT_EQ(ImportFile(Path(L"甲公司.xlsx")), Passed());
    EXPECT_EQ(info().Get(PrjInfo::BillSoftType), L"配网清单2014");
    EXPECT_TRUE(Check(Book({Good(purchases), {L"其他 项目清单", {L"标题", L"名称|金额（元）"}}})).first);
    EXPECT_EQ(info().Get(PrjInfo::PwDataType), L"配网2017版");
    // Still the three questions from before: neither the import nor the check that found the 2017
    // rules has added one.
    EXPECT_EQ(windows.questions.size(), 3u);
    EXPECT_EQ(ImportFile(Path(L"absent.xlsx")), Refused());
}

TEST_F(BillChecks, ABidUnderOtherNetworkRulesThanTheTenderIsQuestioned) {
    const CString bill = L"建筑分部分项工程量清单计价表";
    Configure({{bill}}, BillStyle::Distribution, L"2017");
    const CString book = Book({{bill, {L"项目名称|数量|单价（元）", L"a|#1|#2"}}});
    // The tender's rules are the 2014 ones, while the bid workbook below is recognised as 2017;
    // this difference is what raises the question.
    info().Set(PrjInfo::PwDataType, L"配网2014增值税版");

    Enter(Edition::Sichuan, Phase::Bid);
    EXPECT_EQ(Check(book), Passed());
    Enter(Edition::General, Phase::Bid);
    // No answer has been prepared, and the question counts as declined. Sichuan above passed the
    // same workbook without asking, and the import below does not ask either.
    EXPECT_EQ(Check(book), Refused());
    EXPECT_EQ(ImportFile(book), Passed());
    EXPECT_THAT(windows.questions,
                ElementsAre(L"当前导入报价使用定额、报表模板与招标工程量清单存在差异，是否继续导入？"));
    // The two types are kept apart: the tender's stays with the project, and the bid's is stored
    // on the current bid.
    EXPECT_EQ(info().GetValue(info_key::kTenderPwDataType), L"配网2014增值税版");
    EXPECT_EQ(project().GetBidList().GetCurrentBid()->GetValue(info_key::kBidPwDataType), L"配网2017版");
}

TEST_F(BillChecks, OnlyADeclinedProjectNameStopsAnImport) {
    // The name itself holds a full-width colon, so in "工程名称： 青禾站：\n一期" only the first colon may
    // separate label and value. The blank and the line break must not count as a difference.
    info().Set(PrjInfo::Name, L"青禾站：一期");
    const auto check = [this](const sketch::Sheet& sheet) {
        CString message;
        const bool ok = importer().CheckProjectName(Book({sheet}), &project(), message);
        return Result{ok, message};
    };
    EXPECT_EQ(check({L"安装 分部分项工程量清单", {L"标题", L"工程名称： 青禾站：\n一期"}}), Passed());
    // A sheet that gives no project name to compare passes without a question.
    EXPECT_EQ(check(Good(L"别的表")), Passed());
    EXPECT_THAT(windows.questions, IsEmpty());

    const sketch::Sheet other = {L"建筑分部分项工程量清单", {L"标题", L"工程名称：别的站"}};
    windows.answers = {true, false};
    EXPECT_EQ(check(other), Passed());
    // The second answer declines, and the message returned is the short notice, not the question
    // that was asked.
    EXPECT_EQ(check(other), Refused(L"名称不一致提示"));
    EXPECT_EQ(windows.questions.at(0), L"当前导入招标工程量清单与该单项工程名称存在差异，是否继续导入？");
}

}  // namespace
}  // namespace ledgerbridge::test

/*
 * Checks which messages and files an export of check reports leaves behind. A test brings the host
 * into a phase, imports bills, runs a check and calls Export(), whose result is compared with the
 * expected messages. The windows object plays the user: savePath answers the file dialog, and
 * answers holds the replies to questions. DetectTest serves the reports that ask for one file,
 * while DetectFolderExport prepares the two reports that are written together into the folder
 * checks. Export must come after the check, for a bill that was merely imported is refused.
 */
#include "detect_fixture.h"

namespace ledgerbridge::test {
namespace {

using CFileToolkit::FileExist;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr TextView kChecked = L"导出检测报告成功！";
constexpr TextView kCheckFailed = L"保存检测报告失败，可能文件被占用！";
constexpr TextView kNoTemplate = L"导出检测报告所需的配置文件不存在，请检查！";

using DetectExport = DetectTest;

TEST_F(DetectExport, RefusesWhatHasNotBeenChecked) {
    ImportList();
    EXPECT_THAT(Export(), ElementsAre(L"请先导入招标工程量清单进行检测！"));

    SetPhase(Phase::Evaluation);
    EXPECT_THAT(Export(), ElementsAre(L"请先进行横向对比！"));
    EXPECT_EQ(windows.captions.back(), L"导出横向对比报告");

    SetPhase(Phase::Bid);
    EXPECT_THAT(Export(), ElementsAre(L"请先导入投标工程量清单进行检测！"));
    // Importing the bid does not change the refusal, because it is the check that counts.
    Import(tender.bids.front(), Phase::Bid);
    EXPECT_THAT(Export(), ElementsAre(L"请先导入投标工程量清单进行检测！"));
    // The refusals come before the dialog, so the user is not asked for a file in vain.
    EXPECT_THAT(windows.saveRequests, IsEmpty());
}

TEST_F(DetectExport, EveryReportThatAsksForAFileNamesItAndSurvivesCancelAndABadTarget) {
    ImportFirstBid();
    // The slash cannot stand in a file name and becomes "_". The dot stays, and ".5kV" must not be
    // taken for an extension that .xlsx would replace.
    info().Set(PrjInfo::Name, L"10.5kV/甲");
    const struct {
        Phase phase;
        std::function<void()> check;
        TextView defaultName, success, failure;
    } cases[] = {
        {Phase::Tender, [&] { CheckTenderList(project()); }, L"10.5kV_甲_规范性检测报告.xlsx", kChecked,
         kCheckFailed},
        {Phase::Bid, [&] { CheckCurrentBid(project(), BidFileKind::Bid); },
         L"10.5kV_甲_投标规范性检测报告.xlsx", kChecked, kCheckFailed},
        {Phase::Bid, [&] { CheckCurrentBid(project(), BidFileKind::Evaluation); },
         L"10.5kV_甲_工程量对比检测报告.xlsx", L"导出对比报告成功！", L"保存对比报告失败，可能文件被占用！"},
        {Phase::Evaluation, [&] { CheckAllBids(project()); }, L"10.5kV_甲_工程量横向对比检测报告.xlsx",
         L"导出对比报告成功！", L"保存对比报告失败，可能文件被占用！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.defaultName));
        SetPhase(c.phase);
        c.check();

        // Three exports follow one check: a cancelled dialog says nothing, a folder that does not
        // exist gives the failure text, and the bare test folder takes the default name. The later
        // ones show that a failed attempt does not use up the check's results.
        windows.savePath.reset();
        EXPECT_THAT(Export(), IsEmpty());
        windows.savePath = Path(L"no such folder/report.xlsx");
        EXPECT_THAT(Export(), ElementsAre(c.failure));
        windows.savePath = Path();
        EXPECT_THAT(Export(), ElementsAre(c.success));
        EXPECT_TRUE(FileExist(Path(c.defaultName)));
    }
    EXPECT_THAT(LeftOvers(), IsEmpty());
}

TEST_F(DetectExport, ADamagedTemplateLeavesTheOldReportAsItWas) {
    ImportList();
    CheckTenderList(project());
    ExportBook();
    const auto before = ReadFileBytes(Path(L"report.xlsx"));

    // The template breaks after a good report exists. The message is the one for a failed save,
    // and the unchanged bytes show that the target is not touched until the new report is ready.
    ASSERT_TRUE(WriteFileBytes(Template(L"招标规范性检测报告.xlsx"), "not a workbook"));
    EXPECT_THAT(Export(), ElementsAre(kCheckFailed));
    EXPECT_EQ(ReadFileBytes(Path(L"report.xlsx")), before);
}

TEST_F(DetectExport, ABidReportNeedsBothTemplates) {
    ImportFirstBid();
    CheckCurrentBid(project(), BidFileKind::Evaluation);
    // The report in question is a comparison, yet it also needs the template of the normative
    // check.
    CFileToolkit::DeleteFileW(Template(L"投标规范性检测报告.xlsx"));
    EXPECT_THAT(Export(), ElementsAre(kNoTemplate));
}

TEST_F(DetectExport, TemplatesAreFiledByRulesPriceModeAndProgramme) {
    ImportList();
    CheckTenderList(project());
    // The steps build on one another. The price mode adds a folder below the rules' folder, but
    // the third path has no such folder although the mode is still set.
    const std::pair<std::function<void()>, TextView> steps[] = {
        {[&] { info().Set(PrjInfo::PwDataType, ePwDataTypeEnumToText(PwDataType::Rules2017)); },
         L"变电工程2017/"},
        {[&] { info().Set(PrjInfo::PriceMode, L"全费用综合单价"); }, L"变电工程2017/全费用综合单价/"},
        {[&] { info().SetValue(host::kProgramProjectKey, L"是"); }, L"输变电工程/变电工程2017/"},
    };
    for (const auto& [change, subFolder] : steps) {
        SCOPED_TRACE(CString(subFolder));
        change();
        // The extension in capitals still selects the xls template, the one kind copied into the
        // new folders.
        windows.savePath = Path(L"report.XLS");
        // Refused while the folder lacks the template and accepted once it is there, which proves
        // that no template from another folder steps in.
        EXPECT_THAT(Export(), ElementsAre(kNoTemplate));

        const CString folder = ConfigPath(L"检测报告模板/") + subFolder;
        CFileToolkit::CreateDirectoryW(folder);
        CFileToolkit::CopyFileW(Template(L"招标规范性检测报告.xls"), folder + L"招标规范性检测报告.xls");
        EXPECT_THAT(Export(), ElementsAre(kChecked));
    }
}

class DetectFolderExport : public DetectTest {
protected:
    void SetUp() override {
        ImportList();
        Import(tender.limitPrice, Phase::LimitPrice);
        CheckTenderList(project());
        // The slash turns into "_", so the name cannot lead out of the folder and the file begins
        // with ".._甲".
        info().Set(PrjInfo::Name, L"../甲");
    }

    const CString normReport = Path(L"checks/.._甲_招标工程量清单规范性检测报告.xls");
    const CString limitReport = Path(L"checks/招标工程量清单-最高投标限价对比检测报告.xls");
};

TEST_F(DetectFolderExport, WritesBothReportsAndAsksBeforeReplacingEither) {
    EXPECT_THAT(Export(), ElementsAre(kChecked));
    EXPECT_THAT(CFileToolkit::ReadDirectory(Path(L"checks")), ElementsAre(normReport, limitReport));
    EXPECT_THAT(windows.questions, IsEmpty());

    ASSERT_TRUE(WriteFileBytes(normReport, "old") && WriteFileBytes(limitReport, "old"));
    // No answers are set here, and the export ends without a message after asking about both
    // files.
    EXPECT_THAT(Export(), IsEmpty());
    EXPECT_THAT(
        windows.questions,
        ElementsAre(
            L"    .._甲_招标工程量清单规范性检测报告.xls 已存在：\r\n 是否继续导入？是，则导入；否，则取消。",
            L"    招标工程量清单-最高投标限价对比检测报告.xls已存在：\r\n "
            L"是否继续导入？是，则导入；否，则取消。"));

    // Answered per file: the normative report stays "old", while the limit price report is
    // replaced by a workbook that opens.
    windows.answers = {false, true};
    EXPECT_THAT(Export(), ElementsAre(kChecked));
    EXPECT_EQ(ReadFileBytes(normReport), "old");
    EXPECT_NE(spreadsheet::OpenBook(limitReport), nullptr);
}

TEST_F(DetectFolderExport, AReportThatFailsIsNamedAndTheOtherReportWritten) {
    // A folder under the report's own name makes writing that file fail.
    CFileToolkit::CreateDirectoryW(normReport);
    EXPECT_THAT(Export(),
                ElementsAre(L"保存检测报告 \"招标规范性检测报告\" 失败，可能文件被占用！", kChecked));
    EXPECT_TRUE(FileExist(limitReport));

    // The first export has written this file, so it is deleted before a folder can take its name.
    // With both reports failing, the closing message changes from success to failure.
    ASSERT_TRUE(CFileToolkit::DeleteFileW(limitReport) && CFileToolkit::CreateDirectoryW(limitReport));
    EXPECT_THAT(
        Export(),
        ElementsAre(L"保存检测报告 \"招标规范性检测报告\" 失败，可能文件被占用！",
                    L"保存检测报告 \"招标工程量清单-最高投标限价对比检测报告\" 失败，可能文件被占用！",
                    kCheckFailed));
}

TEST_F(DetectFolderExport, AMissingTemplateIsNamedAndTheOtherReportWritten) {
    CFileToolkit::DeleteFileW(Template(L"招标工程量清单-最高投标限价对比检测报告.xls"));
    EXPECT_THAT(
        Export(),
        ElementsAre(
            L"导出检测报告所需的 \"招标工程量清单-最高投标限价对比检测报告\" 配置文件不存在，请检查！",
            kChecked));
    EXPECT_TRUE(FileExist(normReport));
}

TEST_F(DetectFolderExport, ACancelledDialogDoesNothing) {
    // Without a handler the dialog counts as cancelled, and the folder checks is not even created.
    windows.onDialog = nullptr;
    EXPECT_THAT(Export(), IsEmpty());
    EXPECT_FALSE(CFileToolkit::DirectoryExist(Path(L"checks")));
}

}  // namespace
}  // namespace ledgerbridge::test

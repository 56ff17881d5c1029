// From a workbook to the stored project.

#include "api/host_services.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/streams.h"
#include "plugin/import/bill_fixture.h"

namespace ledgerbridge::test {
namespace {

namespace sample = host::sample;
using DataConvert::Float2Text;
using testing::ElementsAre;
using testing::IsEmpty;

// Imports whole workbooks and compares what the project holds afterwards with what was written
// into them. Where a test restarts before it reads, it sees what reached the store and not what
// lay in memory. ImportFile saves by itself, whereas after ImportAndGetName a test has to save
// before it restarts. Failures are provoked either by the content of a workbook or by a
// ProgressLog callback that interferes while the import is running.
class BillImport : public BillImportFixture {
protected:
    CString Write(const sample::Bill& bill, Phase form, TextView name) const {
        sample::WriteBill(bill, form, Path(name));
        return Path(name);
    }

    // Compares in order, building items before installation items, so the items of the sample must
    // be listed that way too. Records of other kinds, such as headings, are passed over.
    void ExpectStored(TextView part, const sample::Bill& bill) {
        sketch::Rows stored;
        for (const ItemType type : {ItemType::Building, ItemType::Installation}) {
            for (const IQuantityRecord* record :
                 project().GetQuantityMgr(part, eProjectItemTypeToText(type)).Records()) {
                if (record->GetKind() != RecordKind::BillItem) continue;
                stored.push_back(
                    Join({record->GetCode(), record->GetItemName(), record->GetFeature(), record->GetUnit(),
                          record->GetQuantity(), record->GetUnitPrice(), record->GetValue(field::kTotal)},
                         L"|"));
            }
        }
        sketch::Rows written;
        for (const sample::Item& item : bill.items) {
            // The tender's own list has no prices. The single bar, joined behind the quantity,
            // gives "quantity||", which is what an empty unit price and an empty total give on the
            // stored side.
            const CString prices =
                part.empty() ? L"|" : Float2Text(item.price) + L"|" + Float2Text(item.Total());
            written.push_back(Join(
                {item.code, item.name, item.feature, item.unit, Float2Text(item.quantity), prices}, L"|"));
        }
        EXPECT_EQ(stored, written);
    }

    // Gives nullopt if the project cannot hand out an attachment of that name, so a missing file
    // differs from an empty one.
    std::optional<std::string> StoredBytes(const CString& fileName) {
        CString folder = Path(L"extracted/");
        CFileToolkit::CreateDirectoryW(folder);
        return project().ExtractAttachment(folder, fileName) ? ReadFileBytes(folder + fileName)
                                                             : std::nullopt;
    }

    /// The one working folder of the running import.
    CString WorkingFolderInUse() const { return LeftOvers().at(0) + L"/"; }

    const sample::Tender tender_ = sample::MakeTender(12, 2);
};

TEST_F(BillImport, StoresATenderListOfEitherFormatUnderEitherExtension) {
    // The first name decides how the workbook is written, the second is the one imported. The copy
    // keeps the bytes, so c.xlsx holds what was written as c.xls.
    const std::pair<TextView, TextView> files[] = {
        {L"a.xlsx", L"a.xlsx"}, {L"b.xls", L"b.XLS"}, {L"c.xls", L"c.xlsx"}, {L"d.xlsx", L"d.xls"}};
    int items = 4;
    for (const auto& [written, name] : files) {
        SCOPED_TRACE(CString(name));
        // Asks for 7, 10, 13 and 16 items in turn, so a list left from the round before could not
        // pass for the new one.
        const sample::Bill list = sample::MakeTender(items += 3, 0).list;
        CFileToolkit::CopyFileW(Write(list, Phase::Tender, written), Path(name));
        // Read before the import, to show afterwards both that the user's file is unchanged and
        // that the attachment is an exact copy of it.
        const auto source = ReadFileBytes(Path(name));

        EXPECT_EQ(ImportFile(Path(name)), Passed());
        Restart();
        ExpectStored(L"", list);
        EXPECT_EQ(ReadFileBytes(Path(name)), source);
        // One file after every round means that a new tender list also replaces the attachment of
        // the last one, whatever its extension.
        ASSERT_EQ(StoredFiles().size(), 1u);
        EXPECT_EQ(StoredBytes(StoredFiles()[0]), source);
        EXPECT_THAT(LeftOvers(), IsEmpty());
    }
    EXPECT_EQ(info().Get(PrjInfo::TenderFileStatus), L"已导入");
    EXPECT_EQ(info().Get(PrjInfo::ImportKind), L"Excel文件");
    EXPECT_EQ(info().Get(PrjInfo::BillSoftType), L"主网清单");
    EXPECT_EQ(info().GetValue(info_key::kReportProjectName), sample::kProjectName);
    EXPECT_THAT(PackedFiles(L"招标"), testing::IsSupersetOf({L"总说明.xml", L"变量列表.xml",
                                                             L"其他项目清单.xml", L"其他项目清单.trpt"}));
}

// In the bid phase 甲 takes the place of 初稿, and nothing of the first draft remains. In the
// evaluation phase a second 甲 is added beside it and has to get another name.
TEST_F(BillImport, ABidReplacesTheCurrentOneAndAnEvaluationCollects) {
    SetPhase(Phase::Bid);
    EXPECT_EQ(ImportFile(Write(tender_.bids[0], Phase::Bid, L"初稿.xlsx")), Passed());
    EXPECT_EQ(ImportFile(Write(tender_.bids[1], Phase::Bid, L"甲.xls")), Passed());
    SetPhase(Phase::Evaluation);
    CString name;
    CString error;
    EXPECT_TRUE(importer().ImportAndGetName(Write(tender_.bids[0], Phase::Bid, L"甲.xlsx"), &project(), name,
                                            error, nullptr));
    // The name comes from the file, and as 甲 is taken it becomes 甲(2). The attachment is renamed
    // along with it, to 甲(2).xlsx.
    EXPECT_EQ(name, L"甲(2)");
    project().Save();
    Restart();

    ExpectStored(L"甲", tender_.bids[1]);
    ExpectStored(L"甲(2)", tender_.bids[0]);
    EXPECT_THAT(StoredFiles(), ElementsAre(L"甲.xls", L"甲(2).xlsx"));
    host::BidList& bids = project().GetBidList();
    ASSERT_EQ(bids.GetCount(), 2);
    EXPECT_EQ(bids.GetAt(0).Get(PrjInfo::TotalBidPrice), Float2Text(tender_.bids[1].Total(), 0));
    EXPECT_EQ(bids.GetAt(0).Get(PrjInfo::ImportKind), L"Excel文件");
    // ImportFile records the kind of file with the bid, ImportAndGetName leaves it blank.
    EXPECT_EQ(bids.GetAt(1).Get(PrjInfo::ImportKind), L"");
    EXPECT_EQ(bids.GetCurrentBid(), &bids.GetAt(1));
    EXPECT_THAT(PackedFiles(L"评标"), testing::Contains(L"工程项目投标报价汇总表.trpt"));
}

TEST_F(BillImport, ALimitPriceReplacesTheEarlierOneAndItsSource) {
    EXPECT_EQ(ImportLimitPrice(Write(tender_.bids[0], Phase::LimitPrice, L"旧.xlsx")), Passed());
    // ImportAndGetName has no limit price argument; the test hands the target over in name and
    // expects it back unchanged instead of a name made from the file.
    const CString target = CString(kLimitPriceId) + L"_最高投标限价";
    CString name = target;
    CString error;
    EXPECT_TRUE(importer().ImportAndGetName(Write(tender_.limitPrice, Phase::LimitPrice, L"新.XLS"),
                                            &project(), name, error, nullptr));
    EXPECT_EQ(name, target);
    project().Save();
    Restart();

    ExpectStored(kLimitPriceId, tender_.limitPrice);
    // The attachment is named after the fixed identifier with the extension in lower case, so
    // 新.XLS becomes .xls and the earlier .xlsx must be gone. The name of the source survives in
    // LimitPriceSource.
    EXPECT_THAT(StoredFiles(), ElementsAre(CString(kLimitPriceId) + L".xls"));
    EXPECT_EQ(StoredBytes(StoredFiles().at(0)), ReadFileBytes(Path(L"新.XLS")));
    EXPECT_THAT(PackedFiles(target), testing::Contains(L"工程项目最高投标限价汇总表.trpt"));
    EXPECT_EQ(info().Get(PrjInfo::LimitPriceSource), L"新");
    EXPECT_EQ(info().Get(PrjInfo::LimitPriceStatus), L"已导入");
    // This key begins with the form of the current phase, here 招标. The general ImportKind stays
    // blank, since it belongs to the project's own list.
    EXPECT_EQ(info().GetValue(L"招标最高投标限价文件类型"), L"Excel文件");
    EXPECT_EQ(info().Get(PrjInfo::ImportKind), L"");
    EXPECT_THAT(LeftOvers(), IsEmpty());
}

// The tender file is named just as the limit price attachment will be. Replacing by name alone
// would remove the tender's file, so the kind has to match too.
TEST_F(BillImport, ALimitPriceReplacesOnlyItsOwnSourceWhenATendersBearsTheSameName) {
    Configure({{L"清单"}});
    const CString book = Book({Good(L"清单")}, CString(kLimitPriceId) + L".xlsx");
    ASSERT_EQ(ImportFile(book), Passed());
    // The second pass is the one that finds an earlier limit price to replace.
    for (int time = 0; time < 2; ++time) ASSERT_EQ(ImportLimitPrice(book), Passed());
    project().Save();
    Restart();

    std::vector<CString> stored;
    for (const host::Attachment& file : project().GetAttachmentMgr().items())
        stored.push_back(file.GetKindText() + L":" + file.GetFileName());
    const CString name = CString(kLimitPriceId) + L".xlsx";
    EXPECT_THAT(stored, testing::UnorderedElementsAre(eAttachFileTypeToText(AttachKind::Tender) + L":" + name,
                                                      eAttachFileTypeToText(AttachKind::Bid) + L":" + name));
    EXPECT_THAT(Items(L"", L"清单"), ElementsAre(L"清单|1"));
}

// With a progress sink the identifier stays blank. Without one it is read from the information
// sheet, where the label needs its colon: the row 无冒号 is skipped and " 工程ID：" gives 42, despite
// the blank in front. A book without that sheet replaces 42 by a text of 36 characters.
TEST_F(BillImport, ALimitPriceWithoutADisplayBringsTheProjectsIdentifier) {
    Configure({{L"清单"}});
    const CString book =
        Book({Good(L"清单"), {L"工程文件信息（勿动）", {L"工程ID|无冒号", L" 工程ID：|#42"}}});
    ProgressLog progress;
    EXPECT_EQ(ImportLimitPrice(book, &progress), Passed());
    EXPECT_EQ(info().Get(PrjInfo::ProjectId), L"");
    EXPECT_EQ(ImportLimitPrice(book), Passed());
    EXPECT_EQ(info().Get(PrjInfo::ProjectId), L"42");
    EXPECT_EQ(ImportLimitPrice(Book({Good(L"清单")})), Passed());
    EXPECT_EQ(info().Get(PrjInfo::ProjectId).GetLength(), 36u);
}

TEST_F(BillImport, ARefusalLeavesTheSourceAndTheStoredProjectAlone) {
    Configure({{L"清单", kEssential}, {L"工程项目最高投标限价汇总表"}});
    SetPhase(Phase::Bid);
    const sketch::Sheet summary = Good(L"工程项目最高投标限价汇总表");
    ASSERT_EQ(ImportFile(Book({Good(L"清单"), summary}, L"先.xlsx")), Passed());
    ASSERT_EQ(ImportLimitPrice(Path(L"先.xlsx")), Passed());
    const std::vector<CString> files = StoredFiles();

    ASSERT_TRUE(WriteFileBytes(Path(L"text.xlsx"), "no workbook"));
    // Each book is refused for one reason, with the same text as a bid and as a limit price. The
    // sheet 清 单 is reported as 清单, so blanks in sheet names do not count. The last row has an
    // empty error because its message goes to a window instead.
    const std::pair<CString, TextView> refusals[] = {
        {Path(L"text.xlsx"), L"文件损坏!"},
        {Path(L"absent.xls"), L"文件损坏!"},
        {Book({summary}, L"1.xlsx"), L"当前工程缺少必要报表(清单)不可导入！"},
        {Book({Good(L"清单")}, L"2.xlsx"),
         L"该报表文件不包含”工程项目最高投标限价汇总表“，为非限价文件，请重新导入！！"},
        {Book({Swapped(L"清 单"), summary}, L"3.xls"), L"存在表头不规范的报表：清单。不允许导入!!"},
        {Book({{L"清单", {L"项目名称|数量", L"a|约3"}}, summary}, L"4.xlsx"), L""},
    };
    for (const auto& [path, error] : refusals) {
        SCOPED_TRACE(path);
        const auto source = ReadFileBytes(path);
        EXPECT_EQ(ImportFile(path), Refused(error));
        EXPECT_EQ(ImportLimitPrice(path), Refused(error));
        EXPECT_EQ(ReadFileBytes(path), source);
        EXPECT_THAT(LeftOvers(), IsEmpty());
    }
    // Rows are counted with the header as row 1, so the first item is row 2.
    EXPECT_EQ(windows.messages.back(), L"Sheet \"清单\": row 2, column \"数量\": \"约3\" is not a number");

    // Starts with some text, so that the check below shows the name being cleared on failure.
    CString name = L"x";
    CString error;
    EXPECT_FALSE(importer().ImportAndGetName(Path(L"text.xlsx"), &project(), name, error, nullptr));
    EXPECT_EQ(name, L"");

    // Saving now would also store anything that a refused import had left in memory, and the
    // restart would bring it to light.
    project().Save();
    Restart();
    EXPECT_THAT(Items(L"先", L"清单"), ElementsAre(L"清单|1"));
    EXPECT_THAT(Items(kLimitPriceId, L"清单"), ElementsAre(L"清单|1"));
    EXPECT_EQ(StoredFiles(), files);
}

// Both books keep at least 措施, so some essential reports are there and the missing ones are listed
// by name, in the order of the report list: 建筑,安装 for the second book.
TEST_F(BillImport, ALimitPriceThatLacksAnEssentialReportLeavesTheEarlierOne) {
    Configure({{L"建筑", kEssential},
               {L"安装", kEssential},
               {L"措施", kEssential},
               {L"工程项目最高投标限价汇总表"}});
    const sketch::Sheet summary = Good(L"工程项目最高投标限价汇总表");
    ProgressLog progress;
    ASSERT_EQ(
        ImportLimitPrice(Book({Good(L"建筑"), Good(L"安装"), Good(L"措施"), summary}, L"先.xlsx"), &progress),
        Passed());
    const std::vector<CString> files = StoredFiles();

    const std::pair<std::vector<sketch::Sheet>, TextView> lacking[] = {
        {{Good(L"安装"), Good(L"措施"), summary}, L"缺少必要报表：建筑\r\n"},
        {{Good(L"措施"), summary}, L"缺少必要报表：建筑,安装\r\n"},
    };
    for (const auto& [sheets, note] : lacking) {
        SCOPED_TRACE(CString(note));
        const CString book = Book(sheets, L"后.xlsx");
        EXPECT_EQ(ImportLimitPrice(book, &progress), Refused(note));
        EXPECT_THAT(LeftOvers(), IsEmpty());
        // Any other list may lack them, and is told so.
        EXPECT_EQ(Check(book), Passed(note));
    }
    project().Save();
    Restart();
    // 措施 and 安装 were in a refused book as well; finding all three shows that nothing was removed
    // before the refusal.
    for (const TextView report : {L"建筑", L"安装", L"措施"})
        EXPECT_THAT(Items(kLimitPriceId, report), ElementsAre(CString(report) + L"|1"));
    EXPECT_EQ(info().Get(PrjInfo::LimitPriceSource), L"先");
    EXPECT_EQ(StoredFiles(), files);
}

// Each mishap strikes at a named step, just before the import needs what it destroys: the working
// folder before reports are written, the source before it is attached, the report data before it
// is parsed.
TEST_F(BillImport, AStepThatBreaksDownFailsTheImportAndSavesNothing) {
    Configure({{L"清单"}});
    const struct {
        TextView step;
        std::function<void()> mishap;
        TextView error;
    } cases[] = {
        {L"开始校验报表...!", [this] { CFileToolkit::DeleteToRecycle(WorkingFolderInUse()); },
         L"保存文件失败！"},
        {L"清单", [this] { CFileToolkit::DeleteFileW(Path(L"甲公司.xlsx")); }, L"保存附件文件失败！"},
        {L"完成报表数据生成",
         [this] { ASSERT_TRUE(WriteFileBytes(WorkingFolderInUse() + L"清单.trpt", "junk")); },
         L"加载文件失败：清单.trpt，数据文件已损坏，请重新生成报表。"},
        {L"完成报表数据生成",
         [this] {
             // Begins like a proper data file but carries the number 2 as its version, so it gets
             // past the check for damage and fails at the one for the version.
             CWriteStream::WriteFile(WorkingFolderInUse() + L"清单.trpt", [](CWriteStream& stream) {
                 stream.WriteString(L"<QALVE REPORTDATA>");
                 stream.WriteLong(2);
             });
         },
         L"加载文件失败：清单.trpt，数据文件版本不匹配，请重新生成报表。"},
    };
    for (const auto& c : cases) {
        for (const bool limitPrice : {false, true}) {
            ProgressLog progress;
            progress.onStep = [&c](TextView step) {
                if (step == c.step) c.mishap();
            };
            // The book is written anew in each round because one of the mishaps deletes it.
            EXPECT_EQ(ImportFile(Book({Good(L"清单")}), &progress, limitPrice), Refused(c.error));
            // The closing step is announced after a failure too, so a progress display reaches its
            // end either way.
            EXPECT_EQ(progress.steps.back(), L"完成工程量数据解析");
            Restart();
            EXPECT_THAT(StoredFiles(), IsEmpty());
            EXPECT_THAT(LeftOvers(), IsEmpty());
        }
    }
}

TEST_F(BillImport, AZipThatCannotBeClosedOnlyLeavesANote) {
    Configure({{L"清单"}});
    ProgressLog progress;
    // Puts a folder with something in it at the path of the zip, so the zip cannot be created
    // there. Every step repeats this, as the working folder has to exist first.
    progress.onStep = [this](TextView) {
        CFileToolkit::CreateDirectoryW(WorkingFolderInUse() + L"招标_报表附件.zip/x");
    };
    EXPECT_EQ(ImportFile(Book({Good(L"清单")}), &progress), Passed(L"压缩Zip报表文件失败！"));
    EXPECT_THAT(Items(L"", L"清单"), ElementsAre(L"清单|1"));
    EXPECT_THAT(PackedFiles(L"招标"), IsEmpty());
}

TEST_F(BillImport, NamesWhatTheHostLacks) {
    info().Set(PrjInfo::BillStyle, L"未配置");
    EXPECT_THAT(ImportFile(Book({Good(L"清单")})), Refused(L"报表列表加载失败！"));

    struct NoToolkit final : IReportToolkitService {
        IReportDataConverter* GetConverter() override { return nullptr; }
    };
    // A service can be replaced only while the plug-in has not asked for it, and the import above
    // may have done so.
    Restart();
    ReplaceService(kReportToolkitServiceName, make_share<NoToolkit>());
    EXPECT_EQ(ImportFile(Write(tender_.list, Phase::Tender, L"a.xlsx")), Refused(L"未找到数据转换服务！"));
}

TEST_F(BillImport, RunsAsATaskWithProgressAndSavesOnlyWhenAsked) {
    Configure({{L"清单"}, {L"措施"}});
    ImportTaskParam task{.project = &project(), .sourcePath = Book({Good(L"措施"), Good(L"清单")})};
    ProgressLog progress;
    EXPECT_TRUE(importer().Run(&task, &progress));
    EXPECT_TRUE(task.result);
    // Two reports plus the three fixed steps: start, reports generated, quantities parsed.
    EXPECT_EQ(progress.range, 5);
    // The steps follow the report list, 清单 before 措施, although the book has its sheets the other
    // way round.
    EXPECT_THAT(progress.steps, ElementsAre(L"开始校验报表...!", L"清单", L"措施", L"完成报表数据生成",
                                            L"完成工程量数据解析"));
    EXPECT_THAT(Items(L"", L"措施"), ElementsAre(L"措施|1"));
    // The task did not ask for saving, so the restart loses the items that were there a moment
    // ago.
    Restart();
    EXPECT_THAT(Items(L"", L"措施"), IsEmpty());
    EXPECT_FALSE(importer().Run(nullptr, nullptr));
}

TEST_F(BillImport, ReadsTheProjectNameThatTheReportsShow) {
    Configure({{L"总说明", LR"(data="总说明.xml")"}, {L"封面", LR"(data="封面.xml" exist="false")"}});
    const auto nameIn = [this](const std::vector<sketch::Sheet>& sheets) {
        EXPECT_EQ(ImportFile(Book(sheets)), Passed());
        return info().GetValue(info_key::kReportProjectName);
    };
    // Either colon, full-width or plain, ends the label, and the name may stand below other lines.
    // Markup characters must come back as typed, although the report is stored as XML.
    EXPECT_EQ(nameIn({{L"总说明", {L"总说明", L"工程名称：A&B<\"站\">"}}}), L"A&B<\"站\">");
    EXPECT_EQ(nameIn({{L"总说明", {L"总说明", L"概况：略", L"工程名称:C&D"}}}), L"C&D");
    // Without one the host answers with the project's own name, not with that of the last import.
    EXPECT_EQ(nameIn({{L"总说明", {L"总说明", L"略"}}}), project().GetProjectName());
    Enter(Edition::Zhejiang, Phase::Bid);
    // Both sheets offer a name here; the cover wins, although its list entry says that it does not
    // exist.
    EXPECT_EQ(nameIn({{L"总说明", {L"工程名称：说明"}}, {L"封面", {L"E&F"}}}), L"E&F");
    // In the file itself the ampersand has to be escaped, unlike in the info item.
    EXPECT_THAT(*ReadFileBytes(project().GetDataFolder() + L"投标/变量列表.xml"),
                testing::HasSubstr(R"(<item 名称="工程名称" 值="E&amp;F")"));
}

TEST_F(BillImport, TakesTheTotalAndTheHardwareOfABid) {
    Configure({{L"工程项目投标报价汇总表"}, {L"工程项目投标总价汇总表"}});
    for (const TextView summary : {L"工程项目投标报价汇总表", L"工程项目投标总价汇总表"}) {
        // Replaces the definition that Configure has just written, whose two columns have no place
        // for an amount.
        Define(L"投标", L"小型基建工程", summary, L"序号|项目或费用名称|#金额");
    }
    Enter(Edition::Henan, Phase::Evaluation);
    const CString header = L"序号|项目或费用名称|金额";
    // The first summary has no total row, so the total comes from the second: blanks in 投 标 总 价
    // are ignored, and 1,099.5 loses its comma and is rounded to 1100. The hardware sheet is in no
    // report list, so it is noted as surplus, yet its values are still read.
    EXPECT_EQ(
        ImportFile(Book(
            {{L"工程项目投标报价汇总表", {header, L"1|税金|#9"}},
             {L"工程项目投标总价汇总表", {header, L"1|税金|#9", L"投 标 总 价|<|1,099.5"}},
             {L"硬件信息", {L"计算机名称：|PC-01|Mac物理地址", L"投标单位名称|乙|", L"CPU序列号|#77"}}})),
        Passed(L"多余报表：硬件信息。\r\n"));
    const IBidInfo& bid = *project().GetBidList().GetCurrentBid();
    EXPECT_EQ(bid.Get(PrjInfo::TotalBidPrice), L"1100");
    EXPECT_EQ(bid.GetValue(L"计算机名称"), L"PC-01");
    EXPECT_EQ(bid.GetValue(L"硬件信息投标单位"), L"乙");
    EXPECT_EQ(bid.GetValue(L"CPU序列号"), L"77");
}

// The combined report gets one record for each data file it names. 其他 was not in the book and
// still gets its link, with an empty name.
TEST_F(BillImport, LinksTheReportsOfACombinedOne) {
    Configure({{L"招标人采购材料表"}, {L"招标人采购设备表"}});
    WriteConfig(L"relations/test.xml",
                LR"(<Relations><Style name="小型基建工程">
        <Report key="招标人采购材料表" data="招标人采购材料表.trpt"/>
        <Report key="采购" combinedKey="采购表" data="招标人采购材料表.trpt,招标人采购设备表.trpt,其他.trpt"/>
        </Style></Relations>)");
    // Configure restarted the host with its own relations; this restart follows their replacement.
    Restart();
    SetPhase(Phase::Bid);
    EXPECT_EQ(ImportFile(Book({Good(L"招标人采购材料表"), Good(L"招标人采购设备表")})), Passed());
    EXPECT_THAT(sketch::Records(project().GetQuantityMgr(L"甲公司", L"采购表"), {field::kName, L"alias"}),
                ElementsAre(L"材料|招标人采购材料表", L"设备|招标人采购设备表", L"|其他"));
}

}  // namespace
}  // namespace ledgerbridge::test

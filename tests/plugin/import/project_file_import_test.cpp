/*
 * Imports packaged project files into a test project and checks the returned message, the stored
 * reports and the loaded records. A test fills `file_` with reports and entries, sets the phase or
 * the manifest, and calls `ImportAs`, which packs the file, imports it and restarts the host.
 * `StoredRows`, `StoredNotes` and `Records` then read back what was kept. `file_` and `error_`
 * last for a whole test, so reports pile up from one import to the next and an old message stays
 * unless it is cleared. The derived fixture repeats this for a project of the renovation style.
 */
#include <gmock/gmock.h>

#include "host/sample/project_file.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/format.h"
#include "platform/tablora/report_cells.h"
#include "reportdata/trpt_document.h"
#include "support/test_host.h"

namespace ledgerbridge {
namespace {

using host::sample::ProjectFileWriter;
using tablora::report::ColumnType;
using tablora::report::CReportCellManager;
using tablora::report::CReportColumn;
using tablora::report::CReportXmlLoadAdvisor;
using testing::ElementsAre;
using testing::IsEmpty;
using Texts = std::vector<CString>;

// These are the tender names of the two bills. Their priced forms add 计价表, which the tests append
// where they need it. `Records` takes the plain name even for a limit price.
constexpr TextView kBuildingBill = L"建筑分部分项工程量清单";
constexpr TextView kInstallationBill = L"安装分部分项工程量清单";
constexpr TextView kBillHeader = L"序号|项目编码|项目名称|项目特征|计量单位|#工程量|备注";
// Six cells for the seven columns of `kBillHeader`, so the remark stays blank. Under
// `kPricedBillHeader` an appended "|6.5" becomes the seventh cell, which is the unit price.
constexpr TextView kBillRow = L"1|010101001001|平整场地|三类土|m²|120.5";
/// What a bid of the two bills alone is told.
constexpr TextView kBidReportsNote =
    L"缺少报表：工程项目投标报价汇总表、措施项目清单（一）计价表、其他项目清单计价表、规费、税金项目清单计价"
    L"表。\r\n";
constexpr TextView kPricedBillHeader =
    L"序号|项目编码|项目名称|项目特征|计量单位|#工程量|金额（元）/#综合单价|金额（元）/#合价|备注";

class ProjectFileImport : public testing::Test, public test::TestHost {
protected:
    /// Cells are separated by "|". In the header "#" marks a decimal column, and "/" follows a group.
    void AddReport(const CString& name, const CString& header, const Texts& lines = {}) {
        ProjectFileWriter::Columns columns;
        for (const CString& cell : header.Split(L'|')) {
            // The "#" goes before the split, so it may stand after the "/". "金额（元）/#综合单价" gives
            // the group 金额（元）, the caption 综合单价 and a decimal column. A blank cell still becomes a
            // column, with an empty caption.
            const Texts levels = cell.Without(L"#").Split(L'/');
            columns.push_back({.caption = levels.empty() ? L"" : levels.back(),
                               .group = levels.size() > 1 ? levels.front() : L"",
                               .type = cell.Contains(L"#") ? ColumnType::Decimal : ColumnType::Text});
        }
        std::vector<ProjectFileWriter::Row> rows;
        for (const CString& line : lines) rows.push_back(line.Split(L'|'));
        file_.AddReport(name, columns, rows);
    }

    // Writes an entry as raw UTF-8 text, past the report writer. It must return void because a
    // failing `ASSERT_TRUE` leaves by a plain return. That ends this helper and not the calling
    // test.
    void AddEntry(TextView name, TextView text) {
        ASSERT_TRUE(WriteFileBytes(file_.EntryPath(name), ToUtf8(text)));
    }

    // Puts each paragraph into a row of one cell, the shape that `StoredNotes` reads back.
    void AddNotes(TextView name, const Texts& paragraphs) {
        CReportCellManager cells;
        for (const CString& paragraph : paragraphs) cells.appendRow({paragraph});
        ASSERT_TRUE(CReportXmlLoadAdvisor(file_.EntryPath(name)).saveDataModal(cells));
    }

    // Moves the host and the file together. Tests that set `manifest().form` directly change the
    // file alone, which is how a file of the wrong form is made. `Stored` takes its folder from
    // the form too.
    void UsePhase(Phase phase) {
        SetPhase(phase);
        file_.manifest().form = FormPhase(phase);
    }

    // Packs `file_` as it stands at this moment. The extension in `name` is part of the test:
    // .kdn17 brings the 2017 rules and .kmtr the renovation steps, in either letter case.
    CString Save(TextView name) {
        file_.Save(Path(name));
        return Path(name);
    }

    /// Imports and saves, then starts anew, so that whatever is checked has really been stored.
    bool ImportAs(TextView name, bool limitPrice = false) {
        // The list is taken before the import and compared after it whatever the result, so a
        // refused file must clear its temporary folders as well.
        const Texts temporaries = LeftOvers();  // The writer has a folder there.
        // `error_` goes in with whatever it holds. Header refusals and notes on missing reports
        // are added after that text, while a refusal for the wrong form replaces it. Tests that
        // import repeatedly therefore clear it in between.
        const bool imported =
            importer().ImportFile(Save(name), &project(), error_, true, nullptr, limitPrice);
        EXPECT_EQ(LeftOvers(), temporaries);
        Restart();
        return imported;
    }

    // The folder follows the manifest's form at the time of the call, so look up a report before
    // changing the form for the next import. An empty name gives the folder itself.
    CString Stored(TextView name) {
        return project().GetDataFolder() + ePrjPhaseTypeToText(file_.manifest().form) + L"/" + name;
    }

    /// The stored report in the notation of `AddReport`, decimals to six places.
    Texts StoredRows(const CString& name) {
        // Reads the cells in the order of the stored field definitions, so the result shows the
        // column order as well as the values.
        CTrptDocumentEx data;
        data.LoadFromFile(Stored(name + L".trpt"));
        Texts lines;
        for (const CTrptRecordEx& record : data.Records()) {
            Texts cells;
            for (const tagFIELDDEF& field : data.GetFieldDefines()) {
                const CString text = record.GetFieldOfStr(field.name);
                // An empty decimal stays an empty cell instead of turning into "0". The row
                // 赠品|10|0|5 in the freight test comes back as 赠品|10||5.
                const bool decimal = field.type == FieldType::Decimal && !text.IsEmpty();
                cells.push_back(decimal ? DataConvert::Float2Text(record.GetFieldOfDouble(field.name), 6)
                                        : text);
            }
            while (!cells.empty() && cells.back().IsEmpty()) cells.pop_back();
            // Blank cells at the end are gone by now, so expected rows may stop at their last
            // filled cell, while blanks in the middle keep their "|".
            lines.push_back(Join(cells, L"|"));
        }
        return lines;
    }

    Texts StoredNotes(TextView name) {
        CReportCellManager cells;
        EXPECT_TRUE(CReportXmlLoadAdvisor(Stored(name)).loadDataModal(cells));
        Texts paragraphs;
        for (const auto& row : cells.getRows()) paragraphs.push_back(row.at(0));
        return paragraphs;
    }

    // `part` is empty for the tender's own quantities and `kLimitPriceId` for those of the limit
    // price. `report` is a bill name, or the key that a relations file gives to a report.
    Texts Records(TextView part, TextView report, TextView field) {
        Texts values;
        for (const IQuantityRecord* record : project().GetQuantityMgr(part, report).Records())
            values.push_back(record->GetValue(field));
        return values;
    }

    /// The reports of a limit price but its bills.
    void AddLimitPriceSummaries(bool fees = true) {
        // The tables have headers but no rows, since being present is enough for the completeness
        // check. Without `fees` one report stays missing, and a second call with it fills the gap.
        for (const TextView name :
             {L"工程项目最高投标限价汇总表", L"措施项目清单（一）计价表", L"其他项目清单计价表"})
            AddReport(CString(name), L"序号|项目名称|#金额");
        if (fees) AddReport(L"规费、税金项目清单计价表", L"序号|项目名称|#金额");
    }

    // Starts as a tender. Reports added for one import are still packed for the next unless the
    // test deletes the entries.
    ProjectFileWriter file_{Phase::Tender};
    CString error_;
};

TEST_F(ProjectFileImport, LoadsATenderAndWritesItsFeeRatesAsRemarks) {
    // One more column after the expected ones is accepted, unlike a wrong or misplaced one.
    AddReport(kBuildingBill, CString(kBillHeader) + L"|多出的列", {kBillRow});
    AddReport(kInstallationBill, kBillHeader);
    // The rows form sections: 税金 stands before any section, and 社会保险费 occurs under both 建筑 and 安装,
    // so the item name alone does not identify a rate.
    AddReport(L"规费、税金项目清单", L"序号|项目名称|备注",
              {L"|税金", L"|建筑规费项目", L"1|社会保险费", L"2|住房公积金|旧备注", L"|安装规费项目",
               L"3|社会保险费", L"| |注"});
    // Each entry holds section, item and rate. The 3.1 must reach only the item under 建筑规费项目 and
    // the 28.5 only the one under 安装规费项目. 住房公积金 has no rate here and loses its old remark, whereas
    // the row with a blank name keeps 注.
    file_.manifest().feeRates = {
        {L"", L"税金", L"9"}, {L"建筑", L"社会保险费", L"3.1"}, {L"安装", L"社会保险费", L"28.5"}};

    ASSERT_TRUE(ImportAs(L"招标.KVL9")) << error_;
    // A successful import may still leave a note, so `error_` being filled does not mean failure;
    // the return value decides.
    EXPECT_EQ(error_, L"缺少报表：措施项目清单（一）、其他项目清单。\r\n");
    EXPECT_THAT(Records(L"", kBuildingBill, field::kQuantity), ElementsAre(L"120.5"));
    EXPECT_THAT(StoredRows(L"规费、税金项目清单"),
                ElementsAre(L"|税金|9%", L"|建筑规费项目", L"1|社会保险费|3.1%", L"2|住房公积金",
                            L"|安装规费项目", L"3|社会保险费|28.5%", L"| |注"));
    EXPECT_EQ(info().Get(PrjInfo::ImportKind), BillWastTypeToText(ImportKind::ListFile));
    EXPECT_EQ(info().Get(PrjInfo::BillSoftType), eBillSoftTypeEnumToText(BillSoftType::MainGrid));
}

TEST_F(ProjectFileImport, NamesEveryReportWhoseHeaderDoesNotConform) {
    // The name and code columns are swapped and the quantity is a text column. The installation
    // bill below conforms and must not be named.
    AddReport(kBuildingBill, L"序号|项目名称|项目编码|项目特征|计量单位|工程量|备注");
    AddReport(kInstallationBill, kBillHeader);
    // A blank extra column does not make up for the wrong one.
    AddReport(L"规费、税金项目清单", L"序号|名称|备注|");

    const CString refusal = L"存在表头不规范的报表:建筑分部分项工程量清单、规费、税金项目清单。";
    EXPECT_FALSE(ImportAs(L"招标.kdn17"));
    EXPECT_EQ(error_, refusal);
    // A refusal comes before anything is stored, so no attachment may be left behind.
    EXPECT_EQ(project().GetAttachmentMgr().GetCount(), 0);

    error_ = L"先前的提示";
    EXPECT_FALSE(ImportAs(L"招标.kdn17"));
    EXPECT_EQ(error_, L"先前的提示\r\n" + refusal);

    CString message;
    CString unused;
    // The check gives the bare list with 、 after each name. The import gives the same names under
    // a heading and ends them with 。 instead.
    EXPECT_FALSE(importer().CheckProjectFile(Save(L"招标.kdn17"), &project(), message, unused, false, true));
    EXPECT_EQ(message, L"建筑分部分项工程量清单、规费、税金项目清单、");
}

TEST_F(ProjectFileImport, IsHeldToTheEssentialReportsAsAWorkbookIs) {
    AddReport(L"规费、税金项目清单", L"序号|项目名称|备注", {L"1|社会保险费"});
    // With both essential bills missing the file is refused outright. Once one of them is there,
    // as further down, the other is only noted and the import goes through.
    const CString refusal =
        L"当前工程缺少全部必要报表(建筑分部分项工程量清单,安装分部分项工程量清单)不可导入！";
    CString message;
    CString unused;
    EXPECT_FALSE(importer().CheckProjectFile(Save(L"招标.kvl9"), &project(), message, unused, false, true));
    EXPECT_EQ(message, refusal);
    EXPECT_FALSE(ImportAs(L"招标.kvl9"));
    EXPECT_EQ(error_, refusal);
    EXPECT_EQ(project().GetAttachmentMgr().GetCount(), 0);

    // The fee table added above is still in `file_`, which is why the note below lists only two
    // other reports.
    AddReport(kBuildingBill, kBillHeader, {kBillRow});
    const CString note =
        L"缺少必要报表：安装分部分项工程量清单\r\n缺少报表：措施项目清单（一）、其他项目清单。\r\n";
    message = L"";
    EXPECT_TRUE(importer().CheckProjectFile(Save(L"招标.kvl9"), &project(), message, unused, false, true));
    EXPECT_EQ(message, note);
    error_ = L"";
    EXPECT_TRUE(ImportAs(L"招标.kvl9")) << error_;
    EXPECT_EQ(error_, note);
    EXPECT_THAT(Records(L"", kBuildingBill, field::kQuantity), ElementsAre(L"120.5"));
}

// The reports that are not essential as well: a note names the missing ones, which refuses the file where it
// refuses a workbook (one edition outside an evaluation, and every limit price). Check and import agree.
TEST_F(ProjectFileImport, IsHeldToTheOtherReportsOfTheListAsAWorkbookIs) {
    const CString tenderNote = L"缺少报表：措施项目清单（一）、其他项目清单。\r\n";
    const CString bidNote(kBidReportsNote);
    const CString essentialNote = L"缺少必要报表：安装分部分项工程量清单\r\n";
    // `message` and `passes` hold for the check and the import alike. The first two cases differ
    // in the edition alone, and their note is the same although one passes and the other is
    // refused.
    const struct {
        Edition edition;
        Phase phase;
        bool installation;
        CString message;
        bool passes;
    } cases[] = {
        {Edition::Infrastructure, Phase::Tender, true, tenderNote, true},
        {Edition::Jiangsu, Phase::Tender, true, tenderNote, false},
        {Edition::Jiangsu, Phase::Tender, false, essentialNote + tenderNote, false},
        {Edition::Infrastructure, Phase::Tender, false, essentialNote + tenderNote, true},
        {Edition::Jiangsu, Phase::Evaluation, true, bidNote, true},
        {Edition::Infrastructure, Phase::Bid, true, bidNote, true},
    };
    for (const auto& c : cases) {
        const CString suffix = c.phase == Phase::Tender ? L"" : L"计价表";
        // Empties the writer's folder. Otherwise the installation bill of the first case would
        // still be packed in the third, which expects it to be missing.
        for (const CString& entry : CFileToolkit::ReadDirectory(file_.EntryPath(L"")))
            ASSERT_TRUE(CFileToolkit::DeleteFileW(entry));
        workspace().SetEdition(c.edition);
        UsePhase(c.phase);
        // The bid's row gets its unit price of 6.5 as seventh cell, so no note about a missing
        // price mixes into the expected message.
        AddReport(CString(kBuildingBill) + suffix, c.phase == Phase::Tender ? kBillHeader : kPricedBillHeader,
                  {c.phase == Phase::Tender ? CString(kBillRow) : CString(kBillRow) + L"|6.5"});
        if (c.installation) {
            AddReport(CString(kInstallationBill) + suffix,
                      c.phase == Phase::Tender ? kBillHeader : kPricedBillHeader);
        }
        // Bids get no priced fee table, so their note names it as a fourth report. Its name
        // contains a 、 of its own and looks like two entries in the list.
        if (c.phase == Phase::Tender) AddReport(L"规费、税金项目清单", L"序号|项目名称|备注");
        const CString where = Format(L"{} {}", eProviceSoftToText(c.edition), ePrjPhaseTypeToText(c.phase));

        CString message;
        CString unused;
        EXPECT_EQ(importer().CheckProjectFile(Save(L"文件.kvl9"), &project(), message, unused, false, true),
                  c.passes)
            << where;
        EXPECT_EQ(message, c.message) << where;
        error_ = L"";
        // Counted anew for each case, because the earlier cases that passed have left attachments
        // in the same project.
        const int stored = project().GetAttachmentMgr().GetCount();
        EXPECT_EQ(ImportAs(L"文件.kvl9"), c.passes) << where;
        EXPECT_EQ(error_, c.message) << where;
        // A refused file is not stored.
        if (!c.passes) {
            EXPECT_EQ(project().GetAttachmentMgr().GetCount(), stored) << where;
        }
    }
}

TEST_F(ProjectFileImport, ABidsCheckNamesACodeRepeatedAtAnotherPrice) {
    UsePhase(Phase::Bid);
    // The third row of the building bill is made from this one with the price 7 and a blank after
    // the code. It must still be matched with the first. The installation bill has the same code
    // at the same 6.5, which adds nothing to the note.
    const CString repeated = L"1|010101001001|平整场地|三类土|m²|120.5|6.5";
    // A blank after a code makes no other code, as in a workbook.
    AddReport(CString(kBuildingBill) + L"计价表", kPricedBillHeader,
              {repeated, L"2|010101001002|挖土方|三类土|m³|80|12",
               repeated.Replaced(L"|6.5", L"|7").Replaced(L"|010101001001|", L"|010101001001 |")});
    AddReport(CString(kInstallationBill) + L"计价表", kPricedBillHeader, {repeated});
    CString message;
    CString unused;
    EXPECT_TRUE(importer().CheckProjectFile(Save(L"甲.kvl9"), &project(), message, unused, false, true));
    EXPECT_EQ(message,
              CString(kBidReportsNote) +
                  L"以下项目编码重复且综合单价不同，按第一条的单价计：\r\n"
                  L"建筑分部分项工程量清单计价表 第1条与第3条：010101001001（综合单价 6.5 与 7）\r\n");
}

TEST_F(ProjectFileImport, ABidsCheckNamesAnItemWithoutAUnitPriceAsForAWorkbook) {
    UsePhase(Phase::Bid);
    // The heading row counts as a position, so the item with serial number 2 is named as 第3条. The
    // heading has no price either but is not named, as it carries no code.
    AddReport(CString(kBuildingBill) + L"计价表", kPricedBillHeader,
              {L"||土石方工程", L"1|010101001001|平整场地|三类土|m²|120.5|6.5",
               L"2|010101001002|挖土方|三类土|m³|80"});
    AddReport(CString(kInstallationBill) + L"计价表", kPricedBillHeader,
              {L"1|030101001001|变压器||台|1|900"});
    const CString note =
        L"以下清单项的综合单价为空或不是数字，不计入基准价，也不得分：\r\n"
        L"建筑分部分项工程量清单计价表 第3条（010101001002 挖土方）\r\n";
    CString message;
    CString unused;
    EXPECT_TRUE(importer().CheckProjectFile(Save(L"甲.kvl9"), &project(), message, unused, false, true));
    EXPECT_EQ(message, kBidReportsNote + note);
    // `Save` has already written this file above, so the command works on the same one. It ends
    // with status 0 and puts the note on the error output.
    const Outcome check = Command({L"check", Path(L"甲.kvl9"), L"--bidder", L"甲"});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_TRUE(check.err.Contains(L"建筑分部分项工程量清单计价表 第3条（010101001002 挖土方）"))
        << check.err;
}

TEST_F(ProjectFileImport, AcceptsAnAlternativeHeaderAndKeepsAnEarlierNote) {
    // A further definition with the suffix _1 is accepted in place of the regular header. The
    // definition has "名称:" and 其中 where the report has "名称：" and "其中：", so neither the form of the
    // colon nor its absence may matter.
    WriteConfig(
        L"报表列头定义/工程文件/招标/变电工程/建筑分部分项工程量清单_1.xml",
        LR"(<ReportConfig><Column caption="名称:"/><Column group="其中" caption="人工费"/></ReportConfig>)");
    AddReport(kBuildingBill, L"名称：|其中：/人工费");
    AddReport(kInstallationBill, kBillHeader);
    error_ = L"先前的提示";
    EXPECT_TRUE(ImportAs(L"招标.kdn17"));
    EXPECT_EQ(error_, L"先前的提示\r\n缺少报表：措施项目清单（一）、其他项目清单、规费、税金项目清单。\r\n");
}

TEST_F(ProjectFileImport, ADistributionFileSetsThe2017Rules) {
    const CString rules = ePwDataTypeEnumToText(PwDataType::Rules2017);
    // One report of each form, so that the file is a bid and a tender list alike.
    for (const TextView report : {L"其他项目清单计价表", L"其他项目清单"})
        AddReport(CString(report), L"序号|项目名称|#金额|备注");
    // Both forms of each bill are needed because the same `file_` is imported first as a bid and
    // then as a tender.
    for (const TextView bill : {kBuildingBill, kInstallationBill}) {
        AddReport(CString(bill), kBillHeader);
        AddReport(bill + CString(L"计价表"), kPricedBillHeader);
    }
    UsePhase(Phase::Bid);
    ASSERT_TRUE(ImportAs(L"甲.kdn17")) << error_;
    EXPECT_EQ(project().GetBidList().GetCurrentBid()->GetValue(info_key::kBidPwDataType), rules);
    // The two values are joined so that one comparison proves both empty. A bid's rules belong to
    // the current bid and must not reach the project, whose own values are set by the tender
    // import below.
    EXPECT_EQ(info().Get(PrjInfo::PwDataType) + info().Get(PrjInfo::BillSoftType), L"");

    UsePhase(Phase::Tender);
    ASSERT_TRUE(ImportAs(L"招标.kdn17")) << error_;
    EXPECT_EQ(info().Get(PrjInfo::PwDataType), rules);
    EXPECT_EQ(info().Get(PrjInfo::BillSoftType), eBillSoftTypeEnumToText(BillSoftType::Distribution2017));
}

TEST_F(ProjectFileImport, RefusesForeignFilesAndOtherFormsWithAReason) {
    ASSERT_TRUE(WriteFileBytes(Path(L"foreign.kvl9"), "not a package"));
    // Calls the importer directly, since `ImportAs` would overwrite the foreign bytes with a
    // proper package.
    EXPECT_FALSE(importer().ImportFile(Path(L"foreign.kvl9"), &project(), error_, true, nullptr, false));
    EXPECT_EQ(error_, L"工程文件已损坏或格式不正确！");

    // The manifest still says tender while the import asks for a limit price.
    EXPECT_FALSE(ImportAs(L"招标.kvl9", true));
    EXPECT_EQ(error_, L"该文件是招标工程文件，不能在此导入！");
    // Only the file's form changes. The host stays in the tender phase, and that mismatch is what
    // gets refused.
    file_.manifest().form = Phase::Bid;
    EXPECT_FALSE(ImportAs(L"投标.kvl9"));
    EXPECT_EQ(error_, L"该文件是投标工程文件，不能在此导入！");
    file_.manifest().form = Phase::None;
    EXPECT_FALSE(ImportAs(L"未知.kvl9"));
    EXPECT_EQ(error_, L"工程文件缺少有效的工程信息.xml！");
}

TEST_F(ProjectFileImport, AsksOnlyAboutAnotherProjectName) {
    CString message;
    // A blank at the end does not make another name, so no question may be asked.
    file_.manifest().projectName = CString(host::sample::kProjectName) + L" ";
    EXPECT_TRUE(importer().CheckProjectName(Save(L"a.kvl9"), &project(), message));
    EXPECT_THAT(windows.questions, IsEmpty());

    file_.manifest().projectName = L"别的工程";
    // The answers are used up in order: the first call is confirmed and goes on, the second is
    // declined and returns false.
    windows.answers = {true, false};
    EXPECT_TRUE(importer().CheckProjectName(Save(L"a.kvl9"), &project(), message));
    EXPECT_FALSE(importer().CheckProjectName(Save(L"a.kvl9"), &project(), message));
    EXPECT_EQ(message, L"名称不一致提示");
}

TEST_F(ProjectFileImport, TheLimitPriceIsLoadedWithoutAHeaderCheck) {
    file_.manifest().form = Phase::LimitPrice;
    // Three columns would fail the header check of a tender bill. Here the table is taken as it
    // is, and the unit price is still found by its caption.
    AddReport(L"建筑分部分项工程量清单计价表", L"项目编码|项目名称|#综合单价",
              {L"010101001001|平整场地|6.25"});
    // Like a workbook, a limit price that lacks a report would replace the stored one with less.
    EXPECT_FALSE(ImportAs(L"限价.khvl2", true));
    EXPECT_EQ(error_, L"该报表文件不包含”工程项目最高投标限价汇总表“，为非限价文件，请重新导入！！");
    // The refusals come in stages. Without the summary the file is no limit price at all, then the
    // essential bill and the fee table are missing, then the fee table alone, and even that
    // refuses the file.
    AddLimitPriceSummaries(/*fees=*/false);
    error_ = L"";
    EXPECT_FALSE(ImportAs(L"限价.khvl2", true));
    EXPECT_EQ(error_,
              L"缺少必要报表：安装分部分项工程量清单计价表\r\n缺少报表：规费、税金项目清单计价表。\r\n");
    AddReport(L"安装分部分项工程量清单计价表", L"项目编码|项目名称|#综合单价");
    error_ = L"";
    EXPECT_FALSE(ImportAs(L"限价.khvl2", true));
    EXPECT_EQ(error_, L"缺少报表：规费、税金项目清单计价表。\r\n");
    EXPECT_NE(Command({L"check", Save(L"限价.khvl2"), L"--limit-price"}).status, 0);
    // The facade's check holds it to the limit price's reports, not to the phase's.
    CString message;
    CString unused;
    // The host is still in the tender phase. The first of the two flags asks for a limit price,
    // and it alone decides which list of reports applies.
    EXPECT_FALSE(importer().CheckProjectFile(Save(L"限价.khvl2"), &project(), message, unused, true, true));
    EXPECT_EQ(message, L"缺少报表：规费、税金项目清单计价表。\r\n");
    AddLimitPriceSummaries();
    message = L"";
    EXPECT_TRUE(importer().CheckProjectFile(Save(L"限价.khvl2"), &project(), message, unused, true, true))
        << message;
    EXPECT_EQ(info().GetValue(L"招标最高投标限价文件类型"), L"") << "a check records nothing";
    error_ = L"";
    // Without --limit-price the command treats the file as the phase's own and has to fail.
    EXPECT_NE(Command({L"import", Save(L"限价.khvl2")}).status, 0) << "it would replace the tender list";
    EXPECT_EQ(Command({L"check", Path(L"限价.khvl2"), L"--limit-price"}).status, 0);
    ASSERT_TRUE(ImportAs(L"限价.khvl2", true)) << error_;

    // The report is called 建筑分部分项工程量清单计价表 in the file, yet its records are filed under the plain
    // bill name in the part for the limit price.
    EXPECT_THAT(Records(kLimitPriceId, kBuildingBill, field::kUnitPrice), ElementsAre(L"6.25"));
    EXPECT_EQ(info().GetValue(L"招标最高投标限价文件类型"), BillWastTypeToText(ImportKind::ProjectFile));
    // The project keeps the imported package itself, renamed to `kLimitPriceId`, and it must be
    // the same byte for byte.
    CString folder = Path();
    ASSERT_TRUE(project().ExtractAttachment(folder, CString(kLimitPriceId) + L".khvl2"));
    EXPECT_EQ(ReadFileBytes(folder + kLimitPriceId + L".khvl2"), ReadFileBytes(Path(L"限价.khvl2")));
}

TEST_F(ProjectFileImport, ALimitPriceNamesACodeRepeatedAtAnotherPriceAsItsWorkbookDoes) {
    file_.manifest().form = Phase::LimitPrice;
    const CString header = L"项目编码|项目名称|#综合单价";
    // Rows 1 and 3 share a code at 6.25 and 7. That is noted but refuses nothing, and the first
    // price counts.
    AddReport(L"建筑分部分项工程量清单计价表", header,
              {L"010101001001|平整场地|6.25", L"010101001002|挖土方|12", L"010101001001|平整场地|7"});
    AddReport(L"安装分部分项工程量清单计价表", header, {L"030101001001|变压器|900"});
    // Completes the list of reports, so that the note on the repeated code is all that `error_`
    // holds.
    AddLimitPriceSummaries();
    const CString note =
        L"以下项目编码重复且综合单价不同，按第一条的单价计：\r\n"
        L"建筑分部分项工程量清单计价表 第1条与第3条：010101001001（综合单价 6.25 与 7）\r\n";
    const Outcome check = Command({L"check", Save(L"限价.khvl2"), L"--limit-price"});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_TRUE(check.err.Contains(L"第1条与第3条：010101001001（综合单价 6.25 与 7）")) << check.err;
    ASSERT_TRUE(ImportAs(L"限价.khvl2", true)) << error_;
    EXPECT_EQ(error_, note);
}

TEST_F(ProjectFileImport, AProgrammeProjectStoresItsReportsUnderTheirDisplayNames) {
    info().SetValue(host::kProgramProjectKey, L"是");
    WriteConfig(L"relations/programme.xml",
                LR"(<Relations><Style name="输变电工程_变电工程">
        <Report key="清单" tenderData="工程量清单.trpt"/></Style></Relations>)");
    // The flag has to be saved before the restart, which keeps only what has been stored.
    project().Save();
    Restart();
    // Maps the file name rpt01 to the display name 工程量清单. rpt02 is not listed, so the folder
    // checked below must hold no trace of it.
    AddEntry(L"报表生成配置.xml",
             LR"(<R><ReportList><A 显示名称="总览"><G 显示名称="规范报表">
        <F 显示名称="工程量清单" 文件名称="rpt01"/></G></A></ReportList></R>)");
    AddReport(L"rpt01", kBillHeader, {kBillRow});
    AddReport(L"rpt02", kBillHeader);

    // Its essential reports are looked for under the names that its overview gives them.
    WriteConfig(
        Format(L"报表列表/变电工程/招标{}_报表列表.xmdx", eBaoPrjTypeEnumToText(ProgramKind::Transmission)),
        LR"(<ReportList>
        <Report name="工程量清单" format="工程量清单.xml" data="工程量清单.trpt" essential="True"/>
        <Report name="设备清单" format="设备清单.xml" data="设备清单.trpt" essential="True"/>
        </ReportList>)");

    ASSERT_TRUE(ImportAs(L"招标.kprj")) << error_;
    EXPECT_EQ(error_, L"缺少必要报表：设备清单\r\n");
    EXPECT_THAT(CFileToolkit::ReadDirectory(Stored(L"")),
                ElementsAre(Stored(L"工程量清单.trpt"), Stored(L"工程量清单.xml")));
    // 清单 is the key from the relations file, whose `tenderData` names the stored report. The
    // lookup works only if the report was stored under its display name.
    EXPECT_THAT(Records(L"", L"清单", field::kName), ElementsAre(L"平整场地"));
}

TEST_F(ProjectFileImport, ATenderMadeFromABidListsTheOwnersPurchases) {
    workspace().SetEdition(Edition::Sichuan);
    info().SetValue(info_key::kTenderFromBid, L"1");
    const CString table = L"招标人采购材料（设备）计价表";
    AddReport(table, L"序号|材料名称|规格型号|型号|单位|#数量|#含税单价");
    CTrptDocumentEx().SaveToFile(file_.EntryPath(table + L".trpt"));  // No fields yet.
    // Records with Offer="1" count, even when nested in one with Offer="0". Other elements are
    // passed over, and attribute names match in any case, as Code and code show. The code lands in
    // the 序号 column, the formula in the quantity, and 型号 stays blank.
    AddEntry(L"标准_采购材料、设备.xmdx",
             LR"(<Root>
        <kdJgMatRecord Offer="0" Code="M0" Name="乙供">
          <kdJgMatRecord Offer="1" Code="M1" Name="电缆" Model="YJV" Unit="m" Formula="1400" HsMktPrice="685.5"/>
        </kdJgMatRecord>
        <Other Offer="1" Name="别的"/>
        <kdPurchaseEquipRecord Offer="1" code="E1" Name="主变" model="SZ20" unit="台" formula="2" HsmktPrice="286"/>
        </Root>)");

    ASSERT_TRUE(ImportAs(L"甲.kvl9t")) << error_;
    EXPECT_THAT(StoredRows(table), ElementsAre(L"M1|电缆|YJV||m|1400|685.5", L"E1|主变|SZ20||台|2|286"));
}

// Gives the project a renovation style and a relations file that ties the key 清单 to the
// installation bill. Both are in place and saved before a test body starts, as every `ImportAs`
// ends with a restart.
class RenovationImport : public ProjectFileImport {
protected:
    RenovationImport() {
        info().Set(PrjInfo::BillStyle, kdBillPrjStyleEnumToText(BillStyle::SubstationRenovation));
        WriteConfig(L"relations/renovation.xml",
                    LR"(<Relations><Style name="变电站技术改造工程">
            <Report key="清单" tenderData="安装工程量清单.trpt" phases="招标"/></Style></Relations>)");
        project().Save();
        Restart();
    }
};

TEST_F(RenovationImport, ATenderBillIsPrunedAndNumbered) {
    // The code 配1203 matches 1203（甲供） in the bill, so the prefix and the bracketed mark do not
    // count. The row x|电缆类 is a heading: it keeps its code and takes no row out of the bill.
    AddReport(L"甲供主要材料量", L"编码|材料名称|#设计用量",
              {L"x|电缆类", L"配1203|电缆|50", L"配1204|导线|8", L"|合计"});
    AddReport(L"乙供设备表", L"编码|设备名称|单位", {L"E7|开关柜|台", L"|设备合计"});
    // Supplied items go, but only if code and name both match: 1203 电缆 is dropped and 1203 电缆头
    // stays. Transport goes as well, along with the fee and total rows that follow it up to a|F2.
    // The remaining items are numbered (1) to (4) across sections, while rows such as a|F2 keep
    // their own mark.
    AddReport(
        L"安装工程量清单", L"序号|编制依据|项目名称",
        {L"一||电气", L"1|JD1-1|电缆敷设", L"2|1203（甲供）|电缆", L"3|1203|电缆头", L"4|E7|开关柜",
         L"5|YS1|汽车运输装卸", L"||小计：", L"|F1|人工费", L"||合计", L"||小计：", L"||合计", L"a|F2|直接费",
         L"b|F3|措施费", L"c|F4|合计", L"6|JD2-1|调试", L"d|F5|直接费", L"||小计：", L"7|x|电缆类"});

    ASSERT_TRUE(ImportAs(L"招标.KMTR")) << error_;
    EXPECT_THAT(StoredRows(L"甲供主要材料量"), ElementsAre(L"x|电缆类", L"(1)|电缆|50", L"(2)|导线|8"));
    EXPECT_THAT(StoredRows(L"乙供设备表"), ElementsAre(L"(1)|开关柜|台"));
    EXPECT_THAT(
        StoredRows(L"安装工程量清单"),
        ElementsAre(L"一||电气", L"(1)|JD1-1|电缆敷设", L"(2)|1203|电缆头", L"a|F2|直接费", L"b|F3|措施费",
                    L"c|F4|合计", L"(3)|JD2-1|调试", L"d|F5|直接费", L"||小计：", L"(4)|x|电缆类"));
    // As many records as rows in the pruned report, so the loading must come after the pruning.
    EXPECT_EQ(Records(L"", L"清单", field::kName).size(), 10u);
}

TEST_F(RenovationImport, ATotalRowOfAMaterialTableTakesNoRowOfTheBill) {
    AddReport(L"甲供主要材料量", L"编码|材料名称|#设计用量", {L"配1203|电缆|50", L"|合计|50"});
    // The total rows carry figures or a unit here and look like materials. Were 设备合计 taken for
    // one, the bill's last row, with the same name and also no code, would vanish.
    AddReport(L"乙供设备表", L"编码|设备名称|单位|规格型号", {L"E7|开关柜|台", L"|设备合计|台|KYN28"});
    AddReport(L"安装工程量清单", L"序号|编制依据|项目名称",
              {L"1|1203|电缆", L"2|F2|直接费", L"3|F3|措施费", L"||合计", L"4|JD2-1|调试", L"5||设备合计"});

    ASSERT_TRUE(ImportAs(L"招标.KMTR")) << error_;
    EXPECT_THAT(StoredRows(L"甲供主要材料量"), ElementsAre(L"(1)|电缆|50"));
    EXPECT_THAT(StoredRows(L"乙供设备表"), ElementsAre(L"(1)|开关柜|台"));
    EXPECT_THAT(StoredRows(L"安装工程量清单"),
                ElementsAre(L"2|F2|直接费", L"3|F3|措施费", L"||合计", L"(1)|JD2-1|调试", L"5||设备合计"));
}

TEST_F(RenovationImport, OnlyARenovationFileIsProcessed) {
    // Transport would be removed from a .kmtr file. Under .kvl9 the row and its number stay,
    // although the project is a renovation.
    AddReport(L"安装工程量清单", L"序号|编制依据|项目名称", {L"5|YS1|汽车运输"});
    ASSERT_TRUE(ImportAs(L"招标.kvl9")) << error_;
    EXPECT_THAT(StoredRows(L"安装工程量清单"), ElementsAre(L"5|YS1|汽车运输"));
}

TEST_F(RenovationImport, FreightGoesIntoEquipmentPricesOnce) {
    UsePhase(Phase::Bid);
    const CString fees = L"|#合价含税.运杂费|#合价含税.配送费";
    // For 主变 the total becomes 100 + 5 + 5 = 110 and the unit price rises in proportion, 10 x 110
    // / 100 = 11. 赠品 has a total of 0, so its freight is not added. The last row is summed anew:
    // 110 + 120 = 230.
    const Texts rows = {L"主变|10|100|5|5", L"开关|10|100|20", L"赠品|10|0|5", L"合计||200"};
    AddReport(L"甲供设备汇总表", L"设备名称|#单价含税.市场价|#合价含税.市场价" + fees, rows);
    AddReport(L"表三乙供设备汇总表", L"设备名称|#单价不含税.市场价|#合价不含税.市场价" + fees, rows);

    ASSERT_TRUE(ImportAs(L"甲.kmtr")) << error_;
    for (const CString table : {L"甲供设备汇总表", L"表三乙供设备汇总表"}) {
        EXPECT_THAT(StoredRows(table),
                    ElementsAre(L"主变|11|110|5|5", L"开关|12|120|20", L"赠品|10||5", L"合计||230"))
            << table;
    }
}

TEST_F(RenovationImport, ABidsSummaryGetsItsAgencyFeeAndShares) {
    // The given total of 1 does not fit the items, so the 600 expected below shows that it is
    // summed and not copied.
    const Texts summary = {L"1|建筑工程费|100", L"2|安装工程费|300", L"3|设备购置费|150", L"4|基本预备费|50",
                           L"|合计|1"};
    AddReport(L"总表表一", L"序号|工程或费用名称|#金额", summary);

    // In an evaluation the summary is stored as the file has it; only the bid phase rebuilds it.
    UsePhase(Phase::Evaluation);
    ASSERT_TRUE(ImportAs(L"甲.kmtr")) << error_;
    EXPECT_EQ(StoredRows(L"总表表一"), summary);

    // The fee of 600 is 3.8 + 100 x 0.55 %; the shares are of 604.35.
    UsePhase(Phase::Bid);
    ASSERT_TRUE(ImportAs(L"甲.kmtr")) << error_;
    EXPECT_THAT(
        StoredRows(L"总表表一"),
        ElementsAre(L"一|建筑工程费|100|0.165467", L"二|安装工程费|300|0.496401", L"三|拆除工程费",
                    L"四|设备购置费|150|0.248201", L"五|其他费用", L"|小计（一+二+三+四+五）|550|0.910069",
                    L"六|基本预备费|50|0.082734", L"|合计（小计+六）|600|0.992802",
                    L"七|招标代理服务费|4.35|0.007198", L"|最终报价（合计+七）|604.35"));
}

TEST_F(RenovationImport, TheSummariesOfLinesAreRebuiltToo) {
    // 550 + 50 gives the same 600 as above, hence the same final price of 604.35.
    AddReport(L"总表表一", L"序号|工程或费用名称|#金额", {L"1|安装工程费|550", L"2|基本预备费|50"});
    UsePhase(Phase::Bid);
    for (const BillStyle style : {BillStyle::OverheadLineRenovation, BillStyle::CableLineRenovation}) {
        info().Set(PrjInfo::BillStyle, kdBillPrjStyleEnumToText(style));
        ASSERT_TRUE(ImportAs(L"甲.kmtr")) << error_;
        // Copied by value, because `back()` refers into a list that ends with this statement.
        const CString last = StoredRows(L"总表表一").back();
        EXPECT_TRUE(last.StartsWith(L"|最终报价") && last.Contains(L"|604.35")) << last;
    }
}

TEST_F(RenovationImport, TheNotesLoseTwoSectionsAndAreRenumbered) {
    // Sections 设计依据 and 工程投资 go with all their paragraphs, and 工程概况 moves from 2 to 1. Its numbers
    // inside one paragraph follow line by line, 2.1 to 1.1. 110kV配电装置 begins with digits but is no
    // section and stays as it is.
    AddNotes(L"编制说明.xml",
             {L"前言", L"1、设计依据", L"1.1 图纸", L"2、工程概况", L"2.1 甲\n2.2 乙\n2.3 丙",
              L"110kV配电装置", L"3、其他", L"3.1 甲\n3.2 乙\n3.4 丙\n3.", L"4、工程投资"});
    // The sections are recognised by title, whatever their order. Only 概况 remains and becomes
    // number 1.
    AddNotes(L"乱序编制说明.xml", {L"3、工程投资", L"一百万", L"2、概况", L"保留", L"1、设计依据", L"图纸"});
    // A report whose name merely begins like the notes must pass through unchanged, both its data
    // and its format entry.
    AddReport(L"编制说明附表", L"名称", {L"1、设计依据"});

    ASSERT_TRUE(ImportAs(L"招标.kmtr")) << error_;
    EXPECT_THAT(StoredNotes(L"编制说明.xml"),
                ElementsAre(L"前言", L"1、工程概况", L"1.1 甲\n1.2 乙\n1.3 丙", L"110kV配电装置", L"2、其他",
                            L"2.1 甲\n3.2 乙\n2.4 丙\n3."));
    EXPECT_THAT(StoredNotes(L"乱序编制说明.xml"), ElementsAre(L"1、概况", L"保留"));
    EXPECT_THAT(StoredRows(L"编制说明附表"), ElementsAre(L"1、设计依据"));
    EXPECT_EQ(ReadFileBytes(Stored(L"编制说明附表.xml")),
              ReadFileBytes(file_.EntryPath(L"编制说明附表.xml")));
}

TEST_F(RenovationImport, TheCoverIsReplacedWhenThereIsATemplate) {
    const CString coverTemplate = ConfigPath(L"工程阶段/技改工程/封面.xml");
    AddNotes(L"封面.xml", {L"原封面"});
    ASSERT_TRUE(ImportAs(L"招标.kmtr")) << error_;
    EXPECT_EQ(ReadFileBytes(Stored(L"封面.xml")), ReadFileBytes(coverTemplate).value());

    // With the template gone, importing the same entries again must bring back the cover from the
    // file.
    ASSERT_TRUE(CFileToolkit::DeleteFileW(coverTemplate));
    ASSERT_TRUE(ImportAs(L"招标.kmtr")) << error_;
    EXPECT_THAT(StoredNotes(L"封面.xml"), ElementsAre(L"原封面"));
}

TEST_F(RenovationImport, ADamagedReportFailsTheImport) {
    // These bytes are no report data, so the import fails part of the way through and must still
    // leave no attachment.
    AddEntry(L"安装工程量清单.trpt", L"damaged");
    EXPECT_FALSE(ImportAs(L"招标.kmtr"));
    EXPECT_EQ(error_, L"压入报表文件失败！");
    EXPECT_EQ(project().GetAttachmentMgr().GetCount(), 0);
}

}  // namespace
}  // namespace ledgerbridge

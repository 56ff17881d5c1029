/*
 * Fills a detect workbook and saves it under the path it was opened or created for. `Write` gets
 * the book from a template or builds one, heads the first sheet with the project's information,
 * and then gives each configured report that has a sheet in the book to a builder. The builders
 * share the summary and the format cache, so their findings follow one another on the first sheet
 * in the order of the relations. Phase, report and full-cost setting decide the sheet names, the
 * check mode and the part examined.
 */
#include "plugin/export/detect/detect_report_writer.h"

#include <memory>

#include "platform/basewerk/toolkit.h"
#include "plugin/export/detect/one_quan_builder.h"
#include "plugin/export/excel/styles.h"
#include "plugin/export/export_steps.h"

namespace ledgerbridge {
namespace {

using spreadsheet::Sheet;

// The order of the tests matters: the limit price and the horizontal comparison have one variant
// whatever the phase and cost, and the tender phase outranks the kind of report. `Compare` with
// full cost gives `CompareFullCost` in the bid phase, but `TenderFullCost` in the tender phase.
ReportVariant VariantOf(DetectReport report, Phase phase, bool fullCost) {
    if (report == DetectReport::LimitPrice) return ReportVariant::LimitPriceCompare;
    if (report == DetectReport::Horizontal) return ReportVariant::Horizontal;
    if (phase == Phase::Tender) return fullCost ? ReportVariant::TenderFullCost : ReportVariant::Tender;
    if (report == DetectReport::Compare)
        return fullCost ? ReportVariant::CompareFullCost : ReportVariant::Compare;
    return fullCost ? ReportVariant::BidFullCost : ReportVariant::Bid;
}

// The limit price comes here with the phase `Bid`, which keeps it from the tender's normative
// check and makes it a `Compare`.
CheckMode ModeOf(DetectReport report, Phase phase) {
    if (phase == Phase::Tender) return CheckMode::TenderNorm;
    return report == DetectReport::Normative ? CheckMode::BidNorm : CheckMode::Compare;
}

/// People edit the templates, and leave blanks around the names of sheets.
Sheet* FindReportSheet(const spreadsheet::Book& book, const CString& name) {
    if (name.IsEmpty()) return nullptr;
    for (Sheet* sheet : Sheets(book)) {
        if (sheet->name().Trimmed() == name) return sheet;
    }
    return nullptr;
}

/// Each page of the horizontal comparison repeats both header rows and the benchmark's columns, which are
/// the first group, beside whole bidders: a bidder's group is merged over its columns in the first row.
void SetUpPrinting(Sheet& sheet) {
    // The column after the group that starts at `col`: a merge over columns 0 to 3 gives 4, and a
    // column without a merge is a group of its own.
    const auto groupEnd = [&](int col) {
        return sheet.getMerge(0, col).value_or(spreadsheet::Range{.lastCol = col}).lastCol + 1;
    };
    const int keyColumns = groupEnd(0);
    std::vector<int> groupStarts;
    for (int col = keyColumns; col < sheet.lastCol(); col = groupEnd(col)) groupStarts.push_back(col);
    PrintGroupsWhole(sheet, keyColumns, groupStarts);
    sheet.setPrintRepeatRows(0, 1);
}

/// The information items that this edition and configuration show; each is its own label.
std::vector<CString> InfoLabels() {
    const ICtrlConfigMgr& controls = Basewerk::GetCtrlCfgMgr();
    std::vector<CString> labels;
    const auto add = [&](bool shown, std::initializer_list<CString> more) {
        if (shown) labels.insert(labels.end(), more);
    };
    const auto programShows = [&](ProgramInfo item) {
        return controls.IsItemShown(L"工程管理", eProgramEnumToText(item));
    };
    const auto projectShows = [&](PrjInfo item) {
        return controls.IsItemShown(L"单项工程管理", ePrjInfoEnumToText(item));
    };

    const Edition edition = Basewerk::CurrentEdition();
    add(edition != Edition::Liaoning && edition != Edition::Jilin, {L"招标年份", L"所属批次"});
    add(programShows(ProgramInfo::PackageType), {L"标包类型", L"包号"});
    add(programShows(ProgramInfo::Section), {L"施工标段"});
    add(programShows(ProgramInfo::Kind), {L"工程性质"});
    add(true, {L"工程名称", L"工程电压等级", L"单项工程名称"});
    add(projectShows(PrjInfo::PurchaseNumber), {L"采购申请号"});
    add(projectShows(PrjInfo::Owner), {L"建设管理单位"});
    return labels;
}

}  // namespace

bool CDetectReportWriter::Write(TextView path, DetectReport report) {
    if (report == DetectReport::Horizontal) {
        CreateBook(path);
    } else {
        book_ = spreadsheet::OpenBook(path);
    }
    // A template that could not be opened gives no book, and without a first sheet there is no
    // place for the summary. Nothing has been saved by then.
    Sheet* firstSheet = book_ ? book_->getSheet(0) : nullptr;
    if (!firstSheet) return false;

    CFormatCache formats(*book_);
    formats.InitNamedFormats();
    SummarySheet summary(*firstSheet, formats);
    WriteBasicInfo(summary);
    WriteFooter(*firstSheet);
    BuildReportSheets(summary, formats, report);

    book_->setActiveSheet(0);
    return book_->save(path);
}

// The title sheet is added first because `Write` takes sheet 0 as the summary. The other sheets
// get their names from the same relations and variant by which `BuildReportSheets` looks them up
// later; if the two differed, the reports would find no sheet.
void CDetectReportWriter::CreateBook(TextView path) {
    book_ = spreadsheet::CreateBookFor(path);
    CreateNamedFormats();
    WriteTitleSheet(*book_->addSheet(L"对比检测报告"));
    for (const ReportRelation& relation : Relations(Basewerk::SystemPhase())) {
        const CString& name = relation.Name(ReportVariant::Horizontal).sheetName;
        if (!name.IsEmpty()) book_->addSheet(name);
    }
}

// Has to run before the title sheet is written, which looks up its style here. For a template the
// map stays empty.
void CDetectReportWriter::CreateNamedFormats() {
    namedFormats_ = AddNamedFormats(*book_, StyleSet::WrappedCompare);
}

void CDetectReportWriter::WriteTitleSheet(Sheet& sheet) const {
    sheet.setMerge(0, 0, 0, SummarySheet::kLastMergeColumn);
    sheet.setRow(0, 30);
    sheet.setPrintFit({.pagesWide = 1});
    sheet.setCol(0, 0, 20);
    sheet.setCol(1, SummarySheet::kLastMergeColumn, 32.5);
    sheet.writeStr(0, 0, L"标杆、投标工程量清单对比检测报告", namedFormats_.at(style_name::kTitle));
}

void CDetectReportWriter::WriteBasicInfo(SummarySheet& summary) const {
    summary.WriteSectionHeading(L"工程基本信息");
    for (const CString& label : InfoLabels())
        summary.WriteInfoRow(label, project_.GetProjectInfo().GetValue(label));
}

void CDetectReportWriter::BuildReportSheets(SummarySheet& summary, CFormatCache& formats,
                                            DetectReport report) const {
    const bool newBook = report == DetectReport::Horizontal;
    const bool limitPrice = report == DetectReport::LimitPrice;
    // A limit price is compared while tendering, but has the reports of a bid.
    const Phase phase = limitPrice ? Phase::Bid : Basewerk::SystemPhase();
    const ReportVariant variant = VariantOf(report, phase, project_.GetProjectInfo().IsFullCost());

    for (const ReportRelation& relation : Relations(phase)) {
        Sheet* sheet = FindReportSheet(*book_, relation.Name(variant).sheetName);
        // A report without a sheet in the book is passed over entirely, with its findings as well
        // as its rows.
        if (!sheet) continue;
        const BuilderTask task{.project = project_,
                               .mode = ModeOf(report, phase),
                               .sheet = *sheet,
                               .summary = summary,
                               .formats = formats,
                               .namedFormats = namedFormats_,
                               .reportKey = relation.reportKey,
                               .bidKey = BidKey(report, phase),
                               .newBook = newBook,
                               .limitPrice = limitPrice};
        const std::unique_ptr<COneQuanBuilder> builder =
            limitPrice ? std::make_unique<CXjOneQuanBuilder>(task) : std::make_unique<COneQuanBuilder>(task);
        builder->Prepare();
        builder->WriteCheckResults();
        builder->WriteRows();

        WriteFooter(*sheet);
        // Comes after the rows are written, since the page groups are read from the merges that
        // the builder makes in the header row.
        if (newBook) SetUpPrinting(*sheet);
    }
}

void CDetectReportWriter::WriteFooter(Sheet& sheet) const {
    // A single "&" in the identifier would be read as a footer code.
    const CString identifier = project_.GetProjectInfo().Get(PrjInfo::FileId).Replaced(L"&", L"&&");
    // `&L`, `&C` and `&R` begin the left, middle and right parts, and `&P` is the page number. The
    // left part stays empty, and an identifier `A&B`, doubled to `A&&B`, prints as `A&B` on the
    // right.
    sheet.setFooter(CString(L"&L&C第 &P 页&R") + identifier);
}

std::vector<ReportRelation> CDetectReportWriter::Relations(Phase phase) const {
    return Basewerk::GetRptRelMgr().GetReportRelations(RelationKey(project_), phase);
}

// The limit price is settled before the bids are looked at, so a current bid does not affect it.
// In the tender phase the key is empty even when a bid is current.
CString CDetectReportWriter::BidKey(DetectReport report, Phase phase) const {
    if (report == DetectReport::LimitPrice) return kLimitPriceId;
    const IBidInfo* bid = project_.GetBidList().GetCurrentBid();
    return bid && phase != Phase::Tender ? bid->Get(PrjInfo::BidName) : CString();
}

}  // namespace ledgerbridge

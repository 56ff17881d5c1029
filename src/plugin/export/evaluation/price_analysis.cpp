/*
 * Exports the price analysis of one project as a workbook: a summary sheet first, then one sheet
 * per report. Run creates the formats, collects the data of every report and only then writes the
 * sheets, so the writers find both ready. The analysis type selects the settings, the grid and the
 * query. The columns built for a report serve three times, as input of the analysis, as headings,
 * and as the keys by which cells are read. The file is saved only after every sheet has been
 * written.
 */
#include "plugin/export/evaluation/price_analysis.h"

#include "platform/basewerk/toolkit.h"
#include "platform/lattice/convert.h"
#include "plugin/export/bid_columns.h"
#include "plugin/export/evaluation/cells.h"
#include "plugin/export/export_steps.h"
#include "plugin/frame/activator.h"

namespace ledgerbridge {
namespace {

using spreadsheet::Sheet;

constexpr int kSummaryLastCol = 6;
constexpr double kSummaryColumnWidth = 25;
constexpr double kTitleHeight = 36;
constexpr double kSummaryRowHeight = 26;

// Both header rows come before the data, which starts at kCaptionRow + 1, that is row 2.
constexpr int kGroupRow = 0;
constexpr int kCaptionRow = 1;
/// Configured width units per character.
constexpr double kWidthDivisor = 5;

// Each label is both printed and used as the key that looks up its value, so a change of wording
// changes the lookup too.
constexpr TextView kProgramLabels[] = {L"标包类型", L"包号", L"工程名称", L"工程电压等级"};
constexpr TextView kProjectLabels[] = {L"单项工程名称", L"单项工程类型"};

/// Neighbouring columns that are headed together.
struct HeaderGroupSpan {
    int first;
    int last;
};

// Finds runs of neighbouring columns with the same group text. With groups A, A, none, B from
// column 1 on, the spans are {1, 2} and {4, 4}; a column without a group belongs to no span and
// ends the run before it.
std::vector<HeaderGroupSpan> GroupSpans(const std::vector<CtrlColumnConfig>& columns, int firstCol) {
    std::vector<HeaderGroupSpan> spans;
    for (int col = firstCol; col < std::ssize(columns); ++col) {
        if (columns[col].group.IsEmpty()) continue;
        // The first test keeps the run from reaching back before `firstCol`. An equal group on the
        // left means a span was already pushed, so back() is valid.
        if (col > firstCol && columns[col].group == columns[col - 1].group) {
            spans.back().last = col;
        } else {
            spans.push_back({col, col});
        }
    }
    return spans;
}

// Yields null when the activator or the service is absent; FetchAnalysisRows then leaves the rows
// empty.
ITrptAnalysis* FindAnalysis() {
    ITrptService* service = GetActivator() ? GetActivator()->getTrptService() : nullptr;
    return service ? service->GetAnalysisService() : nullptr;
}

}  // namespace

CExportPriceAnalysis::CExportPriceAnalysis(TextView outputPath, AnalysisType type, IProject& project)
    : book_(spreadsheet::CreateBookFor(outputPath)),
      type_(type),
      settings_(AnalysisSettingsOf(type)),
      project_(project),
      outputPath_(outputPath) {}

// Returns false as soon as a sheet cannot be added, and then nothing is saved. Without any report,
// the workbook holds the summary alone.
bool CExportPriceAnalysis::Run() {
    CreateFormats();
    const ReportPairMap reports = CollectReportData();
    Sheet* summary = book_->addSheet(settings_.title);
    if (!summary) return false;
    WriteSummarySheet(*summary);
    FitToPages(*summary);
    for (const auto& [reportKey, report] : reports) {
        if (!WriteReportSheet(reportKey, report)) return false;
    }
    return Save(outputPath_);
}

bool CExportPriceAnalysis::Save(TextView path) {
    return book_->save(path);
}

void CExportPriceAnalysis::CreateFormats() {
    using spreadsheet::AlignH;
    using spreadsheet::Color;
    // The formats are made in `book_` and serve its sheets, so this must run before the first cell
    // is written.
    const auto add = [&](const spreadsheet::CellStyle& style) { return AddFormat(*book_, style); };
    // A marked cell stands in a column of body cells, and is aligned as they are.
    const spreadsheet::CellStyle body = BoxedStyle(9, AlignH::Center);
    const auto addMark = [&](Color color) { return add(Filled(Unwrapped(body), color)); };
    spreadsheet::CellStyle label = BoxedStyle(12, AlignH::Left);
    label.border = false;

    // Assigns the whole struct, which would discard marks set earlier; the marks therefore follow,
    // and can reuse `markYellow`.
    formats_ = {.title = add(Bold(BoxedStyle(18, AlignH::Center))),
                .section = add(Bold(BoxedStyle(18, AlignH::Left))),
                .header = add(Bold(BoxedStyle(11, AlignH::Center))),
                .body = add(body),
                .label = add(label),
                .markYellow = addMark(Color::Yellow)};
    formats_.marks = {{L"#GREEN", addMark(Color::LightGreen)},
                      {L"#BLUE", addMark(Color::SkyBlue)},
                      {L"#YELLOW", formats_.markYellow},
                      {L"#RED", addMark(Color::Red)}};
}

// The data

CExportPriceAnalysis::ReportPairMap CExportPriceAnalysis::CollectReportData() const {
    ReportPairMap reports;
    for (const ReportRelation& relation :
         Basewerk::GetRptRelMgr().GetReportRelations(RelationKey(project_), Basewerk::CurrentPhase())) {
        // Relations that name no price analysis report get no sheet.
        if (relation.Name(ReportVariant::PriceAnalysis).reportName.IsEmpty()) continue;
        reports[relation.reportKey].columns = BuildColumns(relation.reportKey);
    }
    // Fetches after the loop, so a report key that occurs in several relations is queried once,
    // with its columns complete.
    for (auto& [reportKey, report] : reports) FetchAnalysisRows(reportKey, report);
    return reports;
}

CtrlConfig CExportPriceAnalysis::BuildColumns(TextView reportKey) const {
    const CtrlConfig* grid =
        Basewerk::GetCtrlCfgMgr().GetGridConfig(AnalysisGridName(project_, reportKey, type_));
    // Without a configured grid the columns are empty, and FetchAnalysisRows skips the report; its
    // sheet is still added.
    if (!grid || grid->columns.empty()) return {};

    // A copy, because the grouping and expanding below change the columns and the managed
    // configuration must keep its own.
    CtrlConfig config = *grid;
    // The share analysis opens with a column that belongs to no group.
    const bool hasLeadColumn =
        type_ == AnalysisType::TotalPriceShare && !config.columns.front().fieldKey.StartsWith(L"招标");
    const std::size_t firstBidColumn =
        GroupTenderColumns(config.columns, project_.GetBenchmarkCaption(type_), hasLeadColumn ? 1 : 0);
    // Uses the same list of bids as the bidder section of the summary, so the two agree on who is
    // compared.
    ExpandBidColumns(config.columns, firstBidColumn, project_.GetBidList().GetAnalysisBids(type_));
    return config;
}

void CExportPriceAnalysis::FetchAnalysisRows(TextView reportKey, ReportAdapterPair& report) const {
    ITrptAnalysis* analysis = FindAnalysis();
    if (!analysis || report.columns.columns.empty()) return;

    const IBidInfo* current = project_.GetBidList().GetCurrentBid();
    // Without a current bid, the limit price's id stands in as the key.
    const CString projectKey = current ? current->Get(PrjInfo::BidName) : CString(kLimitPriceId);
    if (type_ == AnalysisType::TotalPriceShare) {
        analysis->GetTotalPriceShare(project_, report.rows, projectKey, reportKey, report.columns);
    } else {
        analysis->GetUnitPriceDeviation(project_, report.rows, projectKey, reportKey, report.columns);
    }
    // Filters last, on the rows that the analysis has just filled in.
    FilterByFeeRatio(report.rows);
}

void CExportPriceAnalysis::FilterByFeeRatio(CSimpleInfoAdapters& rows) const {
    const CString thresholdText = project_.GetProjectInfo().Get(settings_.weightThreshold);
    // Without a threshold every row is kept.
    if (thresholdText.IsEmpty()) return;
    const double threshold = CStringToolkit::StrToDouble(thresholdText);
    rows.DeleteItemsIf([threshold](const SimpleInfoItem& row) {
        // Only rows with the third flag can go. At a threshold of 5, a flagged row with a ratio of
        // 5 is deleted and one with 5.1 stays; an unflagged row with 1 stays too.
        return row.ThirdFlag() && CStringToolkit::StrToDouble(row.GetText(kFeeRatioKey)) <= threshold;
    });
}

// The summary sheet

void CExportPriceAnalysis::WriteSummarySheet(Sheet& sheet) const {
    WriteMerged(sheet, {0, 0, 0, kSummaryLastCol}, settings_.title, formats_.title);
    sheet.setCol(1, 3, kSummaryColumnWidth);
    sheet.setRow(0, kTitleHeight);

    // Each section starts at the row it is given and returns the next free one. With three bids
    // the project section takes rows 1 to 7, the bidders 8 to 12 and the filters 13 to 15, so
    // `end` is 16.
    int end = WriteProjectSection(sheet, 1);
    end = WriteBidderSection(sheet, end);
    end = WriteFilterSection(sheet, end);
    // Heights are set once the sections are written, as the number of bidders decides where they
    // end. Row 0 keeps the title's height.
    for (int row = 1; row < end; ++row) sheet.setRow(row, kSummaryRowHeight);
}

int CExportPriceAnalysis::WriteProjectSection(Sheet& sheet, int row) const {
    WriteMerged(sheet, {row, row, 0, kSummaryLastCol}, L"一、工程信息", formats_.section);
    // Advances `row` itself, which starts on the section heading, so each item lands one row below
    // the last.
    const auto writeItem = [&](TextView label, TextView value) {
        ++row;
        WriteMerged(sheet, {row, row, 0, 1}, CString(label) + L"：", formats_.label);
        sheet.writeStr(row, 2, value, formats_.label);
    };
    for (const TextView label : kProgramLabels) writeItem(label, project_.GetProgramInfo().GetValue(label));
    for (const TextView label : kProjectLabels) writeItem(label, project_.GetProjectInfo().GetValue(label));
    return row + 1;
}

int CExportPriceAnalysis::WriteBidderSection(Sheet& sheet, int row) const {
    WriteMerged(sheet, {row, row, 0, kSummaryLastCol}, L"二、报价对比单位", formats_.section);
    WriteCells(sheet, ++row, 0, {L"序号", L"选择对比标杆", L"参与对比单位"}, formats_.header);
    // One benchmark applies to the whole comparison and is repeated beside every bidder.
    const CString benchmark = project_.GetProjectInfo().Get(settings_.benchmark);
    int serial = 0;
    for (const IBidInfo* bid : project_.GetBidList().GetAnalysisBids(type_)) {
        WriteCells(sheet, ++row, 0,
                   {DataConvert::Long2Text(++serial), benchmark, bid->Get(PrjInfo::BidderName)},
                   formats_.body);
    }
    return row + 1;
}

int CExportPriceAnalysis::WriteFilterSection(Sheet& sheet, int row) const {
    WriteMerged(sheet, {row, row, 0, kSummaryLastCol}, L"三、清单项范围筛选", formats_.section);
    // The label spans columns 0 to 2 here, one more than in the project section, so the value goes
    // into column 3.
    const auto writeSetting = [&](TextView label, PrjInfo item) {
        ++row;
        WriteMerged(sheet, {row, row, 0, 2}, label, formats_.label);
        sheet.writeStr(row, 3, project_.GetProjectInfo().Get(item) + L"%", formats_.label);
    };
    writeSetting(L"偏差范围（综合单价差值占比）：±", settings_.range);
    writeSetting(L"合价权重范围(清单项占总金额比例)：±", settings_.weightThreshold);
    return row + 1;
}

// The report sheets

bool CExportPriceAnalysis::WriteReportSheet(TextView reportKey, const ReportAdapterPair& report) const {
    Sheet* sheet = book_->addSheet(reportKey);
    // A sheet that cannot be added ends the whole export, since Run passes the failure on.
    if (!sheet) return false;
    const std::vector<CtrlColumnConfig>& columns = report.columns.columns;
    // A configured width of 60 becomes 12 characters.
    for (int col = 0; col < std::ssize(columns); ++col)
        sheet->setCol(col, col, columns[col].width / kWidthDivisor);
    WriteHeaderRows(*sheet, columns);
    WriteMarkedRows(*sheet, report);
    FitToPages(*sheet, kSerialAndCodeColumns);
    // Repeats both header rows at the top of each printed page.
    sheet->setPrintRepeatRows(kGroupRow, kCaptionRow);
    return true;
}

void CExportPriceAnalysis::WriteHeaderRows(Sheet& sheet, const std::vector<CtrlColumnConfig>& columns) const {
    const bool hasLeadColumn = type_ == AnalysisType::TotalPriceShare && !columns.empty();
    if (hasLeadColumn)
        WriteMerged(sheet, {kGroupRow, kCaptionRow, 0, 0}, columns.front().caption, formats_.header);
    for (const auto [first, last] : GroupSpans(columns, hasLeadColumn ? 1 : 0)) {
        for (int col = first; col <= last; ++col) {
            // The group text goes into every column of the span, and the span is merged after
            // that.
            sheet.writeStr(kGroupRow, col, columns[col].group, formats_.header);
            sheet.writeStr(kCaptionRow, col, columns[col].caption, formats_.header);
        }
        sheet.setMerge(kGroupRow, kGroupRow, first, last);
    }
}

void CExportPriceAnalysis::WriteMarkedRows(Sheet& sheet, const ReportAdapterPair& report) const {
    int row = kCaptionRow + 1;
    for (int index = 0; index < report.rows.GetRowCount(); ++index) {
        // The analysis may leave a place without an item; it takes no row.
        const SimpleInfoItem* item = report.rows.GetItem(index);
        // `row` moves on only for items that exist: with items at 0 and 2 and none at 1, rows 2
        // and 3 are filled and no gap appears.
        if (!item) continue;
        // Starts afresh in each row, so a mark does not carry over from the row above.
        spreadsheet::Format* format = formats_.body;
        int col = 0;
        for (const CtrlColumnConfig& column : report.columns.columns) {
            CString text = item->GetText(column.fieldKey);
            // `format` passes from cell to cell, because a marked text that names no known colour
            // takes the format of the cell to its left. A valid cell resets it to the body format.
            format = item->IsValid(column.fieldKey) ? formats_.body : TakeMarkFormat(text, format);
            sheet.writeStr(row, col++, text, format);
        }
        ++row;
    }
}

// Chooses the format for a cell that is not valid and strips the colour marker from `text`, so the
// caller must write the text after this call. "12.5#RED" is written as "12.5" in the red format.
spreadsheet::Format* CExportPriceAnalysis::TakeMarkFormat(CString& text,
                                                          spreadsheet::Format* previous) const {
    // A text without any marker is shown in yellow.
    if (!text.Contains(L"#")) return formats_.markYellow;
    spreadsheet::Format* format = previous;
    // Goes through all markers without stopping, so each one found is removed, and the last one
    // found decides the colour.
    for (const auto& [marker, markFormat] : formats_.marks) {
        if (!text.Contains(marker.substr(1))) continue;
        format = markFormat;
        text = text.Without(marker);
    }
    return format;
}

}  // namespace ledgerbridge

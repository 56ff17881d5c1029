/*
 * Writes the workbook of one project, with a sheet for each scored list. Scoring and writing
 * alternate, because the item rows read the scores straight from the host's records. Each sheet is
 * built around a context that holds the columns, the bidders' positions and the next free row. The
 * header comes first, the item rows then move the row on, and the totals go into the row they
 * leave; the title is merged across the columns that are in use by then.
 */
#include <algorithm>

#include "api/scores.h"
#include "platform/basewerk/managers.h"
#include "platform/lattice/convert.h"
#include "plugin/export/evaluation/cells.h"
#include "plugin/export/evaluation/score_report.h"
#include "plugin/export/export_steps.h"

namespace ledgerbridge {
namespace {

using spreadsheet::Sheet;

constexpr TextView kGridName = L"工程量清单单价合理性评分表";
constexpr TextView kSerialCaption = L"序号";
constexpr TextView kBasePriceGroup = L"基准价";
constexpr TextView kNotScored = L"/";

constexpr int kTitleRow = 0;
constexpr int kProjectRow = 1;
constexpr int kGroupRow = 2;
constexpr int kCaptionRow = 3;
// This column and the next are fixed positions, while the columns themselves come from the host's
// grid. They have to be kept in step with the order of the columns in that grid.
constexpr int kTotalsLabelCol = 2;
constexpr int kBaseTotalCol = 6;

/// Widths by caption, narrow enough that a page holds the tender's columns beside a few bidders.
struct CaptionWidth {
    TextView caption;
    double width;
};
constexpr CaptionWidth kCaptionWidths[] = {
    {L"序号", 6},  {L"项目编码", 14}, {L"项目名称", 28}, {L"所属报表", 24},
    {L"数量", 10}, {L"单价", 12},     {L"合价", 14},     {L"清单权重", 10},
};
constexpr double kOtherColumn = 14;
constexpr double kBidderColumn = 12;
constexpr double kTitleHeight = 40;
constexpr double kProjectRowHeight = 15;

/// A bidder's two columns: the unit price, then the score.
struct BidderColumns {
    CString name;
    int priceCol;
    bool excluded;
    /// Null when the bidder has no bid, which is a cause of exclusion.
    const IBidInfo* bid;
};

/// One sheet while it is written from top to bottom.
struct ScoreSheetContext {
    IProject& project;
    ListKind kind;
    Sheet& sheet;
    std::span<const CtrlColumnConfig> columns;
    std::vector<BidderColumns> bidders;
    // The first item row, 4, directly below the two header rows.
    int row = kCaptionRow + 1;
};

void WriteProjectSheetHeader(const ScoreSheetContext& context, spreadsheet::Format* format) {
    Sheet& sheet = context.sheet;
    int col = 0;
    bool groupIsMerged = false;
    for (const CtrlColumnConfig& column : context.columns) {
        const auto width =
            std::ranges::find(kCaptionWidths, TextView(column.caption), &CaptionWidth::caption);
        sheet.setCol(col, col, width == std::end(kCaptionWidths) ? kOtherColumn : width->width);
        // The base price columns keep a caption each under a shared group cell. The other columns
        // have no group cell and are merged over both header rows.
        if (column.group == kBasePriceGroup) {
            sheet.writeStr(kGroupRow, col, column.group, format);
            sheet.writeStr(kCaptionRow, col, column.caption, format);
            // `exchange` gives the old value, so the merge happens at the first column of the
            // group only. It spans two columns, which presumes that the group has exactly two and
            // that they are adjacent.
            if (!std::exchange(groupIsMerged, true)) sheet.setMerge(kGroupRow, kGroupRow, col, col + 1);
        } else {
            WriteMerged(sheet, {kGroupRow, kCaptionRow, col, col}, column.caption, format);
        }
        ++col;
    }
    for (const auto& [name, priceCol, excluded, bid] : context.bidders) {
        WriteMerged(sheet, {kGroupRow, kGroupRow, priceCol, priceCol + 1},
                    excluded ? name + L"（否决）" : name, format);
        WriteCells(sheet, kCaptionRow, priceCol, {L"单价", L"分数"}, format);
        sheet.setCol(priceCol, priceCol + 1, kBidderColumn);
    }
}

// The serial number and the report name are worked out here, as they are not read through the
// column's field key.
CString TenderCellText(const CtrlColumnConfig& column, const IQuantityRecord& item, int serial) {
    if (column.caption == kSerialCaption) return DataConvert::Long2Text(serial);
    if (column.caption == L"所属报表") return item.GetOwner().GetReportName();
    return item.GetValue(column.fieldKey);
}

// Called once per item type. `context.row` carries on from call to call, so the items of the next
// report follow without a gap.
void WriteItemRows(ScoreSheetContext& context, TextView report, spreadsheet::Format* format) {
    std::vector<IQuantityMgr*> bidTables;
    for (const BidderColumns& bidder : context.bidders) {
        // An excluded bidder may have no bid, so the flag must be tested before `bid` is used. The
        // null keeps the bidder's place in `bidTables`.
        bidTables.push_back(bidder.excluded
                                ? nullptr
                                : &context.project.GetQuantityMgr(bidder.bid->Get(PrjInfo::BidName), report));
    }
    Sheet& sheet = context.sheet;
    for (const IQuantityRecord* item : context.project.GetQuantityMgr({}, report).Records()) {
        if (!IsListedItem(*item, context.kind)) continue;
        const int row = context.row++;
        int col = 0;
        for (const CtrlColumnConfig& column : context.columns) {
            // The serial number follows from the row: row 4 gives 4 - 3 = 1. It runs on through
            // all item types and does not start again with each report.
            sheet.writeStr(row, col++, TenderCellText(column, *item, row - kCaptionRow), format);
        }
        const CString key = item->GetKey();
        for (IQuantityMgr* table : bidTables) {
            // Three cases look different on the sheet: an excluded bidder shows a slash in both
            // cells, a bid that has the item shows its price and score, and a bid without the item
            // leaves both cells empty.
            if (!table) {
                WriteCells(sheet, row, col, {kNotScored, kNotScored}, format);
            } else if (const IQuantityRecord* offer = table->FindRecord(key)) {
                WriteCells(sheet, row, col, {offer->GetUnitPrice(), offer->GetValue(score_key::kScore)},
                           format);
            } else {
                WriteCells(sheet, row, col, {L"", L""}, format);
            }
            // Moves on in all three cases, as otherwise the next bidder's figures would land under
            // the wrong name.
            col += 2;
        }
    }
}

/// An excluded bidder's cell stays empty, as the scoring of the list has cleared its score, and so do all
/// figures of a list that the project lacks.
void WriteTotalsRow(const ScoreSheetContext& context, spreadsheet::Format* format) {
    Sheet& sheet = context.sheet;
    const int row = context.row;
    // Formats the whole row up to the last used column first; the label and the figures then
    // overwrite single cells. Cells without a figure so still match the rest of the table.
    for (int col = 0, end = sheet.lastCol(); col < end; ++col) sheet.writeStr(row, col, {}, format);
    sheet.writeStr(row, kTotalsLabelCol, L"总清单统计及得分", format);
    // A project without the list scores nothing on it, though the run writes its figures as 0.
    if (!HasList(context.project, context.kind)) return;
    sheet.writeStr(row, kBaseTotalCol,
                   context.project.GetProjectInfo().GetValue(score_key::ListBaseTotal(context.kind)), format);
    for (const BidderColumns& bidder : context.bidders) {
        const CString score =
            bidder.bid ? bidder.bid->GetValue(score_key::ListScore(context.kind)) : CString();
        // An empty score must not reach the conversion below, which would turn it into a number
        // and make an unscored bidder look scored.
        if (score.IsEmpty()) continue;
        sheet.writeStr(row, bidder.priceCol + 1,
                       CStringToolkit::DblToStr(PublishedScore(CStringToolkit::StrToDouble(score))), format);
    }
}

void WriteTitleRows(const ScoreSheetContext& context, const spreadsheet::NamedFormats& formats) {
    Sheet& sheet = context.sheet;
    // `lastCol` is one past the last used column, so the header must be written before the title
    // can be merged across the table.
    const int lastCol = sheet.lastCol() - 1;
    WriteMerged(sheet, {kTitleRow, kTitleRow, 0, lastCol}, L"工程量清单关键单价合理性评分表",
                formats.at(score_format::kTitle));
    sheet.setRow(kTitleRow, kTitleHeight);
    WriteMerged(sheet, {kProjectRow, kProjectRow, 0, lastCol},
                CString(L"单项工程名称：") + context.project.GetProjectName(),
                formats.at(score_format::kCellLeft));
    sheet.setRow(kProjectRow, kProjectRowHeight);
}

}  // namespace

// Scores the project as well as writing it. `scoredItems` is added to, not set, so that the caller
// can count over several projects and must start it at 0.
bool CExportScoreReport::WriteProjectBook(TextView path, IProject& project, std::size_t& scoredItems) const {
    const spreadsheet::BookPtr book = spreadsheet::CreateXlsBook();
    const spreadsheet::NamedFormats formats = DefineFormats(*book);
    // An item's weight differs from list to list, so each sheet is written before the next list is scored.
    for (const ListKind kind : kScoredLists) {
        ListKindEntry entry{kind};
        scoredItems += ScoreProjectListKind(project, entry);
        Sheet* sheet = book->addSheet(eImportBillTypeToText(kind));
        // If the sheet cannot be added, the list has been scored all the same, and the summary can
        // still use its scores.
        if (sheet) WriteProjectSheet(project, entry, *sheet, formats);
    }
    return CFileToolkit::CreateDirectoryW(CFileToolkit::GetFileDirectory(path)) && book->save(path);
}

void CExportScoreReport::WriteProjectSheet(IProject& project, const ListKindEntry& entry, Sheet& sheet,
                                           const spreadsheet::NamedFormats& formats) const {
    ScoreSheetContext context{project, entry.kind, sheet};
    // Without the grid the columns stay empty and the bidders start at column 0.
    if (const CtrlConfig* grid = Basewerk::GetCtrlCfgMgr().GetGridConfig(kGridName))
        context.columns = grid->columns;
    for (const IBidInfo* bidder : project.GetBidders().Entries()) {
        const CString name = bidder->Get(PrjInfo::BidderName);
        // Uses the number of bidders added so far. With 10 tender columns the third bidder gets 10
        // + 2 * 2 = 14 for its price, and its score goes into column 15.
        const int priceCol = static_cast<int>(context.columns.size() + 2 * context.bidders.size());
        context.bidders.push_back(
            {name, priceCol, IsExcluded(project, *bidder), project.GetBidList().GetBidByName(name)});
    }

    spreadsheet::Format* cell = formats.at(score_format::kCell);
    WriteProjectSheetHeader(context, formats.at(score_format::kColumnHeader));
    for (const ItemType type : kItemTypes) WriteItemRows(context, eProjectItemTypeToText(type), cell);
    WriteTotalsRow(context, cell);
    WriteTitleRows(context, formats);
    // Every page shows the tender's columns, base prices and weights beside whole bidders.
    std::vector<int> bidderStarts;
    for (const BidderColumns& bidder : context.bidders) bidderStarts.push_back(bidder.priceCol);
    PrintGroupsWhole(sheet, static_cast<int>(context.columns.size()), bidderStarts);
    // Repeats just the group and caption rows on each page; the title and the project name are not
    // repeated.
    sheet.setPrintRepeatRows(kGroupRow, kCaptionRow);
}

}  // namespace ledgerbridge

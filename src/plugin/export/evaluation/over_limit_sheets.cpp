/*
 * Fills the sheets of the over-limit list column by column from the trees. FillSheet handles the
 * ordinary sheets and FillOverLimitSheet the sheets by line; both let a column's key decide which
 * tree level supplies the rows and which writer fills them. Values shared by several rows are
 * merged over the node's row range, while bids take one row each. Since the columns are filled
 * separately, the writers must step through the bidders in the same order for every key, or the
 * cells of a row would belong to different bidders.
 */
#include <algorithm>

#include "platform/lattice/convert.h"
#include "plugin/export/evaluation/cells.h"
#include "plugin/export/evaluation/over_limit_list.h"

namespace ledgerbridge {
namespace {

constexpr int kSerialCol = 0;
/// How far to the left of the line number a "行超限" sheet shows the programme's kind.
constexpr int kKindOffset = 2;
/// Shown for a total that is not known, which gets no verdict.
constexpr TextView kUnknownAmount = L"未知";

CString Key(PrjInfo item) {
    return ePrjInfoEnumToText(item);
}
CString Key(ProgramInfo item) {
    return eProgramEnumToText(item);
}

template <class... Items>
bool IsKeyOf(const CString& key, Items... items) {
    // Project and programme items can be mixed in one call, because the overloads of Key turn both
    // into text.
    return ((key == Key(items)) || ...);
}

/// The nodes that stand for one value each of the key `level`.
std::vector<const AnalyInfoItem*> NodesOfLevel(const AnalyInfoItem& tree, TextView level) {
    std::vector<const AnalyInfoItem*> nodes;
    // A node found by its caption stands for the key, and its children for the values. The result
    // points into the tree, which must stay alive and unchanged while it is used.
    for (const AnalyInfoItem* parent : FindNodesByCaption(tree, level)) {
        for (const AnalyInfoItem& child : parent->children) nodes.push_back(&child);
    }
    return nodes;
}

CString ValueOf(const AnalyInfoItem& node, TextView key) {
    // The project takes precedence. A node without one must have a programme, which is used
    // unchecked.
    return node.project ? node.project->GetProjectInfo().GetValue(key)
                        : node.program->GetInfo().GetValue(key);
}

}  // namespace

void CExportXJSitu::FillSheet(const AnalyInfoItem& tree, const std::vector<Column>& columns) const {
    // A key that matches none of the branches leaves its column as the template has it.
    for (const Column& column : columns) {
        const auto fillLevel = [&](TextView level, spreadsheet::Format* format) {
            for (const AnalyInfoItem* node : NodesOfLevel(tree, level)) {
                FillMerged(column, *node, ValueOf(*node, column.key), format);
            }
        };
        if (IsKeyOf(column.key, ProgramInfo::PackageType, ProgramInfo::Section, ProgramInfo::PackageNumber,
                    ProgramInfo::Voltage, ProgramInfo::Kind, ProgramInfo::Name, PrjInfo::Name)) {
            fillLevel(column.key, formats_.plain);
        } else if (IsKeyOf(column.key, ProgramInfo::Limit)) {
            // The limit is no level of its own, so it is laid out over the rows of the package
            // number nodes.
            for (const AnalyInfoItem* node : NodesOfLevel(tree, Key(ProgramInfo::PackageNumber)))
                FillPackageLimits(column, *node);
        } else if (IsKeyOf(column.key, PrjInfo::ProjectLimit)) {
            // The project limit likewise borrows its rows from the project name level.
            fillLevel(Key(PrjInfo::Name), formats_.amount);
        } else if (IsKeyOf(column.key, PrjInfo::BidderName, PrjInfo::TotalBidPrice, PrjInfo::PackageTotal)) {
            for (const AnalyInfoItem* node : NodesOfLevel(tree, Key(PrjInfo::Name)))
                WriteItemRows(column, *node);
        }
    }
}

void CExportXJSitu::FillOverLimitSheet(const AnalyInfoItem& tree, const std::vector<Column>& columns) const {
    const std::vector<const AnalyInfoItem*> lines = NodesOfLevel(tree, Key(PrjInfo::LineNumber));
    for (const Column& column : columns) {
        if (IsKeyOf(column.key, PrjInfo::PurchaseNumber, PrjInfo::LineNumber)) {
            for (const AnalyInfoItem* node : NodesOfLevel(tree, column.key)) {
                FillMerged(column, *node, ValueOf(*node, column.key), formats_.plain);
            }
        }
        for (const AnalyInfoItem* line : lines) {
            if (IsKeyOf(column.key, PrjInfo::LineNumber) && column.index >= kKindOffset) {
                // The kind has no key in the template, so its place is derived from the line
                // number column: with the line number in column 3 it goes into column 1. It is
                // written into each row without merging.
                FillColumnRows({column.sheet, column.index - kKindOffset}, line->firstRow, line->lastRow,
                               line->project->GetProgramInfo().Get(ProgramInfo::Kind), formats_.plain);
            } else if (IsKeyOf(column.key, PrjInfo::LineLimit)) {
                FillMerged(column, *line, ValueOf(*line, column.key), formats_.amount);
            } else if (IsKeyOf(column.key, PrjInfo::BidderName, PrjInfo::LineTotal)) {
                WriteOverLimitRows(column, *line);
            }
        }
    }
}

void CExportXJSitu::FillColumnRows(const Column& column, int firstRow, int lastRow, TextView text,
                                   spreadsheet::Format* format) const {
    for (int row = firstRow; row <= lastRow; ++row) {
        // Both row bounds are inclusive and count from the first data row; keyRow_ shifts them to
        // sheet rows.
        column.sheet.writeStr(keyRow_ + row, column.index, text, format);
    }
}

void CExportXJSitu::FillMerged(const Column& column, int firstRow, int lastRow, TextView text,
                               spreadsheet::Format* format) const {
    column.sheet.setMerge(keyRow_ + firstRow, keyRow_ + lastRow, column.index, column.index);
    FillColumnRows(column, firstRow, lastRow, text, format);
}

void CExportXJSitu::FillPackageLimits(const Column& column, const AnalyInfoItem& node) const {
    // Programmes that agree in every grouped item share the node, but each project's bids are tested against
    // the limit of its own programme.
    struct Run {
        int firstRow;
        int lastRow;
        CString limit;
    };
    std::vector<Run> runs;
    // The lambda receives itself as an argument so that it can recurse. It visits the leaves in
    // tree order, which the runs below rely on to cover adjoining rows.
    const auto addLeaves = [&](const auto& self, const AnalyInfoItem& item) -> void {
        for (const AnalyInfoItem& child : item.children) self(self, child);
        if (!item.children.empty()) return;
        const CString limit = item.project   ? item.project->GetProgramInfo().Get(ProgramInfo::Limit)
                              : item.program ? item.program->GetInfo().Get(ProgramInfo::Limit)
                                             : CString();
        // Only the latest run is compared. Leaves at rows 0-1 and 2-4 with limit 100 and one at
        // row 5 with 120 give the runs 0-4 and 5-5, while the limits 100, 120, 100 stay three
        // runs.
        if (!runs.empty() && runs.back().limit == limit) {
            runs.back().lastRow = item.lastRow;
        } else {
            runs.push_back({item.firstRow, item.lastRow, limit});
        }
    };
    addLeaves(addLeaves, node);
    for (const Run& run : runs) FillMerged(column, run.firstRow, run.lastRow, run.limit, formats_.amount);
}

void CExportXJSitu::WriteItemRows(const Column& column, const AnalyInfoItem& node) const {
    spreadsheet::Sheet& sheet = column.sheet;
    const auto writeSerial = [&](int row) {
        // The serial number follows from the sheet row, so it runs on through all projects of the
        // sheet, and writing it again for another column gives the same number.
        sheet.writeNum(row, kSerialCol, row - keyRow_ + 1, formats_.plain);
    };

    int row = keyRow_ + node.firstRow;
    for (const IBidInfo* bid : node.project->GetBidList().Entries()) {
        writeSerial(row);
        WriteBidCell(column, row++, *node.project, *bid);
    }
    // The bidders without a bid follow directly on the rows of the bids.
    for (const IBidInfo* bidder : BiddersWithoutBid(*node.project)) {
        if (IsKeyOf(column.key, PrjInfo::BidderName)) {
            writeSerial(row);
            sheet.writeStr(row, column.index, bidder->GetValue(column.key), formats_.notImported);
        } else if (IsKeyOf(column.key, PrjInfo::TotalBidPrice)) {
            // This fills four cells from the total price column on. The package total key writes
            // nothing for such a bidder.
            WriteCells(sheet, row, column.index, {L"未导入", L"", L"", L""}, formats_.notImported);
        }
        // The row advances whatever the key is, so that a bidder keeps the same row in each
        // column.
        ++row;
    }
}

void CExportXJSitu::WriteBidCell(const Column& column, int row, IProject& project,
                                 const IBidInfo& bid) const {
    const CString value = bid.GetValue(column.key);
    if (IsKeyOf(column.key, PrjInfo::BidderName)) {
        // In the Sichuan edition no bidder is marked as missing from the list.
        const bool unlisted = edition_ != Edition::Sichuan && !project.GetBidders().HasBidder(value);
        column.sheet.writeStr(row, column.index, value, unlisted ? formats_.notInBidderList : formats_.plain);
        return;
    }
    // The total bid price is held against the limit of the project, the package total against that
    // of the project's programme.
    const CString limit = IsKeyOf(column.key, PrjInfo::TotalBidPrice)
                              ? project.GetProjectInfo().Get(PrjInfo::ProjectLimit)
                              : project.GetProgramInfo().Get(ProgramInfo::Limit);
    if (!KnownAmount(value)) {
        column.sheet.writeStr(row, column.index, kUnknownAmount, formats_.amount);
        return WriteOverLimitMark(column, row, std::nullopt);
    }
    // The verdict is taken on the amount as it is shown in the cell, not on the raw value.
    const CString amount = AmountText(value);
    column.sheet.writeStr(row, column.index, amount, formats_.amount);
    WriteOverLimitMark(column, row, IsOverLimit(amount, limit));
}

void CExportXJSitu::WriteOverLimitRows(const Column& column, const AnalyInfoItem& node) const {
    // The line's limit is shown once, as its first project states it; a bidder may bid only in another
    // project of the line, whose own limit the sheet does not show.
    const CString limit = ValueOf(node, Key(PrjInfo::LineLimit));
    int serial = 0;
    for (const auto& [bidder, entries] : node.groups) {
        // The serial is raised after the row is computed, so it is one ahead when printed. With a
        // key row of 2 and a first row of 4, the first bidder gets row 6 and serial 1, the second
        // row 7 and serial 2. The count starts afresh for each line.
        const int row = keyRow_ + node.firstRow + serial++;
        if (IsKeyOf(column.key, PrjInfo::BidderName)) {
            column.sheet.writeStr(row, column.index, bidder, formats_.plain);
            column.sheet.writeStr(row, kSerialCol, DataConvert::Long2Text(serial), formats_.plain);
            continue;
        }
        // A bidder with no bid in any project of the line has no line total, not one of 0.
        if (std::ranges::none_of(entries, IsImportedBid)) {
            WriteCells(column.sheet, row, column.index, {L"未导入", L""}, formats_.notImported);
            continue;
        }
        // There is at least one entry here, because the test above is also true for an empty list.
        const CString total = entries.front().bid->Get(PrjInfo::LineTotal);
        if (!KnownAmount(total)) {
            column.sheet.writeStr(row, column.index, kUnknownAmount, formats_.plain);
            WriteOverLimitMark(column, row, std::nullopt);
            continue;
        }
        const CString amount = AmountText(total);
        column.sheet.writeStr(row, column.index, amount, formats_.plain);
        WriteOverLimitMark(column, row, IsOverLineLimit(amount, limit));
    }
}

void CExportXJSitu::WriteOverLimitMark(const Column& amountColumn, int row, std::optional<bool> over) const {
    const TextView mark = !over ? L"" : *over ? L"是" : L"否";
    // The mark goes into the column to the right of the amount, which the template has to leave
    // for it. Only "是" is shown in the over-limit format; "否" and an empty mark are plain.
    amountColumn.sheet.writeStr(row, amountColumn.index + 1, mark,
                                over.value_or(false) ? formats_.overLimit : formats_.plain);
}

}  // namespace ledgerbridge

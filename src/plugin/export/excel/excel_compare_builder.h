#pragma once

#include <vector>

#include "api/report_tree_node.h"
#include "plugin/export/excel/template_builder.h"

namespace ledgerbridge::Export {

/// Builds the workbooks that compare a bid with the tender. After `Build` the caller fills the trees of
/// `FindingsRoot`, and the writers lay them out. They leave `row` on the last row written.
class CExcelCompareBuilder final : public TemplateBuilder {
public:
    /// The children of a findings root, in order. A finding that has children stands for them.
    enum Group { kNames, kFeatures, kUnits, kQuantities, kNewItems, kMissingItems };

    struct CellStyle {
        /// "居中", "居右" or "居左"; any other text aligns by the cell's type.
        CString alignment;
        /// The cell is yellow unless both are set.
        bool firstFlag = false;
        bool secondFlag = false;
    };

    /// A bill item is listed by its code, a purchase item by its name and its model.
    enum class ItemKind { Bill, Purchase };

    struct Finding {
        /// From 0. The first finding is preceded by the message and the list's header.
        int index = 0;
        TextView code;
        TextView message;
        ItemKind kind = ItemKind::Bill;
    };

    CExcelCompareBuilder(IProject& project, TextView outputPath)
        : TemplateBuilder(project, outputPath, StyleSet::Compare) {}

    /// In the bid and evaluation phases it also empties the findings trees.
    void Build() override;

    /// The builder owns it, until the next `Build`. Item types without a tree of their own share one.
    /// Null when `Build` has made none.
    ReportTreeNode* FindingsRoot(TextView itemType);

    /// Unlike the other writers, leaves `row` below what it wrote.
    void WriteBasicInfo(spreadsheet::Sheet& sheet, int& row);
    /// The item type's title and its six checks.
    void WriteCompareSections(spreadsheet::Sheet& sheet, int& row, TextView itemType);
    /// Each code of `kNames` once.
    void WriteNameMismatches(spreadsheet::Sheet& sheet, int& row, TextView itemType);
    void WriteGroupFindings(spreadsheet::Sheet& sheet, int& row, TextView itemType, Group group,
                            TextView message);
    void WriteNewItems(spreadsheet::Sheet& sheet, int& row, TextView itemType);
    void WriteFindingRow(spreadsheet::Sheet& sheet, int& row, const Finding& finding);

    /// Appends the bidder's name to each cell of the first row that mentions "投标工程量清单".
    void WriteBidderInTitle(spreadsheet::Sheet& sheet);

    /// Owned by the open book; null without one.
    spreadsheet::Format* CreateCellFormat(const CellStyle& style) {
        return AddCellFormat(style.alignment, !(style.firstFlag && style.secondFlag));
    }

private:
    bool HasCellMap() const override { return phase() != Phase::Tender; }
    ReportKind KindOf(TextView reportName) const override;

    /// Empty for a unit that has no bid.
    CString BidderName() const;
    /// The group's findings, each that has children replaced by them.
    std::vector<const ReportTreeNode*> ListedFindings(TextView itemType, Group group);

    void WriteListHeader(spreadsheet::Sheet& sheet, int& row, TextView message, int messageLastColumn,
                         ItemKind kind);
    void WriteListRow(spreadsheet::Sheet& sheet, int& row, int number, TextView code, ItemKind kind);

    /// By item type; the shared tree has the empty key.
    TextMap<ReportTreeNode> roots_;
};

}  // namespace ledgerbridge::Export

#pragma once

#include <span>

#include "api/report_tree_node.h"
#include "plugin/export/excel/template_builder.h"

namespace ledgerbridge::Export {

/// A check's heading, and the message that goes with its findings.
struct NormCheck {
    TextView heading;
    TextView message;
};

/// Builds the workbooks of the normative checks. Each writer leaves `row` on the last row it wrote.
class CExcelBuilder : public TemplateBuilder {
public:
    struct CellStyle {
        /// "居中", "居右" or "居左"; any other text aligns by the cell's type.
        CString alignment;
        /// Otherwise the cell is yellow.
        bool noFill = false;
    };

    CExcelBuilder(IProject& project, TextView outputPath)
        : TemplateBuilder(project, outputPath, StyleSet::Check) {}

    void Build() override;

    /// The number of the next section, counted over the builder's life; empty from the eleventh on.
    CString ToChineseNumeral();

    void WriteBasicInfo(spreadsheet::Sheet& sheet, int& row);
    /// In the bid phase, a section of warnings about prices follows the checks.
    void WriteDemolitionCheck(spreadsheet::Sheet& sheet, int& row, TextView reportKey);
    void WritePurchaseMaterialCheck(spreadsheet::Sheet& sheet, int& row, TextView reportKey);
    /// One row per finding of that check, or one that says it was passed. Advances `checkIndex`.
    void WriteCheckItemList(spreadsheet::Sheet& sheet, int& row, int& checkIndex, TextView message,
                            TextView reportKey);

    /// Owned by the open book; null without one.
    spreadsheet::Format* CreateCellFormat(const CellStyle& style) {
        return AddCellFormat(style.alignment, !style.noFill);
    }

    // For a subclass that has findings to report; this builder has none.
    /// The report's findings, with one child per check, or null.
    virtual const ReportTreeNode* FindCheckItem(TextView /*reportKey*/) const { return nullptr; }
    /// The findings of a report's first check, that of uniqueness.
    virtual void WriteItemFindings(spreadsheet::Sheet& /*sheet*/, int& /*row*/, TextView /*reportKey*/) {}

private:
    bool HasCellMap() const override { return phase() == Phase::Bid; }
    ReportKind KindOf(TextView reportName) const override;

    void WriteSection(spreadsheet::Sheet& sheet, int& row, int& checkIndex, TextView title,
                      std::span<const NormCheck> checks, TextView reportKey);

    int sectionCount_ = 0;
};

}  // namespace ledgerbridge::Export

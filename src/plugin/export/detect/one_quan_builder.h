#pragma once

#include <array>
#include <vector>

#include "api/host_services.h"
#include "api/report_tree_node.h"
#include "plugin/export/detect/summary_sheet.h"
#include "plugin/export/excel/simple_info_adapters.h"

namespace ledgerbridge {

/// What a builder is to write. Everything referred to is borrowed.
struct BuilderTask {
    IProject& project;
    CheckMode mode;
    /// The report's own sheet.
    spreadsheet::Sheet& sheet;
    SummarySheet& summary;
    CFormatCache& formats;
    /// Filled for a new workbook only.
    const spreadsheet::NamedFormats& namedFormats;
    CString reportKey;
    /// The part that is checked: empty for the tender, a bid's name, or `kLimitPriceId`.
    CString bidKey;
    /// The horizontal comparison, which has no template.
    bool newBook = false;
    bool limitPrice = false;
};

/// Writes one report of a detect workbook: its findings into the summary, its rows into its own sheet. The
/// host computes both. Call `Prepare`, `WriteCheckResults` and `WriteRows`, in this order.
class COneQuanBuilder {
public:
    explicit COneQuanBuilder(BuilderTask task) : task_(std::move(task)) {}
    virtual ~COneQuanBuilder() = default;

    /// Fetches the columns, the rows and the findings.
    void Prepare();
    void WriteCheckResults();
    void WriteRows();

protected:
    /// The grid that a template's sheet is laid out for, or null.
    virtual const CtrlConfig* FindGrid() const;
    virtual void FillComparison(ITrptAnalysis& analysis, const CtrlConfig* columns);

    /// The grid `preferred` when it has columns, otherwise the grid `fallback`.
    static const CtrlConfig* GridOr(TextView preferred, TextView fallback);

    static constexpr TextView kDetailGridSuffix = L"对比_详细报告";

    const BuilderTask task_;
    ReportTreeNode root_;
    CSimpleInfoAdapters rows_;

private:
    bool IsComparison() const {
        return task_.mode == CheckMode::BidCompare || task_.mode == CheckMode::Compare;
    }
    IQuantityMgr& Table() const { return task_.project.GetQuantityMgr(task_.bidKey, task_.reportKey); }

    // The report's sheet: one_quan_builder.cpp.
    void FetchRows();
    void PrepareColumnFormats();
    spreadsheet::Format* GetCellFormat(std::size_t column, bool rowOk, bool red) const;
    void WriteProjectName(int row);
    void WriteColumnHeader();
    int FindFirstEmptyRow() const;

    // The summary: one_quan_builder_findings.cpp.
    void WriteNormCheckResults(const INormItemCCMgr& manager);
    void WriteOtherItemsCheckResults(const INormItemCCMgr& manager);
    void WriteCheckItems(const NormCheckItem& entry);
    void WriteBillCompareResults(const IBillItemCCMgr& manager);
    void WriteBillCompareItem(const ReportTreeNode& node, const BillCompareItem& item, std::size_t index);
    void WriteBidderItemTable(const ReportTreeNode& node, TextView text);
    void WriteBasicTableList(int index, const ReportTreeNode& node, TextView text);

    /// The two halves of a report's checks: what must hold, and what is only a warning or may differ.
    enum class Half { First, Second };
    void WriteNormSectionHeading();
    void WriteCompareSectionHeading(int compareKind, Half half);
    void WriteSubSectionHeading(Half half);
    void WriteItemHeading(TextView name, std::size_t index);

    CtrlConfig columns_;
    /// Per column: plain, yellow, red, and red on yellow.
    std::vector<std::array<spreadsheet::Format*, 4>> columnFormats_;
};

/// The builder for the tender list against the limit price.
class CXjOneQuanBuilder final : public COneQuanBuilder {
public:
    using COneQuanBuilder::COneQuanBuilder;

private:
    const CtrlConfig* FindGrid() const override;
    void FillComparison(ITrptAnalysis& analysis, const CtrlConfig* columns) override;
};

}  // namespace ledgerbridge

/*
 * Writes the check results of one report to the summary sheet. WriteCheckResults chooses a path by
 * the dynamic type of the report's manager: norm checks yield numbered items with lines of text,
 * bill comparisons yield numbered items with tables. The comparison path walks the manager's items
 * and the finding tree under root_ side by side, pairing them by position, while the other-items
 * path pairs them by key. Rows go out through task_.summary, which keeps the current row, so the
 * order of calls here is the order of rows on the sheet.
 */
#include <algorithm>

#include "platform/basewerk/toolkit.h"
#include "platform/lattice/format.h"
#include "plugin/export/detect/one_quan_builder.h"
#include "plugin/export/excel/styles.h"

namespace ledgerbridge {
namespace {

/// The kinds of finding whose tables have columns of their own.
constexpr TextView kTypesWithOwnTable[] = {L"totalprice-logic", L"cmp_csrate", L"cmp_gfrate"};
/// The key of a table column that has neither caption nor text.
constexpr TextView kNumberColumn = L"num";

/// What a finding shows in the column at `position`, from 1 on.
const CString& TableText(const ReportTreeNode& node, const CtrlColumnConfig& column, int position) {
    // The result refers into the node or the column, so both must outlive its use. An empty
    // caption in column 1 falls back on the field key, except in the code column, which then stays
    // empty. From position 5 on the cell repeats the column's caption.
    switch (position) {
        case 1:
            return node.caption.IsEmpty() && column.fieldKey != field::kCode ? column.fieldKey : node.caption;
        case 2:
            return node.thirdText;
        case 3:
            return node.fourthText;
        case 4:
            return node.fifthText;
        default:
            return column.caption;
    }
}

}  // namespace

void COneQuanBuilder::WriteCheckResults() {
    const IItemCCMgr* manager =
        FindItemCCMgr(task_.project, task_.reportKey, task_.mode == CheckMode::Compare);
    // A null manager fails both casts, so nothing is written, not even a section heading.
    if (const auto* norm = dynamic_cast<const INormItemCCMgr*>(manager)) {
        if (Basewerk::CurrentEdition() == Edition::Jiangsu && task_.reportKey == L"其他项目清单") {
            WriteOtherItemsCheckResults(*norm);
        } else {
            WriteNormCheckResults(*norm);
        }
    } else if (const auto* bill = dynamic_cast<const IBillItemCCMgr*>(manager)) {
        WriteBillCompareResults(*bill);
    }
}

void COneQuanBuilder::WriteNormCheckResults(const INormItemCCMgr& manager) {
    const std::vector<NormCheckItem> items = Table().GetCheckItems(!IsComparison());
    WriteNormSectionHeading();
    // The flag is dropped once the second heading is out, so that heading appears at most once.
    // With items A, B, C and D, of which C and D are extra warnings, the first heading stands
    // above A and the second above C.
    bool subHeadings = !manager.GetItems().empty() && !manager.GetItems().front().subEntries.empty();

    for (std::size_t i = 0; i < items.size(); ++i) {
        const NormCheckItem& item = items[i];
        if (item.name.IsEmpty()) continue;
        if (subHeadings && item.extraWarning) {
            WriteSubSectionHeading(Half::Second);
            subHeadings = false;
        }
        if (subHeadings && i == 0) WriteSubSectionHeading(Half::First);
        WriteItemHeading(item.name, i);

        for (const CString& line : item.lines) {
            if (line.IsEmpty()) continue;
            task_.summary.WriteFinding(IsComparison() ? Format(L"招标、投标{}中{}", task_.reportKey, line)
                                                      : line);
        }
        // The test also holds for an item with no lines at all, so such an item is reported as
        // passed, like one whose lines are all empty.
        if (std::ranges::all_of(item.lines, &CString::IsEmpty)) task_.summary.WriteUnformatted(L"检测通过");
    }
}

void COneQuanBuilder::WriteOtherItemsCheckResults(const INormItemCCMgr& manager) {
    WriteNormSectionHeading();
    std::size_t index = 0;
    for (const NormCheckItem& entry : manager.GetItems()) {
        WriteItemHeading(entry.name, index++);
        WriteCheckItems(entry);
    }
}

void COneQuanBuilder::WriteCheckItems(const NormCheckItem& entry) {
    // The names come from the manager, the findings from the tree; the type key joins the two.
    const auto node =
        std::ranges::find_if(root_.children, [&](const auto& child) { return child->typeKey == entry.key; });
    // An item without a node keeps its bare heading. The pass line below is for an item whose node
    // exists but holds no findings.
    if (node == root_.children.end()) return;
    int number = 0;
    for (const auto& finding : (*node)->children) {
        task_.summary.WriteUnformatted(Format(L"{}.{}", ++number, finding->thirdText));
    }
    if (number == 0) task_.summary.WriteUnformatted(L"通过检测!");
}

void COneQuanBuilder::WriteBillCompareResults(const IBillItemCCMgr& manager) {
    const std::vector<BillCompareItem>& items = manager.GetItems();
    // Items and nodes are matched by index alone, so with unequal counts a finding could land
    // under the wrong item. In that case the whole section is left out.
    if (items.size() != root_.children.size()) return;
    WriteCompareSectionHeading(Table().GetCompareKind(), Half::First);
    for (std::size_t i = 0; i < items.size(); ++i) WriteBillCompareItem(*root_.children[i], items[i], i);
}

void COneQuanBuilder::WriteBillCompareItem(const ReportTreeNode& node, const BillCompareItem& item,
                                           std::size_t index) {
    // The host words its comparisons for the limit price; the same items serve for bids.
    const auto worded = [&](const CString& text) {
        return task_.limitPrice ? text : text.Replaced(L"最高投标限价", L"投标工程量清单");
    };
    // An item without subitems gets a numbered heading and a table. One with subitems gets a plain
    // heading, and its subitems are numbered from 1 again, because the recursion passes their own
    // index.
    if (item.subItems.empty()) {
        WriteItemHeading(worded(item.name), index);
        WriteBidderItemTable(node, worded(item.findingText));
        return;
    }
    task_.summary.WriteHeading(worded(item.name));
    // The shorter list sets the limit, so neither is read past its end when the tree and the items
    // differ in length.
    for (std::size_t i = 0; i < std::min(item.subItems.size(), node.children.size()); ++i) {
        WriteBillCompareItem(*node.children[i], item.subItems[i], i);
    }
}

void COneQuanBuilder::WriteBidderItemTable(const ReportTreeNode& node, TextView text) {
    if (node.children.empty()) task_.summary.WriteText(L"通过检测！");
    // One index runs through both levels. A childless child followed by a child with two children
    // gives rows 1, 2 and 3, and the table header appears just once, above row 1.
    int index = 0;
    for (const auto& child : node.children) {
        // A child with children of its own acts as a group: its children get the rows and it gets
        // none itself.
        if (child->children.empty()) WriteBasicTableList(index++, *child, text);
        for (const auto& grandchild : child->children) WriteBasicTableList(index++, *grandchild, text);
    }
    // A blank row sets the finding apart from the next item's heading.
    task_.summary.SkipRow();
}

void COneQuanBuilder::WriteBasicTableList(int index, const ReportTreeNode& node, TextView text) {
    // The listed kinds pass their type key to the table lookup; the other kinds share one lookup
    // without it.
    const bool ownTable = std::ranges::count(kTypesWithOwnTable, TextView(node.typeKey)) > 0;
    const CtrlConfig* table = Basewerk::GetCtrlCfgMgr().GetTableListConfig(
        task_.reportKey, task_.mode, Table().GetCompareKind(), task_.newBook,
        ownTable ? TextView(node.typeKey) : TextView());
    // Without a configured table the loop ends at once, and a row then holds just its serial
    // number. Skipping the number column does not shift the others: they keep their configured
    // index, which is also the sheet column and the position TableText goes by.
    const auto forEachColumn = [&](std::size_t first, const auto& write) {
        for (std::size_t i = first; table && i < table->columns.size(); ++i) {
            if (table->columns[i].fieldKey != kNumberColumn) write(static_cast<int>(i), table->columns[i]);
        }
    };

    SummarySheet& summary = task_.summary;
    if (index == 0) {
        summary.WriteTableCaption(text);
        forEachColumn(0, [&](int col, const CtrlColumnConfig& column) {
            summary.WriteCell(col, column.caption, style_name::kTableHeader);
        });
        summary.EndRow();
    }
    // Column 0 belongs to the serial number, so the texts start at column 1, although the header
    // above starts at 0.
    summary.WriteCell(0, index + 1, style_name::kTableText);
    forEachColumn(1, [&](int col, const CtrlColumnConfig& column) {
        summary.WriteCell(col, TableText(node, column, col), style_name::kTableText);
    });
    summary.EndRow();
}

void COneQuanBuilder::WriteNormSectionHeading() {
    task_.summary.WriteSectionHeading(task_.sheet.name() +
                                      (IsComparison() ? L"计价对比检测" : L"规范性检测"));
}

void COneQuanBuilder::WriteCompareSectionHeading(int compareKind, Half half) {
    const bool second = half == Half::Second;
    // The order of the tests matters: the compare kind counts only in a comparison, and the
    // edition and the half only when that kind is 0. A comparison of kind 0 outside Hubei and
    // Fujian reads "不可竞争费对比检测" for the first half.
    const auto subject = [&]() -> TextView {
        if (!IsComparison()) return second ? L"额外检测项" : L"规范性检测";
        if (compareKind != 0) return L"计价对比检测";
        const Edition edition = Basewerk::CurrentEdition();
        if (edition == Edition::Hubei || edition == Edition::Fujian) return L"对比检测";
        return second ? L"可竞争费对比检测" : L"不可竞争费对比检测";
    };
    task_.summary.SkipRow();
    task_.summary.WriteSectionHeading(task_.sheet.name() + subject());
}

void COneQuanBuilder::WriteSubSectionHeading(Half half) {
    const bool second = half == Half::Second;
    // Hebei's headings carry no ordinal, unlike those of the other editions and of the norm check.
    if (!IsComparison()) {
        task_.summary.WriteHeading(second ? L"二. 额外警示项" : L"一. 规范性检测");
    } else if (Basewerk::CurrentEdition() == Edition::Hebei) {
        task_.summary.WriteHeading(second ? L"可竞争费费率对比检测（额外警示项）)"
                                          : L"不可竞争费费率对比检测");
    } else {
        task_.summary.WriteHeading(second ? L"二. 可竞争费费率对比检测" : L"一. 不可竞争费费率对比检测");
    }
}

void COneQuanBuilder::WriteItemHeading(TextView name, std::size_t index) {
    // The index counts from 0 and the printed number from 1, so index 0 gives "1. " before the
    // name.
    task_.summary.WriteHeading(Format(L"{}. {}", index + 1, name));
}

}  // namespace ledgerbridge

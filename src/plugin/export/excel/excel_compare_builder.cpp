/*
 * Lays out the differences between a bid's bill of quantities and the tender's. `Build` prepares
 * one findings tree per item type and opens the workbook; the caller fills the trees through
 * `FindingsRoot` before the section writers read them. `WriteCompareSections` goes through the
 * checks in `kChecks` and passes each to a writer for its group. `row` travels by reference
 * through these calls, and the row helpers advance it before they write.
 */
#include "plugin/export/excel/excel_compare_builder.h"

#include <algorithm>
#include <unordered_set>

#include "platform/lattice/format.h"

namespace ledgerbridge::Export {

using spreadsheet::Sheet;

namespace {

using Builder = CExcelCompareBuilder;

/// A title may be merged over more columns than the sheet uses.
constexpr int kLeastTitleColumns = 9;

// Must stay among the roots that `Build` creates, as `FindingsRoot` falls back to it for an
// unknown item type.
constexpr TextView kSharedRoot = L"";
constexpr TextView kFurtherRoots[] = {kSharedRoot, L"措施项目清单一", L"拆除工程项目清单",
                                      L"招标人采购材料设备"};

// The writers also index `kChecks` by `Group` to fetch a message, so an entry's position has to
// equal the value of its group.
struct CompareCheck {
    Builder::Group group;
    TextView heading;
    TextView message;
};

/// In the order of the groups.
constexpr CompareCheck kChecks[] = {
    {Builder::kNames, L"1. 清单项目名称对比检测",
     L"投标工程量清单中以下项目编码的清单与招标工程量清单的清单项目名称不一致，请检查！"},
    {Builder::kFeatures, L"2. 清单项目特征对比检测",
     L"投标工程量清单中以下项目编码的清单与招标工程量清单的清单项目特征不一致，请检查！"},
    {Builder::kUnits, L"3. 清单计量单位对比检测",
     L"投标工程量清单中以下项目编码的清单与招标工程量清单的清单计量单位不一致，请检查！"},
    {Builder::kQuantities, L"4. 清单工程量对比检测",
     L"投标工程量清单中以下项目编码的清单与招标工程量清单的清单工程量不一致，请检查！"},
    {Builder::kNewItems, L"5. 投标工程量清单新增清单检测",
     L"投标工程量清单中以下项目编码的清单项在招标工程量清单中无对应清单项，是新增清单！"},
    {Builder::kMissingItems, L"6. 投标工程量清单缺失清单检测",
     L"招标工程量清单中以下项目编码的清单项在投标工程量清单中无对应清单项，是缺失清单！"},
};

// The item types are matched by their text. A type not listed here gets an empty title.
TextView SectionTitle(TextView itemType) {
    if (eProjectItemTypeToText(ItemType::Building) == itemType)
        return L"二. 建筑分部分项工程量清单计价对比检测";
    if (eProjectItemTypeToText(ItemType::Installation) == itemType)
        return L"三. 安装分部分项工程量清单计价对比检测";
    if (eProjectItemTypeToText(ItemType::Combined) == itemType) return L"二. 分部分项工程量清单计价对比检测";
    if (itemType == L"其他项目清单") return L"四. 其他项目清单对比检测";
    return {};
}

// "招标人采购材料设备" contains "采购" and is therefore a purchase list; a type without that word is a bill.
Builder::ItemKind ItemKindOf(const CString& itemType) {
    return itemType.Contains(L"采购") ? Builder::ItemKind::Purchase : Builder::ItemKind::Bill;
}

}  // namespace

void CExcelCompareBuilder::Build() {
    if (phase() == Phase::Bid || phase() == Phase::Evaluation) {
        // Pointers obtained from `FindingsRoot` or `ListedFindings` before this do not survive it.
        // In other phases the trees are left as they were.
        roots_.clear();
        for (const ItemType type : kItemTypes) roots_.try_emplace(eProjectItemTypeToText(type));
        for (const TextView itemType : kFurtherRoots) roots_.try_emplace(itemType);
    }
    OpenWorkbook(
        L"投标版、评标版工程量对比检测报告.xls",
        Format(L"{}_{}_评标工程量对比检测报告", project().GetProjectInfo().Get(PrjInfo::Name), BidderName()));
}

ReportTreeNode* CExcelCompareBuilder::FindingsRoot(TextView itemType) {
    // After a `Build` that made the trees, an unknown type finds the shared one. Before that the
    // map lacks even the empty key, and the result is null.
    const auto root = roots_.find(roots_.contains(itemType) ? itemType : kSharedRoot);
    return root == roots_.end() ? nullptr : &root->second;
}

void CExcelCompareBuilder::WriteBasicInfo(Sheet& sheet, int& row) {
    WriteInfoBlock(sheet, row, L"一");
    // Leaves a blank row, since `WriteCompareSections` advances `row` once more before its title.
    ++row;
}

void CExcelCompareBuilder::WriteCompareSections(Sheet& sheet, int& row, TextView itemType) {
    WriteHeading(sheet, ++row, SectionTitle(itemType), style_name::kHeading1);
    for (const CompareCheck& check : kChecks) {
        WriteHeading(sheet, ++row, check.heading, style_name::kHeading2);
        if (check.group == kNames) {
            // Names and new items have writers of their own: the first drops repeated codes, the
            // second uses a narrower message. The other four groups share one layout.
            WriteNameMismatches(sheet, row, itemType);
        } else if (check.group == kNewItems) {
            WriteNewItems(sheet, row, itemType);
        } else {
            WriteGroupFindings(sheet, row, itemType, check.group, check.message);
        }
    }
}

void CExcelCompareBuilder::WriteNameMismatches(Sheet& sheet, int& row, TextView itemType) {
    // Takes the findings themselves and does not replace them by their children, unlike the
    // writers that use `ListedFindings`.
    const auto findings = FindingsOf(FindingsRoot(itemType), kNames);
    if (findings.empty()) WritePassed(sheet, row);
    Finding listed{.message = kChecks[kNames].message, .kind = ItemKindOf(itemType)};
    // Holds views of the captions in the tree, which must not change during the loop.
    std::unordered_set<TextView> codes;
    for (const auto& finding : findings) {
        listed.code = finding->caption;
        // A repeated code is skipped before the index moves, so the numbers have no gaps: the
        // codes A, B, A give the rows 1 and 2.
        if (!codes.insert(listed.code).second) continue;
        WriteFindingRow(sheet, row, listed);
        ++listed.index;
    }
}

void CExcelCompareBuilder::WriteGroupFindings(Sheet& sheet, int& row, TextView itemType, Group group,
                                              TextView message) {
    const std::vector<const ReportTreeNode*> findings = ListedFindings(itemType, group);
    if (findings.empty()) WritePassed(sheet, row);
    const ItemKind kind = ItemKindOf(itemType);
    int index = 0;
    for (const ReportTreeNode* finding : findings) {
        WriteFindingRow(sheet, row,
                        {.index = index++, .code = finding->caption, .message = message, .kind = kind});
        // `WriteFindingRow` has moved `row` to this finding's row and left column 2 free for a
        // purchase item, so the model must be written after it.
        if (kind == ItemKind::Purchase) {
            sheet.writeStr(row, 2, finding->thirdText, NamedFormat(style_name::kCodeText));
        }
    }
}

void CExcelCompareBuilder::WriteNewItems(Sheet& sheet, int& row, TextView itemType) {
    const std::vector<const ReportTreeNode*> findings = ListedFindings(itemType, kNewItems);
    if (findings.empty()) return WritePassed(sheet, row);
    // The header is written here and not through `WriteFindingRow`, because this message spans
    // only the first two columns. The list has the bill layout whatever the item type.
    WriteListHeader(sheet, row, kChecks[kNewItems].message, 1, ItemKind::Bill);
    int number = 0;
    for (const ReportTreeNode* finding : findings) {
        WriteListRow(sheet, row, ++number, finding->caption, ItemKind::Bill);
    }
}

// The header depends on index 0, so a list has to start there. Three findings take five rows: the
// message, the column headers and three numbered rows.
void CExcelCompareBuilder::WriteFindingRow(Sheet& sheet, int& row, const Finding& finding) {
    if (finding.index == 0) WriteListHeader(sheet, row, finding.message, kLastColumn, finding.kind);
    WriteListRow(sheet, row, finding.index + 1, finding.code, finding.kind);
}

void CExcelCompareBuilder::WriteListHeader(Sheet& sheet, int& row, TextView message, int messageLastColumn,
                                           ItemKind kind) {
    WriteMerged(sheet, ++row, 0, messageLastColumn, message, style_name::kText);
    sheet.writeStr(++row, 0, L"序号", NamedFormat(style_name::kSerialHeader));
    if (kind == ItemKind::Purchase) {
        sheet.writeStr(row, 1, L"材料（设备）名称", NamedFormat(style_name::kCodeHeader));
        sheet.writeStr(row, 2, L"型号规格", NamedFormat(style_name::kCodeHeader));
    } else {
        WriteMerged(sheet, row, 1, kLastColumn, L"项目编码", style_name::kCodeHeader);
    }
}

// A bill code is merged from column 1 to the last column. A purchase name stays in column 1, under
// its header, because column 2 belongs to the model.
void CExcelCompareBuilder::WriteListRow(Sheet& sheet, int& row, int number, TextView code, ItemKind kind) {
    sheet.writeNum(++row, 0, number, NamedFormat(style_name::kSerialText));
    WriteMerged(sheet, row, 1, kind == ItemKind::Purchase ? 1 : kLastColumn, code, style_name::kCodeText);
}

void CExcelCompareBuilder::WriteBidderInTitle(Sheet& sheet) {
    // The wider of the two limits is used, so that a title merged beyond the last used column is
    // covered too.
    AppendToCells(sheet, 0, std::max(sheet.lastCol(), kLeastTitleColumns), L"投标工程量清单",
                  Format(L"（{}）", BidderName()));
}

// The names with the prefix "评标" share the kind of the names without it, so both get the same
// treatment.
TemplateBuilder::ReportKind CExcelCompareBuilder::KindOf(TextView reportName) const {
    if (reportName == L"建筑分部分项工程量清单计价" || reportName == L"评标建筑分部分项工程量清单计价") {
        return ReportKind::Building;
    }
    if (reportName == L"安装分部分项工程量清单计价" || reportName == L"评标安装分部分项工程量清单计价") {
        return ReportKind::Installation;
    }
    return reportName == L"其他项目清单计价表" ? ReportKind::OtherItems : ReportKind::Other;
}

CString CExcelCompareBuilder::BidderName() const {
    // The builder's unit key serves as the key of the bid.
    const IBidInfo* bid = project().GetBidList().FindBid(unitKey());
    return bid ? bid->Get(PrjInfo::BidderName) : CString();
}

// One finding without children and one with two give three entries. Only one level is unfolded.
// The pointers refer to nodes that the trees in `roots_` own.
std::vector<const ReportTreeNode*> CExcelCompareBuilder::ListedFindings(TextView itemType, Group group) {
    std::vector<const ReportTreeNode*> listed;
    for (const auto& finding : FindingsOf(FindingsRoot(itemType), group)) {
        if (finding->children.empty()) listed.push_back(finding.get());
        for (const auto& child : finding->children) listed.push_back(child.get());
    }
    return listed;
}

}  // namespace ledgerbridge::Export

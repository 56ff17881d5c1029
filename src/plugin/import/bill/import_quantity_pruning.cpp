// A renovation bill repeats the items of the material and equipment tables, and carries subtotals and fee
// rows that the host computes itself. These steps take them out.

#include <algorithm>

#include "platform/lattice/format.h"
#include "plugin/import/bill/equipment_freight.h"
#include "plugin/import/bill/import_quantity.h"

namespace ledgerbridge {
namespace {

constexpr TextView kItemName = L"项目名称";
constexpr TextView kBasis = L"编制依据";
constexpr TextView kMaterialName = L"材料名称";
constexpr TextView kEquipmentName = L"设备名称";
constexpr TextView kTotalRow = L"合计";

// One supply table under its two file names, with the columns that tell an item from a heading.
// The names include the extension, so the .xml beside a table does not match.
struct SupplyTable {
    TextView tenderFile;
    TextView pricedFile;
    TextView nameField;
    TextView quantityField;
};

constexpr SupplyTable kSupplyTables[] = {
    {L"甲供主要材料量.trpt", L"甲供主材汇总表.trpt", kMaterialName, L"设计用量"},
    {L"乙供主要材料量.trpt", L"乙供主材汇总表.trpt", kMaterialName, L"设计用量"},
    {L"甲供设备表.trpt", L"甲供设备汇总表.trpt", kEquipmentName, L"数量"},
    {L"乙供设备表.trpt", L"乙供设备汇总表.trpt", kEquipmentName, L"数量"},
};

constexpr TextView kFeeRows[] = {
    L"主材损耗费", L"主材费小计", L"甲供设备费小计", L"乙供设备费小计", L"设备运杂费", L"地形增加系数",
    L"人力运输",   L"汽车运输",   L"船舶运输",       L"拖拉机运输",     L"索道运输",   L"设备配送费",
};

CString Serial(int number) {
    return Format(L"({})", number);
}

/// A total row of a material or equipment table, which is no item of its own.
bool IsTotalRow(const CTrptRecordEx& record, TextView nameField) {
    return record.GetFieldOfStr(nameField).Contains(kTotalRow);
}

// The fee's name may stand anywhere in the row's name, so "设备运杂费（甲供）" is a fee row too.
bool IsFeeRow(const CString& name) {
    return std::ranges::any_of(kFeeRows, [&name](TextView fee) { return name.Contains(fee); });
}

/// "1203（甲供）" gives "1203".
CString WithoutRemark(const CString& basis) {
    const std::size_t open = basis.Find(L"（");
    // Searching from `open` also covers a basis without "（": `open` is then npos, nothing is found
    // from there, and the basis comes back whole. So does "1203（甲供", whose bracket is not closed.
    const std::size_t close = basis.Find(L"）", open);
    return close == CString::npos ? basis : basis.Without(basis.Mid(open, close - open + 1));
}

/// Marks the rows from each row named `opener` through the next total row. Without a total row after it,
/// an opener starts no block.
std::vector<bool> MarkBlocks(const CTrptDocumentEx& document, TextView opener) {
    std::vector<bool> inBlock(document.GetRecordCount());
    std::optional<int> start;
    for (int row = 0; row < document.GetRecordCount(); ++row) {
        const CString name = document.GetRecordItem(row).GetFieldOfStr(kItemName);
        // An opener inside an open block does not move its start. With the rows 甲, opener, 乙, 合计,
        // 丙, the rows 1 to 3 are marked. A total row outside a block marks nothing.
        if (!start && name == opener) start = row;
        if (start && name == kTotalRow) {
            std::fill(inBlock.begin() + *start, inBlock.begin() + row + 1, true);
            start.reset();
        }
    }
    return inBlock;
}

// Gives "(1)", "(2)" and so on to the rows that have a basis and lie outside the direct cost
// blocks. Other rows keep the serial they had.
void NumberBillRows(CTrptDocumentEx& document) {
    constexpr TextView kDirectCost = L"直接费";
    const std::vector<bool> inCostBlock = MarkBlocks(document, kDirectCost);
    int count = 0;
    for (int row = 0; row < document.GetRecordCount(); ++row) {
        CTrptRecordEx& record = document.GetRecordItem(row);
        // The name is tested besides the mark because a direct cost row with no total row after it
        // belongs to no block.
        if (inCostBlock[row] || record.GetFieldOfStr(kItemName) == kDirectCost) continue;
        if (!record.GetFieldOfStr(kBasis).IsEmpty()) record.SetField(L"序号", Serial(++count));
    }
}

}  // namespace

// Gathers the keys by which the bill's repeated rows are recognised later, and in a tender also
// renumbers the table's items. A file that is no supply table of the phase is left alone.
void CImportQuantity::CollectMaterialKeys(TextView file, Phase phase, MaterialKeys& keys) {
    const bool tender = phase == Phase::Tender;
    const auto table = std::ranges::find_if(kSupplyTables, [&](const SupplyTable& it) {
        return FileNameContains(file, tender ? it.tenderFile : it.pricedFile);
    });
    if (table == std::end(kSupplyTables)) return;

    CTrptDocumentEx document;
    document.LoadFromFile(file);
    int count = 0;
    for (CTrptRecordEx& record : document.Records()) {
        const auto has = [&record](TextView field) { return !record.GetFieldOfStr(field).IsEmpty(); };
        // A name alone is a heading. An item also needs a model, a quantity or a unit.
        if (!has(table->nameField) || !(has(L"规格型号") || has(table->quantityField) || has(L"单位")) ||
            IsTotalRow(record, table->nameField))
            continue;
        // The key must be taken before the next statement overwrites the code with a serial. Code
        // "1203配" and name "电缆" give "1203电缆", which is also what a bill row with basis "1203（甲供）"
        // and name "电缆" gives in PruneSummaryRows.
        keys.insert(record.GetFieldOfStr(L"编码").Without(L"配") + record.GetFieldOfStr(table->nameField));
        if (tender) record.SetField(L"编码", Serial(++count));
    }
    // The count rises only in a tender, so in other phases the table is read without being written
    // back.
    if (count > 0) document.SaveToFile(file);
}

// Drops the rows whose basis and name form a known key, in either mode. Bill mode also drops the
// fee rows and numbers what is left.
void CImportQuantity::PruneSummaryRows(CTrptDocumentEx& document, const MaterialKeys& keys, PruneMode mode,
                                       TextView file) {
    if (const EquipmentPrices* prices = FindEquipmentPrices(file, L"汇总表")) {
        for (CTrptRecordEx& record : document.Records()) RaiseByFreight(record, *prices);
    }
    document.DeleteRecordsIf([&](const CTrptRecordEx& record) {
        const CString name = record.GetFieldOfStr(kItemName);
        return (mode == PruneMode::Bill && IsFeeRow(name)) ||
               keys.contains(WithoutRemark(record.GetFieldOfStr(kBasis)) + name);
    });
    // Numbering follows the deletion, so the serials have no gaps.
    if (mode == PruneMode::Bill) NumberBillRows(document);
}

void CImportQuantity::RemoveSubtotalBlocks(TextView file, const MaterialKeys& keys) {
    if (!FileNameContains(file, L"工程量清单")) return;
    EditReportData(file, [&keys](CTrptDocumentEx& document) {
        const std::vector<bool> inSubtotal = MarkBlocks(document, L"小计：");
        std::size_t row = 0;
        // The marks go by position. They hold because they were made from this same document just
        // before, and the predicate steps through them once per record, in order.
        document.DeleteRecordsIf([&](const CTrptRecordEx&) { return inSubtotal[row++]; });
        for (CTrptRecordEx& record : document.Records()) record.SetFlag(false);
        // Pruning comes after the blocks are out, since deleting rows earlier would shift them
        // against the marks. The empty file name skips the freight step.
        PruneSummaryRows(document, keys, PruneMode::Bill, {});
    });
}

// The two kinds of table keep their names in different columns, so the file name decides which
// column is searched for "合计". Keys collected earlier are not affected, because
// CollectMaterialKeys skips total rows itself.
void CImportQuantity::RemoveTotalRows(TextView file) {
    const bool materials = FileNameContains(file, L"主要材料量.trpt");
    if (!materials && !FileNameContains(file, L"设备表.trpt")) return;
    EditReportData(file, [materials](CTrptDocumentEx& document) {
        document.DeleteRecordsIf([materials](const CTrptRecordEx& record) {
            return IsTotalRow(record, materials ? kMaterialName : kEquipmentName);
        });
    });
}

}  // namespace ledgerbridge

// The summary (总表表一) of a renovation bid is rebuilt on the host's template, which adds the agency fee.

#include "platform/basewerk/managers.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/files.h"
#include "plugin/import/bill/agency_fee.h"
#include "plugin/import/bill/import_quantity.h"

namespace ledgerbridge {
namespace {

constexpr TextView kName = L"工程或费用名称";
constexpr TextView kAmount = L"金额";
constexpr TextView kSerial = L"序号";
constexpr TextView kSubtotal = L"小计";
constexpr TextView kTotal = L"合计";

/// Amounts by the key under which a sum names them: a row's serial, "小计" or "合计".
using Totals = TextMap<double>;

CString TemplateName(BillStyle style) {
    switch (style) {
        case BillStyle::SubstationRenovation:
            return L"变电站技术改造工程总表表一.trpt";
        case BillStyle::OverheadLineRenovation:
            return L"架空线路技术改造工程总表表一.trpt";
        case BillStyle::CableLineRenovation:
            return L"电缆线路技术改造工程总表表一.trpt";
        default:
            return {};
    }
}

InsertionMap<double> AmountsByName(const CTrptDocumentEx& summary) {
    InsertionMap<double> amounts;
    for (const CTrptRecordEx& row : summary.Records()) {
        const CString name = row.GetFieldOfStr(kName);
        // When a name occurs twice, the later amount replaces the earlier one.
        if (!name.IsEmpty()) amounts[name] = row.GetFieldOfDouble(kAmount);
    }
    return amounts;
}

// The pointer leads into the document's own records, so a caller's change lands in the table. Of
// rows with the same name the first is found.
CTrptRecordEx* FindRow(CTrptDocumentEx& summary, TextView name) {
    for (CTrptRecordEx& row : summary.Records()) {
        if (row.GetFieldOfStr(kName) == name) return &row;
    }
    return nullptr;
}

// A row's serial is its key. "小计（一+二）" without a serial gets "小计"; another row without one gets an
// empty key.
CString KeyOf(const CTrptRecordEx& row) {
    const CString serial = row.GetFieldOfStr(kSerial);
    return serial.IsEmpty() && row.GetFieldOfStr(kName).Contains(kSubtotal) ? CString(kSubtotal) : serial;
}

// Copies the original amounts into the template's rows by name and returns them by key for the
// sums. A row that the template lacks is dropped, and its amount reaches no sum.
Totals CarryOver(const InsertionMap<double>& amounts, CTrptDocumentEx& summary) {
    Totals totals;
    for (const auto& [name, amount] : amounts) {
        CTrptRecordEx* row = FindRow(summary, name);
        if (!row) continue;
        row->SetField(kAmount, amount);
        const CString key = KeyOf(*row);
        totals[key.IsEmpty() && name.Contains(kTotal) ? CString(kTotal) : key] = amount;
    }
    return totals;
}

/// The sum that a name such as "小计（一+二）" asks for.
std::optional<double> SumNamedBy(const CString& name, const Totals& totals) {
    const std::size_t open = name.Find(L"（");
    const std::size_t close = name.Find(L"）");
    // Without "（", `open` is npos and so greater than `close`, which rejects the name as well.
    if (!name.Contains(L"+") || close == CString::npos || open > close) return std::nullopt;
    double sum = 0;
    // In "小计（一+二）" the brackets stand at 2 and 6, which leaves "一+二". With 100 under 一 and 50
    // under 二 the sum is 150.
    for (const CString& key : name.Left(close).Mid(open + 1).Split(L'+')) sum += ValueOrDefault(totals, key);
    return sum;
}

// Works from top to bottom on its own copy of the totals, so a sum can use the rows computed above
// it, while for rows below it finds the carried amounts.
void ComputeRows(CTrptDocumentEx& summary, Totals totals) {
    for (CTrptRecordEx& row : summary.Records()) {
        const CString name = row.GetFieldOfStr(kName);
        // The fee is based on the total known at this point: the one computed in a row above, or
        // else the one carried over.
        const std::optional<double> amount = name == L"招标代理服务费"
                                                 ? CalcAgencyFee(ValueOrDefault(totals, kTotal))
                                                 : SumNamedBy(name, totals);
        if (!amount) continue;
        row.SetField(kAmount, *amount);
        totals[KeyOf(row)] = *amount;
        // A total row with a serial is stored under that serial, and here under "合计" too, so that
        // sums and the fee can find it by either.
        if (name.Contains(kTotal)) totals[kTotal] = *amount;
    }
}

}  // namespace

// The last row's amount counts as the whole, so the rows must be computed before. With 200 in the
// last row, a row of 50 gets 0.25.
void CImportQuantity::AddCostShareColumn(lattice::access::CTrptDocument& document) {
    if (document.GetRecordCount() == 0) return;
    const double total = document.GetRecordItem(document.GetRecordCount() - 1).GetFieldOfDouble(kAmount);
    // A zero total would be the divisor below, so the shares are left out.
    if (DataConvert::FloatEqual(total, 0)) return;
    for (CTrptRecordEx& row : document.Records()) {
        if (row.GetFieldOfStr(kName).Contains(L"最终报价")) continue;
        row.SetField(L"占合计总费用的比例", row.GetFieldOfDouble(kAmount) / total);
    }
}

void CImportQuantity::ReplaceRenovationSummary(BillStyle style, TextView file) const {
    const CString sourceType = CFileToolkit::LowerExtension(m_strSrcPath);
    if (!FileNameContains(file, L"总表表一") || sourceType == L".xlsx" || sourceType == L".xls") return;

    lattice::access::CTrptDocument original;
    // The original has to be in memory before the copy, because the template is written over this
    // same file.
    original.LoadFromFile(file);
    // Without a template the report's own rows are computed.
    CFileToolkit::CopyFileW(Basewerk::GetPath(path_key::kRenovationTemplates) + TemplateName(style), file);
    EditReportData(file, [&original](CTrptDocumentEx& summary) {
        ComputeRows(summary, CarryOver(AmountsByName(original), summary));
        AddCostShareColumn(summary);
    });
}

}  // namespace ledgerbridge

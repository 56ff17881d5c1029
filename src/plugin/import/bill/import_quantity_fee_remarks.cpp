// A tender's fee and measure lists show the rates of the project file as remarks.

#include "platform/basewerk/managers.h"
#include "platform/basewerk/toolkit.h"
#include "platform/lattice/files.h"
#include "plugin/import/bill/import_quantity.h"

namespace ledgerbridge {
namespace {

// A name of blanks counts as none. WriteFeeRateRemarks takes the rows that pass this test and
// WriteMeasureRemarks those that fail it, so a change here moves rows between the two.
bool HasItemName(const CTrptRecordEx& record) {
    return !CImportQuantity::GetRecordText(record, L"项目名称").Trimmed().IsEmpty();
}

/// Gives the rows that `wanted` picks the rate of their key: their trade followed by their `nameField`.
template <class Wanted>
void WriteRemarks(TextView file, TextView nameField, const FeeRates& rates, Wanted wanted) {
    EditReportData(file, [&](CTrptDocumentEx& document) {
        // Runs parallel to the records: entry i describes record i, so no record may be added or
        // removed before the second loop ends.
        std::vector<CCommToolkit::RelJADataInfo> rows;
        for (const CTrptRecordEx& record : document.Records())
            rows.push_back({.itemName = CImportQuantity::GetRecordText(record, nameField)});
        // Gets the whole list at once and fills in the trades, which the keys below need.
        CCommToolkit::SetJAItemType(rows);

        for (int i = 0; i < document.GetRecordCount(); ++i) {
            CTrptRecordEx& record = document.GetRecordItem(i);
            const CString key = rows[i].itemType + rows[i].itemName;
            if (!wanted(record, key)) continue;
            const CString rate = ValueOrDefault(rates, key);
            // A rate of 3.5 becomes "3.5%". A key without a rate clears the remark instead of
            // leaving a lone "%".
            record.SetField(L"备注", rate.IsEmpty() ? rate : rate + L"%");
        }
    });
}

}  // namespace

// Needs `m_pConverter`, which holds the rates; they are fetched once for all files.
void CImportQuantity::ProcessFeeTaxReport(const std::vector<CString>& files) const {
    const FeeRates rates = m_pConverter->GetFeeRates();
    for (const CString& file : files) {
        if (IsReportData(file, L"规费、税金项目清单")) WriteFeeRateRemarks(file, rates);
    }
}

void CImportQuantity::WriteFeeRateRemarks(TextView file, const FeeRates& rates) {
    // Outside the Anhui edition, the two site fees of this one list keep the remarks they came
    // with.
    const bool keepsSiteFees = Basewerk::CurrentEdition() != Edition::Anhui &&
                               CFileToolkit::GetFileBaseName(file) == L"措施项目清单（一）";
    WriteRemarks(file, L"项目名称", rates, [keepsSiteFees](const CTrptRecordEx& record, const CString& key) {
        // Looks inside the key because the trade stands before the item name; an equality test
        // would miss the fee.
        const bool siteFee = key.Contains(L"安全文明施工费") || key.Contains(L"临时设施费");
        return HasItemName(record) && !(keepsSiteFees && siteFee);
    });
}

// Leaves price tables (计价表) and files that are no measure list alone. Rows without an item name
// are keyed by their 工程名称 instead.
void CImportQuantity::WriteMeasureRemarks(TextView file, const FeeRates& rates) {
    const CString name = CFileToolkit::GetFileLogicName(file);
    if (!name.Contains(L".trpt") || !name.Contains(L"措施项目") || name.Contains(L"计价表")) return;
    WriteRemarks(file, L"工程名称", rates,
                 [](const CTrptRecordEx& record, const CString&) { return !HasItemName(record); });
}

}  // namespace ledgerbridge

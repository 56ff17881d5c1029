/*
 * Decides which records the checks look at and how their values and remarks are written, so that
 * the normative checks and the comparisons treat a row alike.
 */
#include "host/services/checks/items.h"

#include "platform/lattice/convert.h"

namespace ledgerbridge::host {

bool IsCheckedItem(const Record& record) {
    if (record.GetKind() == RecordKind::BillItem) return true;
    // A record of another kind still counts if it has a code and at least a unit or a quantity. A
    // code alone is not enough.
    return !record.GetCode().IsEmpty() && !(record.GetUnit().IsEmpty() && record.GetQuantity().IsEmpty());
}

CString DisplayedValue(const Record& record, TextView field) {
    // Further digits are the noise of a spreadsheet's arithmetic.
    constexpr int kMostDecimals = 6;
    const int decimals = field == field::kQuantity                              ? 3
                         : field == field::kUnitPrice || field == field::kTotal ? 2
                                                                                : 0;
    CString text = record.GetValue(field);
    // Zero decimals means that the field is no figure, and its text is returned as it stands.
    const std::optional<double> number = decimals > 0 ? CStringToolkit::ParseNumber(text) : std::nullopt;
    if (!number) return text;
    // A quantity of 12.5 fits three decimals and is padded to them. 1.23456 does not, and is
    // written with up to six instead.
    const bool fits =
        DataConvert::FloatEqual(*number, DataConvert::FloatRound2(*number, decimals), kMostDecimals);
    return DataConvert::Float2Text(*number, fits ? decimals : kMostDecimals, fits);
}

void AppendRemark(CString& remarks, TextView remark) {
    if (!remarks.IsEmpty()) remarks += L"；";
    remarks += remark;
}

}  // namespace ledgerbridge::host

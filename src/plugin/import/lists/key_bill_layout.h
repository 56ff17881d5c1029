#pragma once

#include "platform/basewerk/enums.h"

// What the check and the reader of libraries, price intervals and material lists both know about the sheets.

namespace ledgerbridge::key_bill {

struct Layout {
    /// What messages call the workbook.
    TextView displayName;
    int headerRow;
    int firstDataRow;
};

constexpr Layout LayoutOf(ExcelType mode) {
    if (mode == ExcelType::KeyBillLibrary) return {L"关键清单库", 0, 1};
    if (mode == ExcelType::PriceInterval) return {L"价格区间表", 2, 4};
    return {L"甲供物资清单", 1, 2};
}

inline constexpr int kCodeColumn = 1;

/// Heads two columns of a price-interval table; their own captions are in the row below.
inline constexpr TextView kIntervalCaption = L"价格区间表综合单价";

}  // namespace ledgerbridge::key_bill

#pragma once

#include <optional>

#include "platform/basewerk/enums.h"
#include "platform/spreadsheet/spreadsheet.h"

// What the check and the reader of libraries, price intervals and material lists both know about the sheets.

namespace ledgerbridge::key_bill {

struct Layout {
    /// What messages call the workbook.
    TextView displayName;
    int headerRow;
    int firstDataRow;
    /// Heads the column whose codes decide which rows are items.
    TextView codeCaption;
};

constexpr Layout LayoutOf(ExcelType mode) {
    if (mode == ExcelType::KeyBillLibrary) return {L"关键清单库", 0, 1, L"清单编码"};
    if (mode == ExcelType::PriceInterval) return {L"价格区间表", 2, 4, L"项目编码"};
    return {L"甲供物资清单", 1, 2, L"物料编码"};
}

/// The caption in a cell of a header row, without blanks and invisible characters, as captions are compared.
CString CaptionAt(const spreadsheet::Sheet& sheet, int row, int col);

/// The column under the code's caption, found as the check finds the captions; nothing when the header
/// lacks it.
std::optional<int> CodeColumnOf(const spreadsheet::Sheet& sheet, ExcelType mode);

/// Heads two columns of a price-interval table; their own captions are in the row below.
inline constexpr TextView kIntervalCaption = L"价格区间表综合单价";

}  // namespace ledgerbridge::key_bill

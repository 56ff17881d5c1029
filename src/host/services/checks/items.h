#pragma once

#include "host/model/table.h"

// What the normative checks and the comparisons agree on about a bill's rows.

namespace ledgerbridge::host {

/// The cell in which a row is told what is wrong with it.
inline constexpr TextView kResultField = L"result";

/// Whether the checks apply to the record: not to a heading or a total, but to an item that lost its name.
bool IsCheckedItem(const Record& record);

/// The field as a report shows it. Figures are padded to their usual decimals, and never cut to them.
CString DisplayedValue(const Record& record, TextView field);

/// Adds `remark` to the row's remarks.
void AppendRemark(CString& remarks, TextView remark);

}  // namespace ledgerbridge::host

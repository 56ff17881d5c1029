#pragma once

#include "api/adapters.h"
#include "api/report_tree_node.h"
#include "host/model/project.h"
#include "platform/basewerk/managers.h"

// Comparisons with the tender list. `root` gets a child per configured comparison, and below it a child per
// item that fails; `rows` gets a row for every record that any of the compared tables has.

namespace ledgerbridge::host {

/// What `PrjInfo::CompareBase` holds: whose figures stand before the bids' in the horizontal comparison.
inline constexpr TextView kTenderListBase = L"招标工程量清单";
inline constexpr TextView kLimitPriceBase = L"最高投标限价";

/// One bid, or the limit price. The cells are "招标.<field>", "投标1.<field>" and "code".
void ComparePart(Project& project, TextView partKey, TextView reportKey, ReportTreeNode& root,
                 IAdapters& rows);

/// Every compared bid. The cells are those of `columns`.
void CompareBids(Project& project, TextView reportKey, const CtrlConfig& columns, ReportTreeNode& root,
                 IAdapters& rows);

}  // namespace ledgerbridge::host

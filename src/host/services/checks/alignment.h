#pragma once

#include <span>
#include <vector>

#include "host/model/table.h"

namespace ledgerbridge::host {

/// One row of a bill as each of several tables has it: a record per table, null where the table lacks it.
using AlignedRow = std::vector<const Record*>;

/// Puts the records with the same key side by side, in the order of the first table. A row that the first
/// table lacks follows the one that it follows in the table that brings it. There is at least one table.
std::vector<AlignedRow> AlignRows(std::span<Table* const> tables);

}  // namespace ledgerbridge::host

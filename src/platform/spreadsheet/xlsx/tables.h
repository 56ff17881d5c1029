#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/spreadsheet/xlsx/extras.h"

// Excel's tables repeat what their cells say, and Excel repairs a file in which the two disagree.

namespace ledgerbridge::spreadsheet::xlsx {

/// The table's entry in a `NameSet`.
std::string TableKey(Node table);

/// Makes the range and columns of the table in part `name` follow a shift or the deletion of its sheet. False
/// when it is no table any more.
bool ReshapeTable(Carried& carried, const std::string& name, const model::SheetEdit& edit);

/// Texts that header cells are to be written with in place of their own, by row and column.
using HeaderTexts = std::map<std::pair<int, int>, std::string>;

/// A copy of the table that agrees with the cells; nothing when they do not allow a table, which then enters
/// `retired`. A column whose header cell has a new text takes it as its name, and enters `changes`. Where
/// that text is empty or another column's, the column is named as Excel names it, and the name enters
/// `headers`, so that the cell says it too.
std::optional<Tree> TableForCells(Node table, const model::Worksheet& sheet,
                                  const model::StringTable& strings, model::NameSet& retired,
                                  model::ColumnChanges& changes, HeaderTexts& headers);

/// Renames columns in the column formulas, and removes those that name a retired table or a column that is
/// gone.
void FollowInColumnFormulas(Node table, const model::NameSet& retired, const model::ColumnChanges& changes);

}  // namespace ledgerbridge::spreadsheet::xlsx

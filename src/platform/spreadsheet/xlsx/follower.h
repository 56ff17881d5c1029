#pragma once

#include "platform/spreadsheet/model/references.h"
#include "platform/spreadsheet/xlsx/xml_tree.h"

namespace ledgerbridge::spreadsheet::xlsx {

/// Makes the ranges, formulas and anchors in a sheet's part, or in one of its drawings, charts, comments or
/// tables, follow an edit. What applied only to removed cells goes. Gives whether anything changed.
bool FollowInTree(Node root, const model::SheetEdit& edit, model::Home home);

}  // namespace ledgerbridge::spreadsheet::xlsx

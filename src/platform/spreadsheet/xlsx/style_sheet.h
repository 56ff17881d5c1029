#pragma once

#include <optional>
#include <string>

#include "platform/spreadsheet/model/styles.h"
#include "platform/spreadsheet/xlsx/schema.h"
#include "platform/spreadsheet/xlsx/xml_tree.h"

namespace ledgerbridge::spreadsheet::xlsx {

/// The fonts and formats of a style sheet. Supplies in the tree what the file left out, and mends ids that
/// point nowhere.
model::Styles ReadStyles(Tree& tree, const Dialect& dialect);

/// The styles part: the tree that `ReadStyles` left, or an empty one, with the changes and additions of
/// `folded`. Nothing when that is more than Excel takes.
std::optional<std::string> WriteStyles(const Tree& loaded, const model::Styles& styles,
                                       const model::FoldedStyles& folded, const Dialect& dialect);

}  // namespace ledgerbridge::spreadsheet::xlsx

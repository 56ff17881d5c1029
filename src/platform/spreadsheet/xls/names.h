#pragma once

#include <string_view>

#include "platform/spreadsheet/xls/formula.h"

namespace ledgerbridge::spreadsheet::xls {

/// The name of the range that a sheet's filter works on.
inline constexpr std::string_view kFilterRangeName = "_xlnm._FilterDatabase";

/// Adds a defined name whose formula is still `encoded`: it may mention names that come later.
void ReadName(const Record& record, model::Workbook& book);
void DecodeNames(model::Workbook& book, FormulaDecoder& decoder);

/// Writes every name of the scope's book, so that formulas can count in them.
void WriteNames(RecordWriter& out, const FormulaScope& scope);

}  // namespace ledgerbridge::spreadsheet::xls

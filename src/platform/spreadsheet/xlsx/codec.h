#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/spreadsheet/load_failure.h"
#include "platform/spreadsheet/model/workbook.h"

namespace ledgerbridge::spreadsheet::xlsx {

/// The workbook in the bytes of an .xlsx file; nothing when they are damaged, encrypted or of another format,
/// and then `failure`, when given, says which.
std::optional<model::Workbook> Read(std::string_view file, LoadFailure* failure = nullptr);

/// The bytes of an .xlsx file; nothing when the book holds more than the format can.
std::optional<std::string> Write(const model::Workbook& book);

}  // namespace ledgerbridge::spreadsheet::xlsx

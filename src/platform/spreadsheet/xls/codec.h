#pragma once

#include <optional>
#include <string_view>

#include "platform/spreadsheet/load_failure.h"
#include "platform/spreadsheet/model/workbook.h"

namespace ledgerbridge::spreadsheet::xls {

/// The workbook in the bytes of an .xls file; nothing when they are damaged, encrypted or of another format,
/// and then `failure`, when given, says which.
std::optional<model::Workbook> Read(std::string_view file, LoadFailure* failure = nullptr);

/// False, with the file as it was, when the book holds more than the format can or the disk refuses it.
[[nodiscard]] bool Save(const model::Workbook& book, TextView path);

}  // namespace ledgerbridge::spreadsheet::xls

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/spreadsheet/model/workbook.h"

namespace ledgerbridge::spreadsheet::xls {

/// The workbook in the bytes of an .xls file; nothing when they are damaged, encrypted or of another format.
std::optional<model::Workbook> Read(std::string_view file);

/// The bytes of an .xls file; nothing when the book holds more than the format can.
std::optional<std::string> Write(const model::Workbook& book);

}  // namespace ledgerbridge::spreadsheet::xls

#include "platform/spreadsheet/xls/codec.h"

// TEMPORARY: delete this file when the .xls codec arrives.

namespace ledgerbridge::spreadsheet::xls {

[[gnu::weak]] std::optional<model::Workbook> Read(std::string_view) {
    return std::nullopt;
}

[[gnu::weak]] std::optional<std::string> Write(const model::Workbook&) {
    return std::nullopt;
}

}  // namespace ledgerbridge::spreadsheet::xls

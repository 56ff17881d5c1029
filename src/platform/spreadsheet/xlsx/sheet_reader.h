#pragma once

#include <cstddef>
#include <string_view>

#include "platform/spreadsheet/model/workbook.h"
#include "platform/spreadsheet/xlsx/package_reader.h"

namespace ledgerbridge::spreadsheet::xlsx {

/// What the sheets of one file share while it is read.
struct ReadContext {
    PackageReader& package;
    Budget& budget;
    /// Its styles and shared strings are read first.
    model::Workbook& book;
    std::size_t sharedStringCount = 0;
    bool datesFrom1904 = false;
};

/// Reads the cells, columns, merges and footer of part `name` into `sheet`; gives the rest of the part.
Tree ReadSheet(ReadContext& context, std::string_view name, model::Worksheet& sheet);

}  // namespace ledgerbridge::spreadsheet::xlsx

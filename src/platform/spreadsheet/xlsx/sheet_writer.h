#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/spreadsheet/xlsx/extras.h"
#include "platform/spreadsheet/xlsx/tables.h"

namespace ledgerbridge::spreadsheet::xlsx {

/// Numbers the texts that cells use as they are met, and writes them.
class SharedStrings {
public:
    explicit SharedStrings(const model::StringTable& strings)
        : strings_(strings), indexes_(strings.size(), kUnused) {}

    std::uint32_t IndexOf(model::TextId id);
    std::string PartXml(const Dialect& dialect) const;

private:
    static constexpr std::uint32_t kUnused = UINT32_MAX;

    const model::StringTable& strings_;
    std::vector<std::uint32_t> indexes_;
    std::vector<model::TextId> used_;
    std::size_t uses_ = 0;
};

/// What the sheets of one file share while it is written.
struct WriteContext {
    const model::Workbook& book;
    const Dialect& dialect;
    model::FoldedStyles styles;
    SharedStrings strings;
    model::NameSet retiredTables;
    /// Columns removed by edits, and those renamed as writing the tables finds, before the formulas that name
    /// them are written.
    model::ColumnChanges columnChanges;
    /// The header cells of tables that say what their columns are named, by sheet.
    std::map<const model::Worksheet*, HeaderTexts> headerTexts;
};

/// The formula as it is to be saved, after what has become of the tables and their columns.
std::string FollowTables(std::string_view formula, const WriteContext& context);

/// The part of a sheet. `links` are the relationships that are written with it.
std::string WriteSheet(WriteContext& context, const model::Worksheet& sheet, const SheetExtras& extras,
                       const Relationships& links);

}  // namespace ledgerbridge::spreadsheet::xlsx

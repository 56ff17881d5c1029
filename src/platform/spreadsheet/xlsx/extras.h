#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/spreadsheet/model/workbook.h"
#include "platform/spreadsheet/xlsx/package.h"
#include "platform/spreadsheet/xlsx/schema.h"

// What an .xlsx file holds beyond the model.

namespace ledgerbridge::spreadsheet::xlsx {

/// The book and its sheets share it.
struct Carried {
    Package package;
    /// Tables that are gone. Excel will not open a formula that names what a table does not have, so their
    /// names read "#REF!" in formulas, as do columns that are gone.
    model::NameSet retiredTables;
    model::ColumnChanges removedColumns;
};

struct SheetExtras final : model::Extras {
    void Follow(const model::SheetEdit& edit, model::Home home) override;
    std::unique_ptr<model::Extras> CopyForSheet() const override;

    std::shared_ptr<Carried> carried;
    /// The sheet's part, without its cells, columns and merges. Empty for a code module, which has none.
    Tree tree;
    Relationships relationships;
    /// Empty for a plain worksheet.
    std::string relationshipType;
    std::string contentType;
    /// What other parts know the sheet by; 0 when it has none yet.
    std::uint32_t id = 0;
    /// In a copy, the tables that stayed with the original; they count as retired here.
    model::NameSet tablesLeftBehind;
};

struct BookExtras final : model::Extras {
    void Follow(const model::SheetEdit& edit, model::Home home) override;

    std::shared_ptr<Carried> carried = std::make_shared<Carried>();
    const Dialect* dialect = &kTransitional;
    std::string partName = "xl/workbook.xml";
    std::string contentType = ContentTypeOf("sheet.main");
    /// The workbook's part, without its sheets and names. This and `styles` are empty in a new book.
    Tree workbook;
    Tree styles;
    /// Without those to the parts that the model took.
    Relationships packageRelationships;
    Relationships relationships;
    std::vector<std::string> loosePictures;
};

}  // namespace ledgerbridge::spreadsheet::xlsx

#pragma once

#include <vector>

#include "platform/spreadsheet/xls/carried.h"

namespace ledgerbridge::spreadsheet::xls {

/// The conditional formats, hyperlinks and validations of a sheet. Each moves with its cells and goes with
/// the last of them.
class Annotations {
public:
    /// Throws for a damaged record, and then keeps nothing of it.
    void Read(const Record& record, int sheet, FormulaDecoder& decoder);
    void Follow(const model::SheetEdit& edit, model::Home home);
    void Write(RecordWriter& out, const FormulaScope& scope, int sheet) const;

private:
    struct Annotation {
        /// Never empty.
        std::vector<Range> ranges;
        std::vector<CarriedRecord> records;

        /// False when no cell is left.
        bool Move(const model::Shift& shift);
    };

    void ReadConditionalRule(const Record& record, int sheet, FormulaDecoder& decoder);
    void ReadValidation(const Record& record, int sheet, FormulaDecoder& decoder);

    std::vector<Annotation> conditionalFormats_;
    std::vector<Annotation> hyperlinks_;
    std::vector<Annotation> validations_;
    /// How many more rules belong to the last conditional format.
    int rulesToCome_ = 0;
};

}  // namespace ledgerbridge::spreadsheet::xls

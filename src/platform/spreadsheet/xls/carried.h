#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/spreadsheet/xls/formula.h"

// Records that the model has no place for, on their way from the loaded file to the saved one.

namespace ledgerbridge::spreadsheet::xls {

/// A record that may hold formulas, which follow the edits of sheets. One that cannot becomes "#REF!".
class CarriedRecord {
public:
    explicit CarriedRecord(const Record& record);

    RecordId id() const { return id_; }
    const std::string& body() const { return body_; }
    std::string& body() { return body_; }
    /// Records without formulas that are written right after this one.
    RecordWriter& following() { return following_; }

    /// Declares a formula, after those that stand before it in the body. Gives the position of its end.
    std::size_t AddFormula(std::size_t sizeAt, std::size_t codeAt, const FormulaSite& site,
                           FormulaDecoder& decoder);
    /// The formulas apply to many cells: spells them as seen from `from`, which an edit is moving to `to`.
    void Rebase(const Range& from, const Range& to);
    void Follow(const model::SheetEdit& edit, model::Home home);

    /// The body with the formulas as they are now, for that sheet.
    std::string CurrentBody(const FormulaScope& scope, int sheet) const;
    void Write(RecordWriter& out, std::string_view body) const;

private:
    struct EmbeddedFormula {
        std::size_t sizeAt;
        std::size_t codeAt;
        FormulaSite site;
        model::Formula formula;
    };

    RecordId id_;
    std::string body_;
    RecordWriter following_;
    std::vector<EmbeddedFormula> formulas_;
};

/// A record of settings, in a table that lists them in the order that Excel demands.
struct Setting {
    static constexpr std::size_t kAnySize = 0;
    /// As a size: every record of this kind is written, not only the last.
    static constexpr std::size_t kRepeated = 0xFFFF;

    RecordId id;
    std::size_t size = kAnySize;
    /// The one field of a record that must be there, for when the file has none.
    std::optional<u16> fallback;
};

/// The records of a book or a sheet that stay as they are. A writer picks those that it knows to be safe.
class Settings {
public:
    void Keep(const Record& record) { records_.PutCopy(record); }
    void Erase(RecordId id);

    std::vector<Record> All(RecordId id) const;
    /// The body of the last such record, cut or filled up from `fallback` to the size of that.
    std::string BodyOr(RecordId id, std::string fallback) const;
    void Write(RecordWriter& out, std::span<const Setting> table) const;
    void Write(RecordWriter& out, const Setting& setting) const;

private:
    RecordWriter records_;
};

}  // namespace ledgerbridge::spreadsheet::xls

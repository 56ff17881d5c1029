#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/spreadsheet/model/workbook.h"
#include "platform/spreadsheet/xls/links.h"

// Formulas between tokens and A1 text. Another workbook is spelt by its number among the external books, as
// in .xlsx: "[1]Sheet1!A1", "[1]!Name"; "[0]" is the book itself.

namespace ledgerbridge::spreadsheet::xls {

struct Tokens {
    std::string code;
    /// The constant arrays of `code`, which follow it in the file.
    std::string data;

    /// The size of the code, the code and the data: the form in most records and in `Formula::encoded`.
    std::string Packed() const { return Bytes(u16(code.size()), code, data); }
    static Tokens Unpack(std::string_view packed);
};

/// What a formula is for. That decides the classes of its operands and how references are stored.
enum class FormulaKind {
    Cell,
    Array,
    /// Shared by cells, or the test of a validation: relative references are offsets from the cell.
    Shared,
    /// Of a conditional format: as `Shared`, but calculated like an array formula.
    Condition,
    /// The source of a validation's list: as `Shared`, but it gives a reference.
    List,
    Name,
    /// What a chart or a control is tied to.
    Link,
};

/// Where a formula stands.
struct FormulaSite {
    FormulaKind kind = FormulaKind::Cell;
    /// The sheet whose local names it sees.
    std::optional<int> sheet;
    int row = 0;
    int col = 0;

    bool UsesOffsets() const {
        return kind == FormulaKind::Shared || kind == FormulaKind::Condition || kind == FormulaKind::List;
    }
};

/// The sheets and names that the formulas of a book can mention, as they are when it is made.
class FormulaScope {
public:
    /// Both must outlive the scope.
    FormulaScope(const model::Workbook& book, Links& links);

    const model::Workbook& book() const { return book_; }
    Links& links() const { return links_; }

    std::optional<int> FindSheet(std::string_view name) const;
    /// The index of the name that is local to `sheet` or else global.
    std::optional<int> FindName(std::string_view name, std::optional<int> sheet) const;

    // A linked book is known here by its index in the table of links.
    /// The number that stands in brackets.
    int BookNumber(u16 book) const { return bookNumbers_[book]; }
    std::optional<u16> FindBook(int number) const;
    std::optional<int> FindLinkedSheet(u16 book, std::string_view name) const;
    std::optional<int> FindLinkedName(u16 book, std::string_view name) const;
    std::optional<u16> addInBook() const { return addInBook_; }

private:
    /// Positions by an owner and a `NameKey`.
    using Directory = std::map<std::pair<int, std::string>, int>;

    const model::Workbook& book_;
    Links& links_;
    Directory sheets_;
    Directory names_;
    Directory linkedNames_;
    std::vector<int> bookNumbers_;
    std::vector<u16> externalBooks_;
    std::optional<u16> addInBook_;
};

/// Turns the tokens of one file into formulas.
class FormulaDecoder {
public:
    FormulaDecoder(const FormulaScope& scope, std::size_t streamSize);

    /// Tokens that cannot be spelt give no text. They are kept as `encoded`, like all that stay valid while
    /// names come and go. Throws when a file's formulas unfold to more text than any real file's do.
    model::Formula Decode(const Tokens& tokens, const FormulaSite& site);

private:
    const FormulaScope& scope_;
    std::ptrdiff_t budget_;
};

/// The formula's own tokens, or else new ones from its text; nothing when the format cannot express it.
std::optional<Tokens> Encode(const model::Formula& formula, const FormulaSite& site,
                             const FormulaScope& scope);

}  // namespace ledgerbridge::spreadsheet::xls

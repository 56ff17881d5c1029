/*
 * Indexes the sheets and names that a book's formulas can mention, so that a name in a formula's
 * text becomes a position by a map lookup. The constructor fills the tables once, from the model
 * and then from the linked books, and the Find methods only read them, so a sheet added later is
 * not found. Packed tokens are also split into code and data here.
 */
#include "platform/spreadsheet/xls/formula.h"

namespace ledgerbridge::spreadsheet::xls {
namespace {

/// The owner of the book's own sheets and of its global names.
constexpr int kThisBook = -1;

std::optional<int> Find(const auto& directory, int owner, std::string_view name) {
    const auto found = directory.find({owner, model::NameKey(name)});
    return found != directory.end() ? std::optional(found->second) : std::nullopt;
}

// The first of two equal keys keeps its position, so looking up a duplicate gives the earlier one.
void Enter(auto& directory, int owner, std::string_view name, std::size_t position) {
    directory.try_emplace({owner, model::NameKey(name)}, static_cast<int>(position));
}

}  // namespace

Tokens Tokens::Unpack(std::string_view packed) {
    FieldReader in(packed);
    std::string code = in.ReadBytes(in.Read<u16>());
    return {std::move(code), std::string(in.rest())};
}

FormulaScope::FormulaScope(const model::Workbook& book, Links& links) : book_(book), links_(links) {
    // The owner -1 cannot meet the index of a linked book, which is unsigned, so both share
    // `sheets_`.
    for (std::size_t i = 0; i < book.sheets.size(); ++i) Enter(sheets_, kThisBook, book.sheets[i]->name, i);
    for (std::size_t i = 0; i < book.names.size(); ++i) {
        Enter(names_, book.names[i].sheet.value_or(kThisBook), book.names[i].name, i);
    }
    for (const LinkedBook& linked : links.books()) {
        const auto index = u16(bookNumbers_.size());
        for (std::size_t i = 0; i < linked.sheets.size(); ++i) Enter(sheets_, index, linked.sheets[i], i);
        for (std::size_t i = 0; i < linked.names.size(); ++i) Enter(linkedNames_, index, linked.names[i], i);
        if (linked.kind == LinkedBook::Kind::AddIns && !addInBook_) addInBook_ = index;
        const bool external = linked.kind == LinkedBook::Kind::External;
        if (external) externalBooks_.push_back(index);
        // External books count from 1 and the others get 0: with add-ins between two external
        // books the numbers are 1, 0, 2, and `FindBook(2)` gives index 2.
        bookNumbers_.push_back(external ? static_cast<int>(externalBooks_.size()) : 0);
    }
}

std::optional<int> FormulaScope::FindSheet(std::string_view name) const {
    return Find(sheets_, kThisBook, name);
}

std::optional<int> FormulaScope::FindName(std::string_view name, std::optional<int> sheet) const {
    const std::optional<int> local = sheet ? Find(names_, *sheet, name) : std::nullopt;
    return local ? local : Find(names_, kThisBook, name);
}

std::optional<u16> FormulaScope::FindBook(int number) const {
    if (number < 1 || number > std::ssize(externalBooks_)) return std::nullopt;
    return externalBooks_[number - 1];
}

std::optional<int> FormulaScope::FindLinkedSheet(u16 book, std::string_view name) const {
    return Find(sheets_, book, name);
}

std::optional<int> FormulaScope::FindLinkedName(u16 book, std::string_view name) const {
    return Find(linkedNames_, book, name);
}

}  // namespace ledgerbridge::spreadsheet::xls

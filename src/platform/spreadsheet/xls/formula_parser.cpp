/*
 * Turns the text of a formula into a tree of expressions whose nodes carry the bytes that follow
 * each token. The parser keeps a view of the unread text and shortens it from the front:
 * ParseOperand picks the kind of operand, and Parse joins operands by how tightly their operators
 * bind. Where a word can mean several things, the start is remembered and restored before the next
 * reading is tried. References to sheets and linked names may add entries to the scope's link
 * table, so a table written before the last formula is parsed would lack them.
 */
#include "platform/spreadsheet/xls/formula_parser.h"

#include <charconv>
#include <cmath>

namespace ledgerbridge::spreadsheet::xls {
namespace {

// Both are beyond what Excel accepts, and bound the recursion over the result.
constexpr int kDeepestNesting = 160;
// Operators of equal binding nest to the left without deepening the parser: 1+1+1 never goes below
// depth 2, yet each plus adds a level to the tree. They need a limit of their own, counted over
// the whole formula.
constexpr int kMostOperators = 1800;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsCapital(char c) {
    return c >= 'A' && c <= 'Z';
}

bool IsWordCharacter(char c) {
    return IsDigit(c) || IsCapital(c) || (c >= 'a' && c <= 'z') || static_cast<u8>(c) >= 0x80 ||
           std::string_view("_.\\?$").find(c) != std::string_view::npos;
}

/// A cell, a column or a row.
struct Address {
    Corner corner;
    bool hasRow = false;
    bool hasCol = false;

    bool IsCell() const { return hasRow && hasCol; }
};

// Accepts a word only as a whole: "B7" is a cell, "$B" a column, "7" a row, while "B7x" is
// nothing. Rows and columns are stored from zero, so "B7" becomes column 1, row 6.
std::optional<Address> ParseAddress(std::string_view word) {
    const auto takeDollar = [&] { return word.starts_with('$') && (word.remove_prefix(1), true); };
    Address address;
    bool absolute = takeDollar();
    int col = 0;
    // Letters are digits from 1 to 26: "AB" gives 1 * 26 + 2 = 28, stored as 27. The loop ends
    // once the last column is reached, so a long word cannot overflow `col`, and letters left over
    // fail as a row number.
    for (; !word.empty() && IsCapital(word.front()) && col <= kLastCol; word.remove_prefix(1)) {
        col = col * 26 + (word.front() - 'A' + 1);
    }
    if (col > kLastCol + 1) return std::nullopt;
    if (col > 0) {
        address = {.corner = {.col = u8(col - 1), .relativeCol = !absolute}, .hasCol = true};
        if (word.empty()) return address;
        absolute = takeDollar();
    }
    int row = 0;
    const char* end = word.data() + word.size();
    // `row` stays 0 when there are no digits or too many for an int, so the test against 1 rejects
    // both.
    if (std::from_chars(word.data(), end, row).ptr != end || row < 1 || row > kLastRow + 1)
        return std::nullopt;
    address.corner.row = u16(row - 1);
    // Without a column this is the dollar taken at the start, so "$7" is an absolute row.
    address.corner.relativeRow = !absolute;
    address.hasRow = true;
    return address;
}

Expression Apply(Token token, Expression operand) {
    Expression result{token};
    result.operands.push_back(std::move(operand));
    return result;
}

class Parser {
public:
    Parser(std::string_view text, const FormulaSite& site, const FormulaScope& scope,
           const model::LostRanges& lostRanges)
        : rest_(text), site_(site), scope_(scope), lostRanges_(lostRanges) {}

    Expression ParseAll() {
        Expression result = Parse(Binding::Comparison, Comma::Unites);
        Require(rest_.empty(), "a formula ends after its expression");
        return result;
    }

private:
    // In a list of arguments a comma ends the argument; elsewhere it is the union operator.
    // SUM(A1,B2) has two arguments, SUM((A1,B2)) has one.
    enum class Comma { Unites, Separates };

    bool Take(std::string_view symbol) {
        const bool found = rest_.starts_with(symbol);
        if (found) rest_.remove_prefix(symbol.size());
        return found;
    }

    void Expect(std::string_view symbol) { Require(Take(symbol), "a formula is well formed"); }

    std::string_view TakeWord() {
        const std::string_view word =
            rest_.substr(0, std::ranges::find_if_not(rest_, IsWordCharacter) - rest_.begin());
        rest_.remove_prefix(word.size());
        return word;
    }

    /// The text after an opening `quote`.
    std::string TakeQuoted(std::string_view quote) {
        std::string text;
        for (;; text += quote) {
            const std::size_t end = rest_.find(quote);
            Require(end != std::string_view::npos, "a quote is closed");
            text += rest_.substr(0, end);
            rest_.remove_prefix(end + quote.size());
            if (!Take(quote)) return text;
        }
    }

    double TakeNumber() {
        double number = 0;
        const auto [end, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), number);
        Require(error == std::errc() && std::isfinite(number), "a number is well formed");
        rest_.remove_prefix(end - rest_.data());
        return number;
    }

    std::optional<u8> TakeError() {
        for (const ErrorValue& error : kErrorValues) {
            if (Take(error.name)) return error.code;
        }
        return std::nullopt;
    }

    const BinaryOperator* TakeOperator(Binding least, Comma comma) {
        // The first symbol that matches decides, even when it is then refused. So the table must
        // have "<=" before "<", or "A1<=2" would be split after the "<".
        for (const BinaryOperator& candidate : kBinaryOperators) {
            if (!rest_.starts_with(candidate.symbol)) continue;
            if (candidate.binding < least || (candidate.token == Token::Union && comma == Comma::Separates))
                break;
            rest_.remove_prefix(candidate.symbol.size());
            return &candidate;
        }
        return nullptr;
    }

    /// An expression whose operators bind at least as tightly as `least`.
    Expression Parse(Binding least, Comma comma) {
        Require(++depth_ <= kDeepestNesting, "a formula is not nested too deeply");
        Expression left = Take("-")   ? Apply(Token::Minus, Parse(Binding::Sign, comma))
                          : Take("+") ? Apply(Token::Plus, Parse(Binding::Sign, comma))
                                      : ParseOperand();
        while (true) {
            if (least <= Binding::Percent && Take("%")) {
                left = Apply(Token::Percent, std::move(left));
            } else if (const BinaryOperator* found = TakeOperator(least, comma)) {
                left = Apply(found->token, std::move(left));
                // The right side must bind more tightly than this operator, which makes equal
                // operators group from the left: in 1-2-3 the right side of the first minus is
                // only 2, and the loop then applies the second minus to (1-2).
                left.operands.push_back(Parse(Binding{static_cast<int>(found->binding) + 1}, comma));
            } else {
                break;
            }
            Require(++operators_ <= kMostOperators, "a formula is not too long");
        }
        --depth_;
        return left;
    }

    Expression ParseOperand() {
        if (Take("(")) {
            Expression inner = Parse(Binding::Comparison, Comma::Unites);
            Expect(")");
            return Apply(Token::Parentheses, std::move(inner));
        }
        if (Take("\"")) return {Token::Text, TextBytes<u8>(TakeQuoted("\""))};
        if (Take("{")) return ParseArray();
        if (const std::optional<u8> error = TakeError()) return ErrorOperand(*error);
        if (const std::optional<SheetSpan> span = TakeQualifier()) return ParseQualified(*span);
        // References go before numbers because "1:3" means three rows. A lone "1" is no reference,
        // and TakeReference puts it back for the number below. Numbers in turn go before words, as
        // digits are word characters too.
        if (std::optional<Expression> reference = TakeReference(std::nullopt)) return std::move(*reference);
        if (!rest_.empty() && (IsDigit(rest_.front()) || rest_.front() == '.'))
            return NumberOperand(TakeNumber());
        return ParseWord(TakeWord());
    }

    static Expression NumberOperand(double number) {
        // The sign is a token of its own, so `number` is not negative here. Whole numbers up to
        // 65535 fit the two-byte token; 65536 and 0.5 need the eight-byte one.
        if (number <= 0xFFFF && number == std::floor(number)) return {Token::Integer, Bytes(u16(number))};
        return {Token::Number, Bytes(number)};
    }

    /// Whether the next "#REF!" stands for a range; each is asked for once, in turn.
    bool NextLostIsRange() { return lost_ < lostRanges_.size() && lostRanges_[lost_++]; }

    /// Names and links hold no reference without a sheet, not even a deleted one.
    Expression ErrorOperand(u8 code) {
        if (code != kDeletedReference.code) return {Token::Error, Bytes(code)};
        if (site_.kind != FormulaKind::Name && site_.kind != FormulaKind::Link) {
            return NextLostIsRange() ? Expression{Token::DeletedArea, Bytes(u32{0}, u32{0})}
                                     : Expression{Token::DeletedCell, Bytes(u32{0})};
        }
        return DeletedOn({scope_.links().OwnBook(), SheetSpan::kDeleted, SheetSpan::kDeleted});
    }

    Expression DeletedOn(const SheetSpan& span) {
        const u16 index = scope_.links().IndexOf(span);
        if (NextLostIsRange()) return {Token::DeletedLinkedArea, Bytes(index, u32{0}, u32{0})};
        return {Token::DeletedLinkedCell, Bytes(index, u32{0})};
    }

    Expression ParseArray() {
        std::string elements;
        std::size_t rows = 0;
        std::size_t cols = 0;
        do {
            std::size_t count = 0;
            do {
                elements += TakeElement();
                ++count;
            } while (Take(","));
            // The first row sets the width: {1,2;3,4} passes, {1,2;3} fails when the second row
            // counts 1 against 2.
            Require(rows++ == 0 || count == cols, "an array is a rectangle");
            cols = count;
        } while (Take(";"));
        Expect("}");
        Require(cols <= kLastCol + 1u && rows <= kLastRow + 1u, "an array fits a sheet");
        // Counts are stored less one, so a 2 by 2 array has 1 and 1. The check above keeps either
        // from being cut off by its cast.
        return {Token::Array, std::string(7, '\0'), Bytes(u8(cols - 1), u16(rows - 1), elements)};
    }

    std::string TakeElement() {
        if (Take("\"")) return Bytes(ElementType::Text, TextBytes<u16>(TakeQuoted("\"")));
        if (Take("TRUE")) return Bytes(ElementType::Boolean, u32{1}, u32{0});
        if (Take("FALSE")) return Bytes(ElementType::Boolean, u32{0}, u32{0});
        if (const std::optional<u8> error = TakeError()) {
            // The answer is not needed, but this "#REF!" has its own entry in the list. Without
            // the call, those that follow would get the wrong one.
            if (*error == kDeletedReference.code) NextLostIsRange();
            return Bytes(ElementType::Error, u32{*error}, u32{0});
        }
        return Bytes(ElementType::Number, TakeNumber());
    }

    /// The book and the sheets before a "!".
    std::optional<SheetSpan> TakeQualifier() {
        if (Take("'")) {
            const std::string qualifier = TakeQuoted("'");
            Expect("!");
            return Resolve(qualifier);
        }
        const std::string_view start = rest_;
        const bool inOtherBook = Take("[");
        if (inOtherBook) {
            TakeWord();
            Expect("]");
        }
        // In "A1:Sheet2!B2" the colon is an operator.
        const std::string_view first = TakeWord();
        if (rest_.starts_with(':') && (inOtherBook || IsSheetRatherThanCell(first)) && Take(":")) TakeWord();
        const std::string_view qualifier = start.substr(0, start.size() - rest_.size());
        if (Take("!")) return Resolve(qualifier);
        rest_ = start;
        return std::nullopt;
    }

    bool IsSheetRatherThanCell(std::string_view word) const {
        const std::optional<Address> address = ParseAddress(word);
        // A word that is also a cell's address counts as the cell, so "A1:B2" stays a range even
        // if a sheet is called A1.
        return !(address && address->IsCell()) && scope_.FindSheet(word);
    }

    SheetSpan Resolve(std::string_view qualifier) {
        // "[2]Jan:Mar" gives book 2 and leaves "Jan:Mar". Without brackets, or with "[0]", the
        // number is 0 and means the own book.
        int number = 0;
        if (const std::size_t end = qualifier.find(']');
            qualifier.starts_with('[') && end != qualifier.npos) {
            std::from_chars(qualifier.data() + 1, qualifier.data() + end, number);
            qualifier.remove_prefix(end + 1);
        }
        const std::optional<u16> book = number == 0 ? scope_.links().OwnBook() : scope_.FindBook(number);
        Require(book.has_value(), "a linked book exists");
        // "[2]!Total" names a book and no sheet; the span then keeps its whole-book bounds, which
        // ParseQualified tests for.
        if (qualifier.empty()) return {*book};

        const auto find = [&](std::string_view name) {
            const std::optional<int> sheet =
                number == 0 ? scope_.FindSheet(name) : scope_.FindLinkedSheet(*book, name);
            Require(sheet.has_value(), "a sheet exists");
            return u16(*sheet);
        };
        const std::size_t colon = qualifier.find(':');
        const u16 first = find(qualifier.substr(0, colon));
        return {*book, first, colon == qualifier.npos ? first : find(qualifier.substr(colon + 1))};
    }

    Expression ParseQualified(const SheetSpan& span) {
        if (Take(kDeletedReference.name)) return DeletedOn(span);
        const bool onSheet = span.first != SheetSpan::kWholeBook;
        if (onSheet) {
            if (std::optional<Expression> reference = TakeReference(span)) return std::move(*reference);
        }
        const std::string_view word = TakeWord();
        const bool own = scope_.links().books()[span.book].kind == LinkedBook::Kind::Own;
        const std::optional<int> index =
            own ? scope_.FindName(word, onSheet ? std::optional<int>(span.first) : std::nullopt)
                : scope_.FindLinkedName(span.book, word);
        return CalledOrPlain(LinkedName(span.book, index));
    }

    Expression LinkedName(u16 book, std::optional<int> index) {
        Require(index.has_value(), "a name exists");
        // The entry is for the whole book even when a sheet was written: the sheet only served to
        // choose the name. Names are counted from 1 in the token.
        return {Token::LinkedName, Bytes(scope_.links().IndexOf({book}), u32(*index + 1))};
    }

    /// An address that is not the beginning of something else, like LOG10( or a sheet's name.
    std::optional<Address> TakeAddress() {
        const std::optional<Address> address = ParseAddress(TakeWord());
        return rest_.starts_with('(') || rest_.starts_with('!') ? std::nullopt : address;
    }

    std::optional<Expression> TakeReference(const std::optional<SheetSpan>& span) {
        const std::string_view start = rest_;
        const std::optional<Address> first = TakeAddress();
        const std::string_view afterFirst = rest_;
        std::optional<Address> last = first && Take(":") ? TakeAddress() : std::nullopt;
        if (last && last->hasRow == first->hasRow && last->hasCol == first->hasCol) {
            // Whole columns such as A:C come without rows, so the last corner is stretched to the
            // sheet's end; whole rows likewise.
            if (!last->hasRow) last->corner.row = kLastRow;
            if (!last->hasCol) last->corner.col = kLastCol;
            return Reference(span, first->corner, last->corner);
        }
        const bool isCell = first && first->IsCell();
        // In "A1:INDEX(B:B,2)" the second word is a call, not an address. Going back to just after
        // A1 leaves the colon for Parse to take as an operator. A lone column or row goes back
        // entirely.
        rest_ = isCell ? afterFirst : start;
        return isCell ? std::optional(Reference(span, first->corner, std::nullopt)) : std::nullopt;
    }

    Expression Reference(const std::optional<SheetSpan>& span, const Corner& first,
                         const std::optional<Corner>& last) {
        const auto moves = [&](const Corner& c) {
            return site_.UsesOffsets() && (c.relativeRow || c.relativeCol);
        };
        const auto row = [&](const Corner& c) {
            // Offsets wrap: from a site in row 7, row 5 is stored as 0xFFFE, which is -2 in 16
            // bits. Parts with a dollar keep their plain number.
            return u16(c.row - (moves(c) && c.relativeRow ? site_.row : 0));
        };
        const auto col = [&](const Corner& c) {
            // The difference is cut to eight bits before the flags are added; otherwise a negative
            // offset would set the upper eight bits too. Column 1 seen from column 3 must be 0xFE,
            // not 0xFFFE.
            return u16(u8(c.col - (moves(c) && c.relativeCol ? site_.col : 0)) |
                       (c.relativeRow ? Corner::kRelativeRow : 0) |
                       (c.relativeCol ? Corner::kRelativeCol : 0));
        };
        const std::string cells =
            last ? Bytes(row(first), row(*last), col(first), col(*last)) : Bytes(row(first), col(first));
        if (span)
            return {last ? Token::LinkedArea : Token::LinkedCell,
                    Bytes(scope_.links().IndexOf(*span), cells)};
        // One moving corner is enough: in $A$1:B2 the first corner keeps its plain numbers inside
        // the offset token.
        if (moves(first) || (last && moves(*last)))
            return {last ? Token::OffsetArea : Token::OffsetCell, cells};
        return {last ? Token::Area : Token::Cell, cells};
    }

    Expression ParseWord(std::string_view word) {
        const bool called = rest_.starts_with('(');
        if (const Function* function = called ? FindFunction(word) : nullptr) {
            return ParseArguments({.token = Token::Call, .function = function});
        }
        if (word == "TRUE" || word == "FALSE") return {Token::Boolean, Bytes(u8(word == "TRUE"))};

        const std::optional<u16> addIns = scope_.addInBook();
        const std::optional<int> addIn = addIns ? scope_.FindLinkedName(*addIns, word) : std::nullopt;
        const std::optional<int> name = scope_.FindName(word, site_.sheet);
        // When an add-in and a defined name share a spelling, a call means the add-in and a plain
        // word the name.
        if (addIn && (called || !name)) return CalledOrPlain(LinkedName(*addIns, addIn));
        Require(name.has_value(), "a name exists");
        return CalledOrPlain({Token::Name, Bytes(u32(*name + 1))});
    }

    Expression CalledOrPlain(Expression name) {
        return rest_.starts_with('(') ? ParseArguments(Apply(Token::Call, std::move(name))) : std::move(name);
    }

    Expression ParseArguments(Expression call) {
        Expect("(");
        // F() has no arguments, so this is checked before the loop, which would read one missing
        // argument there. In F(1,,3) the middle one is such an empty expression.
        if (!Take(")")) {
            do {
                const bool missing = rest_.starts_with(',') || rest_.starts_with(')');
                call.operands.push_back(missing ? Expression{}
                                                : Parse(Binding::Comparison, Comma::Separates));
            } while (Take(","));
            Expect(")");
        }
        // For a named callee the count includes the name itself, so 29 arguments are the limit
        // there.
        const std::size_t count = call.operands.size();
        const Function* function = call.function;
        Require(function ? count >= function->fewestArguments && count <= function->mostArguments
                         : count <= kMostArguments,
                "a function has its arguments");
        return call;
    }

    std::string_view rest_;
    const FormulaSite& site_;
    const FormulaScope& scope_;
    const model::LostRanges& lostRanges_;
    std::size_t lost_ = 0;
    int depth_ = 0;
    int operators_ = 0;
};

}  // namespace

Expression ParseFormula(std::string_view text, const FormulaSite& site, const FormulaScope& scope,
                        const model::LostRanges& lostRanges) {
    return Parser(text, site, scope, lostRanges).ParseAll();
}

}  // namespace ledgerbridge::spreadsheet::xls

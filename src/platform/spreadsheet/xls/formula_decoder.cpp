/*
 * Turns the tokens of a formula, in which operands come before their operator, into A1 text.
 * Decoding walks the code once and keeps finished pieces of text on a stack: operators and calls
 * pop their operands and push the joined text, until one piece is left. Constant arrays are read
 * from a second stream, the data, in step with the code. A formula that cannot be spelt keeps its
 * tokens instead of text. The formulas decoded by one `FormulaDecoder` draw on one budget.
 */
#include <fmt/format.h>

#include <cmath>

#include "platform/spreadsheet/xls/formula.h"
#include "platform/spreadsheet/xls/functions.h"
#include "platform/spreadsheet/xls/tokens.h"

namespace ledgerbridge::spreadsheet::xls {
namespace {

// A short record can stand for a long shared formula, so the text that a file may unfold to is bounded.
constexpr std::ptrdiff_t kBaseBudget = 192 << 20;
constexpr std::ptrdiff_t kBudgetPerByte = 16;
/// What a token costs beside its text.
constexpr std::ptrdiff_t kTokenCost = 4;

// The top bit of the count byte does not belong to the count: 0x83 means 3 arguments.
constexpr u8 kArgumentCountBits = 0x7F;
constexpr std::size_t kCellSize = 4;
constexpr std::size_t kAreaSize = 8;

/// `text` between two `quote`s, those within it doubled.
std::string Quoted(std::string_view text, char quote) {
    std::string quoted(1, quote);
    for (const char c : text) quoted.append(c == quote ? 2 : 1, c);
    return quoted += quote;
}

std::string NumberText(double number) {
    // Infinity and NaN cannot be written as constants, so they end the spelling. The exponent gets
    // a capital: 1e+20 becomes 1E+20.
    Require(std::isfinite(number), "a constant is finite");
    std::string text = fmt::to_string(number);
    std::ranges::replace(text, 'e', 'E');
    return text;
}

std::string BooleanText(bool value) {
    return value ? "TRUE" : "FALSE";
}

std::string ErrorText(u8 code) {
    return std::string(FindError(&ErrorValue::code, code).name);
}

std::string ColText(const Corner& corner) {
    std::string text = corner.relativeCol ? "" : "$";
    model::AppendColumnName(text, corner.col);
    return text;
}

std::string RowText(const Corner& corner) {
    // Rows are held from 0 and spelt from 1, so an absolute row 4 gives "$5".
    return (corner.relativeRow ? "" : "$") + std::to_string(corner.row + 1);
}

std::string CellText(const Corner& corner) {
    return ColText(corner) + RowText(corner);
}

std::string AreaText(const Corner& first, const Corner& last) {
    // An area over the full width is spelt by its rows alone and one over the full height by its
    // columns, as in "$A:$C". The whole sheet meets both tests and is spelt as rows.
    if (first.col == 0 && last.col == kLastCol) return RowText(first) + ':' + RowText(last);
    if (first.row == 0 && last.row == kLastRow) return ColText(first) + ':' + ColText(last);
    return CellText(first) + ':' + CellText(last);
}

/// Spells the tokens of one formula. Throws when it cannot.
class Speller {
public:
    Speller(const Tokens& tokens, const FormulaSite& site, const FormulaScope& scope, std::ptrdiff_t& budget)
        : code_(tokens.code), data_(tokens.data), site_(site), scope_(scope), budget_(budget) {}

    std::string Spell() {
        while (!code_.AtEnd()) {
            const u8 code = code_.Read<u8>();
            budget_ -= kTokenCost;
            // The class of an operand does not show in the text, so the three classes are folded
            // into one and `SpellOperand` needs a single case for each token.
            if (code & kClassBits) {
                SpellOperand(Token((code & ~kClassBits) | kReferenceClass));
            } else {
                SpellPlain(Token{code});
            }
        }
        // An empty stack or operands left over mean that the tokens are malformed, even if each
        // could be spelt.
        Require(stack_.size() == 1, "a formula has one result");
        return std::move(stack_.back().text);
    }

    // Set once a name of this book is met. Such tokens hold the name's position in the list, which
    // changes as names come and go, so `Decode` then keeps the text alone.
    bool usesNames() const { return usesNames_; }
    /// Of each "#REF!" that has been spelt, in turn, whether a range was lost there.
    model::LostRanges lostRanges() && {
        while (!lostRanges_.empty() && !lostRanges_.back()) lostRanges_.pop_back();
        // Trailing entries for cells have been dropped: false, true, false ends as false, true,
        // and a formula that lost only cells gives an empty list.
        return std::move(lostRanges_);
    }
    /// How many bytes at the end of the data do not belong to the formula.
    std::size_t surplus() const { return data_.rest().size(); }

private:
    // A piece of finished text and how tightly its outermost operator binds, by which `PopBound`
    // decides on parentheses.
    struct Term {
        std::string text;
        Binding binding;
    };

    void Push(std::string text, Binding binding = Binding::Operand) {
        // Text is charged again whenever it becomes part of a longer piece. For 1+2 the pieces
        // cost 1, 1 and 3, and the three tokens 4 each, so 17 in all. This also bounds the copying
        // that deep nesting causes.
        budget_ -= std::ssize(text);
        Require(budget_ >= 0, "formulas are of a reasonable size");
        stack_.push_back({std::move(text), binding});
    }

    Term Pop() {
        Require(!stack_.empty(), "an operator has its operands");
        Term term = std::move(stack_.back());
        stack_.pop_back();
        return term;
    }

    /// The order of the tokens needs no parentheses, so a writer may have left out some that the text needs.
    std::string PopBound(Binding least) {
        Term term = Pop();
        // A percent token after the sum 1+2 finds an operand that binds too loosely, and the text
        // becomes (1+2)%.
        return term.binding < least ? '(' + term.text + ')' : std::move(term.text);
    }

    void SpellPlain(Token token) {
        switch (token) {
            case Token::Plus:
                return Push('+' + PopBound(Binding::Sign), Binding::Sign);
            case Token::Minus:
                return Push('-' + PopBound(Binding::Sign), Binding::Sign);
            case Token::Percent:
                return Push(PopBound(Binding::Percent) + '%', Binding::Percent);
            case Token::Parentheses:
                // The result counts as a plain operand, so `PopBound` adds no second pair around
                // it.
                return Push('(' + Pop().text + ')');
            case Token::Missing:
                // An omitted argument still takes a place on the stack, or the call would take a
                // wrong operand for it: IF(A1,,2).
                return Push("");
            case Token::Text:
                return Push(Quoted(code_.ReadText<u8>(), '"'));
            case Token::Attribute:
                return SpellAttribute();
            case Token::Error:
                return Push(ErrorText(Lost(code_.Read<u8>())));
            case Token::Boolean:
                return Push(BooleanText(code_.Read<u8>()));
            case Token::Integer:
                return Push(std::to_string(code_.Read<u16>()));
            case Token::Number:
                return Push(NumberText(code_.Read<double>()));
            default:
                return SpellBinary(token);
        }
    }

    void SpellBinary(Token token) {
        const BinaryOperator* found = std::ranges::find(kBinaryOperators, token, &BinaryOperator::token);
        Require(found != std::end(kBinaryOperators), "a token is known");
        // The right operand lies on top and is popped first. It must bind more tightly than the
        // operator itself, because equal operators group from the left: 1-(2-3) keeps its
        // parentheses, while (1-2)-3 is spelt 1-2-3.
        const std::string right = PopBound(Binding{static_cast<int>(found->binding) + 1});
        Push(PopBound(found->binding).append(found->symbol) + right, found->binding);
    }

    /// All but the short form of SUM only guide the calculation or lay out the text.
    void SpellAttribute() {
        const u8 flags = code_.Read<u8>();
        const std::size_t value = code_.Read<u16>();
        // A table of jumps follows, one for each branch and one more: with 3 branches, 4 entries
        // or 8 bytes are skipped. Otherwise they would be read as tokens.
        if (flags & kChooseAttribute) code_.Skip((value + 1) * sizeof(u16));
        if (flags & kSumAttribute) SpellCall(kSumFunction, 1);
    }

    void SpellOperand(Token token) {
        switch (token) {
            case Token::Array:
                // The elements stand in the data, not here. The data has no index, so arrays must
                // be read in the order of their tokens.
                code_.Skip(7);
                return Push(ArrayText());
            case Token::Call:
                return SpellCall(code_.Read<u16>(), std::nullopt);
            case Token::VariadicCall: {
                // The count comes before the function's number, so it is read in a statement of
                // its own.
                const int count = code_.Read<u8>() & kArgumentCountBits;
                return SpellCall(code_.Read<u16>(), count);
            }
            case Token::Name:
                return Push(OwnNameText(code_.Read<u32>(), /*linked=*/false));
            case Token::LinkedName:
                return Push(LinkedNameText());
            case Token::Cell:
            case Token::OffsetCell:
                return Push(ReadCell(token == Token::OffsetCell));
            case Token::Area:
            case Token::OffsetArea:
                return Push(ReadArea(token == Token::OffsetArea));
            case Token::DeletedCell:
            case Token::DeletedArea:
                lostRanges_.push_back(token == Token::DeletedArea);
                return Push(ReadDeleted(token == Token::DeletedCell ? kCellSize : kAreaSize));
            // These four announce a subexpression, which is then spelt like any other.
            case Token::CachedAreas:
                // The list of areas is not spelt, but it must be passed over, or the next constant
                // array would be read from the wrong place. Two areas take 16 bytes after their
                // count.
                data_.Skip(data_.Read<u16>() * kAreaSize);
                [[fallthrough]];
            case Token::CachedError:
            case Token::Uncached:
                code_.Skip(sizeof(u32));
                [[fallthrough]];
            case Token::Subexpression:
                return code_.Skip(sizeof(u16));
            default:
                return SpellLinkedReference(token);
        }
    }

    // Without a `count` the function's own fixed number of arguments applies. A function called by
    // name counts that name as its first operand, so a count of 3 means the name and two
    // arguments.
    void SpellCall(u16 id, std::optional<int> count) {
        const Function* function = FindFunction(id);
        Require(function || (id == kNamedFunction && count > 0), "a function is known");
        const int arguments = function ? count.value_or(function->fewestArguments) : *count - 1;
        Require(arguments <= std::ssize(stack_), "a function has its arguments");

        std::string list = "(";
        for (auto term = stack_.end() - arguments; term != stack_.end(); ++term) {
            // The comma of a union would read as a separator of arguments, so SUM of one union is
            // spelt SUM((A1,B1)).
            list += term->binding == Binding::Union ? '(' + term->text + ')' : term->text;
            if (term + 1 != stack_.end()) list += ',';
        }
        // The arguments go first, because the name of a function called by name lies beneath them
        // and is popped next.
        stack_.erase(stack_.end() - arguments, stack_.end());
        Push((function ? std::string(function->name) : Pop().text) + list + ')');
    }

    std::string ArrayText() {
        // Both dimensions are stored less one, and the elements follow row by row. Stored sizes of
        // 1 and 1 mean 2 by 2: elements 1 and 3 follow a comma and element 2 a semicolon, as in
        // {1,2;3,4}.
        const int cols = data_.Read<u8>() + 1;
        const int count = cols * (data_.Read<u16>() + 1);
        std::string text = '{' + ElementText();
        for (int i = 1; i < count; ++i) text += (i % cols ? ',' : ';') + ElementText();
        return text + '}';
    }

    std::string ElementText() {
        const auto type = data_.Read<ElementType>();
        if (type == ElementType::Number) return NumberText(data_.Read<double>());
        if (type == ElementType::Text) return Quoted(data_.ReadText<u16>(), '"');
        Require(type == ElementType::Boolean || type == ElementType::Error, "an element has a value");
        // The value is the first byte of a field as wide as a number; the whole field is consumed
        // so that the next element starts in the right place.
        const u8 value = Load<u8>(data_.ReadBytes(sizeof(double)));
        return type == ElementType::Boolean ? BooleanText(value) : ErrorText(Lost(value));
    }

    /// Offsets wrap around the edges of the sheet.
    Corner MakeCorner(u16 row, u16 colField, bool offsets) const {
        // One field holds the column in its low byte and both relative flags above it.
        Corner corner{row, u8(colField), (colField & Corner::kRelativeRow) != 0,
                      (colField & Corner::kRelativeCol) != 0};
        // Only relative parts are offsets: in a formula at row 10, a stored row of 2 means row 12
        // if relative and row 2 if absolute.
        if (offsets && corner.relativeRow) corner.row += site_.row;
        if (offsets && corner.relativeCol) corner.col += site_.col;
        return corner;
    }

    std::string ReadCell(bool offsets) {
        const u16 row = code_.Read<u16>();
        return CellText(MakeCorner(row, code_.Read<u16>(), offsets));
    }

    std::string ReadArea(bool offsets) {
        // Both rows come before both columns. The reads are spread over statements because the
        // order in which arguments are evaluated is not fixed.
        const u16 firstRow = code_.Read<u16>();
        const u16 lastRow = code_.Read<u16>();
        const Corner first = MakeCorner(firstRow, code_.Read<u16>(), offsets);
        return AreaText(first, MakeCorner(lastRow, code_.Read<u16>(), offsets));
    }

    /// A constant #REF! stands for a lost cell.
    u8 Lost(u8 error) {
        if (error == kDeletedReference.code) lostRanges_.push_back(false);
        return error;
    }

    std::string ReadDeleted(std::size_t size) {
        code_.Skip(size);
        return std::string(kDeletedReference.name);
    }

    void SpellLinkedReference(Token token) {
        Require(token >= Token::LinkedCell && token <= Token::DeletedLinkedArea, "a token is known");
        const SheetSpan& span = scope_.links().Span(code_.Read<u16>());
        // The cells are read even when the sheet is gone, so that the code moves on to the next
        // token. Linked tokens have no variant for offsets, so the kind of formula decides.
        const std::string cells =
            token == Token::LinkedCell ? ReadCell(site_.UsesOffsets())
            : token == Token::LinkedArea
                ? ReadArea(site_.UsesOffsets())
                : ReadDeleted(token == Token::DeletedLinkedCell ? kCellSize : kAreaSize);
        const bool deleted = span.first == SheetSpan::kDeleted || span.last == SheetSpan::kDeleted;
        // One #REF! gets one entry, whether the sheet, the cells or both are lost.
        if (deleted || token >= Token::DeletedLinkedCell)
            lostRanges_.push_back(token == Token::LinkedArea || token == Token::DeletedLinkedArea);
        Push(deleted ? std::string(kDeletedReference.name) : SheetsText(span) + '!' + cells);
    }

    const std::string& SheetName(const LinkedBook& book, std::size_t sheet) const {
        // The book's own sheets take their names from the model, linked ones from the table of
        // links.
        const bool own = book.kind == LinkedBook::Kind::Own;
        Require(sheet < (own ? scope_.book().sheets.size() : book.sheets.size()), "a sheet exists");
        return own ? scope_.book().sheets[sheet]->name : book.sheets[sheet];
    }

    std::string SheetsText(const SheetSpan& span) const {
        const LinkedBook& book = scope_.links().books()[span.book];
        const std::string& first = SheetName(book, span.first);
        const std::string& last = SheetName(book, span.last);
        std::string text = span.first == span.last ? first : first + ':' + last;
        if (book.kind != LinkedBook::Kind::Own)
            text = fmt::format("[{}]{}", scope_.BookNumber(span.book), text);
        // If either name needs quotes, a single pair goes around the whole, book number included:
        // '[1]My Sheet:Other'.
        const bool plain = model::QuotedSheetName(first) == first && model::QuotedSheetName(last) == last;
        return plain ? text : Quoted(text, '\'');
    }

    /// Names are numbered from 1. A chart or a control must reach even the book's own through a link.
    std::string OwnNameText(u32 number, bool linked) {
        usesNames_ = true;
        const std::vector<model::DefinedName>& names = scope_.book().names;
        Require(number >= 1 && number <= names.size(), "a name exists");
        const model::DefinedName& name = names[number - 1];
        const int index = static_cast<int>(number - 1);
        // The bare name will do only if a lookup from the formula's sheet leads back to this very
        // name. A global Rate hidden by a local Rate is spelt "[0]!Rate".
        if (scope_.FindName(name.name, site_.sheet) == index &&
            !(linked && site_.kind == FormulaKind::Link)) {
            return name.name;
        }
        // Of two names with the same key and owner only the first can be looked up. Spelling the
        // second would point the formula at the other one, so it fails instead.
        Require(scope_.FindName(name.name, name.sheet) == index, "a name is unique");
        return (name.sheet ? model::QuotedSheetName(scope_.book().sheets[*name.sheet]->name) : "[0]") + '!' +
               name.name;
    }

    std::string LinkedNameText() {
        // Only the book of the span matters here; its sheets are ignored.
        const u16 bookIndex = scope_.links().Span(code_.Read<u16>()).book;
        const LinkedBook& book = scope_.links().books()[bookIndex];
        const u32 number = code_.Read<u32>();
        if (book.kind == LinkedBook::Kind::Own) return OwnNameText(number, /*linked=*/true);

        Require(number >= 1 && number <= book.names.size(), "a name exists");
        const std::string& name = book.names[number - 1];
        if (book.kind == LinkedBook::Kind::AddIns) return name;
        Require(scope_.FindLinkedName(bookIndex, name) == static_cast<int>(number - 1), "a name is unique");
        return fmt::format("[{}]!{}", scope_.BookNumber(bookIndex), name);
    }

    FieldReader code_;
    FieldReader data_;
    const FormulaSite& site_;
    const FormulaScope& scope_;
    // Shared with the decoder, so what is spent stays spent when spelling fails, and `Decode` can
    // tell why it failed.
    std::ptrdiff_t& budget_;
    std::vector<Term> stack_;
    bool usesNames_ = false;
    model::LostRanges lostRanges_;
};

}  // namespace

// The allowance grows with the file: a stream of 1,000,000 bytes adds 16,000,000 to the base.
FormulaDecoder::FormulaDecoder(const FormulaScope& scope, std::size_t streamSize)
    : scope_(scope), budget_(kBaseBudget + kBudgetPerByte * static_cast<std::ptrdiff_t>(streamSize)) {}

model::Formula FormulaDecoder::Decode(const Tokens& tokens, const FormulaSite& site) {
    if (tokens.code.empty()) return {};
    // The tokens themselves are charged too, so formulas that fail early are not free.
    budget_ -= std::ssize(tokens.code) + std::ssize(tokens.data);
    model::Formula formula;
    Speller speller(tokens, site, scope_, budget_);
    try {
        formula.text = speller.Spell();
        formula.lostRanges = std::move(speller).lostRanges();
    } catch (const FormatError&) {
        // An overdrawn budget ends the decoding of the file. Other format errors concern this
        // formula alone and leave its text empty.
        if (budget_ < 0) throw;
    }
    // Without text the tokens are all there is, so they are kept whole, even if they use names.
    if (formula.text.empty()) {
        formula.encoded = tokens.Packed();
    } else if (!speller.usesNames()) {
        formula.encoded = tokens.Packed();
        // The data stands last in the packed form, so cutting the end removes just the bytes that
        // no token has read.
        formula.encoded.resize(formula.encoded.size() - speller.surplus());
    }
    return formula;
}

}  // namespace ledgerbridge::spreadsheet::xls

#include "platform/spreadsheet/xls/formula.h"
#include "platform/spreadsheet/xls/formula_parser.h"

namespace ledgerbridge::spreadsheet::xls {
namespace {

/// Leaves room in one record for the fields around a formula.
constexpr std::size_t kLongestFormula = kMaxRecordBody - 64;

/// What the receiver of an operand expects. Excel calculates by the classes in the tokens, so with a wrong
/// one a range is cut down to a single cell, or the formula shows #VALUE!.
struct Demand {
    OperandClass wanted = OperandClass::Value;
    /// Somewhere above, arrays are calculated: a single value is then an array too.
    bool inArray = false;

    Demand For(OperandClass operand) const {
        if (operand == OperandClass::ReferenceOrArray) return {OperandClass::Reference, true};
        return {operand, inArray || wanted == OperandClass::Array};
    }

    /// The class bits of a token that by itself gives an `offered`.
    u8 ClassBits(OperandClass offered) const {
        if (wanted == OperandClass::Reference && offered == OperandClass::Reference) return kReferenceClass;
        if (wanted == OperandClass::Reference && offered == OperandClass::Array) return kArrayClass;
        return inArray || wanted == OperandClass::Array ? kArrayClass : kValueClass;
    }
};

Demand RootDemand(FormulaKind kind) {
    switch (kind) {
        case FormulaKind::Array:
        case FormulaKind::Condition:
            return {OperandClass::Value, true};
        case FormulaKind::Name:
            return {OperandClass::Reference, true};
        case FormulaKind::List:
        case FormulaKind::Link:
            return {OperandClass::Reference, false};
        default:
            return {};
    }
}

bool IsReferenceOperator(Token token) {
    return token == Token::Union || token == Token::Intersect || token == Token::Range;
}

bool IsVolatile(const Expression& expression) {
    return (expression.function && expression.function->IsVolatile()) ||
           std::ranges::any_of(expression.operands, IsVolatile);
}

class Emitter {
public:
    Tokens EmitAll(const Expression& root, Demand demand) && {
        if (IsVolatile(root)) PutAttribute(kVolatileAttribute);
        Emit(root, demand);
        return {std::move(code_), std::move(data_)};
    }

private:
    void PutClassed(Token token, u8 classBits) { Append(code_, u8((u8(token) & ~kClassBits) | classBits)); }

    /// Gives the position after the token.
    std::size_t PutAttribute(u8 flags, u16 value = 0) {
        Append(code_, Token::Attribute, flags, value);
        return code_.size();
    }

    /// Sets the last field of the token that ends at `end`.
    void PatchDistance(std::size_t end, std::size_t distance) {
        Store(code_, end - sizeof(u16), u16(distance));
    }

    void Emit(const Expression& expression, Demand demand) {
        const Token token = expression.token;
        if (token == Token::Call) return EmitCall(expression, demand);
        if (IsReferenceOperator(token)) return EmitSubexpression(expression, demand);

        const Demand operandDemand = token == Token::Parentheses ? demand : demand.For(OperandClass::Value);
        for (const Expression& operand : expression.operands) Emit(operand, operandDemand);
        if (token < Token::Array) {
            Append(code_, token);
        } else {
            PutClassed(token, demand.ClassBits(token == Token::Array ? OperandClass::Array
                                                                     : OperandClass::Reference));
        }
        code_ += expression.fields;
        data_ += expression.data;
    }

    /// Operators on references give no class to their result; a token before them does.
    void EmitSubexpression(const Expression& expression, Demand demand) {
        PutClassed(Token::Subexpression, demand.ClassBits(OperandClass::Reference));
        Append(code_, u16{0});
        const std::size_t start = code_.size();
        EmitReferenceOperator(expression, demand.For(OperandClass::Reference));
        PatchDistance(start, code_.size() - start);
    }

    void EmitReferenceOperator(const Expression& expression, Demand demand) {
        if (!IsReferenceOperator(expression.token)) return Emit(expression, demand);
        for (const Expression& operand : expression.operands) EmitReferenceOperator(operand, demand);
        Append(code_, expression.token);
    }

    void EmitCall(const Expression& call, Demand demand) {
        const Function* function = call.function;
        const std::size_t count = call.operands.size();
        const u16 id = function ? function->id : kNamedFunction;
        const bool branches = id == kIfFunction || id == kChooseFunction;

        std::vector<std::size_t> jumps;  // Where each ends; the first follows the selector.
        for (std::size_t i = 0; i < count; ++i) {
            Emit(call.operands[i],
                 demand.For(function ? function->ArgumentClass(i) : OperandClass::Reference));
            if (branches) jumps.push_back(i > 0 ? PutAttribute(kSkipAttribute) : PutSelector(id, count - 1));
        }
        if (id == kSumFunction && count == 1) {
            PutAttribute(kSumAttribute);
        } else if (function && function->HasFixedArity()) {
            PutClassed(Token::Call, demand.ClassBits(function->ResultClass()));
            Append(code_, id);
        } else {
            PutClassed(Token::VariadicCall,
                       demand.ClassBits(function ? function->ResultClass() : OperandClass::Value));
            Append(code_, u8(count), id);
        }
        if (branches) PatchJumps(id, jumps);
    }

    std::size_t PutSelector(u16 function, std::size_t branches) {
        if (function == kIfFunction) return PutAttribute(kIfAttribute);
        PutAttribute(kChooseAttribute, u16(branches));
        return code_.append((branches + 1) * sizeof(u16), '\0').size();
    }

    /// IF and CHOOSE calculate one branch only: the selector jumps to it, and its end past the call.
    void PatchJumps(u16 function, const std::vector<std::size_t>& jumps) {
        for (std::size_t i = 1; i < jumps.size(); ++i) PatchDistance(jumps[i], code_.size() - jumps[i] - 1);
        if (function == kIfFunction) return PatchDistance(jumps[0], jumps[1] - jumps[0]);
        const std::size_t table = jumps[0] - jumps.size() * sizeof(u16);
        for (std::size_t i = 0; i < jumps.size(); ++i)
            Store(code_, table + i * sizeof(u16), u16(jumps[i] - table));
    }

    std::string code_;
    std::string data_;
};

}  // namespace

std::optional<Tokens> Encode(const model::Formula& formula, const FormulaSite& site,
                             const FormulaScope& scope) {
    if (formula.encoded.empty() && formula.text.empty()) return std::nullopt;
    try {
        Tokens tokens = formula.encoded.empty()
                            ? Emitter().EmitAll(ParseFormula(formula.text, site, scope, formula.lostRanges),
                                                RootDemand(site.kind))
                            : Tokens::Unpack(formula.encoded);
        if (tokens.code.size() + tokens.data.size() > kLongestFormula) return std::nullopt;
        return tokens;
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

}  // namespace ledgerbridge::spreadsheet::xls

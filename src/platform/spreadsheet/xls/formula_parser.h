#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/spreadsheet/xls/formula.h"
#include "platform/spreadsheet/xls/functions.h"
#include "platform/spreadsheet/xls/tokens.h"

namespace ledgerbridge::spreadsheet::xls {

/// A token with its operands. Its class is still open, as that depends on what it is handed to.
struct Expression {
    Token token = Token::Missing;
    /// What follows the token's code.
    std::string fields;
    /// The elements of a constant array.
    std::string data;
    /// Of a call; null when the first operand names the callee.
    const Function* function = nullptr;
    std::vector<Expression> operands;
};

/// Throws `FormatError` for a text that is no formula, or mentions what the scope or the format lacks.
/// `lostRanges` tell which of its "#REF!"s are ranges.
Expression ParseFormula(std::string_view text, const FormulaSite& site, const FormulaScope& scope,
                        const model::LostRanges& lostRanges = {});

}  // namespace ledgerbridge::spreadsheet::xls

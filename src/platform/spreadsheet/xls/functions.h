#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ledgerbridge::spreadsheet::xls {

/// How an operand is handed over: as a reference, as one value, or as an array of values.
enum class OperandClass : char {
    Reference = 'R',
    Value = 'V',
    Array = 'A',
    /// A reference where it is one, and an array where it is calculated: LOOKUP(2,1/(A1:A9>0),B1:B9).
    ReferenceOrArray = 'X',
};

/// A worksheet function that the file format knows by number.
struct Function {
    std::uint16_t id;
    std::string_view name;
    std::uint8_t fewestArguments;
    std::uint8_t mostArguments;
    /// The class of the result, then of each argument; the last one stands for all that follow.
    std::string_view classes;

    bool HasFixedArity() const { return fewestArguments == mostArguments; }
    OperandClass ResultClass() const { return OperandClass{classes.front()}; }
    OperandClass ArgumentClass(std::size_t index) const;
    /// Whether its result can change although no cell has.
    bool IsVolatile() const;
};

inline constexpr std::uint16_t kIfFunction = 1;
inline constexpr std::uint16_t kSumFunction = 4;
inline constexpr std::uint16_t kChooseFunction = 100;
/// Calls an add-in, a macro or a function newer than the format. Its first argument names the callee.
inline constexpr std::uint16_t kNamedFunction = 255;
inline constexpr std::uint8_t kMostArguments = 30;

/// Null for a function that is not a worksheet function.
const Function* FindFunction(std::uint16_t id);
const Function* FindFunction(std::string_view name);

}  // namespace ledgerbridge::spreadsheet::xls

#pragma once

#include <algorithm>
#include <string_view>

#include "platform/spreadsheet/xls/biff.h"

// A formula is stored as tokens in reverse Polish order.

namespace ledgerbridge::spreadsheet::xls {

enum class Token : u8 {
    SharedOrArray = 0x01,
    Table = 0x02,
    Intersect = 0x0F,
    Union = 0x10,
    Range = 0x11,
    Plus = 0x12,
    Minus = 0x13,
    Percent = 0x14,
    Parentheses = 0x15,
    Missing = 0x16,
    Text = 0x17,
    Attribute = 0x19,
    Error = 0x1C,
    Boolean = 0x1D,
    Integer = 0x1E,
    Number = 0x1F,
    // From here on a token has an operand class in `kClassBits`; these are the codes of references.
    Array = 0x20,
    Call = 0x21,
    VariadicCall = 0x22,
    Name = 0x23,
    Cell = 0x24,
    Area = 0x25,
    CachedAreas = 0x26,
    CachedError = 0x27,
    Uncached = 0x28,
    Subexpression = 0x29,
    DeletedCell = 0x2A,
    DeletedArea = 0x2B,
    OffsetCell = 0x2C,
    OffsetArea = 0x2D,
    LinkedName = 0x39,
    LinkedCell = 0x3A,
    LinkedArea = 0x3B,
    DeletedLinkedCell = 0x3C,
    DeletedLinkedArea = 0x3D,
};

inline constexpr u8 kClassBits = 0x60;
inline constexpr u8 kReferenceClass = 0x20;
inline constexpr u8 kValueClass = 0x40;
inline constexpr u8 kArrayClass = 0x60;

// The flags of `Token::Attribute`.
inline constexpr u8 kVolatileAttribute = 0x01;
inline constexpr u8 kIfAttribute = 0x02;
inline constexpr u8 kChooseAttribute = 0x04;
inline constexpr u8 kSkipAttribute = 0x08;
inline constexpr u8 kSumAttribute = 0x10;

/// The type of an element of a constant array.
enum class ElementType : u8 { Empty = 0x00, Number = 0x01, Text = 0x02, Boolean = 0x04, Error = 0x10 };

/// One corner of a reference.
struct Corner {
    // In the column field.
    static constexpr u16 kRelativeCol = 0x4000;
    static constexpr u16 kRelativeRow = 0x8000;

    u16 row = 0;
    u8 col = 0;
    bool relativeRow = false;
    bool relativeCol = false;
};

inline constexpr u16 kLastRow = 0xFFFF;
inline constexpr u8 kLastCol = 0xFF;

/// How tightly an operator binds.
enum class Binding {
    Comparison,
    Concatenation,
    Sum,
    Product,
    Power,
    Percent,
    Sign,
    Union,
    Intersection,
    Range,
    Operand,
};

struct BinaryOperator {
    Token token;
    std::string_view symbol;
    Binding binding;
};

/// A symbol stands before those that are its beginning.
inline constexpr BinaryOperator kBinaryOperators[] = {
    {Token{0x03}, "+", Binding::Sum},         {Token{0x04}, "-", Binding::Sum},
    {Token{0x05}, "*", Binding::Product},     {Token{0x06}, "/", Binding::Product},
    {Token{0x07}, "^", Binding::Power},       {Token{0x08}, "&", Binding::Concatenation},
    {Token{0x0A}, "<=", Binding::Comparison}, {Token{0x0C}, ">=", Binding::Comparison},
    {Token{0x0E}, "<>", Binding::Comparison}, {Token{0x09}, "<", Binding::Comparison},
    {Token{0x0B}, "=", Binding::Comparison},  {Token{0x0D}, ">", Binding::Comparison},
    {Token::Union, ",", Binding::Union},      {Token::Intersect, " ", Binding::Intersection},
    {Token::Range, ":", Binding::Range},
};

struct ErrorValue {
    u8 code;
    std::string_view name;
};

inline constexpr ErrorValue kDeletedReference{0x17, "#REF!"};
inline constexpr ErrorValue kBadNumber{0x24, "#NUM!"};
inline constexpr ErrorValue kNotAvailable{0x2A, "#N/A"};
inline constexpr ErrorValue kErrorValues[] = {{0x00, "#NULL!"},  {0x07, "#DIV/0!"}, {0x0F, "#VALUE!"},
                                              kDeletedReference, {0x1D, "#NAME?"},  kBadNumber,
                                              kNotAvailable};

/// The error whose `member` has this value; "#N/A" for one that the format does not know.
template <class T>
const ErrorValue& FindError(T ErrorValue::*member, const std::type_identity_t<T>& value) {
    const ErrorValue* found = std::ranges::find(kErrorValues, value, member);
    return found != std::end(kErrorValues) ? *found : kNotAvailable;
}

}  // namespace ledgerbridge::spreadsheet::xls

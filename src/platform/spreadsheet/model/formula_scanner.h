#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/spreadsheet/model/shift.h"

namespace ledgerbridge::spreadsheet::model {

/// A cell or range as a formula spells it. Its bounds are in order.
struct Area {
    enum class Shape { Cell, Cells, WholeRows, WholeCols };
    /// Which bounds bear a "$".
    struct Anchors {
        bool firstRow = false;
        bool lastRow = false;
        bool firstCol = false;
        bool lastCol = false;
    };

    Shape shape = Shape::Cell;
    Range range;
    Anchors fixed;

    std::string Text() const;
};

/// Reads the area with which `text` begins and removes it from `text`.
std::optional<Area> TakeArea(std::string_view& text, const Limits& limits);

/// Something in a formula that refers to cells or has a name.
struct Term {
    /// Offsets in the formula. The sheet prefix, if any, lies between `begin` and `body`.
    std::size_t begin = 0;
    std::size_t body = 0;
    std::size_t end = 0;
    /// Without quotes. They differ in "First:Last!A1", and are empty without a prefix.
    std::string firstSheet;
    std::string lastSheet;
    /// In another workbook, or on a sheet that is gone.
    bool foreign = false;
    std::optional<Area> area;
    /// When there is no area: the defined name, table or function.
    std::string_view name;
};

/// Finds the terms of a formula from left to right, passing over texts, numbers and operators.
class FormulaScanner {
public:
    FormulaScanner(std::string_view formula, const Limits& limits)
        : formula_(formula), rest_(formula), limits_(limits) {}

    std::optional<Term> Next();

private:
    std::size_t Offset() const { return formula_.size() - rest_.size(); }
    bool Take(std::string_view literal);
    std::string_view TakeWord();
    std::string TakeQuoted();
    void SkipBrackets();
    void TakePrefix(Term& term);

    std::string_view formula_;
    std::string_view rest_;
    Limits limits_;
};

}  // namespace ledgerbridge::spreadsheet::model

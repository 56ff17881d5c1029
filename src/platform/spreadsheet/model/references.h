#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/spreadsheet/model/shift.h"

// References in A1 form, and what becomes of them in a formula when sheets are edited.

namespace ledgerbridge::spreadsheet::model {

/// What a reference reads when what it meant is gone.
inline constexpr std::string_view kBrokenReference = "#REF!";

/// Appends "A" for column 0.
void AppendColumnName(std::string& out, int col);
/// "B3" or "B3:C4".
std::string RangeText(const Range& range);
/// Reads "B3", "$B$3:C4", "B:C" or "3:4"; nothing for anything else or beyond the limits.
std::optional<Range> ParseRange(std::string_view text, const Limits& limits);
/// The name as it stands before "!" in a formula, quoted where it must be.
std::string QuotedSheetName(std::string_view name);

/// A change to one sheet that references must follow.
struct SheetEdit {
    enum class Kind { Shift, Rename, Delete };

    Kind kind = Kind::Shift;
    /// The edited sheet before the edit: its place in the book and its name.
    int sheet = 0;
    std::string oldName;
    /// The places of all sheets, by `NameKey`, and their names in order.
    std::unordered_map<std::string, int> places;
    std::vector<std::string> names;
    Limits limits;
    Shift shift;          ///< Of a `Shift`.
    std::string newName;  ///< Of a `Rename`.
};

/// Whose cells a reference without a sheet name means.
enum class Home {
    EditedSheet,
    Elsewhere,
    /// In a defined name: those of whichever cell uses it. Bounds without "$" count from that cell, and stay.
    AnyCell,
};

/// Of each "#REF!" in a formula, in turn, whether it stands for a range that is lost; those past the end are
/// single cells.
using LostRanges = std::vector<bool>;

struct FollowedFormula {
    std::string text;
    /// Some reference could not follow, and reads "#REF!" in `text`.
    bool broken = false;
    /// Those of `text`, from those of the formula and the references that broke.
    LostRanges lostRanges;
};

/// The formula after the edit; nothing when it stays as it is.
std::optional<FollowedFormula> FollowEdit(std::string_view formula, Home home, const SheetEdit& edit,
                                          const LostRanges& lostRanges = {});

/// The formula as if copied to the cell so many rows down and columns to the right.
std::string CopiedFormula(std::string_view formula, int rows, int cols, const Limits& limits);

/// The ranges that a formula refers to, on whatever sheet.
std::vector<Range> ReferencedRanges(std::string_view formula, const Limits& limits);

/// `NameKey`s of defined names or tables.
using NameSet = std::unordered_set<std::string>;
bool UsesAnyName(std::string_view formula, const NameSet& names);
/// The formula with each use of these names, or of these tables with what follows them in brackets, read as
/// "#REF!"; nothing when it uses none. Functions of the same name stay. `lostRanges`, when given, are the
/// formula's, and become those of the result.
std::optional<std::string> BreakNames(std::string_view formula, const NameSet& names,
                                      LostRanges* lostRanges = nullptr);

/// What became of the columns of one table.
struct TableColumnChanges {
    /// By the `NameKey` of the column's old name: a new name, or nothing for a column that is gone.
    std::unordered_map<std::string, std::optional<std::string>> columns;
    /// The `NameKey`s of the old names in the table's order, wherever a column is gone; a span of columns
    /// that loses an end needs them to find its new end.
    std::vector<std::string> order;
    /// The table's totals row is gone, and with it what "Items[#Totals]" meant.
    bool lostTotals = false;
};
/// By the `NameKey` of the table.
using ColumnChanges = std::unordered_map<std::string, TableColumnChanges>;
/// The formula with its references to table columns, as in "Items[Price]" or "Items[[#This Row],[Price]]",
/// under the columns' new names. As in Excel, one that names a column that is gone reads "#REF!", and a span
/// such as "Items[[Qty]:[Tax]]" that loses an end narrows to the columns it keeps, reading "#REF!" only when
/// it keeps none. A reference to the totals row of a table that has lost it reads "#REF!" too. Nothing when
/// it names none of them.
std::optional<std::string> FollowColumns(std::string_view formula, const ColumnChanges& changes);

}  // namespace ledgerbridge::spreadsheet::model

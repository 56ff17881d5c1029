#include "platform/spreadsheet/model/references.h"

#include <algorithm>

#include "platform/spreadsheet/model/formula_scanner.h"
#include "platform/spreadsheet/model/strings.h"

namespace ledgerbridge::spreadsheet::model {
namespace {

constexpr std::string_view kBroken = kBrokenReference;

std::size_t CountLost(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = text.find(kBroken); at != text.npos; at = text.find(kBroken, at + kBroken.size()))
        ++count;
    return count;
}

/// Offers each term to `replace`, which gives its new text or nothing. Nothing when no term was replaced.
/// Each "#REF!" outside a text is in a term, so `lostRanges`, when given, are kept in step: a term that
/// gains a "#REF!" was lost whole, as a range if it was one.
template <class Replace>
std::optional<std::string> ReplaceTerms(std::string_view formula, const Limits& limits, Replace replace,
                                        LostRanges* lostRanges = nullptr) {
    std::optional<std::string> result;
    std::size_t copied = 0;
    std::size_t lostBefore = 0;
    LostRanges lostAfter;
    FormulaScanner scanner(formula, limits);
    while (const auto term = scanner.Next()) {
        const std::optional<std::string> text = replace(*term);
        const std::size_t was = CountLost(formula.substr(term->begin, term->end - term->begin));
        const std::size_t is = text ? CountLost(*text) : was;
        if (was == is) {
            for (std::size_t i = lostBefore; i < lostBefore + was; ++i)
                lostAfter.push_back(lostRanges && i < lostRanges->size() && (*lostRanges)[i]);
        } else {
            lostAfter.insert(lostAfter.end(), is, term->area && term->area->shape != Area::Shape::Cell);
        }
        lostBefore += was;
        if (!text) continue;
        if (!result) result.emplace();
        result->append(formula.substr(copied, term->begin - copied)).append(*text);
        copied = term->end;
    }
    if (result) result->append(formula.substr(copied));
    if (result && lostRanges) {
        while (!lostAfter.empty() && !lostAfter.back()) lostAfter.pop_back();
        *lostRanges = std::move(lostAfter);
    }
    return result;
}

std::string WithPrefix(std::string_view formula, const Term& term, std::string_view body) {
    return std::string(formula.substr(term.begin, term.body - term.begin)).append(body);
}

/// Whether a sheet's name must be quoted before "!", alone or as an end of "First:Last!A1", where the whole
/// span then is. Quotes never hurt, so they are left out only where a name is plainly safe.
bool NeedsQuotes(std::string_view name) {
    const auto isLetter = [](char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; };
    const auto isPlain = [&](char c) { return isLetter(c) || (c >= '0' && c <= '9') || c == '_'; };
    // Up to three letters may spell a cell ("AB1", "R1C1"), and "true" and "false" are values.
    return std::ranges::find_if_not(name, isLetter) - name.begin() <= 3 ||
           !std::ranges::all_of(name, isPlain) || SameName(name, "true") || SameName(name, "false");
}

std::string Quoted(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) quoted.append(c == '\'' ? 2 : 1, c);
    return quoted + "'";
}

/// Within the brackets of a table's reference, an apostrophe escapes these.
constexpr std::string_view kEscapedInColumns = "[]#'";

std::string ColumnName(std::string_view spelt) {
    std::string name;
    for (std::size_t i = 0; i < spelt.size(); ++i)
        name += spelt[spelt[i] == '\'' && i + 1 < spelt.size() ? ++i : i];
    return name;
}

std::string SpeltColumn(std::string_view name) {
    std::string spelt;
    for (const char c : name) {
        if (kEscapedInColumns.find(c) != std::string_view::npos) spelt += '\'';
        spelt += c;
    }
    return spelt;
}

/// Characters that a column's name cannot have in the short form "Items[Price]", which then takes brackets of
/// its own: "Items[[Unit, price]]".
constexpr std::string_view kNeedsOwnBrackets = "\t\n\r,:.[]#'\"{}$^&*+=-<>/@";

/// "[Price]" or "[[Unit, price]]", and "[@Price]" or "[@[Unit, price]]" for the row of the cell.
std::string ShortBrackets(std::string_view name, bool thisRow) {
    const bool own = name.empty() || name.front() == ' ' ||
                     name.find_first_of(kNeedsOwnBrackets) != std::string_view::npos;
    std::string text = thisRow ? "[@" : "[";
    return text.append(own ? "[" : "").append(SpeltColumn(name)).append(own ? "]]" : "]");
}

/// Whether the brackets of a table's reference, without their outer pair, mean its totals row and no other
/// part of it, as "#Totals" and "[#Totals],[Price]" do.
bool OnlyTotals(std::string_view inner) {
    bool totals = false;
    for (std::size_t at = inner.find('#'); at != inner.npos; at = inner.find('#', at + 1)) {
        if (at > 0 && inner[at - 1] == '\'') continue;
        const std::size_t end = inner.find_first_of("],", at);
        if (!SameName(inner.substr(at, end == inner.npos ? end : end - at), "#Totals")) return false;
        totals = true;
    }
    return totals;
}

/// What a table's column is after the edits.
struct ColumnAfter {
    bool isColumn = false;  ///< Not a part of the table, as "#Headers" is.
    bool changed = false;
    std::optional<std::string> name;  ///< Nothing when the column is gone.
};

/// The brackets after a table's name, such as "[Price]", "[@Price]" or "[[#Totals],[Price]:[Tax]]", with the
/// renamed columns; nothing when none is renamed, and "#REF!" when one is gone. A span of columns that loses
/// an end takes the nearest column it keeps instead, as a range of cells does.
std::optional<std::string> FollowInBrackets(std::string_view brackets, const TableColumnChanges& changes) {
    if (!brackets.starts_with('[') || !brackets.ends_with(']')) return std::nullopt;
    const auto after = [&](std::string_view spelt) {
        ColumnAfter column{.isColumn = !spelt.starts_with('#'), .name = ColumnName(spelt)};
        const auto found =
            column.isColumn ? changes.columns.find(NameKey(*column.name)) : changes.columns.end();
        if (found == changes.columns.end()) return column;
        column.changed = true;
        column.name = found->second;
        return column;
    };
    // The columns from `from` to `to` that are kept, in the table's order, as their ends are; nothing
    // when the table's order is not known or none is kept.
    const auto narrowed = [&](std::string_view from,
                              std::string_view to) -> std::optional<std::pair<std::string, std::string>> {
        const auto placeOf = [&](std::string_view spelt) {
            const std::string key = NameKey(ColumnName(spelt));
            return std::ranges::find_if(changes.order,
                                        [&](const auto& name) { return NameKey(name) == key; }) -
                   changes.order.begin();
        };
        const auto first = placeOf(from);
        const auto last = placeOf(to);
        const auto size = std::ssize(changes.order);
        if (first == size || last == size) return std::nullopt;
        const auto step = first <= last ? 1 : -1;
        std::vector<std::string> kept;
        for (auto place = first; place != last + step; place += step) {
            const auto column = after(SpeltColumn(changes.order[place]));
            if (column.name) kept.push_back(*column.name);
        }
        if (kept.empty()) return std::nullopt;
        return std::pair{kept.front(), kept.back()};
    };

    std::string_view inner = brackets.substr(1, brackets.size() - 2);
    if (changes.lostTotals && OnlyTotals(inner)) return std::string(kBroken);
    const bool thisRow = inner.starts_with('@');
    if (thisRow) inner.remove_prefix(1);
    if (const std::size_t lead = inner.find_first_not_of(' '); lead == inner.npos || inner[lead] != '[') {
        const auto column = after(inner);
        if (!column.changed) return std::nullopt;
        if (!column.name) return std::string(kBroken);
        return ShortBrackets(*column.name, thisRow);
    }

    // The items in brackets, and the text before each and after the last.
    std::vector<std::string_view> items;
    std::vector<std::string_view> gaps;
    std::size_t at = 0;
    while (at < inner.size()) {
        const std::size_t open = inner.find('[', at);
        if (open == inner.npos) break;
        std::size_t end = open + 1;
        while (end < inner.size() && inner[end] != ']') end += inner[end] == '\'' ? 2 : 1;
        end = std::min(end, inner.size());
        gaps.push_back(inner.substr(at, open - at));
        items.push_back(inner.substr(open + 1, end - open - 1));
        at = end + 1;
    }
    gaps.push_back(at < inner.size() ? inner.substr(at) : std::string_view());

    const auto trimmed = [](std::string_view text) {
        const std::size_t first = text.find_first_not_of(' ');
        return first == text.npos ? std::string_view()
                                  : text.substr(first, text.find_last_not_of(' ') - first + 1);
    };
    bool changed = false;
    bool narrowedToOne = false;
    std::size_t kept = 0;
    std::string result;
    for (std::size_t i = 0; i < items.size(); ++i) {
        result.append(gaps[i]);
        const auto column = after(items[i]);
        const bool isSpan = column.isColumn && i + 1 < items.size() && trimmed(gaps[i + 1]) == ":" &&
                            after(items[i + 1]).isColumn;
        if (!isSpan) {
            changed |= column.changed;
            if (!column.name) return std::string(kBroken);
            result.append("[").append(column.changed ? SpeltColumn(*column.name) : items[i]).append("]");
            ++kept;
            continue;
        }
        const auto other = after(items[i + 1]);
        changed |= column.changed || other.changed;
        ++kept;
        if (column.name && other.name) {
            result.append("[").append(column.changed ? SpeltColumn(*column.name) : items[i]).append("]");
            result.append(gaps[i + 1]);
            result.append("[").append(other.changed ? SpeltColumn(*other.name) : items[i + 1]).append("]");
        } else {
            const auto ends = narrowed(items[i], items[i + 1]);
            if (!ends) return std::string(kBroken);
            result.append("[").append(SpeltColumn(ends->first)).append("]");
            if (ends->first != ends->second) {
                result.append(gaps[i + 1]).append("[").append(SpeltColumn(ends->second)).append("]");
            } else {
                narrowedToOne = true;
            }
        }
        ++i;
    }
    if (!changed) return std::nullopt;
    // "Items[[Qty]:[Price]]" that keeps only Price reads "Items[Price]", as Excel writes it.
    if (narrowedToOne && kept == 1 && trimmed(gaps.front()).empty() && trimmed(gaps.back()).empty()) {
        const std::size_t open = result.find('[');
        return ShortBrackets(ColumnName(result.substr(open + 1, result.rfind(']') - open - 1)), thisRow);
    }
    return (thisRow ? "[@" : "[") + result.append(gaps.back()) + "]";
}

/// Rewrites the terms of one formula for one edit.
class Follower {
public:
    Follower(std::string_view formula, Home home, const SheetEdit& edit)
        : formula_(formula), home_(home), edit_(edit) {}

    std::optional<FollowedFormula> Run(LostRanges lostRanges) {
        auto text = ReplaceTerms(
            formula_, edit_.limits, [this](const Term& term) { return Follow(term); }, &lostRanges);
        if (!text) return std::nullopt;
        return FollowedFormula{std::move(*text), broken_, std::move(lostRanges)};
    }

private:
    std::optional<std::string> Follow(const Term& term) {
        if (term.foreign) return std::nullopt;
        if (edit_.kind == SheetEdit::Kind::Rename) return Renamed(term);
        if (term.firstSheet.empty() ? home_ != Home::EditedSheet : !Covers(term)) return std::nullopt;
        if (edit_.kind == SheetEdit::Kind::Delete) {
            return term.firstSheet == term.lastSheet ? Break(std::string(kBroken)) : Narrowed(term);
        }
        // Excel moves a reference over a span of sheets only when all of them are edited together.
        if (!SameName(term.firstSheet, term.lastSheet)) return std::nullopt;
        return term.area ? Shifted(term) : std::nullopt;
    }

    int PlaceOf(std::string_view name) const {
        const auto found = edit_.places.find(NameKey(name));
        return found == edit_.places.end() ? edit_.sheet : found->second;
    }

    /// Whether the edited sheet is the term's sheet, or one of its span of sheets.
    bool Covers(const Term& term) const {
        if (term.firstSheet == term.lastSheet) return SameName(term.firstSheet, edit_.oldName);
        const auto [first, last] = std::minmax({PlaceOf(term.firstSheet), PlaceOf(term.lastSheet)});
        return first <= edit_.sheet && edit_.sheet <= last;
    }

    /// A span of sheets loses the deleted one, as in Excel: an end moves to its neighbour within the span.
    std::optional<std::string> Narrowed(const Term& term) {
        auto [first, last] = std::minmax({PlaceOf(term.firstSheet), PlaceOf(term.lastSheet)});
        if (first == last) return Break(std::string(kBroken));
        if (first != edit_.sheet && last != edit_.sheet) return std::nullopt;
        (first == edit_.sheet ? first : last) += first == edit_.sheet ? 1 : -1;
        return SpanPrefix(edit_.names.at(first), edit_.names.at(last))
            .append(formula_.substr(term.body, term.end - term.body));
    }

    std::optional<std::string> Renamed(const Term& term) const {
        const bool isFirst = !term.firstSheet.empty() && SameName(term.firstSheet, edit_.oldName);
        const bool isLast = !term.lastSheet.empty() && SameName(term.lastSheet, edit_.oldName);
        if (!isFirst && !isLast) return std::nullopt;
        const std::string& first = isFirst ? edit_.newName : term.firstSheet;
        const std::string& last = isLast ? edit_.newName : term.lastSheet;
        return SpanPrefix(first, last).append(formula_.substr(term.body, term.end - term.body));
    }

    /// "Sheet!", "First:Last!" or "'First:Last 2'!": a span is quoted where one of its ends would be alone.
    static std::string SpanPrefix(const std::string& first, const std::string& last) {
        if (first == last) return QuotedSheetName(first).append("!");
        std::string span = first + ':' + last;
        if (NeedsQuotes(first) || NeedsQuotes(last)) span = Quoted(span);
        return span.append("!");
    }

    std::optional<std::string> Shifted(const Term& term) {
        Area area = *term.area;
        const bool fixed = edit_.shift.axis == Axis::Rows ? area.fixed.firstRow && area.fixed.lastRow
                                                          : area.fixed.firstCol && area.fixed.lastCol;
        if (home_ == Home::AnyCell && !fixed) return std::nullopt;
        const auto moved = edit_.shift.Move(area.range);
        if (moved == area.range) return std::nullopt;
        if (!moved) return Break(WithPrefix(formula_, term, kBroken));
        area.range = *moved;
        return WithPrefix(formula_, term, area.Text());
    }

    std::string Break(std::string text) {
        broken_ = true;
        return text;
    }

    std::string_view formula_;
    Home home_;
    const SheetEdit& edit_;
    bool broken_ = false;
};

}  // namespace

void AppendColumnName(std::string& out, int col) {
    if (col >= 26) AppendColumnName(out, col / 26 - 1);
    out += static_cast<char>('A' + col % 26);
}

std::string RangeText(const Range& range) {
    return Area{IsSingleCell(range) ? Area::Shape::Cell : Area::Shape::Cells, range}.Text();
}

std::optional<Range> ParseRange(std::string_view text, const Limits& limits) {
    const auto area = TakeArea(text, limits);
    if (!area || !text.empty()) return std::nullopt;
    return area->range;
}

std::string QuotedSheetName(std::string_view name) {
    return NeedsQuotes(name) ? Quoted(name) : std::string(name);
}

std::optional<FollowedFormula> FollowEdit(std::string_view formula, Home home, const SheetEdit& edit,
                                          const LostRanges& lostRanges) {
    const bool ownCellsMove = home == Home::EditedSheet && edit.kind == SheetEdit::Kind::Shift;
    if (!ownCellsMove && formula.find('!') == std::string_view::npos) return std::nullopt;
    return Follower(formula, home, edit).Run(lostRanges);
}

std::string CopiedFormula(std::string_view formula, int rows, int cols, const Limits& limits) {
    const auto copy = [&](const Term& term) -> std::optional<std::string> {
        if (!term.area) return std::nullopt;
        Area area = *term.area;
        // As in Excel, a reference that leaves the sheet comes back in on the other side.
        const auto advance = [](int& index, bool fixed, int by, int limit) {
            if (!fixed) index = ((index + by) % limit + limit) % limit;
        };
        advance(area.range.firstRow, area.fixed.firstRow, rows, limits.rows);
        advance(area.range.lastRow, area.fixed.lastRow, rows, limits.rows);
        advance(area.range.firstCol, area.fixed.firstCol, cols, limits.cols);
        advance(area.range.lastCol, area.fixed.lastCol, cols, limits.cols);
        return WithPrefix(formula, term, area.Text());
    };
    return ReplaceTerms(formula, limits, copy).value_or(std::string(formula));
}

std::vector<Range> ReferencedRanges(std::string_view formula, const Limits& limits) {
    std::vector<Range> ranges;
    FormulaScanner scanner(formula, limits);
    while (const auto term = scanner.Next()) {
        if (term->area) ranges.push_back(term->area->range);
    }
    return ranges;
}

bool UsesAnyName(std::string_view formula, const NameSet& names) {
    return !names.empty() && BreakNames(formula, names).has_value();
}

std::optional<std::string> BreakNames(std::string_view formula, const NameSet& names,
                                      LostRanges* lostRanges) {
    if (names.empty()) return std::nullopt;
    return ReplaceTerms(
        formula, kXlsxLimits,
        [&](const Term& term) -> std::optional<std::string> {
            const bool isFunction = formula.substr(term.end).starts_with('(');
            if (term.name.empty() || isFunction || !names.contains(NameKey(term.name))) return std::nullopt;
            return std::string(kBroken);
        },
        lostRanges);
}

std::optional<std::string> FollowColumns(std::string_view formula, const ColumnChanges& changes) {
    if (changes.empty()) return std::nullopt;
    return ReplaceTerms(formula, kXlsxLimits, [&](const Term& term) -> std::optional<std::string> {
        const auto table = term.name.empty() ? changes.end() : changes.find(NameKey(term.name));
        if (table == changes.end()) return std::nullopt;
        const std::size_t open = term.name.data() + term.name.size() - formula.data();
        auto brackets = FollowInBrackets(formula.substr(open, term.end - open), table->second);
        if (!brackets || *brackets == kBroken) return brackets;
        return std::string(formula.substr(term.begin, open - term.begin)).append(*brackets);
    });
}

}  // namespace ledgerbridge::spreadsheet::model

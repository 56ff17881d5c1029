/*
 * Finds the parts of a formula that refer to cells or have a name, and turns areas into
 * coordinates and back into text. The scanner keeps one cursor, `rest_`, which its helpers shorten
 * as they match; `Next` reads a sheet prefix first, then tries an area, and takes a word as the
 * name only when there is none. `TakeArea` also works without the scanner: it reads the corners on
 * copies of the view and advances the caller's text only on success.
 */
#include "platform/spreadsheet/model/formula_scanner.h"

#include <algorithm>
#include <utility>

#include "platform/spreadsheet/model/references.h"

namespace ledgerbridge::spreadsheet::model {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
    return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
}

// Bytes with the high bit set count, so a name with non-ASCII letters stays one word.
bool IsWordByte(char c) {
    return IsDigit(c) || IsLetter(c) || (c & 0x80) || c == '_' || c == '.' || c == '$' || c == '\\' ||
           c == '?';
}

struct Coordinate {
    int index = 0;
    bool fixed = false;
};

/// Reads "$12" or "$AB", the dollar being optional; leaves `text` alone when there is none within the limit.
std::optional<Coordinate> TakeCoordinate(std::string_view& text, Axis axis, int limit) {
    const bool fixed = text.starts_with('$');
    std::size_t length = fixed;
    int number = 0;
    // Stopping once the limit is passed keeps a long run of digits or letters from overflowing
    // `number`. Columns count in base 26 without a zero: "AB" gives 1, then 1 * 26 + 2 = 28, so
    // index 27.
    for (; length < text.size() && number <= limit; ++length) {
        const char c = text[length];
        if (!(axis == Axis::Rows ? IsDigit(c) : IsLetter(c))) break;
        number = axis == Axis::Rows ? number * 10 + (c - '0') : number * 26 + ((c | 0x20) - 'a' + 1);
    }
    if (number < 1 || number > limit) return std::nullopt;
    text.remove_prefix(length);
    return Coordinate{number - 1, fixed};
}

struct Corner {
    std::optional<Coordinate> col;
    std::optional<Coordinate> row;
};

/// Neither coordinate when `text` begins with a name, a function or a sheet prefix instead.
Corner TakeCorner(std::string_view& text, const Limits& limits) {
    // The column comes first; a braced list is evaluated left to right, and both calls shorten
    // `text`.
    const Corner corner{TakeCoordinate(text, Axis::Cols, limits.cols),
                        TakeCoordinate(text, Axis::Rows, limits.rows)};
    const char next = text.empty() ? ' ' : text.front();
    // A corner must end where the word ends, or "LOG10(" could pass for column LOG, row 10. `text`
    // stays shortened even then, so callers pass a copy.
    return IsWordByte(next) || next == '(' || next == '[' || next == '!' ? Corner{} : corner;
}

// Both corners must have the same coordinates. One that is left out spans the whole sheet, and
// each bound keeps its own dollar when the order changes: "$B5:A$1" becomes "A$1:$B5".
Area MakeArea(Area::Shape shape, const Corner& from, const Corner& to, const Limits& limits) {
    const auto inOrder = [](std::optional<Coordinate> a, std::optional<Coordinate> b, int limit) {
        if (!a) return std::pair(Coordinate{0, true}, Coordinate{limit - 1, true});
        return a->index <= b->index ? std::pair(*a, *b) : std::pair(*b, *a);
    };
    const auto [top, bottom] = inOrder(from.row, to.row, limits.rows);
    const auto [left, right] = inOrder(from.col, to.col, limits.cols);
    return {shape,
            {top.index, bottom.index, left.index, right.index},
            {top.fixed, bottom.fixed, left.fixed, right.fixed}};
}

}  // namespace

std::string Area::Text() const {
    std::string text;
    const auto append = [&](int row, bool fixedRow, int col, bool fixedCol) {
        if (shape != Shape::WholeRows) {
            if (fixedCol) text += '$';
            AppendColumnName(text, col);
        }
        if (shape != Shape::WholeCols) {
            if (fixedRow) text += '$';
            text += std::to_string(row + 1);
        }
    };
    append(range.firstRow, fixed.firstRow, range.firstCol, fixed.firstCol);
    if (shape != Shape::Cell) {
        text += ':';
        append(range.lastRow, fixed.lastRow, range.lastCol, fixed.lastCol);
    }
    return text;
}

std::optional<Area> TakeArea(std::string_view& text, const Limits& limits) {
    std::string_view afterFirst = text;
    const Corner from = TakeCorner(afterFirst, limits);
    if (!from.col && !from.row) return std::nullopt;
    if (afterFirst.starts_with(':')) {
        std::string_view afterSecond = afterFirst.substr(1);
        const Corner to = TakeCorner(afterSecond, limits);
        // "A1:B" has unlike corners, so only "A1" is taken and ":B" stays in `text`.
        if (from.col.has_value() == to.col.has_value() && from.row.has_value() == to.row.has_value()) {
            text = afterSecond;
            using enum Area::Shape;
            return MakeArea(!from.col ? WholeRows : !from.row ? WholeCols : Cells, from, to, limits);
        }
    }
    // A lone column or row is just a word or a number, as in "5"; it takes a colon to mean whole
    // lines.
    if (!from.col || !from.row) return std::nullopt;
    text = afterFirst;
    return MakeArea(Area::Shape::Cell, from, from, limits);
}

std::optional<Term> FormulaScanner::Next() {
    while (!rest_.empty()) {
        const char next = rest_.front();
        if (next == '"') {
            TakeQuoted();
            continue;
        }
        // Passed over whole, since "VALUE!" would otherwise read as a sheet prefix.
        if (next == '#' && (Take("#VALUE!") || Take("#DIV/0!") || Take("#NUM!") || Take("#NULL!"))) continue;
        if (!IsWordByte(next) && next != '\'' && next != '[' && next != '#') {
            rest_.remove_prefix(1);
            continue;
        }
        Term term{.begin = Offset()};
        TakePrefix(term);
        // For "Sheet1!A1", `begin` is 0, `body` 7 and `end` 9.
        term.body = Offset();
        term.area = TakeArea(rest_, limits_);
        if (!term.area) {
            if (!Take("#REF!")) term.name = TakeWord();
            if (rest_.starts_with('[')) SkipBrackets();
        }
        term.end = Offset();
        // Nothing matched, as at a stray "#": one byte must go or the loop would never end.
        if (term.end == term.begin) {
            rest_.remove_prefix(1);
        } else if (term.area || term.body > term.begin ||
                   (!term.name.empty() && !IsDigit(term.name.front()))) {
            return term;
        }
    }
    return std::nullopt;
}

void FormulaScanner::TakePrefix(Term& term) {
    // Counts as a prefix, so the term is returned even when nothing follows.
    if (Take("#REF!")) {
        term.foreign = true;
        return;
    }
    std::string sheets;
    if (rest_.starts_with('\'')) {
        sheets = TakeQuoted();
        if (!Take("!")) return;
        term.foreign = sheets.find('[') != std::string::npos;
    } else {
        term.foreign = rest_.starts_with('[');
        if (term.foreign) SkipBrackets();
        const std::string_view start = rest_;
        std::string_view word = TakeWord();
        // "A1:Sheet2!B2" is no span of sheets: a sheet named like a cell would be quoted.
        if (rest_.starts_with(':') && !TakeArea(word, limits_) && Take(":")) TakeWord();
        const std::size_t length = start.size() - rest_.size();
        if (!Take("!")) {
            // Hands back words that were no prefix: "A:B" is read as a span of sheets first and
            // must be read again as columns. Brackets skipped before `start` stay in the prefix.
            rest_ = start;
            return;
        }
        sheets = start.substr(0, length);
    }
    const std::size_t colon = sheets.find(':');
    term.firstSheet = sheets.substr(0, colon);
    term.lastSheet = colon == std::string::npos ? sheets : sheets.substr(colon + 1);
}

bool FormulaScanner::Take(std::string_view literal) {
    if (!rest_.starts_with(literal)) return false;
    rest_.remove_prefix(literal.size());
    return true;
}

std::string_view FormulaScanner::TakeWord() {
    // The view points into the formula, whose text must outlive the term that carries it.
    const std::string_view word(rest_.begin(), std::ranges::find_if_not(rest_, IsWordByte));
    rest_.remove_prefix(word.size());
    return word;
}

/// A doubled quote stands for one.
std::string FormulaScanner::TakeQuoted() {
    const std::string_view quote = rest_.substr(0, 1);
    rest_.remove_prefix(1);
    std::string text;
    // `Take` drops the first quote of a doubled pair and the body appends the second, so 'It''s'
    // gives It's. Without a closing quote, the text runs to the end.
    while (!rest_.empty() && (!Take(quote) || rest_.starts_with(quote))) {
        text += rest_.front();
        rest_.remove_prefix(1);
    }
    return text;
}

/// Brackets nest, and within them an apostrophe escapes the next character.
void FormulaScanner::SkipBrackets() {
    // Expects `rest_` to begin with "[". Unclosed brackets run to the end of the formula.
    int depth = 0;
    do {
        const char c = rest_.front();
        depth += (c == '[') - (c == ']');
        rest_.remove_prefix(c == '\'' && rest_.size() > 1 ? 2 : 1);
    } while (depth > 0 && !rest_.empty());
}

}  // namespace ledgerbridge::spreadsheet::model

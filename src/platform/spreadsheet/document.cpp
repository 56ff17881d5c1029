/*
 * Holds a workbook together with the font and format handles through which callers edit its
 * styles. A handle is a document and an id, where the id is an index into the style table, so
 * table and handle list must grow in step. Setters go through `Change`, which marks the property
 * before it is written. `IdOf` copies in a style that belongs to another document. Exceeding a
 * limit does not stop the caller at once: it sets a flag, and `Save` then refuses the book.
 */
#include "platform/spreadsheet/document.h"

#include <algorithm>
#include <cmath>

namespace ledgerbridge::spreadsheet {

using model::FontStyle;
using model::FormatStyle;

namespace {

// Excel's own limits. Lengths count UTF-16 units, neither bytes nor characters.
constexpr std::size_t kMaxSheetName = 31;
constexpr std::size_t kMaxFontName = 31;
constexpr std::size_t kMaxNumFormat = 255;
constexpr int kMaxFontSize = 409;

/// At most `units` UTF-16 units of the text, with each control character and each of `forbidden` as "_".
std::string CleanName(TextView name, std::size_t units, TextView forbidden = {}) {
    CString clean;
    std::size_t length = 0;
    for (const wchar_t c : name) {
        // A character above 0xFFFF takes two units and is kept or dropped whole: after 30 letters,
        // an emoji would make 32 and no longer fits a limit of 31.
        length += c > 0xFFFF ? 2 : 1;
        if (length > units) break;
        // 0xFFFE and 0xFFFF are not allowed in XML, any more than most control characters are.
        clean += c < L' ' || c == 0xFFFE || c == 0xFFFF || forbidden.find(c) != TextView::npos ? L'_' : c;
    }
    return clean.ToUtf8();
}

/// Excel wants the active sheet visible, and so one sheet at least.
void ActivateVisibleSheet(model::Workbook& book) {
    const auto visible = [](const auto& sheet) { return sheet->visibility == model::Visibility::Visible; };
    // Needs at least one sheet, which `Save` checks first: without one the upper bound would be
    // -1, below the lower.
    book.activeSheet = std::clamp(book.activeSheet, 0, static_cast<int>(book.sheets.size()) - 1);
    if (visible(book.sheets[book.activeSheet])) return;
    const auto first = std::ranges::find_if(book.sheets, visible);
    if (first != book.sheets.end()) book.activeSheet = static_cast<int>(first - book.sheets.begin());
    // Matters when every sheet is hidden: the active one is then shown. Otherwise it sets what is
    // already so.
    book.sheets[book.activeSheet]->visibility = model::Visibility::Visible;
}

}  // namespace

FontStyle& FontHandle::style() const {
    // Looked up on each call, since a stored reference could dangle once `AddFont` grows the
    // table.
    return document_.book.styles.fonts[id_];
}

FontStyle& FontHandle::Change(FontStyle::Property property) {
    // The mark is set even when the new value equals the old one.
    style().changed |= property;
    return style();
}

void FontHandle::setName(TextView name) {
    // An empty name is ignored and leaves the property unmarked.
    if (!name.empty()) Change(FontStyle::kName).name = CleanName(name, kMaxFontName);
}

void FontHandle::setSize(int points) {
    // Sizes out of range are moved to the nearest limit: 0 becomes 1 and 500 becomes 409.
    Change(FontStyle::kSize).size = std::clamp(points, 1, kMaxFontSize);
}

void FontHandle::setColor(Color color) {
    Change(FontStyle::kColor).color = color;
}

void FontHandle::setBold(bool bold) {
    Change(FontStyle::kBold).bold = bold;
}

CString FontHandle::name() const {
    return CString::FromUtf8(style().name);
}

int FontHandle::size() const {
    // The model can hold fractions, which are rounded here: 10.5 is reported as 11.
    return static_cast<int>(std::lround(style().size));
}

FormatStyle& FormatHandle::style() const {
    return document_.book.styles.formats[id_];
}

FormatStyle& FormatHandle::Change(FormatStyle::Property property) {
    style().changed |= property;
    return style();
}

void FormatHandle::setFont(Font* font) {
    // A font of another document is copied into this one first, and each such call adds a new
    // copy.
    if (font) Change(FormatStyle::kFont).font = document_.IdOf(*font);
}

void FormatHandle::setNumFormat(int id) {
    // Built-in ids need no entry in the pattern table. An id that is neither built in nor known is
    // ignored, and the format keeps its number format.
    const bool builtIn = id >= 0 && id < model::kFirstCustomNumFormat;
    if (builtIn || document_.book.styles.numFormats.contains(id))
        Change(FormatStyle::kNumFormat).numFormat = id;
}

void FormatHandle::setAlignH(AlignH align) {
    Change(FormatStyle::kAlignH).alignH = align;
}

void FormatHandle::setAlignV(AlignV align) {
    Change(FormatStyle::kAlignV).alignV = align;
}

void FormatHandle::setWrap(bool wrap) {
    Change(FormatStyle::kWrap).wrap = wrap;
}

void FormatHandle::setBorder(BorderStyle style) {
    Change(FormatStyle::kBorder).border = style;
}

void FormatHandle::setFillPattern(FillPattern pattern) {
    Change(FormatStyle::kPattern).pattern = pattern;
}

void FormatHandle::setPatternForegroundColor(Color color) {
    Change(FormatStyle::kPatternColor).patternColor = color;
}

Font* FormatHandle::font() const {
    return document_.FontAt(style().font);
}

std::optional<Color> FormatHandle::fillColor() const {
    // A color set under any other pattern stays in the style but is not reported as a fill.
    return style().pattern == FillPattern::Solid ? style().patternColor : std::nullopt;
}

Document::Document(const FileFormat& format, model::Workbook workbook)
    : book(std::move(workbook)), format_(format) {
    // One handle per style, in table order, makes the position in `fonts_` and `formats_` equal to
    // the id.
    for (model::FontId id = 0; id < book.styles.fonts.size(); ++id) fonts_.emplace_back(*this, id);
    for (model::FormatId id = 0; id < book.styles.formats.size(); ++id) formats_.emplace_back(*this, id);
}

model::FontId Document::IdOf(const Font& font) {
    // The cast is unchecked: each `Font` passed in must be a `FontHandle`.
    const auto& handle = static_cast<const FontHandle&>(font);
    return &handle.document_ == this ? handle.id_ : AddFont(&font);
}

model::FormatId Document::IdOf(const Format& format) {
    const auto& handle = static_cast<const FormatHandle&>(format);
    return &handle.document_ == this ? handle.id_ : AddFormat(&format);
}

model::FontId Document::AddFont(const Font* copyOf) {
    FontStyle style;
    if (const auto* source = static_cast<const FontHandle*>(copyOf)) {
        // Copied by value before the table grows, as the source may sit in that same table.
        style = source->style();
        if (&source->document_ != this) {
            // The origin belongs to the other document, so it is dropped and every property counts
            // as changed instead.
            style.origin.reset();
            style.changed = FontStyle::kAll;
        }
    }
    const auto id = static_cast<model::FontId>(fonts_.size());
    book.styles.fonts.push_back(std::move(style));
    fonts_.emplace_back(*this, id);
    return id;
}

model::FormatId Document::AddFormat(const Format* copyOf) {
    if (formats_.size() >= model::kMaxFormats) {
        Overflow();
        // The caller still gets a usable id and can go on; the failure shows at `Save`.
        return book.styles.defaultFormat;
    }
    FormatStyle style;
    if (const auto* source = static_cast<const FormatHandle*>(copyOf)) {
        style = source->style();
        if (&source->document_ != this) {
            style.origin.reset();
            style.changed = FormatStyle::kAll;
            // Font and number format ids are local to a document, so both are carried over by
            // content. A number format id without a pattern in the source is kept as it is.
            style.font = AddFont(source->font());
            const auto& patterns = source->document_.book.styles.numFormats;
            if (patterns.contains(style.numFormat))
                style.numFormat = AddNumFormat(patterns.at(style.numFormat));
        }
    }
    const auto id = static_cast<model::FormatId>(formats_.size());
    book.styles.formats.push_back(style);
    formats_.emplace_back(*this, id);
    return id;
}

int Document::AddNumFormat(const std::string& pattern) {
    if (pattern.empty()) return 0;
    // A pattern that is too long is still added and gets an id, but the book can no longer be
    // saved.
    if (model::Utf16Length(pattern) > kMaxNumFormat) Overflow();
    auto& patterns = book.styles.numFormats;
    int free = model::kFirstCustomNumFormat;
    for (const auto& [id, known] : patterns) {
        if (known == pattern) return id;
        // Finds the lowest free id, which relies on walking the ids in ascending order. If n is
        // the first custom id and n, n+1 and n+3 are taken, the result is n+2. A known pattern
        // returns its own id, so none is stored twice.
        if (id == free) ++free;
    }
    patterns.emplace(free, pattern);
    return free;
}

std::optional<std::string> Document::FreeSheetName(TextView name, const model::Worksheet* bearer) const {
    std::string clean = CleanName(name, kMaxSheetName, L"[]:*?/\\");
    if (clean.empty()) return std::nullopt;
    // Excel refuses a sheet name that begins or ends with an apostrophe.
    if (clean.front() == '\'') clean.front() = '_';
    if (clean.back() == '\'') clean.back() = '_';
    // The cleaned name is what is compared: "a/b" and "a?b" both become "a_b", so the second is
    // refused. `bearer` is left out, so that a sheet can keep its own name.
    const bool taken = std::ranges::any_of(book.sheets, [&](const auto& sheet) {
        return sheet.get() != bearer && model::SameName(sheet->name, clean);
    });
    if (taken) return std::nullopt;
    return clean;
}

bool Document::Overflow() {
    overflowed_ = true;
    // Gives false so that a failing edit can set the flag and report failure in one `return`.
    return false;
}

bool Document::Save(TextView path) {
    if (overflowed_ || book.sheets.empty()) return false;
    // This changes the open workbook itself, not a copy, so a hidden sheet may be visible after a
    // save.
    ActivateVisibleSheet(book);
    return format_.save(book, path);
}

}  // namespace ledgerbridge::spreadsheet

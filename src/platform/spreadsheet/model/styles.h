#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/spreadsheet/spreadsheet.h"

// The model knows of fonts and formats what callers can read and set. The rest (italics, indents, the other
// three borders) stays in the file's own record: a codec writes a style by copying the record that `origin`
// names, or a plain one when there is none, and applying the properties marked in `changed`.

namespace ledgerbridge::spreadsheet::model {

using FontId = std::uint32_t;
using FormatId = std::uint32_t;

/// The most formats that a book can hold in memory; file formats allow fewer.
inline constexpr std::size_t kMaxFormats = 1 << 18;
inline constexpr int kFirstCustomNumFormat = 164;

struct FontStyle {
    enum Property : unsigned { kName = 1, kSize = 2, kBold = 4, kColor = 8, kAll = 15 };

    std::string name = "宋体";
    double size = 11;
    bool bold = false;
    std::optional<Color> color;

    std::optional<std::uint32_t> origin;
    unsigned changed = kAll;

    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

struct FormatStyle {
    enum Property : unsigned {
        kFont = 1,
        kNumFormat = 2,
        kAlignH = 4,
        kAlignV = 8,
        kWrap = 16,
        kBorder = 32,
        kPattern = 64,
        kPatternColor = 128,
        kAll = 255,
    };

    FontId font = 0;
    int numFormat = 0;
    AlignH alignH = AlignH::General;
    AlignV alignV = AlignV::Bottom;
    bool wrap = false;
    /// Loaded from the left side; set on all four.
    BorderStyle border = BorderStyle::None;
    FillPattern pattern = FillPattern::None;
    std::optional<Color> patternColor;

    std::optional<std::uint32_t> origin;
    unsigned changed = kAll;

    friend bool operator==(const FormatStyle&, const FormatStyle&) = default;
};

/// A new book has one font and one format, without an origin. A codec replaces them with the file's, each
/// with its own index as `origin` and nothing `changed`; it leaves at least one of each, and no id out of
/// range.
struct Styles {
    std::vector<FontStyle> fonts{1};
    std::vector<FormatStyle> formats{1};
    /// Patterns by id: those that the file spells out and those added since.
    std::map<int, std::string> numFormats;
    /// The format of a cell that nobody has formatted.
    FormatId defaultFormat = 0;
};

/// Styles as they are written. Callers add equal fonts and formats by the hundred and files allow few, so
/// the added ones are folded together. The first one and those that were loaded keep their ids.
struct FoldedStyles {
    explicit FoldedStyles(const Styles& styles);

    std::vector<FontStyle> fonts;
    std::vector<FormatStyle> formats;  ///< Their `font` counts in `fonts`.
    /// The index in `formats` of each of the book's formats.
    std::vector<FormatId> formatIds;
};

/// 0xRRGGBB of a colour of the standard palette; black for an index outside it.
std::uint32_t PaletteRgb(Color color);
/// The first entry of the standard palette that has this colour.
std::optional<Color> PaletteColor(std::uint32_t rgb);

}  // namespace ledgerbridge::spreadsheet::model

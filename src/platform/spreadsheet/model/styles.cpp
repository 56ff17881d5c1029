/*
 * Folds equal fonts and formats together before a book is written, and converts between palette
 * indexes and RGB values. Fonts are folded first, since formats refer to them by id.
 */
#include "platform/spreadsheet/model/styles.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace ledgerbridge::spreadsheet::model {
namespace {

constexpr int kFirstPaletteIndex = 8;
constexpr std::array<std::uint32_t, 56> kPalette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

// `origin` and `changed` belong to the key: styles that look alike but build on different records
// must stay apart.
auto KeyOf(const FontStyle& s) {
    return std::tuple(s.name, s.size, s.bold, s.color, s.origin, s.changed);
}

auto KeyOf(const FormatStyle& s) {
    return std::tuple(s.font, s.numFormat, s.alignH, s.alignV, s.wrap, s.border, s.pattern, s.patternColor,
                      s.origin, s.changed);
}

/// Fills `folded` and gives the place in it of each style.
template <class Style>
std::vector<std::uint32_t> Fold(const std::vector<Style>& styles, std::vector<Style>& folded) {
    std::vector<std::uint32_t> ids;
    std::map<decltype(KeyOf(styles.front())), std::uint32_t> seen;
    for (const Style& style : styles) {
        const auto next = static_cast<std::uint32_t>(folded.size());
        const auto [entry, isNew] = seen.try_emplace(KeyOf(style), next);
        // A loaded style has its own index as `origin` and keeps a place of its own. With one
        // loaded style and two equal added ones, the ids come out as 0, 1, 1.
        const bool loaded = style.origin == ids.size();
        if (isNew || loaded) folded.push_back(style);
        ids.push_back(loaded ? next : entry->second);
    }
    return ids;
}

}  // namespace

FoldedStyles::FoldedStyles(const Styles& styles) {
    const std::vector<FontId> fontIds = Fold(styles.fonts, fonts);
    std::vector<FormatStyle> renumbered = styles.formats;
    // Formats that differed only in the ids of equal fonts become equal here, so that the next
    // fold can join them.
    for (FormatStyle& format : renumbered) format.font = fontIds[format.font];
    formatIds = Fold(renumbered, formats);
}

std::uint32_t PaletteRgb(Color color) {
    // An index below 8 wraps round to a huge unsigned value and fails the range test.
    const auto index = static_cast<std::size_t>(color) - kFirstPaletteIndex;
    return index < kPalette.size() ? kPalette[index] : 0;
}

std::optional<Color> PaletteColor(std::uint32_t rgb) {
    // 0x000080 stands at places 10 and 24; the first wins, giving 18.
    const auto found = std::ranges::find(kPalette, rgb);
    if (found == kPalette.end()) return std::nullopt;
    return static_cast<Color>(found - kPalette.begin() + kFirstPaletteIndex);
}

}  // namespace ledgerbridge::spreadsheet::model

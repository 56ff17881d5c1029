#include "platform/spreadsheet/xls/palette.h"

#include <algorithm>

#include "platform/spreadsheet/model/styles.h"

namespace ledgerbridge::spreadsheet::xls {
namespace {

/// The file has red in the lowest byte, the model in the highest of three.
u32 SwapRedAndBlue(u32 color) {
    return (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
}

int Distance(u32 a, u32 b) {
    int sum = 0;
    for (const int shift : {0, 8, 16}) {
        const int difference = u8(a >> shift) - u8(b >> shift);
        sum += difference * difference;
    }
    return sum;
}

}  // namespace

Palette::Palette() {
    for (unsigned i = 0; i < kSize; ++i) rgb_[i] = model::PaletteRgb(Color(kFirstIndex + i));
}

Palette::Palette(const Record& record) : Palette() {
    FieldReader in(record);
    const unsigned count = std::min<unsigned>(in.Read<u16>(), kSize);
    for (unsigned i = 0; i < count && !in.AtEnd(); ++i) rgb_[i] = SwapRedAndBlue(in.Read<u32>());
}

std::optional<Color> Palette::ColorAt(unsigned index) const {
    // The indexes below the palette are fixed, and have the standard colours of its first entries.
    if (index < kFirstIndex) return Color(kFirstIndex + index);
    if (index >= kFirstIndex + kSize) return std::nullopt;
    const u32 rgb = rgb_[index - kFirstIndex];
    return rgb == model::PaletteRgb(Color(index)) ? Color(index) : model::PaletteColor(rgb);
}

void Palette::Reserve(unsigned index) {
    if (index - kFirstIndex < kSize) used_.set(index - kFirstIndex);
}

unsigned Palette::IndexFor(Color color) {
    const unsigned index = kFirstIndex + ChooseEntry(color);
    Reserve(index);
    return index;
}

unsigned Palette::ChooseEntry(Color color) {
    const u32 rgb = model::PaletteRgb(color);
    const unsigned own = static_cast<unsigned>(color) - kFirstIndex;
    if (own < kSize && rgb_[own] == rgb) return own;

    const auto nearest = std::ranges::min_element(rgb_, {}, [&](u32 entry) { return Distance(entry, rgb); });
    // From the end, as charts take their colours from the middle without saying so.
    for (unsigned entry = kSize; *nearest != rgb && entry-- > 0;) {
        if (used_[entry]) continue;
        rgb_[entry] = rgb;
        return entry;
    }
    return static_cast<unsigned>(nearest - rgb_.begin());
}

void Palette::Write(RecordWriter& out) const {
    if (rgb_ == Palette().rgb_) return;
    std::string body = Bytes(u16{kSize});
    for (const u32 rgb : rgb_) Append(body, SwapRedAndBlue(rgb));
    out.Put(RecordId::Palette, body);
}

}  // namespace ledgerbridge::spreadsheet::xls

/*
 * Builds the font, format, extension and palette records of a book and writes them out. The
 * constructor does all the building: it folds the model's styles, reserves the colours in use,
 * then adds fonts and formats, each starting from its loaded body or a plain one and overwritten
 * only where `changed` says so. What the model cannot express thus survives a round trip. IndexOf
 * translates a model format to its place in the file, and Write emits the finished records. The
 * number formats and the loaded records are referred to, not copied, so they must outlive the
 * writer.
 */
#include <algorithm>
#include <cmath>

#include "platform/spreadsheet/xls/style_records.h"

namespace ledgerbridge::spreadsheet::xls {
namespace {

using FontStyle = model::FontStyle;
using FormatStyle = model::FormatStyle;

// The enumerations count as the file does.
static_assert(static_cast<int>(AlignH::Distributed) == 7 && static_cast<int>(AlignV::Distributed) == 4 &&
              static_cast<int>(BorderStyle::Hair) == 7 && static_cast<int>(FillPattern::Solid) == 1);

// A loaded file that has more may keep them.
constexpr std::size_t kMostFonts = 510;
constexpr std::size_t kMostFormats = 4050;
constexpr std::size_t kMostNumFormats = 218;

constexpr unsigned kChineseCharset = 134;
constexpr unsigned kNoParent = 0xFFF;
constexpr u16 kLocked = 0x0001;
constexpr u16 kBuiltInStyle = 0x8000;
constexpr u8 kNoOutlineLevel = 0xFF;

/// The bits of `kFormatOverrides`, and the model's properties in each group.
constexpr std::pair<unsigned, unsigned> kOverrideGroups[] = {
    {0x01, FormatStyle::kNumFormat},
    {0x02, FormatStyle::kFont},
    {0x04, FormatStyle::kAlignH | FormatStyle::kAlignV | FormatStyle::kWrap},
    {0x08, FormatStyle::kBorder},
    {0x10, FormatStyle::kPattern | FormatStyle::kPatternColor},
};

// An extension is a header, then properties: each a type, its whole size and a value.
constexpr std::size_t kExtendedFormatAt = 14;
constexpr std::size_t kPropertyCountAt = 18;
constexpr std::size_t kPropertiesAt = 20;
enum class Extension : u16 {
    PatternColor = 4,
    Gradient = 6,
    TopColor = 7,
    RightColor = 10,
    FontColor = 13,
    ThemeFont = 14,
};

/// Whether a change has replaced what this property would refine.
bool IsOutdated(Extension property, const FormatStyle& format, const FontStyle& font) {
    // A font can differ in two ways: the format took another font, or the font it has was itself
    // altered. Either one outdates the property.
    const bool otherFont = format.changed & FormatStyle::kFont;
    switch (property) {
        case Extension::PatternColor:
            return format.changed & FormatStyle::kPatternColor;
        case Extension::Gradient:
            return format.changed & (FormatStyle::kPattern | FormatStyle::kPatternColor);
        case Extension::FontColor:
            return otherFont || (font.changed & FontStyle::kColor);
        case Extension::ThemeFont:
            return otherFont || (font.changed & FontStyle::kName);
        default:
            // The types 7 to 10 belong to the border and go together, as the model has one border
            // for all sides. Any other type without a case above, such as 5, counts as current and
            // is kept.
            return property >= Extension::TopColor && property <= Extension::RightColor &&
                   (format.changed & FormatStyle::kBorder);
    }
}

/// Empty when nothing of the extension is left.
std::string UpdatedExtension(std::string_view extension, const FormatStyle& format, const FontStyle& font) {
    // An extension shorter than its header leaves nothing for the loop to read, so the result is
    // empty.
    std::string updated(extension.substr(0, kPropertiesAt));
    u16 count = 0;
    for (std::string_view rest = extension.substr(updated.size()); rest.size() >= sizeof(u32);) {
        const std::size_t size = Load<u16>(rest, sizeof(Extension));
        // A size below 4 would not cover the type and size fields themselves, and a size of 0
        // would keep the loop from advancing. One bad size discards the whole extension.
        if (size < sizeof(u32) || size > rest.size()) return {};
        if (!IsOutdated(Load<Extension>(rest), format, font)) {
            updated += rest.substr(0, size);
            ++count;
        }
        rest.remove_prefix(size);
    }
    if (count == 0) return {};
    // The header still holds the old count. If a header of 20 bytes is followed by two properties
    // of 20 bytes and one is outdated, 40 bytes remain and the count becomes 1.
    Store(updated, kPropertyCountAt, count);
    return updated;
}

void SetFontName(std::string& record, std::string_view name) {
    // The charset depends on the name, so both change together: a name with wide characters gets
    // 134, any other 0.
    kFontCharset.Set(record, EncodedText(name).width() > 1 ? kChineseCharset : 0);
    // Cuts off the old name, which runs to the end of the record, while the fields before it stay.
    record.resize(kFontNameAt);
    record += TextBytes<u8>(name);
}

void SetFontSize(std::string& record, double points) {
    // The limits keep the result within 16 bits: 10.5 points become 210, and 500 points are held
    // at 409, which gives 8180.
    kFontHeight.Set(record,
                    static_cast<unsigned>(std::lround(std::clamp(points, 1.0, 409.0) * kTwipsPerPoint)));
}

}  // namespace

std::string PlainFont() {
    // The defaults come from the model, so a new font whose size or name is unchanged still
    // matches what the model shows.
    const FontStyle font;
    std::string record(kFontNameAt, '\0');
    SetFontSize(record, font.size);
    kFontColor.Set(record, kAutomaticFontColor);
    kFontWeight.Set(record, kNormalWeight);
    SetFontName(record, font.name);
    return record;
}

std::string PlainFormat(std::size_t index) {
    // The styles after "Normal" are those of outline levels, which leave everything but the font to the cell.
    constexpr unsigned kAllButFont = 0x3D;
    // Four zero bytes put the lock flag at offset 4; the rest of the 20 bytes is filled with
    // zeros.
    std::string record = Bytes(u32{0}, kLocked);
    record.resize(kFormatSize);
    if (index < kDefaultCellFormat) {
        kFormatIsStyle.Set(record, true);
        kFormatParent.Set(record, kNoParent);
        // In a style a set bit means that the group is left alone, so 0 makes the first style
        // govern everything, while 0x3D leaves out just the font bit, 0x02.
        kFormatOverrides.Set(record, index > 0 ? kAllButFont : 0);
    }
    kFormatAlignV.Set(record, static_cast<unsigned>(AlignV::Bottom));
    kPatternColor.Set(record, kSystemForeground);
    kPatternBackground.Set(record, kSystemBackground);
    return record;
}

u32 FormatsChecksum(std::span<const std::string> formats) {
    constexpr u32 kPolynomial = 0xAF;
    u32 sum = 0;
    for (const std::string& format : formats) {
        // Going through `u8` keeps bytes from 0x80 up from being sign-extended before the shift.
        for (const u8 byte : format) {
            sum ^= u32{byte} << 24;
            // The top bit is tested before it is shifted out. A lone byte 0x01 starts as
            // 0x01000000, reaches 0x80000000 after seven steps and ends as 0xAF.
            for (int bit = 0; bit < 8; ++bit) sum = sum << 1 ^ (sum >> 31 ? kPolynomial : 0);
        }
    }
    return sum;
}

StyleWriter::StyleWriter(const model::Styles& styles, const StyleRecords* loaded)
    : numFormats_(styles.numFormats), loaded_(loaded) {
    const model::FoldedStyles folded(styles);
    // Must precede AddFont and AddFormat, which ask the palette for indexes of new colours.
    if (loaded) ReserveColors();
    // In a new book the first font is repeated until there are four, so the model's font 1 lands
    // at position 4. AddFormat counts on this shift.
    for (const FontStyle& font : folded.fonts) {
        AddFont(font);
        while (!loaded && records_.fonts.size() < kSkippedFontNumber) AddFont(font);
    }
    while (!loaded && records_.formats.size() < kDefaultCellFormat) {
        records_.formats.push_back(PlainFormat(records_.formats.size()));
    }
    // Has to run before the model's formats are added, while the size is still that of the leading
    // styles. In a new book format 0 gets index 15; in a loaded one the index equals the id.
    for (const model::FormatId id : folded.formatIds) indexes_.push_back(u16(records_.formats.size() + id));
    for (const FormatStyle& format : folded.formats) AddFormat(format, folded.fonts[format.font]);

    // A loaded file sets its own ceiling when it is above the usual one: with 600 fonts it can be
    // saved with 600, but not with 601.
    Require(records_.fonts.size() <= std::max(kMostFonts, loaded ? loaded->fonts.size() : 0) &&
                records_.formats.size() <= std::max(kMostFormats, loaded ? loaded->formats.size() : 0) &&
                numFormats_.size() <= std::max(kMostNumFormats, loaded ? loaded->numFormatCount : 0),
            "the styles fit the format");
}

void StyleWriter::ReserveColors() {
    Palette& palette = records_.palette = loaded_->palette;
    // Goes through all loaded fonts and formats, not just those that remain after folding.
    for (const std::string& font : loaded_->fonts) palette.Reserve(kFontColor.Get(font));
    for (const std::string& format : loaded_->formats) {
        for (const auto& color : kBorderColors) palette.Reserve(color.Get(format));
        palette.Reserve(kDiagonalColor.Get(format));
        palette.Reserve(kPatternColor.Get(format));
        palette.Reserve(kPatternBackground.Get(format));
    }
}

void StyleWriter::AddFont(const FontStyle& font) {
    std::string& record =
        records_.fonts.emplace_back(font.origin ? loaded_->fonts[*font.origin] : PlainFont());
    if (font.changed & FontStyle::kName) SetFontName(record, font.name);
    if (font.changed & FontStyle::kSize) SetFontSize(record, font.size);
    if (font.changed & FontStyle::kBold) kFontWeight.Set(record, font.bold ? kBoldWeight : kNormalWeight);
    if (font.changed & FontStyle::kColor) {
        kFontColor.Set(record, font.color ? records_.palette.IndexFor(*font.color) : kAutomaticFontColor);
    }
}

void StyleWriter::AddFormat(const FormatStyle& format, const FontStyle& font) {
    const std::size_t index = records_.formats.size();
    std::string& record =
        records_.formats.emplace_back(format.origin ? loaded_->formats[*format.origin] : PlainFormat(index));
    // A style that stays at its own index remains a style. Elsewhere it becomes a cell's format
    // with that style as parent and no overrides yet. This comes before ApplyChanges, which reads
    // the override bits according to the kind of format.
    if (kFormatIsStyle.Get(record) && format.origin != index) {  // The copy of a style is for cells.
        kFormatIsStyle.Set(record, false);
        kFormatParent.Set(record, *format.origin);
        kFormatOverrides.Set(record, 0);
    }
    // In a new book the model's font 1 stands at position 4 behind the copies of font 0, and is
    // written as 5 because the number 4 is skipped. In a loaded book the position is the model's
    // index.
    const unsigned position = format.font + (loaded_ || format.font == 0 ? 0 : kSkippedFontNumber - 1);
    kFormatFont.Set(record, position + (position >= kSkippedFontNumber));
    ApplyChanges(format, record);

    std::string extension;
    if (format.origin && loaded_->extensions.contains(*format.origin)) {
        extension = UpdatedExtension(loaded_->extensions.at(*format.origin), format, font);
    }
    // The flag has to follow the outcome of UpdatedExtension, since a copied body may still carry
    // it from an extension that is now gone.
    if (!kFormatIsStyle.Get(record)) kFormatIsExtended.Set(record, !extension.empty());
    if (extension.empty()) return;
    // The format may have moved, so the extension is pointed at its new index.
    Store(extension, kExtendedFormatAt, u16(index));
    records_.extensions[index] = std::move(extension);
}

void StyleWriter::ApplyChanges(const FormatStyle& format, std::string& record) {
    const auto apply = [&](FormatStyle::Property property, const auto& field, auto value) {
        // Unchanged fields keep the loaded bits, even where the reader simplified them for the
        // model, as with patterns other than solid.
        if (format.changed & property) field.Set(record, static_cast<unsigned>(value));
    };
    apply(FormatStyle::kNumFormat, kFormatNumber, format.numFormat);
    apply(FormatStyle::kAlignH, kFormatAlignH, format.alignH);
    apply(FormatStyle::kAlignV, kFormatAlignV, format.alignV);
    apply(FormatStyle::kWrap, kFormatWrap, format.wrap);
    apply(FormatStyle::kPattern, kFormatPattern, format.pattern);
    // One border in the model stands for all four sides, so a change overwrites sides that
    // differed before.
    for (const auto& style : kBorderStyles) apply(FormatStyle::kBorder, style, format.border);
    for (const auto& color : kBorderColors) {
        apply(FormatStyle::kBorder, color, format.border == BorderStyle::None ? 0 : kSystemForeground);
    }
    if (format.changed & FormatStyle::kPatternColor) {
        kPatternColor.Set(record, format.patternColor ? records_.palette.IndexFor(*format.patternColor)
                                                      : kSystemForeground);
    }
    for (const auto& [bit, properties] : kOverrideGroups) {
        if (!(format.changed & properties)) continue;
        // In a style the bits mean the opposite: that it leaves the group alone.
        const unsigned bits = kFormatOverrides.Get(record);
        // Changing the border, bit 0x08, turns 0 into 0x08 in a cell's format, but 0x3D into 0x35
        // in a style.
        kFormatOverrides.Set(record, kFormatIsStyle.Get(record) ? bits & ~bit : bits | bit);
    }
}

void StyleWriter::Write(RecordWriter& out) const {
    for (const std::string& font : records_.fonts) out.Put(RecordId::Font, font);
    for (const auto& [id, pattern] : numFormats_) {
        Require(id <= 0xFFFF, "number formats have 16-bit ids");
        out.Put(RecordId::Format, u16(id), TextBytes<u16>(pattern));
    }
    for (const std::string& format : records_.formats) out.Put(RecordId::Xf, format);
    WriteExtensions(out);
    if (loaded_ && loaded_->namedStyles.position() > 0) {
        out.PutRaw(loaded_->namedStyles.bytes());
    } else {
        // Without loaded names, format 0 is declared a built-in style. These four bytes are also
        // the least that ReadNamedStyle accepts.
        out.Put(RecordId::Style, kBuiltInStyle, u8{0}, kNoOutlineLevel);
    }
    records_.palette.Write(out);
}

/// Records newer than the format repeat their id and begin with unused bytes.
void StyleWriter::WriteExtensions(RecordWriter& out) const {
    if (records_.extensions.empty()) return;
    // The id, 12 empty bytes and the count put the checksum at offset 16, where StyleReader looks
    // for it. It is computed from the finished formats, including their extension flags; if it did
    // not match, the reader would drop all extensions.
    out.Put(RecordId::XfCrc, RecordId::XfCrc, std::string(12, '\0'), u16(records_.formats.size()),
            FormatsChecksum(records_.formats));
    for (const auto& [index, extension] : records_.extensions) out.Put(RecordId::XfExt, extension);
}

}  // namespace ledgerbridge::spreadsheet::xls

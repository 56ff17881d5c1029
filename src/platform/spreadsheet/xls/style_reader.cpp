/*
 * Gathers the style records of a workbook one at a time, then turns them into the model's fonts
 * and formats. Read keeps the raw bodies in order of arrival, because fonts and formats are known
 * by their position. Finish pads the lists, mends the formats and decodes everything, which waits
 * until then because the palette may arrive after the fonts that use it. The raw bodies are handed
 * back beside the model, and `origin` ties a model style to its body.
 */
#include "platform/spreadsheet/xls/style_records.h"

namespace ledgerbridge::spreadsheet::xls {
namespace {

constexpr std::size_t kChecksumAt = 16;
constexpr Bits<u16> kExtendedFormat{14, 0xFFFF};
constexpr Bits<u16> kNamedFormat{0, 0x0FFF};
constexpr std::size_t kMostRecords = 0xFFFF;

std::string ReadFontName(std::string_view record) {
    FieldReader in(record);
    in.Skip(kFontNameAt);
    return in.ReadText<u8>();
}

model::FontStyle ReadFont(std::string_view record, const Palette& palette) {
    // The height counts twentieths of a point, so 210 gives a size of 10.5.
    return {.name = ReadFontName(record),
            .size = kFontHeight.Get(record) / kTwipsPerPoint,
            .bold = kFontWeight.Get(record) >= kBoldWeight,
            .color = palette.ColorAt(kFontColor.Get(record))};
}

/// Beyond `Hair` come the dash patterns, in turn medium and thin.
BorderStyle NearestBorder(unsigned code) {
    if (code <= static_cast<unsigned>(BorderStyle::Hair)) return BorderStyle(code);
    // The first code past `Hair` is 8, so 8 gives Medium and 9 gives Dashed.
    return code % 2 ? BorderStyle::Dashed : BorderStyle::Medium;
}

model::FormatStyle ReadFormat(std::string_view record, std::size_t fontCount, const Palette& palette) {
    const unsigned number = kFormatFont.Get(record);
    // No font has the number 4, so higher numbers lie one above their position: 3 stays 3, 5
    // becomes 4, and a stray 4 falls back to font 0.
    const unsigned font = number == kSkippedFontNumber ? 0 : number - (number > kSkippedFontNumber);
    // The three bits can hold 5 to 7, which lie past the last vertical alignment and become
    // Bottom.
    const unsigned alignV = kFormatAlignV.Get(record);
    return {.font = font < fontCount ? font : 0,
            .numFormat = static_cast<int>(kFormatNumber.Get(record)),
            .alignH = AlignH(kFormatAlignH.Get(record)),
            .alignV = alignV <= static_cast<unsigned>(AlignV::Distributed) ? AlignV(alignV) : AlignV::Bottom,
            .wrap = kFormatWrap.Get(record) != 0,
            .border = NearestBorder(kBorderStyles[0].Get(record)),
            .pattern = FillPattern(kFormatPattern.Get(record)) == FillPattern::Solid ? FillPattern::Solid
                                                                                     : FillPattern::None,
            .patternColor = palette.ColorAt(kPatternColor.Get(record))};
}

template <class Style>
void AddLoaded(std::vector<Style>& styles, Style style) {
    // The index in the model equals that of the raw body, so a writer can start from the body and
    // alter just what `changed` marks.
    style.origin = static_cast<u32>(styles.size());
    style.changed = 0;
    styles.push_back(std::move(style));
}

}  // namespace

bool StyleReader::Read(const Record& record) {
    switch (record.id) {
        case RecordId::Font:
            // A damaged font still takes a place in the list, since a gap would shift the numbers
            // of all later fonts.
            records_.fonts.push_back(
                ReadIfSound([&] { ReadFontName(record.body); }) ? std::string(record.body) : PlainFont());
            break;
        case RecordId::Xf:
            records_.formats.push_back(Fitted(record, PlainFormat(records_.formats.size())));
            break;
        case RecordId::Format:
            ReadIfSound([&] { ReadNumFormat(record); });
            break;
        case RecordId::Palette:
            ReadIfSound([&] { records_.palette = Palette(record); });
            break;
        case RecordId::XfCrc:
            ReadIfSound([&] { checksum_ = Load<u32>(record.body, kChecksumAt); });
            break;
        case RecordId::XfExt:
            ReadIfSound([&] { records_.extensions[kExtendedFormat.Get(record.body)] = record.body; });
            break;
        case RecordId::Style:
        case RecordId::StyleExt:
            ReadNamedStyle(record);
            break;
        default:
            return false;
    }
    // ReadNamedStyle relies on this limit: 0xFFFF can then stand for a format that does not exist.
    Require(records_.fonts.size() < kMostRecords && records_.formats.size() < kMostRecords,
            "styles have 16-bit indexes");
    return true;
}

void StyleReader::ReadNumFormat(const Record& record) {
    FieldReader in(record);
    const int id = in.Read<u16>();
    numFormats_[id] = in.ReadText<u16>();
}

void StyleReader::ReadNamedStyle(const Record& record) {
    if (record.id == RecordId::Style) {
        const std::size_t format =
            record.body.size() >= sizeof(u32) ? kNamedFormat.Get(record.body) : kMostRecords;
        // The format has to be read before the name that refers to it, and has to be a style
        // rather than a cell's format.
        afterSoundStyle_ = format < records_.formats.size() && kFormatIsStyle.Get(records_.formats[format]);
    }
    // A StyleExt is not checked itself but shares the fate of the Style before it.
    if (afterSoundStyle_) records_.namedStyles.PutCopy(record);
}

StyleRecords StyleReader::Finish(model::Styles& styles) && {
    // This has to come before the lists are padded and mended, as the sum covers the formats as
    // collected. Without a checksum the extensions go too, because an empty optional differs from
    // any number.
    if (checksum_ != FormatsChecksum(records_.formats)) records_.extensions.clear();
    if (records_.fonts.empty()) records_.fonts.push_back(PlainFont());
    while (records_.fonts.size() < kSkippedFontNumber) records_.fonts.push_back(records_.fonts.front());
    // The default format, 15, has to exist: a file with 10 formats gets plain ones at 10 to 15.
    while (records_.formats.size() <= kDefaultCellFormat)
        records_.formats.push_back(PlainFormat(records_.formats.size()));

    styles = {.fonts = {},
              .formats = {},
              .numFormats = std::move(numFormats_),
              .defaultFormat = kDefaultCellFormat};
    records_.numFormatCount = styles.numFormats.size();
    for (const std::string& font : records_.fonts) AddLoaded(styles.fonts, ReadFont(font, records_.palette));
    for (std::string& format : records_.formats) {
        // A style may keep a parent beyond the list, such as the 0xFFF that PlainFormat sets.
        if (!kFormatIsStyle.Get(format) && kFormatParent.Get(format) >= records_.formats.size())
            kFormatParent.Set(format, 0);
        // A custom id without a pattern would refer to nothing. It is reset before ReadFormat
        // runs, so that the model and the raw body agree.
        if (const int id = static_cast<int>(kFormatNumber.Get(format));
            id >= model::kFirstCustomNumFormat && !styles.numFormats.contains(id)) {
            kFormatNumber.Set(format, 0);
        }
        AddLoaded(styles.formats, ReadFormat(format, styles.fonts.size(), records_.palette));
    }
    return std::move(records_);
}

}  // namespace ledgerbridge::spreadsheet::xls

#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/spreadsheet/model/styles.h"
#include "platform/spreadsheet/xls/palette.h"

namespace ledgerbridge::spreadsheet::xls {

/// The bodies of a file's style records. The `origin` of a font or a format counts in these.
struct StyleRecords {
    std::vector<std::string> fonts;
    std::vector<std::string> formats;
    /// The true colours that newer versions of Excel add to a format, by its index.
    std::map<std::size_t, std::string> extensions;
    /// The records that give formats a name, such as "Normal".
    RecordWriter namedStyles;
    std::size_t numFormatCount = 0;
    Palette palette;
};

// The fields of a font.
inline constexpr Bits<u16> kFontHeight{0, 0xFFFF};
inline constexpr Bits<u16> kFontColor{4, 0xFFFF};
inline constexpr Bits<u16> kFontWeight{6, 0xFFFF};
inline constexpr Bits<u8> kFontCharset{12, 0xFF};
inline constexpr std::size_t kFontNameAt = 14;
inline constexpr unsigned kNormalWeight = 400;
inline constexpr unsigned kBoldWeight = 700;
inline constexpr unsigned kAutomaticFontColor = 0x7FFF;
inline constexpr double kTwipsPerPoint = 20;

// The fields of a format.
inline constexpr std::size_t kFormatSize = 20;
inline constexpr Bits<u16> kFormatFont{0, 0xFFFF};
inline constexpr Bits<u16> kFormatNumber{2, 0xFFFF};
inline constexpr Bits<u16> kFormatIsStyle{4, 0x0004};
inline constexpr Bits<u16> kFormatParent{4, 0xFFF0};
inline constexpr Bits<u8> kFormatAlignH{6, 0x07};
inline constexpr Bits<u8> kFormatWrap{6, 0x08};
inline constexpr Bits<u8> kFormatAlignV{6, 0x70};
/// One bit for each group of properties in which a cell's format departs from its style.
inline constexpr Bits<u8> kFormatOverrides{9, 0xFC};
inline constexpr Bits<u32> kBorderStyles[] = {{10, 0x000F}, {10, 0x00F0}, {10, 0x0F00}, {10, 0xF000}};
inline constexpr Bits<u32> kBorderColors[] = {
    {10, 0x7F << 16}, {10, 0x7F << 23}, {14, 0x7F}, {14, 0x7F << 7}};
inline constexpr Bits<u32> kDiagonalColor{14, 0x7F << 14};
inline constexpr Bits<u32> kFormatIsExtended{14, 1 << 25};
inline constexpr Bits<u32> kFormatPattern{14, 0x3Fu << 26};
inline constexpr Bits<u16> kPatternColor{18, 0x7F};
inline constexpr Bits<u16> kPatternBackground{18, 0x7F << 7};
inline constexpr unsigned kSystemForeground = 0x40;
inline constexpr unsigned kSystemBackground = 0x41;

/// The formats before it are those of built-in styles.
inline constexpr u16 kDefaultCellFormat = 15;
/// A file has at least this many fonts, and skips this number when it counts them.
inline constexpr unsigned kSkippedFontNumber = 4;

std::string PlainFont();
/// The record of a format that sets nothing, as it stands at `index`.
std::string PlainFormat(std::size_t index);
/// The check sum by which Excel knows that extensions still belong to these formats.
u32 FormatsChecksum(std::span<const std::string> formats);

/// Collects the style records of a file.
class StyleReader {
public:
    /// False for a record that is not about styles.
    bool Read(const Record& record);
    /// Supplies what the file lacks of the least that Excel needs, and mends indexes that are out of range.
    StyleRecords Finish(model::Styles& styles) &&;

private:
    void ReadNumFormat(const Record& record);
    void ReadNamedStyle(const Record& record);

    StyleRecords records_;
    std::map<int, std::string> numFormats_;
    std::optional<u32> checksum_;
    bool afterSoundStyle_ = false;
};

/// The styles of a book as they are written.
class StyleWriter {
public:
    /// `loaded` is null for a new book. Throws when there are more styles than a file can hold.
    StyleWriter(const model::Styles& styles, const StyleRecords* loaded);

    u16 IndexOf(model::FormatId format) const { return indexes_[format]; }
    void Write(RecordWriter& out) const;

private:
    void ReserveColors();
    void AddFont(const model::FontStyle& font);
    void AddFormat(const model::FormatStyle& format, const model::FontStyle& font);
    void ApplyChanges(const model::FormatStyle& format, std::string& record);
    void WriteExtensions(RecordWriter& out) const;

    const std::map<int, std::string>& numFormats_;
    const StyleRecords* loaded_;
    StyleRecords records_;
    std::vector<u16> indexes_;
};

}  // namespace ledgerbridge::spreadsheet::xls

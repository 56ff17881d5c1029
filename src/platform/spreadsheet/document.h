#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/spreadsheet/load_failure.h"
#include "platform/spreadsheet/model/workbook.h"
#include "platform/spreadsheet/spreadsheet.h"

// The inside of a `Book`: the model, and the handles through which callers reach its fonts and formats.

namespace ledgerbridge::spreadsheet {

/// What sets the two kinds of book apart.
struct FileFormat {
    model::Limits limits;
    std::optional<model::Workbook> (*read)(std::string_view file, LoadFailure* failure);
    bool (*save)(const model::Workbook& book, TextView path);
};

class Document;

class FontHandle final : public Font {
public:
    FontHandle(Document& document, model::FontId id) : document_(document), id_(id) {}

    void setName(TextView name) override;
    void setSize(int points) override;
    void setColor(Color color) override;
    void setBold(bool bold) override;

    CString name() const override;
    int size() const override;
    std::optional<Color> color() const override { return style().color; }
    bool bold() const override { return style().bold; }

private:
    friend Document;
    model::FontStyle& style() const;
    model::FontStyle& Change(model::FontStyle::Property property);

    Document& document_;
    model::FontId id_;
};

class FormatHandle final : public Format {
public:
    FormatHandle(Document& document, model::FormatId id) : document_(document), id_(id) {}

    void setFont(Font* font) override;
    void setNumFormat(int id) override;
    void setAlignH(AlignH align) override;
    void setAlignV(AlignV align) override;
    void setWrap(bool wrap) override;
    void setBorder(BorderStyle style) override;
    void setFillPattern(FillPattern pattern) override;
    void setPatternForegroundColor(Color color) override;

    Font* font() const override;
    int numFormat() const override { return style().numFormat; }
    AlignH alignH() const override { return style().alignH; }
    AlignV alignV() const override { return style().alignV; }
    bool wrap() const override { return style().wrap; }
    BorderStyle border() const override { return style().border; }
    std::optional<Color> fillColor() const override;

private:
    friend Document;
    model::FormatStyle& style() const;
    model::FormatStyle& Change(model::FormatStyle::Property property);

    Document& document_;
    model::FormatId id_;
};

/// One loaded or new workbook. Fonts and formats of another document are copied in where they are used.
class Document {
public:
    Document(const FileFormat& format, model::Workbook workbook);
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    const model::Limits& limits() const { return format_.limits; }

    Font* FontAt(model::FontId id) { return &fonts_[id]; }
    Format* FormatAt(model::FormatId id) { return &formats_[id]; }
    model::FontId IdOf(const Font& font);
    model::FormatId IdOf(const Format& format);

    model::FontId AddFont(const Font* copyOf);
    model::FormatId AddFormat(const Format* copyOf);
    int AddNumFormat(const std::string& pattern);

    /// The name as Excel allows it; nothing when it is empty or a sheet other than `bearer` has it.
    std::optional<std::string> FreeSheetName(TextView name, const model::Worksheet* bearer = nullptr) const;

    /// Notes that something did not fit the file format, and gives false.
    bool Overflow();
    /// False after an overflow or without a sheet.
    bool Save(TextView path);

    model::Workbook book;

private:
    const FileFormat& format_;
    std::deque<FontHandle> fonts_;
    std::deque<FormatHandle> formats_;
    bool overflowed_ = false;
};

}  // namespace ledgerbridge::spreadsheet

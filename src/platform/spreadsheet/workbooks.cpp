/*
 * Opens and searches workbooks, turns positions and cells into text, estimates row heights and
 * builds formats, all through the abstract book and sheet interfaces. The file name's extension
 * chooses the format, both for a new book and for the first attempt at loading. When a retry is
 * allowed, the other format is tried next, and the failure left behind is the one that tells the
 * caller most. Sheets and formats returned here are borrowed from their book.
 */
#include "platform/spreadsheet/workbooks.h"

#include <algorithm>

#include "platform/lattice/convert.h"
#include "platform/lattice/files.h"
#include "platform/spreadsheet/load_failure.h"
#include "platform/spreadsheet/model/references.h"
#include "platform/spreadsheet/model/shift.h"

namespace ledgerbridge::spreadsheet {
namespace {

bool NamesXls(TextView path) {
    // The extension is compared in lower case with its dot; any other, or none, counts as .xlsx.
    return CFileToolkit::LowerExtension(path) == L".xls";
}

}  // namespace

BookPtr CreateBookFor(TextView path) {
    return NamesXls(path) ? CreateXlsBook() : CreateXlsxBook();
}

int MostColumnsFor(TextView path) {
    return (NamesXls(path) ? model::kXlsLimits : model::kXlsxLimits).cols;
}

BookPtr OpenBook(TextView path, Retry retry) {
    BookPtr book = CreateBookFor(path);
    if (book->load(path)) return book;
    if (retry == Retry::No) return nullptr;
    // Taken before the second load, which would replace the recorded failure with its own.
    const std::optional<LoadFailure> first = LastLoadFault();
    book = NamesXls(path) ? CreateXlsxBook() : CreateXlsBook();
    if (book->load(path)) return book;

    // The format that the bytes are of has the reason; a file of neither has that one.
    const std::optional<LoadFailure> second = LastLoadFault();
    const auto otherFormat = [](const std::optional<LoadFailure>& failure) {
        return failure && failure->fault == LoadFault::OtherFormat;
    };
    // If only the first attempt met the other format, neither branch runs and the second failure
    // stands, as it comes from the format that the bytes are in.
    if (otherFormat(first) && otherFormat(second)) {
        SetLastLoadFailure(LoadFailure{LoadFault::Unsupported, "it is no workbook: neither .xlsx nor .xls"});
    } else if (!otherFormat(first)) {
        SetLastLoadFailure(first);
    }
    return nullptr;
}

std::vector<Sheet*> Sheets(const Book& book) {
    std::vector<Sheet*> sheets;
    for (int index = 0; index < book.sheetCount(); ++index) sheets.push_back(book.getSheet(index));
    return sheets;
}

Sheet* FindSheet(const Book& book, TextView name) {
    for (Sheet* sheet : Sheets(book)) {
        if (sheet->name() == name) return sheet;
    }
    return nullptr;
}

CString RangeName(const Range& range) {
    return CString::FromUtf8(model::RangeText(range));
}

CString ColumnName(int col) {
    std::string name;
    model::AppendColumnName(name, col);
    return CString::FromUtf8(name);
}

CString CellString(const Sheet& sheet, int row, int col) {
    return sheet.readStr(row, col).value_or(CString());
}

CString CellText(const Sheet& sheet, int row, int col) {
    // Only numbers are converted; a boolean goes the way of text, and gives an empty string if the
    // sheet has no text for it.
    if (sheet.cellType(row, col) == CellType::Number) return DataConvert::Float2Text(sheet.readNum(row, col));
    return CellString(sheet, row, col);
}

double WrappedHeight(TextView text, double width, int fontSize) {
    constexpr double kPointsPerCharacter = 5.6, kLatinShare = 0.55, kLineSpacing = 1.35, kPadding = 2;
    constexpr double kTallestRow = 409;
    // Room is counted in full-width characters: a width of 20 at size 11 gives 20 * 5.6 / 11,
    // about 10.2, so 10 wide characters or 18 Latin ones fit on a line.
    const double room = width * kPointsPerCharacter / fontSize;
    int lines = 1;
    double used = 0;
    for (const wchar_t c : text) {
        const double advance = c == L'\n' || c == L'\r' ? 0 : c < 0x80 ? kLatinShare : 1;
        used += advance;
        // A line feed always starts a line, while a carriage return takes no room, so the pair
        // counts once. A character that does not fit opens the next line with its own advance.
        if (c != L'\n' && used <= room) continue;
        ++lines;
        used = advance;
    }
    // Two lines at size 11 give 2 * 11 * 1.35 + 2 = 31.7 points; long texts stop at the tallest
    // row.
    return std::min(lines * fontSize * kLineSpacing + kPadding, kTallestRow);
}

Format* AddFormat(Book& book, const CellStyle& style) {
    Font* font = book.addFont();
    font->setName(style.font);
    font->setSize(style.size);
    font->setBold(style.bold);
    if (style.fontColor) font->setColor(*style.fontColor);

    Format* format = book.addFormat();
    format->setFont(font);
    format->setAlignH(style.horizontal);
    format->setAlignV(style.vertical);
    format->setWrap(style.wrap);
    if (style.border) format->setBorder(BorderStyle::Thin);
    if (style.fill) {
        format->setFillPattern(FillPattern::Solid);
        format->setPatternForegroundColor(*style.fill);
    }
    if (!style.numberFormat.empty()) format->setNumFormat(book.addCustomNumFormat(style.numberFormat));
    return format;
}

void AddFormats(Book& book, std::span<const NamedStyle> styles, NamedFormats& formats) {
    // A name that occurs twice ends up with the later format; the earlier one stays in the book.
    for (const auto& [name, style] : styles) formats[name] = AddFormat(book, style);
}

CString CellName(int row, int col) {
    return CString::FromUtf8(model::RangeText({row, row, col, col}));
}

}  // namespace ledgerbridge::spreadsheet

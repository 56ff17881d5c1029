#pragma once

#include <algorithm>
#include <numeric>
#include <span>
#include <vector>

#include "platform/lattice/text_map.h"
#include "platform/spreadsheet/spreadsheet.h"

// The steps that every user of workbooks repeats.

namespace ledgerbridge::spreadsheet {

/// An empty book of the format that the file name asks for: .xls for ".xls" in any case, otherwise .xlsx.
BookPtr CreateBookFor(TextView path);
/// How many columns a sheet holds in the format that the file name asks for.
int MostColumnsFor(TextView path);

enum class Retry {
    No,
    /// A file named .xls may hold an .xlsx workbook, and the other way round.
    OtherFormat,
};
/// The loaded workbook, or null.
BookPtr OpenBook(TextView path, Retry retry = Retry::No);

/// The book's sheets in order.
std::vector<Sheet*> Sheets(const Book& book);
/// The first sheet whose name is exactly `name`, or null.
Sheet* FindSheet(const Book& book, TextView name);

/// "B3" for a single cell, "B3:C4" for more, as a person finds them in a spreadsheet program.
CString RangeName(const Range& range);
/// "A" for column 0.
CString ColumnName(int col);

/// The cell's text; empty when it holds none, as for a number.
CString CellString(const Sheet& sheet, int row, int col);
/// The cell's text, or its number as text.
CString CellText(const Sheet& sheet, int row, int col);
/// The cell's name as a person finds it in a spreadsheet program: "G12" for row 11, column 6.
CString CellName(int row, int col);

/// The number of columns from the first used one to the last.
inline int UsedColCount(const Sheet& sheet) {
    return sheet.lastCol() - sheet.firstCol();
}
/// The columns from the first used one to the last. The first need not be column A.
inline std::vector<int> UsedCols(const Sheet& sheet) {
    std::vector<int> cols(static_cast<std::size_t>(std::max(UsedColCount(sheet), 0)));
    std::iota(cols.begin(), cols.end(), sheet.firstCol());
    return cols;
}

/// A generous estimate, in points, of the height that a wrapped text takes in a column that many characters
/// wide. Not every reader fits rows to their texts, and none does for merged cells.
double WrappedHeight(TextView text, double width, int fontSize);

/// A cell format as plain values, for style tables.
struct CellStyle {
    int size = 11;
    bool bold = false;
    AlignH horizontal = AlignH::General;
    AlignV vertical = AlignV::Bottom;
    bool wrap = false;
    bool border = false;
    std::optional<Color> fill;
    std::optional<Color> fontColor;
    TextView numberFormat;
    TextView font = L"宋体";
};

struct NamedStyle {
    TextView name;
    CellStyle style;
};

using NamedFormats = TextMap<Format*>;

/// A new format, with a font of its own, that the book owns.
Format* AddFormat(Book& book, const CellStyle& style);
/// Adds one format per row of the table to the book, and enters it in `formats` under its name.
void AddFormats(Book& book, std::span<const NamedStyle> styles, NamedFormats& formats);

}  // namespace ledgerbridge::spreadsheet

#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/lattice/cstring.h"

// Workbooks in the .xls and .xlsx formats. Rows and columns count from 0. A book owns its sheets, formats
// and fonts: the pointers it hands out are borrowed, and valid until it is released or loads another file.

namespace ledgerbridge::spreadsheet {

enum class CellType { Empty, Number, String, Boolean, Blank, Error };
enum class AlignH { General, Left, Center, Right, Fill, Justify, CenterAcross, Distributed };
enum class AlignV { Top, Center, Bottom, Justify, Distributed };
enum class BorderStyle { None, Thin, Medium, Dashed, Dotted, Thick, Double, Hair };
enum class FillPattern { None, Solid };

/// An index into the standard 56-colour palette (8 to 63).
enum class Color { Black = 8, White = 9, Red = 10, Yellow = 13, SkyBlue = 40, LightGreen = 42 };

/// A block of cells, bounds included.
struct Range {
    int firstRow = 0;
    int lastRow = 0;
    int firstCol = 0;
    int lastCol = 0;

    friend bool operator==(const Range&, const Range&) = default;
};

/// Scales a sheet down until its columns fit on that many pages, however many its rows then take.
struct PrintFit {
    int pagesWide = 1;
    bool landscape = false;
};

/// Prints a sheet at a fixed scale, with a new page at each of the columns in `pageStarts`; rows break where
/// a page is full. Excel keeps such breaks only in a sheet that is not fitted to pages. They are set on a
/// finished sheet: inserted or removed columns do not move them.
struct PrintPages {
    /// In percent, from 10 to 400.
    int scale = 100;
    bool landscape = false;
    std::vector<int> pageStarts;
};

class Font {
public:
    virtual void setName(TextView name) = 0;
    virtual void setSize(int points) = 0;
    virtual void setColor(Color color) = 0;
    virtual void setBold(bool bold = true) = 0;

    virtual CString name() const = 0;
    virtual int size() const = 0;
    /// Nothing for the automatic colour and for one that is not in the palette.
    virtual std::optional<Color> color() const = 0;
    virtual bool bold() const = 0;

protected:
    ~Font() = default;
};

/// A cell format. Cells share it: a later change shows in every cell that uses it.
class Format {
public:
    virtual void setFont(Font* font) = 0;
    /// A built-in id, or one from `Book::addCustomNumFormat`.
    virtual void setNumFormat(int id) = 0;
    virtual void setAlignH(AlignH align) = 0;
    virtual void setAlignV(AlignV align) = 0;
    virtual void setWrap(bool wrap = true) = 0;
    /// All four sides.
    virtual void setBorder(BorderStyle style = BorderStyle::Thin) = 0;
    virtual void setFillPattern(FillPattern pattern) = 0;
    virtual void setPatternForegroundColor(Color color) = 0;

    virtual Font* font() const = 0;
    virtual int numFormat() const = 0;
    virtual AlignH alignH() const = 0;
    virtual AlignV alignV() const = 0;
    virtual bool wrap() const = 0;
    /// The left side.
    virtual BorderStyle border() const = 0;
    /// The palette colour of a solid fill; nothing for any other fill.
    virtual std::optional<Color> fillColor() const = 0;

protected:
    ~Format() = default;
};

class Sheet {
public:
    virtual CString name() const = 0;
    /// Characters that Excel forbids are replaced and an overlong name is cut. False, with nothing changed,
    /// when the name is empty or another sheet bears it.
    virtual bool setName(TextView name) = 0;
    virtual bool hidden() const = 0;
    virtual void setHidden(bool hidden) = 0;

    // Reading. A formula cell has the type and value of its stored result; any position may be asked for.
    virtual CellType cellType(int row, int col) const = 0;
    virtual bool isFormula(int row, int col) const = 0;
    /// Nothing for a cell that holds no text.
    virtual std::optional<CString> readStr(int row, int col) const = 0;
    /// 0 for a cell that holds no number.
    virtual double readNum(int row, int col) const = 0;
    virtual bool readBool(int row, int col) const = 0;
    /// The formula without its "="; nothing for a cell that has none.
    virtual std::optional<CString> readFormula(int row, int col) const = 0;
    /// Null for an empty cell.
    virtual Format* cellFormat(int row, int col) const = 0;

    // The used range, formatted blanks included; `lastRow` and `lastCol` are one past its end.
    virtual int firstRow() const = 0;
    virtual int lastRow() const = 0;
    virtual int firstCol() const = 0;
    virtual int lastCol() const = 0;
    /// The rows that hold a cell, ascending. A used range can span billions of empty cells: walk these.
    virtual std::vector<int> usedRows() const = 0;
    /// The columns of `row` that hold a cell, ascending.
    virtual std::vector<int> usedCols(int row) const = 0;

    /// The merged range that holds the cell.
    virtual std::optional<Range> getMerge(int row, int col) const = 0;
    virtual std::vector<Range> merges() const = 0;

    // Writing. Without a format the cell keeps its own. A write beyond the limits of the file format gives
    // false and makes every later `Book::save` fail, so that nothing is lost unnoticed.
    virtual bool writeStr(int row, int col, TextView text, Format* format = nullptr) = 0;
    virtual bool writeNum(int row, int col, double value, Format* format = nullptr) = 0;
    virtual bool setCellFormat(int row, int col, Format* format) = 0;
    /// The width is in characters.
    virtual bool setCol(int first, int last, double width, Format* format = nullptr, bool hidden = false) = 0;
    /// The height is in points.
    virtual bool setRow(int row, double height, Format* format = nullptr, bool hidden = false) = 0;
    /// A single cell needs no merge and gets none. Merges that the new one overlaps give way to it.
    virtual bool setMerge(int firstRow, int lastRow, int firstCol, int lastCol) = 0;

    // Cells, heights, widths, merges and references move along. Bounds are included.
    virtual bool insertRow(int first, int last) = 0;
    virtual bool removeRow(int first, int last) = 0;
    virtual bool removeCol(int first, int last) = 0;

    /// The text uses Excel's codes (&L, &C, &R, &P); the margin is in inches.
    virtual bool setFooter(TextView text, double margin = 0.5) = 0;
    virtual void setPrintRepeatRows(int first, int last) = 0;
    virtual void setPrintRepeatCols(int first, int last) = 0;
    /// Either this or `setPrintPages` holds, whichever came last.
    virtual void setPrintFit(PrintFit fit) = 0;
    virtual void setPrintPages(PrintPages pages) = 0;

    virtual double colWidth(int col) const = 0;
    virtual double rowHeight(int row) const = 0;
    virtual CString footer() const = 0;
    /// Only the rows of the range are meaningful.
    virtual std::optional<Range> printRepeatRows() const = 0;

protected:
    ~Sheet() = default;
};

class Book {
public:
    /// False for a file that is damaged, encrypted or of the other format; the book then stays as it was.
    [[nodiscard]] virtual bool load(TextView path) = 0;
    /// A failed save leaves the file as it was.
    [[nodiscard]] virtual bool save(TextView path) = 0;

    virtual int sheetCount() const = 0;
    /// Null for an index out of range.
    virtual Sheet* getSheet(int index) const = 0;
    /// Appends a sheet, named as by `Sheet::setName`; null when that name is refused.
    virtual Sheet* addSheet(TextView name, const Sheet* copyOf = nullptr) = 0;
    /// Ends every use of that sheet.
    virtual bool delSheet(int index) = 0;
    /// The cells, as "Sheet!B3", and the defined names, as "Rate" or "Sheet!Rate", whose formulas the layer
    /// cannot spell and so could not follow an edit of rows, columns or sheets: they stand as the file had
    /// them, and may now mean other cells. Empty when every formula followed.
    virtual std::vector<CString> unfollowedFormulas() const = 0;
    virtual void setActiveSheet(int index) = 0;

    virtual Format* addFormat(const Format* copyOf = nullptr) = 0;
    virtual Font* addFont(const Font* copyOf = nullptr) = 0;
    /// The id for `Format::setNumFormat`.
    virtual int addCustomNumFormat(TextView pattern) = 0;

    /// Ends every use of the book. `BookPtr` calls it.
    virtual void release() = 0;

protected:
    ~Book() = default;
};

struct BookReleaser {
    void operator()(Book* book) const { book->release(); }
};
using BookPtr = std::unique_ptr<Book, BookReleaser>;

BookPtr CreateXlsBook();
BookPtr CreateXlsxBook();

/// Why the latest `Book::load` or `OpenBook` of this thread failed, in a few words for the person who gave
/// the file: "it is encrypted", "it is truncated: …". Empty after one that succeeded.
CString LastLoadFailure();
/// Makes `LastLoadFailure` empty until the next failure.
void ForgetLoadFailure();

}  // namespace ledgerbridge::spreadsheet

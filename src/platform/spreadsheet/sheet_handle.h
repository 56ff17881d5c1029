/*
 * Gives reads, writes and edits of one sheet a single entry point over a worksheet model that it
 * does not own. Positions come in counted from 0, and the used range is worked out from the grid's
 * bounds at each call, so it follows every edit without a cache to refresh. The grid's bounds
 * include their last row and column, while the interface wants one past the end, and the
 * conversion happens here. What the handle does keep between calls is the list of array formulas,
 * which stays unset until a write needs it.
 */
#pragma once

#include <optional>
#include <vector>

#include "platform/spreadsheet/document.h"

namespace ledgerbridge::spreadsheet {

/// A caller's way into one sheet of a document. Checks every position against the limits of the file format.
class SheetHandle final : public Sheet {
public:
    // Copies neither argument: the document and the worksheet must outlive the handle, and the
    // worksheet must keep its address while the handle is in use.
    SheetHandle(Document& document, model::Worksheet& sheet) : document_(document), sheet_(sheet) {}

    CString name() const override;
    bool setName(TextView name) override;
    bool hidden() const override;
    void setHidden(bool hidden) override;

    CellType cellType(int row, int col) const override;
    bool isFormula(int row, int col) const override;
    std::optional<CString> readStr(int row, int col) const override;
    double readNum(int row, int col) const override;
    bool readBool(int row, int col) const override;
    std::optional<CString> readFormula(int row, int col) const override;
    Format* cellFormat(int row, int col) const override;

    int firstRow() const override { return Bounds().firstRow; }
    // One past the end: with used rows 2 to 5, `firstRow` gives 2 and this gives 6.
    int lastRow() const override { return Bounds().lastRow + 1; }
    int firstCol() const override { return Bounds().firstCol; }
    int lastCol() const override { return Bounds().lastCol + 1; }
    std::vector<int> usedRows() const override;
    std::vector<int> usedCols(int row) const override;

    std::optional<Range> getMerge(int row, int col) const override { return sheet_.merges.Find(row, col); }
    std::vector<Range> merges() const override { return sheet_.merges.All(); }

    bool writeStr(int row, int col, TextView text, Format* format) override;
    bool writeNum(int row, int col, double value, Format* format) override;
    bool setCellFormat(int row, int col, Format* format) override;
    bool setCol(int first, int last, double width, Format* format, bool hidden) override;
    bool setRow(int row, double height, Format* format, bool hidden) override;
    bool setMerge(int firstRow, int lastRow, int firstCol, int lastCol) override;

    bool insertRow(int first, int last) override;
    bool removeRow(int first, int last) override;
    bool removeCol(int first, int last) override;

    bool setFooter(TextView text, double margin) override;
    void setPrintRepeatRows(int first, int last) override;
    void setPrintRepeatCols(int first, int last) override;
    void setPrintFit(PrintFit fit) override;
    void setPrintPages(PrintPages pages) override;

    double colWidth(int col) const override;
    double rowHeight(int row) const override;
    CString footer() const override;
    std::optional<Range> printRepeatRows() const override;

    // Read-only views, so that code holding another sheet's handle, such as the source of a copy,
    // can look into its model but not change it.
    const Document& document() const { return document_; }
    const model::Worksheet& worksheet() const { return sheet_; }
    /// Fills this new sheet with the values, formats, sizes, merges and print settings of another book's.
    void CopyAcrossBooks(const SheetHandle& source);

private:
    Range Bounds() const { return sheet_.grid.bounds().value_or(Range{0, -1, 0, -1}); }
    const model::Cell* FindOfType(int row, int col, CellType type) const;
    bool Admits(int row, int col);
    model::Cell& FormattedCell(int row, int col, const Format* format);
    model::Cell& Overwrite(int row, int col, CellType type, const Format* format);
    void DissolveArraysAt(int row, int col);
    void Resize(model::LineLook& look, double size, double largest, const Format* format, bool hidden);
    bool Remove(model::Axis axis, int first, int last, int limit);

    // References, not owned; they also keep a handle from being reassigned to another sheet.
    Document& document_;
    model::Worksheet& sheet_;
    /// Which of the sheet's formulas fill several cells; looked for at the first write.
    std::optional<std::vector<std::size_t>> arrays_;
};

}  // namespace ledgerbridge::spreadsheet

/*
 * Lays out a workbook sheet by sheet from the top down. The constructor makes the book and its
 * five formats, StartSheet adds a sheet with its heading and header, AddRow appends below them,
 * and Save writes the file. The methods share `sheet_`, `columnCount_` and `row_`, the next free
 * row, so rows go to the sheet started last and an earlier one cannot be resumed.
 */
#include "host/sample/form_book.h"

#include <algorithm>

#include "host/sample/tender.h"
#include "platform/lattice/exception.h"
#include "platform/spreadsheet/workbooks.h"

namespace ledgerbridge::host::sample {

using spreadsheet::AlignH;
using spreadsheet::AlignV;

// The formats are made from `book_`, so it must stay declared before them in the class: members
// are initialised in the order of their declaration.
FormBook::FormBook(TextView path)
    : path_(path),
      book_(spreadsheet::CreateBookFor(path)),
      title_(AddFormat(*book_,
                       {.size = 16, .bold = true, .horizontal = AlignH::Center, .vertical = AlignV::Center})),
      plain_(AddFormat(*book_, {.size = 10})),
      header_(AddFormat(*book_, {.size = 10,
                                 .bold = true,
                                 .horizontal = AlignH::Center,
                                 .vertical = AlignV::Center,
                                 .border = true})),
      text_(AddFormat(*book_, {.size = 10, .vertical = AlignV::Center, .wrap = true, .border = true})),
      number_(AddFormat(*book_,
                        {.size = 10, .vertical = AlignV::Center, .border = true, .numberFormat = L"0.00"})) {}

void FormBook::StartSheet(TextView name, const std::vector<Column>& columns, const Heading& heading) {
    constexpr double kTextWidth = 80;

    sheet_ = book_->addSheet(name);
    if (!sheet_) throw CCoreException(L"cannot add the sheet " + CString(name));
    // At least one, so that a sheet without columns still has a column 0 for AddRow to fill and
    // for heading rows to end at.
    columnCount_ = std::max(1, static_cast<int>(columns.size()));
    row_ = 0;
    WriteHeading(name, heading);
    if (columns.empty()) {
        sheet_->setCol(0, 0, kTextWidth);
    } else {
        WriteHeader(columns);
    }
}

void FormBook::WriteHeading(TextView title, const Heading& heading) {
    constexpr double kTitleHeight = 30;
    constexpr int kValueColumn = 2;
    // Writes the last text of a row, merges from there to the last column and moves down. A fact's
    // label is therefore written first, while `row_` still points to its row.
    const auto endRow = [&](int col, TextView text, spreadsheet::Format* format) {
        sheet_->writeStr(row_, col, text, format);
        sheet_->setMerge(row_, row_, col, columnCount_ - 1);
        ++row_;
    };

    if (heading.title) {
        sheet_->setRow(row_, kTitleHeight);
        endRow(0, title, title_);
    }
    if (heading.projectName) endRow(0, CString(L"工程名称：") + kProjectName, plain_);
    for (const auto& [label, value] : heading.facts) {
        sheet_->writeStr(row_, 0, label, plain_);
        endRow(kValueColumn, value, plain_);
    }
}

// One column with a group makes the whole header two rows high. Under a title and a project name,
// the header of WritePriceIntervals takes rows 2 and 3 and the data starts at row 4; its first
// four columns span both rows, and the last two share an upper caption.
void FormBook::WriteHeader(const std::vector<Column>& columns) {
    const bool twoLevels =
        std::ranges::any_of(columns, [](const Column& column) { return !column.group.empty(); });
    const int top = row_;
    const int bottom = twoLevels ? top + 1 : top;
    int groupStart = 0;
    for (int col = 0; col < columnCount_; ++col) {
        const Column& column = columns[col];
        sheet_->setCol(col, col, column.width);
        for (const int row : {top, bottom}) sheet_->setCellFormat(row, col, header_);
        if (column.group.empty()) {
            sheet_->writeStr(top, col, column.caption);
            sheet_->setMerge(top, bottom, col, col);
            continue;
        }
        // Only neighbours with the same group share a caption. The merge is set again as the group
        // grows: for columns 4 and 5, first 4 to 4, then 4 to 5.
        if (col == 0 || columns[col - 1].group != column.group) groupStart = col;
        sheet_->writeStr(top, groupStart, column.group);
        sheet_->setMerge(top, top, groupStart, col);
        sheet_->writeStr(bottom, col, column.caption);
    }
    row_ = bottom + 1;
}

void FormBook::AddRow(const std::vector<Cell>& cells) {
    for (int col = 0; col < columnCount_; ++col) {
        // A missing cell is a null pointer, for which std::get_if returns null, so it ends in the
        // last branch with the empty texts and still gets its border.
        const Cell* cell = col < std::ssize(cells) ? &cells[col] : nullptr;
        if (const double* number = std::get_if<double>(cell)) {
            sheet_->writeNum(row_, col, *number, number_);
        } else if (const CString* text = std::get_if<CString>(cell); text && !text->IsEmpty()) {
            sheet_->writeStr(row_, col, *text, text_);
        } else {
            sheet_->setCellFormat(row_, col, text_);
        }
    }
    ++row_;
}

void FormBook::Save() {
    if (!book_->save(path_)) throw CCoreException(L"cannot write " + path_);
}

}  // namespace ledgerbridge::host::sample

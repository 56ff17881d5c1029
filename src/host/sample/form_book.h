#pragma once

#include <utility>
#include <variant>
#include <vector>

#include "platform/spreadsheet/spreadsheet.h"

namespace ledgerbridge::host::sample {

/// Writes workbooks that look like a cost engineer's forms: on each sheet a title, the project's name, a
/// header of one or two rows, and bordered rows.
class FormBook {
public:
    struct Column {
        TextView caption;
        double width;
        /// The upper caption of a two-level header.
        TextView group;
    };
    /// What stands above the header, one row each.
    struct Heading {
        bool title = true;
        bool projectName = true;
        /// Labels, with their values in the third column.
        std::vector<std::pair<TextView, TextView>> facts;
    };
    using Cell = std::variant<CString, double>;

    /// The extension picks the format.
    explicit FormBook(TextView path);

    /// Without columns the sheet is one wide column of text, with no header.
    void StartSheet(TextView name, const std::vector<Column>& columns, const Heading& heading);
    void StartSheet(TextView name, const std::vector<Column>& columns) {
        StartSheet(name, columns, Heading());
    }
    /// Cells beyond the sheet's columns are dropped, and missing ones are blank.
    void AddRow(const std::vector<Cell>& cells);
    /// Throws when the workbook cannot be saved.
    void Save();

private:
    void WriteHeading(TextView title, const Heading& heading);
    void WriteHeader(const std::vector<Column>& columns);

    CString path_;
    spreadsheet::BookPtr book_;
    spreadsheet::Format* title_;
    spreadsheet::Format* plain_;
    spreadsheet::Format* header_;
    spreadsheet::Format* text_;
    spreadsheet::Format* number_;
    spreadsheet::Sheet* sheet_ = nullptr;
    int columnCount_ = 0;
    int row_ = 0;
};

}  // namespace ledgerbridge::host::sample

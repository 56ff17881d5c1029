#pragma once

#include "platform/spreadsheet/workbooks.h"

namespace ledgerbridge {

/// What tells one cached format from another.
struct CellFormatKey {
    TextView name;
    /// As `CtrlColumnConfig::align`.
    int align = 2;
    /// False asks for the yellow that marks a failed row.
    bool noFill = true;
    bool redFont = false;
};

/// Makes each format of a workbook once. The formats belong to the book, which is borrowed.
class CFormatCache {
public:
    static constexpr int kDataFontSize = 9;

    explicit CFormatCache(spreadsheet::Book& book) : book_(book) {}

    /// Enters the heading and text formats, each under its name with the key's defaults.
    void InitNamedFormats();
    /// Any key but those of the named formats gives a data format, made on first use.
    spreadsheet::Format* GetFormat(const CellFormatKey& key);
    /// A new format with a border; the key's name plays no part.
    spreadsheet::Format* CreateDataFormat(const CellFormatKey& key);

private:
    spreadsheet::Book& book_;
    spreadsheet::NamedFormats formats_;
};

}  // namespace ledgerbridge

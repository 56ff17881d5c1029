#pragma once

#include <span>

#include "platform/basewerk/managers.h"
#include "platform/basewerk/project.h"
#include "platform/spreadsheet/spreadsheet.h"

namespace ledgerbridge {

/// Writes how the tender's items matched the standard bill library; those without a full match are
/// highlighted. The host has done the matching. The project is borrowed.
class CExportStdLibCheck {
public:
    explicit CExportStdLibCheck(IProject& project) : project_(project) {}

    /// Asks for the target and tells the result. False when the user cancels.
    bool Run();

private:
    using Columns = std::span<const CtrlColumnConfig>;

    struct Formats {
        spreadsheet::Format* title = nullptr;
        spreadsheet::Format* label = nullptr;
        spreadsheet::Format* plain = nullptr;
        spreadsheet::Format* highlight = nullptr;
    };

    void CreateFormats(spreadsheet::Book& book);
    void WriteTitle(spreadsheet::Sheet& sheet, int columnCount) const;
    void WriteInfoSheet(spreadsheet::Sheet& sheet) const;
    void WriteReportSheets(spreadsheet::Book& book) const;
    void WriteCheckSheet(spreadsheet::Sheet& sheet, TextView reportKey) const;
    void WriteHeaderRow(spreadsheet::Sheet& sheet, Columns columns) const;
    void WriteCheckRows(spreadsheet::Sheet& sheet, Columns columns, TextView reportKey) const;

    IProject& project_;
    Formats formats_;
};

}  // namespace ledgerbridge

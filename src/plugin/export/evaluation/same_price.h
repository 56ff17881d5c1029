#pragma once

#include "platform/basewerk/project.h"
#include "platform/spreadsheet/spreadsheet.h"

namespace ledgerbridge {

/// Writes the host's same-price statistics: one sheet per report, with one column per bid. The project is
/// borrowed.
class CExportSamePrice {
public:
    explicit CExportSamePrice(IProject& project) : project_(project) {}

    /// Asks for the target and tells the result. False when the user cancels.
    bool Run();

private:
    struct Formats {
        spreadsheet::Format* title = nullptr;
        spreadsheet::Format* header = nullptr;
        spreadsheet::Format* normal = nullptr;
    };

    void CreateFormats(spreadsheet::Book& book);
    CString GetBenchmarkName() const;
    void WriteReportSheets(spreadsheet::Book& book) const;
    void WriteReportSheet(spreadsheet::Sheet& sheet, TextView reportKey) const;
    /// Gives the row after the block.
    int WriteHeaderBlock(spreadsheet::Sheet& sheet) const;
    void WriteStatistics(spreadsheet::Sheet& sheet, int row, TextView reportKey) const;
    void WriteStatisticHeader(spreadsheet::Sheet& sheet, int row) const;
    void WriteStatisticRows(spreadsheet::Sheet& sheet, int row, TextView reportKey) const;

    IProject& project_;
    Formats formats_;
};

}  // namespace ledgerbridge

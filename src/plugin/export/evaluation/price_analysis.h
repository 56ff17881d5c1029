#pragma once

#include "api/analyses.h"
#include "platform/basewerk/managers.h"
#include "platform/basewerk/project.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "plugin/export/excel/simple_info_adapters.h"

namespace ledgerbridge {

/// A report's columns, and the rows that the host's analysis computes for them.
struct ReportAdapterPair {
    CtrlConfig columns;
    CSimpleInfoAdapters rows;
};

/// Writes the unit-price deviation or the total-price share analysis: a summary sheet, then one sheet per
/// report. The project is borrowed.
class CExportPriceAnalysis {
public:
    CExportPriceAnalysis(TextView outputPath, AnalysisType type, IProject& project);

    /// Whether the workbook was written.
    bool Run();
    bool Save(TextView path);

private:
    /// By report key.
    using ReportPairMap = InsertionMap<ReportAdapterPair>;

    struct Formats {
        spreadsheet::Format* title = nullptr;
        spreadsheet::Format* section = nullptr;
        spreadsheet::Format* header = nullptr;
        spreadsheet::Format* body = nullptr;
        spreadsheet::Format* label = nullptr;
        /// For a failed cell without a colour marker.
        spreadsheet::Format* markYellow = nullptr;
        /// By colour marker; of several in one text the last of these wins.
        std::vector<std::pair<TextView, spreadsheet::Format*>> marks;
    };

    void CreateFormats();

    ReportPairMap CollectReportData() const;
    CtrlConfig BuildColumns(TextView reportKey) const;
    void FetchAnalysisRows(TextView reportKey, ReportAdapterPair& report) const;
    void FilterByFeeRatio(CSimpleInfoAdapters& rows) const;

    void WriteSummarySheet(spreadsheet::Sheet& sheet) const;
    // Each writes a section from `row` on, and gives the row after it.
    int WriteProjectSection(spreadsheet::Sheet& sheet, int row) const;
    int WriteBidderSection(spreadsheet::Sheet& sheet, int row) const;
    int WriteFilterSection(spreadsheet::Sheet& sheet, int row) const;

    bool WriteReportSheet(TextView reportKey, const ReportAdapterPair& report) const;
    void WriteHeaderRows(spreadsheet::Sheet& sheet, const std::vector<CtrlColumnConfig>& columns) const;
    void WriteMarkedRows(spreadsheet::Sheet& sheet, const ReportAdapterPair& report) const;
    /// Takes the colour markers out of a failed cell's text and gives the cell's format.
    spreadsheet::Format* TakeMarkFormat(CString& text, spreadsheet::Format* previous) const;

    spreadsheet::BookPtr book_;
    Formats formats_;
    AnalysisType type_;
    AnalysisSettings settings_;
    IProject& project_;
    CString outputPath_;
};

}  // namespace ledgerbridge

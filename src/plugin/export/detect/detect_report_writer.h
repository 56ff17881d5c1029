#pragma once

#include <vector>

#include "platform/basewerk/managers.h"
#include "platform/basewerk/project.h"
#include "plugin/export/detect/summary_sheet.h"

namespace ledgerbridge {

enum class DetectReport {
    /// The normative check of the tender list or of the current bid, by the phase.
    Normative,
    /// The current bid against the tender list.
    Compare,
    /// The limit price against the tender list.
    LimitPrice,
    /// Every compared bid beside the others. The one report that has no template.
    Horizontal,
};

/// Fills one detect workbook: a first sheet with the project's information and all findings, and one sheet
/// of rows per report. The project is borrowed.
class CDetectReportWriter {
public:
    explicit CDetectReportWriter(IProject& project) : project_(project) {}

    /// Fills the template's copy at `path` in place; the horizontal comparison creates the file. False when
    /// the workbook could not be loaded or saved.
    [[nodiscard]] bool Write(TextView path, DetectReport report);

private:
    void CreateBook(TextView path);
    void CreateNamedFormats();
    void WriteTitleSheet(spreadsheet::Sheet& sheet) const;
    void WriteBasicInfo(SummarySheet& summary) const;
    void BuildReportSheets(SummarySheet& summary, CFormatCache& formats, DetectReport report) const;
    void WriteFooter(spreadsheet::Sheet& sheet) const;

    std::vector<ReportRelation> Relations(Phase phase) const;
    /// The part that the report is about.
    CString BidKey(DetectReport report, Phase phase) const;

    IProject& project_;
    spreadsheet::BookPtr book_;
    spreadsheet::NamedFormats namedFormats_;
};

}  // namespace ledgerbridge

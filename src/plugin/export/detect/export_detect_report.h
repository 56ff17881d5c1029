#pragma once

#include "plugin/export/detect/detect_report_writer.h"

namespace ledgerbridge::Export {

/// Exports the check or comparison report that fits a project's phase: asks where it goes, has it written
/// and tells the result. A target is replaced only by a complete report. The project is borrowed.
class CExportDetectReport {
public:
    explicit CExportDetectReport(IProject& project) : project_(project), info_(project.GetProjectInfo()) {}

    void Run();

private:
    enum class Outcome { NotAttempted, Failed, Written };

    void ExportBidReports();
    void ExportTenderReports();
    void ExportTenderReport();
    void ExportTenderReportsToFolder();
    void ExportHorizontalCompare();

    Outcome ExportTenderNormReportToFolder(const CString& folder);
    Outcome ExportTenderLimitCompareReport(const CString& folder);
    /// `existsText` follows the file's name in the question whether to replace it.
    Outcome ExportToFolder(const CString& style, TextView templateName, const CString& target,
                           TextView existsText, DetectReport report);

    /// The project file's name without its extension, followed by `suffix`.
    CString DefaultName(TextView suffix) const;
    /// The template in the format of `target`, filed by programme kind, style and price mode.
    CString TemplatePath(const CString& style, TextView templateName, TextView target) const;
    bool WriteReport(TextView templatePath, TextView target, DetectReport report);

    IProject& project_;
    const IProjectInfo& info_;
};

}  // namespace ledgerbridge::Export

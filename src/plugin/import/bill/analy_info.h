#pragma once

#include <map>

#include "platform/lattice/xml.h"

namespace ledgerbridge {

/// From the technical file name of a programme project's report to the name that the user sees.
using ReportDisplayNames = std::map<CString, CString>;

/// Reads the report generation configuration that lies beside a programme project's reports.
class CAnalyInfo {
public:
    /// Adds the reports of the overview. False, with `names` untouched, when the file cannot be loaded.
    static bool LoadOverviewReports(TextView folder, ReportDisplayNames& names);
    static void CollectReportFiles(const CXmlElement& overview, ReportDisplayNames& names);
};

}  // namespace ledgerbridge

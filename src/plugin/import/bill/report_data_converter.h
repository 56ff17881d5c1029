#pragma once

#include <map>
#include <vector>

#include "api/host_services.h"
#include "api/progress.h"

namespace ledgerbridge {

/// From a report, by its normalised name, to the name of the column definition that its sheet matched.
using SheetReportMap = std::map<CString, CString>;
/// What the name of a definition's first variant ends with.
inline constexpr TextView kFirstVariant = L"_1";

/// The definition that the sheet of the report of this list name matched; empty when none is recorded. Its
/// base name may differ from the report's name, so the map is read by the report alone.
CString MatchedDefinition(const SheetReportMap& definitions, TextView reportName);

/// Asks the host's report toolkit to turn the sheets of one workbook into report data files. When the
/// toolkit itself fails, the result is false and the error text stays as it was.
class CReportDataConverter {
public:
    /// `targetFolder` ends with a separator, and is created when it is missing.
    CReportDataConverter(TextView targetFolder, TextView workbook)
        : targetFolder_(targetFolder), workbook_(workbook) {}

    /// Converts every report of the project's report list under `key`.
    bool ConvertReportLists(IProject& project, CString& error, IProgressSink* progress, TextView key,
                            const SheetReportMap& definitions, bool limitPrice) const;
    /// Converts the sheets of these names into report cells.
    bool ConvertClaryNotes(IProject& project, CString& error, IProgressSink* progress,
                           const std::vector<CString>& names) const;
    /// The request in its older layout, in which `name` and `dataFile` have changed places.
    bool ConvertExcelReportLists(Phase phase, BillStyle style, IProject& project, CString& error) const;

private:
    ConversionRequest Header(IProgressSink* progress) const;
    bool Send(IReportDataConverter& converter, const ConversionRequest& request) const;

    CString targetFolder_;
    CString workbook_;
};

}  // namespace ledgerbridge

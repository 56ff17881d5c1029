#pragma once

#include <optional>
#include <unordered_set>
#include <vector>

#include "api/host_services.h"
#include "platform/lattice/text_map.h"

namespace ledgerbridge {

/// Item codes, without blanks.
using CodeSet = std::unordered_set<CString>;
/// The items of a key list or a random list, by report name.
using ListKeys = TextMap<CodeSet>;

/// Writes one list's mark into the flag column of a project's tender reports.
class ReportFlagger {
public:
    /// Both are borrowed. Without the service, the host is not asked to reload what has changed.
    ReportFlagger(IProject& project, ListKind kind, ITrptService* trptService);

    /// Marks the rows that are on the list, takes the mark off the others, and notes the number of marked
    /// rows in the project. A report without a data file is passed over; one that fails ends the work.
    [[nodiscard]] bool FlagReports(const ListKeys& keys, const std::vector<CString>& reports) const;
    /// The keys that match a row of the reports as they are now, changing nothing. A report without a data
    /// file matches none; one whose file cannot be loaded is named in `unreadable`, and gives nothing.
    std::optional<ListKeys> FindListed(const ListKeys& keys, const std::vector<CString>& reports,
                                       CString& unreadable) const;
    /// Stores the tender's report files, as they are now, with the project.
    [[nodiscard]] bool ZipReportAttachments() const;

private:
    CString GetListMark() const;
    /// The number of marked rows; nothing when the file cannot be loaded or saved.
    std::optional<int> FlagReportData(const CString& file, const CodeSet& codes) const;
    bool ReloadReportData(const CString& file, TextView report) const;

    IProject& project_;
    ListKind kind_;
    ITrptService* trptService_;
    CString folder_;
};

}  // namespace ledgerbridge

#pragma once

#include <vector>

#include "platform/basewerk/project.h"
#include "platform/basewerk/toolkit.h"

namespace ledgerbridge {

/// One report that an import source may hold.
struct ReportListEntry {
    CString name;
    /// The file name of its column definition.
    CString format;
    /// The file that conversion writes: report data (.trpt) or report cells (.xml).
    CString data;
    /// Whether a source without it earns a note.
    bool exist = true;
    bool essential = false;
    /// A second name under which a source may hold it.
    CString compaName;
};

/// The reports of one kind of source, as the host's list files name them.
class CReportList {
public:
    /// The key is the bill style, for some callers with "2017" appended.
    explicit CReportList(TextView key) : key_(key) {}

    /// Appends the entries of the file that fits the project. False when that file cannot be read.
    bool Load(Phase phase, IProject& project, bool limitPrice);
    const std::vector<ReportListEntry>& GetEntries() const { return entries_; }

private:
    CString key_;
    std::vector<ReportListEntry> entries_;
};

}  // namespace ledgerbridge

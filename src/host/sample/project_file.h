#pragma once

#include <vector>

#include "host/sample/tender.h"
#include "host/services/project_manifest.h"
#include "platform/lattice/files.h"
#include "platform/tablora/report_config_file.h"

namespace ledgerbridge::host::sample {

/// Puts a project file together entry by entry. Every failure is a `CCoreException`.
class ProjectFileWriter {
public:
    using Columns = std::vector<tablora::report::CReportColumn>;
    /// One text per column; an empty or missing one is no value.
    using Row = std::vector<CString>;

    explicit ProjectFileWriter(Phase form, TextView projectName = kProjectName);

    ProjectManifest& manifest() { return manifest_; }
    /// Where to write an entry of any other kind.
    CString EntryPath(TextView name) const { return folder_.Path() + name; }

    /// Adds the report's data, `name`.trpt, and its column configuration, `name`.xml.
    void AddReport(const CString& name, const Columns& columns, const std::vector<Row>& rows);
    void Save(TextView path) const;

private:
    ProjectManifest manifest_;
    WorkingFolder folder_;
};

/// Writes a tender list with its fee list and rates as a project file.
void WriteTenderProjectFile(const Bill& list, TextView path);

}  // namespace ledgerbridge::host::sample

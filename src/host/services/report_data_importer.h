#pragma once

#include "api/host_services.h"

namespace ledgerbridge::host {

/// Loads report data into a table. Fields get the record names that the report's caption map gives them; any
/// other field keeps its own name.
class ReportDataImporter final : public IReportDataImporter {
public:
    /// A file that cannot be loaded leaves the table empty.
    bool ImportReportData(TextView file, IProject& project, IQuantityMgr& table, ImportKind kind,
                          IProjectFileConverter* converter) override;
};

}  // namespace ledgerbridge::host

#pragma once

#include <vector>

#include "api/adapters.h"
#include "api/report_tree_node.h"
#include "host/model/project.h"
#include "host/services/checks/check_managers.h"

namespace ledgerbridge::host {

/// The normative check of one report of one part. It runs on construction, and borrows the project.
class NormCheck {
public:
    NormCheck(Project& project, TextView partKey, TextView reportKey);

    /// Each configured check, with a line for every item that fails it.
    std::vector<NormCheckItem> Items() const;
    /// The same as a tree: a child per check, and below it a child per line.
    void FillFindings(ReportTreeNode& root) const;
    /// A row per record, keyed by field names, in which the fields that failed are marked.
    void FillRows(IAdapters& rows) const;

private:
    struct Failure {
        int record;
        std::size_t check;
    };

    Table& table_;
    /// Null when nothing is configured for the report.
    const NormChecks* checks_;
    /// By record, then by check.
    std::vector<Failure> failures_;
};

}  // namespace ledgerbridge::host

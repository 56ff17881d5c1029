/*
 * Declares the store of report relations, read once from a folder and then searched by style,
 * phase or report key.
 */
#pragma once

#include <vector>

#include "platform/basewerk/managers.h"

namespace ledgerbridge::host {

/// The report relations of config/relations.
class Relations final : public IRptRelMgr {
public:
    explicit Relations(TextView folder);

    std::vector<ReportRelation> GetReportRelations(TextView key, Phase phase) const override;
    std::vector<ReportRelation> GetLimitPriceRelations() const override;
    int GetCompareKind(TextView reportKey) const override;

private:
    // One report element, together with the names of the style that holds it.
    struct Entry {
        std::vector<CString> styles;
        /// Empty for every phase.
        std::vector<CString> phases;
        int compareKind = 0;
        ReportRelation relation;

        bool ExistsIn(Phase phase) const;
    };

    // In reading order; GetCompareKind relies on it when a report key occurs more than once.
    std::vector<Entry> entries_;
};

}  // namespace ledgerbridge::host

#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/basewerk/enums.h"

namespace ledgerbridge::host {

/// What a project file says about itself; docs/project-file.md describes the entry.
struct ProjectManifest {
    static constexpr TextView kEntryName = L"工程信息.xml";

    struct FeeRate {
        /// "建筑" or "安装"; empty for a row above the first section.
        CString trade;
        CString item;
        /// Per cent, without the sign.
        CString rate;
    };

    CString projectName;
    /// The tender, bid or limit-price form.
    Phase form = Phase::Tender;
    std::vector<FeeRate> feeRates;

    /// Nothing for a document that is no manifest, or names no known form.
    static std::optional<ProjectManifest> Parse(std::string_view bytes);
    [[nodiscard]] bool Save(TextView path) const;
};

}  // namespace ledgerbridge::host

#pragma once

#include <utility>
#include <vector>

#include "api/host_services.h"
#include "host/services/conversion/sheet_header.h"

namespace ledgerbridge::host {

struct HeaderRefusal {
    CString sheet;
    /// The sheet, the column, the caption found and the one expected.
    CString text;
};

/// Judges a sheet in which the plug-in misses a caption. It refuses one whose caption is misplaced or
/// missing. It accepts one whose caption does head the expected column, in a spelling ("费率（％）",
/// "金额(元)") or below a title block that only the converter sees through. The plug-in then checks no
/// further column, which is safe because the converter finds every column by its caption or fails.
class SpecialDealService final : public ISpeDealService {
public:
    explicit SpecialDealService(const CaptionAliasMap& aliases) : spelling_(aliases) {}

    /// The command must not outlive the service.
    std::unique_ptr<ISpeDealCommand> CreateCommand() override;

    /// The captions refused since the last call. The plug-in's own message names only the sheets.
    std::vector<HeaderRefusal> TakeRefusals() { return std::exchange(refusals_, {}); }

private:
    CaptionSpelling spelling_;
    std::vector<HeaderRefusal> refusals_;
};

}  // namespace ledgerbridge::host

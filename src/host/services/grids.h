#pragma once

#include <set>
#include <utility>

#include "platform/basewerk/managers.h"

namespace ledgerbridge::host {

/// The column sets of config/grids.
class Grids final : public ICtrlConfigMgr {
public:
    explicit Grids(TextView folder);

    const CtrlConfig* GetGridConfig(TextView name) const override;
    /// "<report>_招标检测", "…_投标检测" or "…_对比检测"; with "<style>_" in front when there is such a grid.
    CString GetReportGridName(TextView style, TextView reportKey, CheckMode mode) const override;
    /// The grid "检测结果表_<type key>", in a new workbook "检测结果表_横向对比", or else "检测结果表".
    const CtrlConfig* GetTableListConfig(TextView reportKey, CheckMode mode, int compareKind, bool newBook,
                                         TextView typeKey) const override;
    bool IsItemShown(TextView page, TextView item) const override { return !hidden_.contains({page, item}); }

private:
    TextMap<CtrlConfig> grids_;
    std::set<std::pair<CString, CString>> hidden_;
};

}  // namespace ledgerbridge::host

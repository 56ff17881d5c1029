#pragma once

#include <optional>
#include <vector>

#include "platform/basewerk/project.h"

namespace ledgerbridge::host {

/// The summary of a limit price, which its import reads by this name.
inline constexpr TextView kLimitPriceSummary = L"工程项目最高投标限价汇总表";

/// What a bill's workbook or project file shows of itself before the plug-in imports it, so that the
/// program can tell a slip (a limit price given as a bid, a bid given in the tender phase) from a fault.
struct BillSource {
    /// `Phase::Tender`, `Phase::Bid` or `Phase::LimitPrice`: the form whose sheets the file holds, by the
    /// report lists of the project's style, or the form that a project file's manifest gives. A workbook
    /// or project file with a sheet or report whose name, blanks and brackets aside, holds 最高投标限价, and
    /// with no bid's summary, is a limit price. Nothing when the file cannot be read, or its sheets fit no
    /// form or more than one.
    std::optional<Phase> form;
    /// For a limit price that its sheets tell: the first sheet or report that shows it, as named.
    CString limitPriceReport;
    /// For a limit price's workbook without a sheet named as its summary: the sheet that could be the summary
    /// under another name, as named. It is no other sheet of the limit price's list, and its head holds every
    /// caption of the summary's columns. Empty when no sheet is one, or when the summary is there.
    CString summaryCandidate;
    /// For a limit price's workbook: whether a sheet bears the summary's name as the import compares it.
    bool hasSummary = false;
    /// The distinct project names that the heads of its sheets give ("工程名称：…"), as written.
    std::vector<CString> projectNames;
};

BillSource ReadBillSource(TextView path, IProject& project);

}  // namespace ledgerbridge::host

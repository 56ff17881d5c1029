#pragma once

#include "api/adapters.h"
#include "platform/basewerk/managers.h"
#include "platform/basewerk/project.h"

namespace ledgerbridge::host {

/// Appends one row per bill item of the tender, with each bid's price and share beside the benchmark's. The
/// benchmark and the range are those that the project's information holds for the analysis. The column keys
/// are explained in config/grids/evaluation.xml.
void FillPriceRows(IProject& project, AnalysisType type, TextView reportKey, const CtrlConfig& columns,
                   IAdapters& rows);

}  // namespace ledgerbridge::host

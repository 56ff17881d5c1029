/*
 * Builds the name under which an analysis looks up its column grid.
 */
#include "api/analyses.h"

#include "platform/basewerk/managers.h"

namespace ledgerbridge {

CString AnalysisGridName(IProject& project, TextView reportKey, AnalysisType type) {
    const CString limitPrice = L"最高投标限价";
    const CString name = CString(reportKey) + L"_" + eQuanCheckTypeToText(type);
    // All three conditions must hold for the limit price prefix; otherwise the name is just the
    // report key, an underscore and the type's text.
    const bool hasOwnGrid = Basewerk::CurrentEdition() == Edition::Henan &&
                            type == AnalysisType::TotalPriceShare &&
                            project.GetProjectInfo().Get(PrjInfo::ShareBenchmark) == limitPrice;
    return hasOwnGrid ? limitPrice + L"_" + name : name;
}

}  // namespace ledgerbridge

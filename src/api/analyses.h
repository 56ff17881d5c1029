#pragma once

#include "platform/basewerk/enums.h"
#include "platform/basewerk/project.h"

namespace ledgerbridge {

/// What a price analysis is called, and the information items of a project that steer it.
struct AnalysisSettings {
    TextView title;
    PrjInfo benchmark;
    /// The deviation beyond which a price is marked, in percent.
    PrjInfo range;
    /// The share that an item must exceed to be shown, in percent.
    PrjInfo weightThreshold;
};

constexpr AnalysisSettings AnalysisSettingsOf(AnalysisType type) {
    if (type == AnalysisType::TotalPriceShare) {
        return {L"合价占比分析报告", PrjInfo::ShareBenchmark, PrjInfo::ShareRange,
                PrjInfo::ShareWeightThreshold};
    }
    return {L"单价偏差分析报告", PrjInfo::DeviationBenchmark, PrjInfo::DeviationRange,
            PrjInfo::DeviationWeightThreshold};
}

/// The grid of a report's columns in the analysis. One edition has grids of their own for the share against
/// the limit price.
CString AnalysisGridName(IProject& project, TextView reportKey, AnalysisType type);

/// The cell of an analysis row that holds the share which is compared with the threshold.
inline constexpr TextView kFeeRatioKey = L"招标.fee_ratio";

}  // namespace ledgerbridge

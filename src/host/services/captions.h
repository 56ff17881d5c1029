#pragma once

#include <vector>

#include "platform/basewerk/managers.h"

namespace ledgerbridge::host {

/// The caption maps of config/captions.
class Captions final : public ITrptAnalysisCfg {
public:
    explicit Captions(TextView folder);

    /// Every map that fits, a later one over an earlier.
    CaptionFieldMap GetPhaseCaptionFieldMap(TextView reportName, BillStyle style, Phase phase) const override;

private:
    struct Map {
        /// An empty list fits everything.
        std::vector<CString> reports;
        std::vector<CString> styles;
        std::vector<CString> phases;
        CaptionFieldMap fields;
    };

    std::vector<Map> maps_;
};

}  // namespace ledgerbridge::host

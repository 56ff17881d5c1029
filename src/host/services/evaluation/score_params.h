#pragma once

#include "platform/basewerk/managers.h"

namespace ledgerbridge::host {

/// The parameters of the scoring methods, from the files of one configuration folder.
class ScoreParameters final : public IScoreParam {
public:
    /// Throws for a value that is not a number: it would count as 0 and change every score.
    explicit ScoreParameters(TextView folder);

    const TextMap<CString>* GetParams(TextView scoreType) const override;

private:
    TextMap<TextMap<CString>> methods_;
};

}  // namespace ledgerbridge::host

/*
 * Declares the converter that unpacks a project file and keeps the fee rates of the latest
 * conversion until the caller fetches them.
 */
#pragma once

#include "api/host_services.h"

namespace ledgerbridge::host {

/// Reads the project files that docs/project-file.md describes.
class ProjectFileConverter final : public IProjectFileConverter {
public:
    void SetOption(bool convert) override { convert_ = convert; }
    bool ConvertProject(TextView source, TextView folder, IProject& project, CString& message,
                        bool limitPrice) override;
    TextMap<CString> GetFeeRates() const override { return feeRates_; }

private:
    // When true, a conversion checks the form of the file against the project; when false, it
    // compares the project names instead.
    bool convert_ = true;
    // The key is trade and item joined without a separator. Emptied at the start of each
    // conversion, so a failed one leaves no rates of the file before.
    TextMap<CString> feeRates_;
};

}  // namespace ledgerbridge::host

#pragma once

#include "host/model/workspace.h"
#include "platform/basewerk/managers.h"

namespace ledgerbridge::host {

/// Where things are, and the phase and edition: all from one workspace and one configuration folder.
class Environment final : public IPathManager, public ISystemInfo, public INewConfigMgr {
public:
    /// Throws when the configuration folder is missing.
    Environment(const Workspace& workspace, TextView configFolder);

    CString GetPath(TextView key) const override;
    CString GetEditionText() const override { return eProviceSoftToText(workspace_.edition()); }
    CString GetPhaseText() const override { return ePrjPhaseTypeToText(workspace_.phase()); }
    CString GetValue(TextView key) const override { return key == kSoftTypeKey ? GetPhaseText() : CString(); }
    /// The kind that all programmes share, such as "行业配网"; empty when they differ.
    CString GetNetworkKind() const override;

    /// A sub-folder of the configuration, with a trailing separator.
    CString Config(TextView name) const { return configFolder_ + name + L"/"; }

private:
    const Workspace& workspace_;
    CString configFolder_;
};

}  // namespace ledgerbridge::host

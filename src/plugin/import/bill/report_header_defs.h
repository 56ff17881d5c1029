#pragma once

#include "platform/basewerk/project.h"
#include "platform/basewerk/toolkit.h"
#include "platform/lattice/text_map.h"
#include "platform/tablora/report_config_file.h"

namespace ledgerbridge {

/// One folder of column definitions, each found by its file's base name.
class CReportHeaderDefs {
public:
    /// Loads the folder that fits the project and the kind of source, in place of what was loaded before.
    /// A file that is no column definition is left out.
    void Load(IProject& project, TextView key, bool limitPrice, ImportKind kind);

    /// Null when there is none. Valid until the next `Load`.
    const tablora::report::CReportConfigFile* FindConfig(TextView name) const;
    /// Empty when there is none.
    CString GetPath(TextView name) const { return ValueOrDefault(paths_, name); }
    int GetCount() const { return static_cast<int>(configs_.size()); }
    void DeleteConfigs() { configs_.clear(); }

private:
    TextMap<CString> paths_;
    TextMap<tablora::report::CReportConfigFile> configs_;
};

}  // namespace ledgerbridge

#include "plugin/import/bill/report_header_defs.h"

#include "platform/lattice/files.h"

namespace ledgerbridge {

void CReportHeaderDefs::Load(IProject& project, TextView key, bool limitPrice, ImportKind kind) {
    DeleteConfigs();
    for (const CString& path :
         CFileToolkit::ReadDirectory(HeaderCheckFolder(project, key, limitPrice, kind))) {
        tablora::report::CReportConfigFile config;
        if (!config.loadConfigFile(path)) continue;
        const CString name = CFileToolkit::GetFileBaseName(path);
        paths_[name] = path;
        configs_[name] = std::move(config);
    }
}

const tablora::report::CReportConfigFile* CReportHeaderDefs::FindConfig(TextView name) const {
    const auto found = configs_.find(name);
    return found == configs_.end() ? nullptr : &found->second;
}

}  // namespace ledgerbridge

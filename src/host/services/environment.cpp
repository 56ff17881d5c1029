/*
 * Resolves path keys to folders and sums up the workspace for callers that know only the manager
 * interfaces. The two key lists decide whether a folder lies in the workspace or in the
 * configuration.
 */
#include "host/services/environment.h"

#include <algorithm>
#include <set>

#include "platform/lattice/exception.h"
#include "platform/lattice/files.h"

namespace ledgerbridge::host {
namespace {

// Each of these folders is named like its key.
constexpr TextView kInConfiguration[] = {
    path_key::kReportTemplates,
    path_key::kReportLists,
    path_key::kHeaderDefinitions,
    path_key::kDetectTemplates,
    path_key::kEvaluationTemplates,
    path_key::kRenovationTemplates,
    path_key::kPhase,
    path_key::kSystem,
};
constexpr TextView kInWorkspace[] = {path_key::kKeyBillLibrary, path_key::kOwnerMaterials};

}  // namespace

Environment::Environment(const Workspace& workspace, TextView configFolder)
    : workspace_(workspace), configFolder_(CFileToolkit::FormatDirectory(configFolder)) {
    if (!CFileToolkit::DirectoryExist(configFolder_)) {
        throw CCoreException(L"there is no configuration folder " + configFolder_);
    }
    // Only the workspace's own folders are created; the configuration must already exist. GetPath
    // reads both members, so they must be set by now.
    for (const TextView key : kInWorkspace) CFileToolkit::CreateDirectoryW(GetPath(key));
}

CString Environment::GetPath(TextView key) const {
    if (key == path_key::kTemp) return workspace_.TempFolder();
    if (std::ranges::count(kInWorkspace, key) > 0) return workspace_.folder() + key + L"/";
    if (std::ranges::count(kInConfiguration, key) > 0) return Config(key);
    // An unlisted key gives an empty path and no error, so a new folder needs its key in one of
    // the lists.
    return {};
}

CString Environment::GetNetworkKind() const {
    std::set<CString> kinds;
    for (const Program& program : workspace_.programs()) kinds.insert(program.Get(ProgramInfo::Kind));
    // A workspace without programmes gives an empty text too.
    return kinds.size() == 1 ? *kinds.begin() : CString();
}

}  // namespace ledgerbridge::host

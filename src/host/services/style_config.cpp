#include "host/services/style_config.h"

#include <filesystem>
#include <system_error>

#include "platform/basewerk/managers.h"
#include "platform/basewerk/toolkit.h"
#include "platform/lattice/files.h"
#include "platform/lattice/format.h"

namespace ledgerbridge::host {
namespace {

/// The paths of the platform join a folder with a trailing separator to a name with a leading one.
CString Tidy(CString path) {
    while (path.Contains(L"//")) path = path.Replaced(L"//", L"/");
    return path;
}

CString Below(const CString& path, const CString& configFolder) {
    return path.StartsWith(configFolder) ? path.Mid(configFolder.GetLength()) : path;
}

CString FormName(Phase form) {
    switch (form) {
        case Phase::Tender:
            return L"a tender list";
        case Phase::LimitPrice:
            return L"a limit price";
        default:
            return L"a bid";
    }
}

}  // namespace

std::vector<MissingConfig> MissingBillConfig(IProject& project, bool workbook, bool limitPrice,
                                             const CString& configFolder) {
    const IProjectInfo& info = project.GetProjectInfo();
    const Phase phase = info.GetPhase();
    const Phase form = limitPrice ? Phase::LimitPrice : FormPhase(phase);
    const CString style = info.Get(PrjInfo::BillStyle);
    const CString ofStyle = Format(L"{} of the bill style {}", FormName(form), style);
    std::vector<MissingConfig> missing;

    if (workbook) {
        const CString key = StyleUnderRules(style, info.Get(PrjInfo::PwDataType));
        if (const CString list = Tidy(ReportListFile(project, phase, limitPrice, key));
            !CFileToolkit::FileExist(list)) {
            missing.push_back({Below(list, configFolder), L"it lists the sheets of " + ofStyle +
                                                              L", with the columns and data file of each"});
        }
        if (const CString columns =
                Tidy(HeaderCheckFolder(project, HeaderCheckKey(info), limitPrice, ImportKind::Excel));
            !CFileToolkit::DirectoryExist(columns)) {
            missing.push_back(
                {Below(columns, configFolder),
                 L"it holds the column definitions by which the captions of " + ofStyle + L" are checked"});
        }
    }
    // The limit price is loaded by the relations of every style.
    if (!limitPrice && Basewerk::GetRptRelMgr().GetReportRelations(RelationKey(project), phase).empty()) {
        missing.push_back(
            {L"relations/",
             Format(L"no file there has a <Style name=\"{}\">, which names the reports that a bill "
                    L"of that style keeps and the data files they are loaded from",
                    RelationKey(project)),
             /*silent=*/true});
    }
    return missing;
}

CString DescribeMissing(const std::vector<MissingConfig>& missing, const CString& configFolder) {
    std::error_code error;
    const std::filesystem::path real = std::filesystem::weakly_canonical(NativePath(configFolder), error);
    CString text = Format(L"configuration folder {} lacks what this import needs:",
                          error ? configFolder : CFileToolkit::FormatDirectory(PathText(real)));
    for (const MissingConfig& each : missing) {
        text += L"\n  " + each.path + (each.silent ? L": " : L" is missing: ") + each.holds;
    }
    return text;
}

}  // namespace ledgerbridge::host

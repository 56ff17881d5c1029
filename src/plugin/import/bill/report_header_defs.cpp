#include "plugin/import/bill/report_header_defs.h"

#include "platform/basewerk/managers.h"
#include "platform/lattice/files.h"
#include "plugin/import/bill/report_list.h"

namespace ledgerbridge {
namespace {

/// The folder of one kind of source, which programme projects and full-cost prices have variants of.
CString VariantFolder(IProject& project, TextView ordinary, TextView programme, Phase form, TextView key) {
    const IProjectInfo& info = project.GetProjectInfo();
    const CString formText = ePrjPhaseTypeToText(form);
    if (project.IsProgramProject()) {
        return DefinitionFolder({programme, formText, info.Get(ProgramInfo::Kind), key});
    }
    if (info.IsFullCost()) return DefinitionFolder({ordinary, formText, key, info.Get(PrjInfo::PriceMode)});
    return DefinitionFolder({ordinary, formText, key});
}

Phase FormToCheck(const IProjectInfo& info, bool limitPrice) {
    if (limitPrice) return Phase::LimitPrice;
    return IsTenderFromBid(info, info.GetPhase()) ? Phase::Bid : FormPhase(info.GetPhase());
}

CString FolderToCheck(IProject& project, TextView key, Phase form, ImportKind kind) {
    switch (kind) {
        case ImportKind::Excel:
            if (IsPriceIntervalImport(project.GetProjectInfo()))
                return DefinitionFolder({L"价格区间表", key});
            // A tender list holds no prices, so its headers are the same in every price mode.
            if (form == Phase::Tender && !project.IsProgramProject()) {
                return DefinitionFolder({kExcelDefinitions, ePrjPhaseTypeToText(form), key});
            }
            return ExcelDefinitionFolder(project, form, key);
        case ImportKind::ProjectFile:
            return VariantFolder(project, L"工程文件", L"技改检修工程", form, key);
        case ImportKind::ListFile:
            return DefinitionFolder({L"清单软件2016", ePrjPhaseTypeToText(form), key});
        case ImportKind::None:
            break;
    }
    return {};
}

}  // namespace

void CReportHeaderDefs::Load(IProject& project, TextView key, bool limitPrice, ImportKind kind) {
    DeleteConfigs();
    const Phase form = FormToCheck(project.GetProjectInfo(), limitPrice);
    for (const CString& path : CFileToolkit::ReadDirectory(FolderToCheck(project, key, form, kind))) {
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

CString DefinitionFolder(std::initializer_list<TextView> components) {
    CString folder = Basewerk::GetPath(path_key::kHeaderDefinitions);
    for (const TextView component : components) folder = CFileToolkit::FormatDirectory(folder + component);
    return folder;
}

CString ExcelDefinitionFolder(IProject& project, Phase form, TextView key) {
    return VariantFolder(project, kExcelDefinitions, L"技改检修Excel", form, key);
}

}  // namespace ledgerbridge

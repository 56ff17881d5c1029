#include "host/services/project_file_converter.h"

#include "api/report_import.h"
#include "host/services/project_manifest.h"
#include "platform/basewerk/toolkit.h"
#include "platform/corvane/ui/window_system.h"
#include "platform/crateline/package.h"
#include "platform/lattice/exception.h"
#include "platform/lattice/files.h"
#include "platform/lattice/format.h"

namespace ledgerbridge::host {
namespace {

/// Unpacks the package, and takes its manifest out from among the reports.
ProjectManifest Unpack(TextView source, TextView folder) {
    const std::unique_ptr<IPwProjectFileVisitor> package = Crateline::CreateFileVisitor();
    if (!package->Open(source) || !package->ExtractAll(folder)) throw CCoreException(package->GetErrorText());

    const CString path = CFileToolkit::FormatDirectory(folder) + ProjectManifest::kEntryName;
    std::optional<ProjectManifest> manifest = ProjectManifest::Parse(ReadFileBytes(path).value_or(""));
    if (!manifest) throw CCoreException(Format(L"工程文件缺少有效的{}！", ProjectManifest::kEntryName));
    CFileToolkit::DeleteFileW(path);
    return std::move(*manifest);
}

void ConfirmName(const ProjectManifest& manifest, IProject& project) {
    using CCommToolkit::FilterBlankChar;
    if (FilterBlankChar(manifest.projectName) == FilterBlankChar(project.GetProjectName())) return;
    const CString question =
        Format(L"工程文件的工程名称“{}”与该单项工程名称存在差异，是否继续导入？", manifest.projectName);
    if (!AskYesNo(question, L"提示")) throw CCoreException(kNameMismatchMessage);
}

/// The reports of another form have other names: the import would succeed and load nothing.
bool FormFits(Phase form, const IProjectInfo& info, bool limitPrice) {
    // The plug-in checks a limit price without saying that it is one, so that form cannot be refused
    // here. The import command does that.
    if (limitPrice || form == Phase::LimitPrice) return form == Phase::LimitPrice;
    return form == FormPhase(info.GetPhase()) ||
           (form == Phase::Bid && info.GetValue(info_key::kTenderFromBid) == L"1");
}

}  // namespace

bool ProjectFileConverter::ConvertProject(TextView source, TextView folder, IProject& project,
                                          CString& message, bool limitPrice) {
    feeRates_.clear();
    try {
        const ProjectManifest manifest = Unpack(source, folder);
        if (!convert_) {
            ConfirmName(manifest, project);
        } else if (!FormFits(manifest.form, project.GetProjectInfo(), limitPrice)) {
            throw CCoreException(
                Format(L"该文件是{}工程文件，不能在此导入！", ePrjPhaseTypeToText(manifest.form)));
        }
        for (const auto& [trade, item, rate] : manifest.feeRates) feeRates_[trade + item] = rate;
        return true;
    } catch (const CCoreException& failure) {
        message = failure.GetMessage();
        return false;
    }
}

}  // namespace ledgerbridge::host

/*
 * Produces the target along one of three routes. A project-file extension has the matching stored
 * attachment copied out. One edition tries to reuse the imported workbook, and everything else
 * starts from a report template that the host's export service fills. ReportSources turns the
 * phase text and the project's settings into the paths and parameters which that service needs.
 * Each route builds its file in a working folder and copies it onto the target as its last step,
 * so a step that fails earlier leaves the target as it was.
 */
#include "plugin/export/export_report_file.h"

#include <algorithm>

#include "platform/basewerk/managers.h"
#include "platform/corvane/ui/window_system.h"
#include "platform/lattice/files.h"
#include "platform/lattice/format.h"
#include "plugin/frame/activator.h"

namespace ledgerbridge {
namespace {

using namespace CFileToolkit;

/// Every longer extension of the companion products, such as ".kvl9z" or ".khvl2", contains one of these.
constexpr TextView kProjectFileExtensions[] = {L"kvl8", L"rvl8", L"kvl9", L"rvl9", L"kxvl", L"rxvl", L"khvl"};

// The comparison is made in lower case and by containment, so "A.KHVL2" gives ".khvl2", which
// contains "khvl" and counts as a project file.
bool IsProjectFile(TextView path) {
    const CString extension = LowerExtension(path);
    return std::ranges::any_of(kProjectFileExtensions, [&](TextView it) { return extension.Contains(it); });
}

// Gives the first match in stored order, so the order of the attachments decides between several.
// The pointer refers into the project's attachment manager and is borrowed.
template <class Matches>
const IItem* FindStored(IProject& project, Matches matches) {
    const IAttachmentMgr& stored = project.GetAttachmentMgr();
    for (int i = 0; i < stored.GetCount(); ++i) {
        if (matches(stored.GetAt(i))) return &stored.GetAt(i);
    }
    return nullptr;
}

/// The path of the extracted file; empty without an item, or when the host fails.
CString Extract(IProject& project, const IItem* item, CString folder) {
    if (!item) return {};
    const AttachKind kind = TextToeAttachFileType(item->GetKindText());
    // The host is asked for the stored name, while the path returned below uses the `SafeFileName`
    // form of it; the two must go on meaning the same file. `folder` has to end with a separator,
    // because the name is appended directly.
    if (!project.ExtractAttachment(folder, item->GetFileName(), kind)) return {};
    return folder + SafeFileName(item->GetFileName());
}

bool ExportProjectFile(IProject& project, TextView target) {
    const IItem* stored = FindStored(project, [](const IItem& item) {
        const CString kind = item.GetKindText();
        // An attachment without a kind is accepted as a tender file; one with any other kind is
        // passed over even if its extension fits.
        return (kind.IsEmpty() || TextToeAttachFileType(kind) == AttachKind::Tender) &&
               IsProjectFile(item.GetFileName());
    });
    // Must outlive the copy below, since the extracted file lies in it.
    const WorkingFolder folder;
    return CopyFileW(Extract(project, stored, folder.Path()), target);
}

// Empty when no bid is current, so callers can't tell that case from a bid that lacks the value.
CString CurrentBidValue(IProject& project, TextView key) {
    const IBidInfo* bid = project.GetBidList().GetCurrentBid();
    return bid ? bid->GetValue(key) : CString();
}

/// Excel refuses a workbook whose content is not what its extension says.
bool IsWorkbookLike(TextView stored, TextView target) {
    // The first test takes ".xls" and longer forms such as ".xlsx"; the second demands equality,
    // so a stored ".xlsx" does not serve an ".xls" target.
    return LowerExtension(stored).Contains(L".xls") && LowerExtension(stored) == LowerExtension(target);
}

/// Where the template, the report list and the data of one phase's report workbook are found.
class ReportSources {
public:
    // `form_` is settled by the first test that holds: a text containing "招标" is a tender whatever
    // it parses to, then the limit price is recognised by parsing, and the rest is a bid. `style_`
    // comes last because DistributionRules reads the project, its info and the phase text.
    ReportSources(IProject& project, const CString& phaseText)
        : project_(project),
          info_(project.GetProjectInfo()),
          phaseText_(phaseText),
          form_(phaseText.Contains(L"招标")                           ? Phase::Tender
                : TextToePrjPhaseType(phaseText) == Phase::LimitPrice ? Phase::LimitPrice
                                                                      : Phase::Bid),
          style_(StyleUnderRules(info_.Get(PrjInfo::BillStyle), DistributionRules())) {}

    // With style S, the demolition kind turns the name into "S_技改拆除", and the revised forms add
    // "_1" after that. `extension` brings its own dot. An empty Variant leaves its folder level
    // empty, with two slashes in a row.
    CString TemplatePath(TextView extension) const {
        CString name = style_;
        if (const CString demolition = info_.Get(PrjInfo::DemolitionKind);
            demolition == L"技改拆除" && !IsTender())
            name += L"_" + demolition.str();
        if (UsesRevisedForms()) name += L"_1";
        return Format(L"{}{}/{}/{}{}", Basewerk::GetPath(path_key::kReportTemplates),
                      ePrjPhaseTypeToText(form_), Variant(), name, extension);
    }

    // The limit price has its phase text prefixed with an id and "_" to name its data folder; the
    // other phases use the text as it is. The same folder fills the first and the third field.
    RptExportParam ExportParam() const {
        const CString part =
            form_ == Phase::LimitPrice ? Format(L"{}_{}", kLimitPriceId, phaseText_) : phaseText_;
        const CString folder = FormatDirectory(project_.GetDataFolder() + part);
        return {folder, ReportListPath(), folder, Format(L"ID : {}", Identifier())};
    }

private:
    // Stricter than `form_`: the whole text must parse to the tender phase, where `form_` is
    // content if it contains "招标".
    bool IsTender() const { return TextToePrjPhaseType(phaseText_) == Phase::Tender; }
    /// True for the limit price too.
    bool IsPriced() const { return phaseText_.Contains(L"投标"); }

    // A priced phase takes the rules from the current bid, so without one they are empty.
    // Otherwise the phase that the program is in, not `phaseText_`, decides which project value is
    // read.
    CString DistributionRules() const {
        if (IsPriced()) return CurrentBidValue(project_, info_key::kBidPwDataType);
        return Basewerk::CurrentPhase() == Phase::Tender ? info_.Get(PrjInfo::PwDataType)
                                                         : info_.GetValue(info_key::kTenderPwDataType);
    }

    // The priced test comes first, so a limit price written as "投标限价" gets the project's own file
    // id. The current bid's id is left for a text with neither "投标" nor "招标".
    CString Identifier() const {
        if (IsPriced()) return info_.Get(PrjInfo::FileId);
        return form_ == Phase::Tender ? info_.Get(PrjInfo::TenderListId)
                                      : CurrentBidValue(project_, ePrjInfoEnumToText(PrjInfo::FileId));
    }

    /// What sets the project's forms apart from the ordinary ones of its style; empty when nothing does.
    CString Variant() const {
        if (project_.IsProgramProject()) return info_.Get(ProgramInfo::Kind);
        return info_.IsFullCost() ? info_.Get(PrjInfo::PriceMode) : CString();
    }

    // The last test joins the network type and the style. As the style is already fixed by the
    // test before it, this holds only for the one network type that completes the revised type's
    // text.
    bool UsesRevisedForms() const {
        return Basewerk::GetPathMgr().GetEditionText().Contains(L"澜岳青海") && !IsTender() &&
               style_ == kdBillPrjStyleEnumToText(BillStyle::IndustryDistribution) &&
               info_.Get(PrjInfo::IndustryNetworkType) + style_ == eHyPwTypeEnumToText(HyPwType::Revised);
    }

    // With style S, form F and variant V the stem ends in "S/FV", and the ordinary list is
    // "S/FV_报表列表.xmdx". The 2018 list is used only when it exists on disk; otherwise the ordinary
    // one stands in.
    CString ReportListPath() const {
        const CString stem = Format(L"{}{}/{}{}", Basewerk::GetPath(path_key::kReportLists), style_,
                                    ePrjPhaseTypeToText(form_), Variant());
        const CString list2018 = stem + L"行业配网工程2018_报表列表.xmdx";
        const bool wants2018 =
            form_ == Phase::Tender &&
            TextToBillWastType(info_.Get(PrjInfo::ImportKind)) == ImportKind::ProjectFile &&
            info_.Get(ProgramInfo::Kind) == eBaoPrjTypeEnumToText(ProgramKind::IndustryDistribution);
        return wants2018 && FileExist(list2018) ? list2018 : stem + L"_报表列表.xmdx";
    }

    // Declaration order is initialisation order: the members that DistributionRules reads must
    // stay above `style_`. The two references are borrowed, so the project must outlive this
    // object.
    IProject& project_;
    const IProjectInfo& info_;
    CString phaseText_;
    Phase form_;
    CString style_;
};

/// Has the host fill the template, or bring the stored workbook `base` up to date when there is one.
bool ExportWorkbook(IProject& project, const CString& phaseText, const CString& base, TextView target) {
    const ReportSources sources(project, phaseText);
    const WorkingFolder folder(Basewerk::GetPath(path_key::kTemp));
    const CString copy = folder.Path() + GetFileLogicName(target);
    // The template is required even when `base` is given, although the stored workbook then
    // overwrites this copy.
    const bool hasTemplate = CopyFileW(sources.TemplatePath(LowerExtension(target)), copy);

    IRptExportService* service = GetActivator() ? GetActivator()->getRptExportService() : nullptr;
    // Only a missing service is announced here. A missing template just gives false and leaves the
    // message to the caller.
    if (!service) ShowMessage(L"未找到报表导出服务！", L"导出提示");
    if (!service || !hasTemplate) return false;

    // The stored workbook has to be in place before the host is called, because the host updates
    // `copy` where it lies.
    const bool filled = base.IsEmpty() ? service->ExportReportBook(sources.ExportParam(), copy)
                                       : CopyFileW(base, copy) && service->ExportReportBookFromBase(
                                                                      sources.ExportParam(), copy, project);
    return filled && CopyFileW(copy, target);
}

/// This edition hands out the workbook that was imported, where it can.
bool ExportFromStoredWorkbook(IProject& project, const CString& phaseText, TextView target) {
    // A tender's stored workbook serves as the base for an update, while a bid's is handed out
    // unchanged. A bid without a stored source fails instead of falling back on the template; one
    // whose extension does not suit the target does fall back. "投标限价" contains "投标" and is
    // excluded by name, so it goes straight to the template.
    const WorkingFolder folder;
    if (phaseText.Contains(L"招标")) {
        const CString stored =
            CExportReportFile::ExtractAttachedFile(project, AttachKind::Tender, {}, folder.Path());
        if (IsWorkbookLike(stored, target)) return ExportWorkbook(project, phaseText, stored, target);
    } else if (phaseText.Contains(L"投标") && !phaseText.Contains(L"投标限价")) {
        const CString bidName = CurrentBidValue(project, ePrjInfoEnumToText(PrjInfo::BidName));
        const CString stored =
            CExportReportFile::ExtractAttachedFile(project, AttachKind::Bid, bidName, folder.Path());
        if (stored.IsEmpty()) return false;
        if (IsWorkbookLike(stored, target)) return CopyFileW(stored, target);
    }
    return ExportWorkbook(project, phaseText, {}, target);
}

}  // namespace

bool CExportReportFile::Export(IProject& project, const CString& phaseText, const CString& target) {
    // Tested before the edition, so a project file is handed out the same way everywhere and the
    // phase text plays no part.
    if (IsProjectFile(target)) return ExportProjectFile(project, target);
    if (Basewerk::CurrentEdition() == Edition::Shandong)
        return ExportFromStoredWorkbook(project, phaseText, target);
    return ExportWorkbook(project, phaseText, {}, target);
}

CString CExportReportFile::ExtractAttachedFile(IProject& project, AttachKind kind, const CString& key,
                                               TextView folder) {
    const auto findFile = [&](auto named) {
        // The kind is compared as text, and stored items that are not file items are skipped.
        return FindStored(project, [&](const IItem& item) {
            return dynamic_cast<const IFileItem*>(&item) &&
                   item.GetKindText() == eAttachFileTypeToText(kind) && named(item.GetName());
        });
    };
    // The exact name comes first: "甲_2" or "某甲_乙" may be another bidder than "甲".
    const IItem* file = findFile([&key](const CString& name) { return key.IsEmpty() || name == key; });
    // With an empty key the first search already accepts every file of the kind, so this one can
    // add nothing.
    if (!file) file = findFile([&key](const CString& name) { return name.Contains(key + L"_"); });
    return Extract(project, file, folder);
}

}  // namespace ledgerbridge

#include "plugin/import/bill/report_list.h"

#include "platform/basewerk/managers.h"
#include "platform/lattice/format.h"
#include "platform/lattice/xmdx.h"

namespace ledgerbridge {
namespace {

/// What tells the list files of one key apart.
CString ListPrefix(Phase phase, IProject& project, bool limitPrice) {
    const IProjectInfo& info = project.GetProjectInfo();
    const CString form = ePrjPhaseTypeToText(FormPhase(phase));
    if (limitPrice) return ePrjPhaseTypeToText(Phase::LimitPrice);
    if (IsPriceIntervalImport(info)) return L"价格区间表";
    if (project.IsProgramProject()) return form + info.Get(ProgramInfo::Kind);
    if (info.IsFullCost()) return form + ePriceModeEnumToText(PriceMode::FullCost);
    return IsTenderFromBid(info, phase) ? L"投标转招标" : form;
}

ReportListEntry ReadEntry(const CXmdxElmReader& element) {
    return {
        .name = element.GetTextAttr(L"name").Trimmed(),
        .format = element.GetTextAttr(L"format").Trimmed(),
        .data = element.GetTextAttr(L"data").Trimmed(),
        // The list files really do spell the two flags differently.
        .exist = element.GetTextAttr(L"exist", L"true") == L"true",
        .essential = element.GetTextAttr(L"essential") == L"True",
        .compaName = element.GetTextAttr(L"compaName").Trimmed(),
    };
}

}  // namespace

bool CReportList::Load(Phase phase, IProject& project, bool limitPrice) {
    const CString path = Format(L"{}/{}/{}_报表列表.xmdx", Basewerk::GetPath(path_key::kReportLists), key_,
                                ListPrefix(phase, project, limitPrice));
    CXmdxDocumentReader document;
    if (!document.LoadFile(path)) return false;
    for (const CXmdxElmReader& element : document.rootNode().GetChildElements()) {
        entries_.push_back(ReadEntry(element));
    }
    return true;
}

bool IsTenderFromBid(const IProjectInfo& info, Phase phase) {
    return Basewerk::CurrentEdition() == Edition::Sichuan && phase == Phase::Tender &&
           info.GetValue(info_key::kTenderFromBid) == L"1";
}

bool IsPriceIntervalImport(const IProjectInfo& info) {
    return info.GetValue(info_key::kPriceIntervalImport) == L"是";
}

}  // namespace ledgerbridge

#include "platform/basewerk/toolkit.h"

#include <algorithm>

#include "platform/lattice/files.h"
#include "platform/lattice/format.h"

namespace ledgerbridge {

CString ListMark(ListKind kind) {
    return kind == ListKind::Key ? L"关" : kind == ListKind::Random ? L"随" : L"";
}

CString ListCountKey(ListKind kind) {
    if (kind == ListKind::Key) return info_key::kKeyListCount;
    if (kind == ListKind::Random) return info_key::kRandomListCount;
    return {};
}

CString RelationKey(IProject& project) {
    const CString style = project.GetProjectInfo().Get(PrjInfo::BillStyle);
    return project.IsProgramProject() ? project.GetProgramInfo().Get(ProgramInfo::Kind) + L"_" + style
                                      : style;
}

const IItemCCMgr* FindItemCCMgr(IProject& project, TextView reportKey, bool compare) {
    const IRptChkCmpMgr& checks = Basewerk::GetRptChkCmpMgr();
    const CString style = project.GetProjectInfo().Get(PrjInfo::BillStyle);
    const IItemCCMgr* special = checks.GetItemCCMgr(CString(reportKey) + style, compare);
    return special ? special : checks.GetItemCCMgr(reportKey, compare);
}

CString SectionOpenedBy(TextView itemName) {
    for (const CString trade : {L"建筑", L"安装"}) {
        if (trade + L"规费项目" == itemName || trade + L"措施项目" == itemName) return trade;
    }
    return {};
}

CString StripBracketsAndBlanks(TextView name) {
    std::wstring kept = CString(name).Trimmed().WithoutAnyOf(L"()（） ").str();
    std::erase_if(kept, CCommToolkit::IsInvisibleChar);
    return kept;
}

bool IsPageRemark(TextView text) {
    constexpr TextView kLabels[] = {L"工程名称", L"标段",   L"单位",   L"金额单位",  L"编制",
                                    L"编制人",   L"审核",   L"审核人", L"复核人",    L"日期",
                                    L"编制日期", L"投标人", L"招标人", L"法定代表人"};
    const CString bare = CCommToolkit::FilterBlankChar(CCommToolkit::CharacterSBC2DBC(text));
    const auto consistsOf = [&bare](TextView characters) {
        return bare.WithoutAnyOf(L"0123456789").WithoutAnyOf(characters).IsEmpty();
    };
    if (bare.EndsWith(L"页") && (bare.StartsWith(L"第") || bare.StartsWith(L"共")))
        return consistsOf(L"第共页,/");
    if (bare.Contains(L"年") && bare.EndsWith(L"日") && consistsOf(L"年月日")) return true;
    const CString label = bare.Left(std::min(bare.Find(L":"), bare.Find(L"(")));
    return bare.Contains(L":") && std::ranges::count(kLabels, TextView(label)) > 0;
}

namespace CCommToolkit {

bool IsInvisibleChar(wchar_t c) {
    return c == L'\u00ad' || (c >= L'\u200b' && c <= L'\u200f') || (c >= L'\u202a' && c <= L'\u202e') ||
           (c >= L'\u2060' && c <= L'\u2064') || (c >= L'\u2066' && c <= L'\u206f') || c == L'\ufeff';
}

CString ShowInvisibleChars(TextView text) {
    std::wstring shown;
    for (const wchar_t c : text) {
        if (IsInvisibleChar(c)) {
            shown += Format(L"<U+{:04X}>", static_cast<unsigned>(c)).str();
        } else {
            shown += c;
        }
    }
    return shown;
}

CString FilterBlankChar(TextView text) {
    std::wstring kept = CString(text).WithoutAnyOf(L" \t\r\n\u3000\u00a0").str();
    std::erase_if(kept, IsInvisibleChar);
    return kept;
}

CString CharacterSBC2DBC(TextView text) {
    constexpr wchar_t kFullWidthOffset = L'！' - L'!';
    std::wstring narrow(text);
    for (wchar_t& c : narrow) {
        if (c >= L'！' && c <= L'～') c -= kFullWidthOffset;
        if (c == L'\u3000') c = L' ';
    }
    return narrow;
}

CString MakeNormalGuid() {
    return CLibToolkit::CreateGuid().Trimmed(L"{}");
}

CString SortFlagCol(TextView flags, TextView mark) {
    std::wstring marks = (RemoveFlagCol(flags, mark) + mark).str();
    std::ranges::sort(marks);
    return marks;
}

CString RemoveFlagCol(TextView flags, TextView mark) {
    return CString(flags).Without(mark);
}

void SetBillFlag(IQuantityMgr& table) {
    constexpr std::size_t kItemCodeLength = 12;
    for (IQuantityRecord* record : table.Records()) {
        if (record->GetKind() != RecordKind::None) continue;
        const bool measured = !record->GetUnit().IsEmpty() || !record->GetQuantity().IsEmpty();
        const bool described =
            !record->GetFeature().IsEmpty() || record->GetCode().GetLength() >= kItemCodeLength;
        const bool item = !record->GetItemName().IsEmpty() && (measured || described);
        record->SetKind(item ? RecordKind::BillItem : RecordKind::Other);
    }
}

ConfigColumnMaps GetConfigColumnMap(const tablora::report::CReportConfigFile& config) {
    ConfigColumnMaps maps;
    for (const tablora::report::CReportColumn& column : config.getConfigColumns()) {
        const CString prefix = column.group.IsEmpty() ? CString() : column.group + L".";
        maps.columns[prefix + column.field] = &column;
        maps.captions[column.position] = prefix + column.caption;
    }
    return maps;
}

void SetJAItemType(std::span<RelJADataInfo> rows) {
    CString section;
    for (RelJADataInfo& row : rows) {
        if (CString opened = SectionOpenedBy(row.itemName.Trimmed()); !opened.IsEmpty()) section = opened;
        row.itemType = section;
    }
}

}  // namespace CCommToolkit

}  // namespace ledgerbridge

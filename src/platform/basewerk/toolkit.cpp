#include "platform/basewerk/toolkit.h"

#include <algorithm>

#include "platform/lattice/files.h"
#include "platform/lattice/format.h"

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

}  // namespace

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

namespace {

struct CharacterRange {
    char32_t first;
    char32_t last;
};

/// The format characters of Unicode (zero-width spaces and joiners, bidirectional marks and overrides, the
/// soft hyphen, the byte-order mark, tags), and the line and paragraph separators: none shows, or it reorders
/// the text around it.
constexpr CharacterRange kInvisible[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

}  // namespace

namespace CCommToolkit {

bool IsInvisibleChar(wchar_t c) {
    return std::ranges::any_of(kInvisible, [c](const CharacterRange& range) {
        return static_cast<char32_t>(c) >= range.first && static_cast<char32_t>(c) <= range.last;
    });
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

bool IsTenderFromBid(const IProjectInfo& info, Phase phase) {
    return Basewerk::CurrentEdition() == Edition::Sichuan && phase == Phase::Tender &&
           info.GetValue(info_key::kTenderFromBid) == L"1";
}

bool IsPriceIntervalImport(const IProjectInfo& info) {
    return info.GetValue(info_key::kPriceIntervalImport) == L"是";
}

CString ReportListFile(IProject& project, Phase phase, bool limitPrice, TextView key) {
    return Format(L"{}/{}/{}_报表列表.xmdx", Basewerk::GetPath(path_key::kReportLists), key,
                  ListPrefix(phase, project, limitPrice));
}

CString DefinitionFolder(std::initializer_list<TextView> components) {
    CString folder = Basewerk::GetPath(path_key::kHeaderDefinitions);
    for (const TextView component : components) folder = CFileToolkit::FormatDirectory(folder + component);
    return folder;
}

CString ExcelDefinitionFolder(IProject& project, Phase form, TextView key) {
    return VariantFolder(project, kExcelDefinitions, L"技改检修Excel", form, key);
}

CString HeaderCheckKey(const IProjectInfo& info) {
    return info.Get(PrjInfo::BillStyle) + (info.GetStyle() == BillStyle::Distribution ? L"2017" : L"");
}

CString HeaderCheckFolder(IProject& project, TextView key, bool limitPrice, ImportKind kind) {
    const Phase form = FormToCheck(project.GetProjectInfo(), limitPrice);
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

}  // namespace ledgerbridge

#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <set>
#include <vector>

#include "platform/basewerk/enums.h"
#include "platform/basewerk/quantities.h"
#include "platform/lattice/text_map.h"

// The host's configuration managers. The host implements and owns them; the plug-in asks for them here.

namespace ledgerbridge {

/// Keys of `IPathManager::GetPath`.
namespace path_key {
inline constexpr TextView kTemp = L"临时目录";
inline constexpr TextView kReportTemplates = L"报表模板";
inline constexpr TextView kReportLists = L"报表列表";
inline constexpr TextView kHeaderDefinitions = L"报表列头定义";
inline constexpr TextView kDetectTemplates = L"检测报告模板";
inline constexpr TextView kEvaluationTemplates = L"评标模板";
inline constexpr TextView kRenovationTemplates = L"技改报表替换";
inline constexpr TextView kPhase = L"工程阶段";
inline constexpr TextView kSystem = L"System";
inline constexpr TextView kKeyBillLibrary = L"关键清单库";
inline constexpr TextView kOwnerMaterials = L"甲供物资清单";
}  // namespace path_key

class IPathManager {
public:
    virtual ~IPathManager() = default;
    /// The folder, with a trailing separator; empty for an unknown key.
    virtual CString GetPath(TextView key) const = 0;
    virtual CString GetEditionText() const = 0;
    virtual CString GetPhaseText() const = 0;
};

/// The key under which the system information holds the phase text.
inline constexpr TextView kSoftTypeKey = L"softtype";

class ISystemInfo {
public:
    virtual ~ISystemInfo() = default;
    virtual CString GetValue(TextView key) const = 0;
};

struct CtrlColumnConfig {
    /// The row container's name for the column, such as "招标.name" or "投标1.price".
    CString fieldKey;
    CString caption;
    /// Neighbours with the same group text are headed together.
    CString group;
    /// -1 for no rounding.
    int decimals = -1;
    int width = 50;
    /// 0 or 1 left, 2 centre, 3 right, any other general.
    int align = 0;
};

/// A column set.
struct CtrlConfig {
    CString name;
    std::vector<CtrlColumnConfig> columns;
};

class ICtrlConfigMgr {
public:
    virtual ~ICtrlConfigMgr() = default;
    /// Null when there is no such grid.
    virtual const CtrlConfig* GetGridConfig(TextView name) const = 0;
    virtual CString GetReportGridName(TextView style, TextView reportKey, CheckMode mode) const = 0;
    /// The columns of the small tables that list a comparison's findings, or null.
    virtual const CtrlConfig* GetTableListConfig(TextView reportKey, CheckMode mode, int compareKind,
                                                 bool newBook, TextView typeKey) const = 0;
    virtual bool IsItemShown(TextView page, TextView item) const = 0;
};

/// The uses under which a report has a name of its own.
enum class ReportVariant {
    Tender = 0,
    TenderFullCost = 1,
    Bid = 2,
    BidFullCost = 3,
    Compare = 4,
    CompareFullCost = 5,
    Horizontal = 6,
    LimitPriceCompare = 7,
    StandardLibrary = 8,
    PriceAnalysis = 10,
};

/// Empty names keep the report out of that use.
struct ReportNameEntry {
    CString reportName;
    CString sheetName;
};

/// How one report of a bill style is filed, loaded and named.
struct ReportRelation {
    /// The name under which a project keeps the report's records.
    CString reportKey;
    CString tenderDataFile;
    /// For a combined report, several names separated by ",".
    CString dataFile;
    /// Empty for an ordinary report.
    CString combinedKey;
    std::array<ReportNameEntry, static_cast<std::size_t>(ReportVariant::PriceAnalysis) + 1> names;

    const ReportNameEntry& Name(ReportVariant variant) const {
        return names[static_cast<std::size_t>(variant)];
    }
};

class IRptRelMgr {
public:
    virtual ~IRptRelMgr() = default;
    virtual std::vector<ReportRelation> GetReportRelations(TextView key, Phase phase) const = 0;
    /// Every report that a limit price can hold, whatever the style.
    virtual std::vector<ReportRelation> GetLimitPriceRelations() const = 0;
    virtual int GetCompareKind(TextView reportKey) const = 0;
};

/// From a column caption to the name of the record field that it fills.
using CaptionFieldMap = TextMap<CString>;

class ITrptAnalysisCfg {
public:
    virtual ~ITrptAnalysisCfg() = default;
    /// Empty for an unknown report.
    virtual CaptionFieldMap GetPhaseCaptionFieldMap(TextView reportName, BillStyle style,
                                                    Phase phase) const = 0;

    /// The captions of the tender's form of the report.
    CaptionFieldMap GetCaptionFieldMap(TextView reportName, BillStyle style) const {
        return GetPhaseCaptionFieldMap(reportName, style, Phase::Tender);
    }
};

class IExcelCheckConfig {
public:
    virtual ~IExcelCheckConfig() = default;
    virtual std::set<CString> GetExpectedSheets(TextView key) const = 0;
    /// Nothing when the key is not configured.
    virtual std::optional<std::set<CString>> GetExpectedCaptions(TextView key) const = 0;
    /// The report that a clarification sheet fills; empty when it fills none.
    virtual CString GetReportOfSheet(TextView sheetName) const = 0;

    std::set<CString> GetExpectedCaptionSet(TextView key) const {
        return GetExpectedCaptions(key).value_or(std::set<CString>{});
    }
};

/// The checks that apply to one report: an `INormItemCCMgr` or an `IBillItemCCMgr`.
class IItemCCMgr {
public:
    virtual ~IItemCCMgr() = default;
};

class INormItemCCMgr : public IItemCCMgr {
public:
    virtual const std::vector<NormCheckItem>& GetItems() const = 0;
};

struct BillCompareItem {
    CString name;
    CString findingText;
    std::vector<BillCompareItem> subItems;
};

class IBillItemCCMgr : public IItemCCMgr {
public:
    virtual const std::vector<BillCompareItem>& GetItems() const = 0;
};

class IRptChkCmpMgr {
public:
    virtual ~IRptChkCmpMgr() = default;
    /// Null when nothing is configured under that key.
    virtual const IItemCCMgr* GetItemCCMgr(TextView key, bool compare) const = 0;
};

class IScoreParam {
public:
    virtual ~IScoreParam() = default;
    /// From parameter name to text; null when the score type has no parameter set.
    virtual const TextMap<CString>* GetParams(TextView scoreType) const = 0;
};

struct SamePriceItem {
    CString name;
    /// Per report key, one text per bid in the order of the bid list.
    TextMap<std::vector<CString>> values;
};

class ISamePriceShowConfig {
public:
    virtual ~ISamePriceShowConfig() = default;
    virtual const std::vector<SamePriceItem>& GetItems() const = 0;
};

class INewConfigMgr {
public:
    virtual ~INewConfigMgr() = default;
    virtual CString GetNetworkKind() const = 0;
};

namespace Basewerk {

/// Borrowed from the host.
struct Managers {
    const IPathManager* paths = nullptr;
    const ISystemInfo* system = nullptr;
    const ICtrlConfigMgr* controls = nullptr;
    const IRptRelMgr* relations = nullptr;
    const ITrptAnalysisCfg* captions = nullptr;
    const IExcelCheckConfig* excelChecks = nullptr;
    const IRptChkCmpMgr* checks = nullptr;
    const IScoreParam* scoreParams = nullptr;
    const ISamePriceShowConfig* samePrice = nullptr;
    const INewConfigMgr* newConfig = nullptr;
};

/// Makes the managers those of the process while it lives.
class ScopedManagers {
public:
    explicit ScopedManagers(const Managers& managers);
    ~ScopedManagers();
    ScopedManagers(const ScopedManagers&) = delete;
    ScopedManagers& operator=(const ScopedManagers&) = delete;

private:
    Managers previous_;
};

// Each throws `CCoreException` when the host has not supplied that manager.
const IPathManager& GetPathMgr();
const ISystemInfo& GetSystemInfo();
const ICtrlConfigMgr& GetCtrlCfgMgr();
const IRptRelMgr& GetRptRelMgr();
const ITrptAnalysisCfg& GetTrptAnalysisCfgMgr();
const IExcelCheckConfig& GetExcelCheckMgr();
const IRptChkCmpMgr& GetRptChkCmpMgr();
const IScoreParam& GetScoreParam();
const ISamePriceShowConfig& GetSamePriceConfigMgr();
const INewConfigMgr& GetNewConfigMgr();

inline CString GetPath(TextView key) {
    return GetPathMgr().GetPath(key);
}
inline Edition CurrentEdition() {
    return TextToeProviceSoft(GetPathMgr().GetEditionText());
}
/// The phase as the path manager has it.
inline Phase CurrentPhase() {
    return TextToePrjPhaseType(GetPathMgr().GetPhaseText());
}
/// The phase as the system information has it.
inline Phase SystemPhase() {
    return TextToePrjPhaseType(GetSystemInfo().GetValue(kSoftTypeKey));
}

}  // namespace Basewerk

}  // namespace ledgerbridge

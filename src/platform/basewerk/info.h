#pragma once

#include "platform/basewerk/enums.h"

// Information items: texts under text keys. An item that was never set reads as an empty text.

namespace ledgerbridge {

/// Marks the limit-price part of a project in part keys and file names.
inline constexpr TextView kLimitPriceId = L"{D42F5AA6-CFB5-4e29-953B-C42444A1039A}";

/// Keys of information items that have no number.
namespace info_key {
inline constexpr TextView kReportProjectName = L"报表工程名称";
inline constexpr TextView kTenderPwDataType = L"专用招标配网类型";
inline constexpr TextView kBidPwDataType = L"投标配网类型";
inline constexpr TextView kTenderFromBid = L"投标转招标";
inline constexpr TextView kPriceIntervalImport = L"价格区间进行导入";
inline constexpr TextView kKeyListCount = L"关键清单数量";
inline constexpr TextView kRandomListCount = L"随机清单数量";
}  // namespace info_key

class IProgramInfo {
public:
    virtual CString GetValue(TextView key) const = 0;

    CString Get(ProgramInfo item) const { return GetValue(eProgramEnumToText(item)); }

protected:
    ~IProgramInfo() = default;
};

/// What the information of a project and of a bid have in common.
class IItemValues {
public:
    virtual CString GetValue(TextView key) const = 0;
    virtual void SetValue(TextView key, TextView text) = 0;

    CString Get(PrjInfo item) const { return GetValue(ePrjInfoEnumToText(item)); }
    void Set(PrjInfo item, TextView text) { SetValue(ePrjInfoEnumToText(item), text); }

protected:
    ~IItemValues() = default;
};

/// A project's information. It answers with its programme's value for a key that it lacks.
class IProjectInfo : public IItemValues {
public:
    using IItemValues::Get;
    CString Get(ProgramInfo item) const { return GetValue(eProgramEnumToText(item)); }

    Phase GetPhase() const { return TextToePrjPhaseType(Get(PrjInfo::Phase)); }
    BillStyle GetStyle() const { return TextTokdBillPrjStyleEnum(Get(PrjInfo::BillStyle)); }
    bool IsFullCost() const { return Get(PrjInfo::PriceMode) == ePriceModeEnumToText(PriceMode::FullCost); }

protected:
    ~IProjectInfo() = default;
};

/// An imported bid, or an entry of the list of bidders.
class IBidInfo : public IItemValues {
public:
    virtual void SetCurrent(bool current) = 0;
    /// The prefix of this bid's column keys in comparison grids, such as "投标2".
    virtual CString GetDataKey() const = 0;
    virtual BidFileKind GetFileKind() const = 0;

protected:
    ~IBidInfo() = default;
};

/// Whether the text names the 2017 distribution-network rules.
inline bool IsRules2017(TextView pwDataType) {
    return ePwDataTypeEnumToText(PwDataType::Rules2017) == pwDataType;
}

/// The style under which lists, grids and templates are filed: with "2017" appended under those rules.
inline CString StyleUnderRules(const CString& style, TextView pwDataType) {
    return IsRules2017(pwDataType) ? style + L"2017" : style;
}

}  // namespace ledgerbridge

#include "platform/basewerk/enums.h"

#include <cstddef>

namespace ledgerbridge {
namespace {

template <class Enum>
struct Named {
    Enum value;
    TextView text;
};

template <class Enum, std::size_t N>
CString TextOf(const Named<Enum> (&table)[N], Enum value) {
    for (const auto& entry : table) {
        if (entry.value == value) return entry.text;
    }
    return {};
}

template <class Enum, std::size_t N>
Enum ValueOf(const Named<Enum> (&table)[N], TextView text) {
    for (const auto& entry : table) {
        if (entry.text == text) return entry.value;
    }
    return Enum{};
}

constexpr Named<PrjInfo> kPrjInfos[] = {
    {PrjInfo::Name, L"单项工程名称"},
    {PrjInfo::BillStyle, L"单项工程类型"},
    {PrjInfo::TenderFileStatus, L"招标文件状态"},
    {PrjInfo::BidName, L"投标文件名称"},
    {PrjInfo::Owner, L"建设管理单位"},
    {PrjInfo::BidderName, L"投标单位"},
    {PrjInfo::PriceMode, L"计价方式"},
    {PrjInfo::Phase, L"工程阶段"},
    {PrjInfo::PurchaseNumber, L"采购申请号"},
    {PrjInfo::LineNumber, L"行号"},
    {PrjInfo::PwDataType, L"配网数据类型"},
    {PrjInfo::BillSoftType, L"清单软件类型"},
    {PrjInfo::ImportKind, L"导入文件类型"},
    {PrjInfo::TenderListId, L"招标清单ID"},
    {PrjInfo::FileId, L"文件ID"},
    {PrjInfo::ProjectId, L"工程ID"},
    {PrjInfo::CompareBase, L"横向对比标杆"},
    {PrjInfo::LimitPriceStatus, L"限价文件状态"},
    {PrjInfo::LimitPriceSource, L"限价文件名称"},
    {PrjInfo::DeviationBenchmark, L"单价偏差标杆"},
    {PrjInfo::ShareBenchmark, L"合价占比标杆"},
    {PrjInfo::ShareRange, L"合价占比偏差范围"},
    {PrjInfo::DeviationRange, L"单价偏差范围"},
    {PrjInfo::SamePriceRange, L"同价偏差范围"},
    {PrjInfo::DeviationWeightThreshold, L"单价偏差权重范围"},
    {PrjInfo::ShareWeightThreshold, L"合价占比权重范围"},
    {PrjInfo::SamePriceBenchmark, L"同价标杆单位"},
    {PrjInfo::TotalBidPrice, L"投标总价"},
    {PrjInfo::DemolitionKind, L"拆除类型"},
    {PrjInfo::ProjectLimit, L"单项工程限价"},
    {PrjInfo::PackageTotal, L"标包投标总价"},
    {PrjInfo::LineLimit, L"行限价"},
    {PrjInfo::LineTotal, L"行投标总价"},
    {PrjInfo::Rejected, L"是否否决"},
    {PrjInfo::Note, L"备注"},
    {PrjInfo::IndustryNetworkType, L"行业配网类型"},
};

constexpr Named<ProgramInfo> kProgramInfos[] = {
    {ProgramInfo::PackageType, L"标包类型"}, {ProgramInfo::PackageNumber, L"包号"},
    {ProgramInfo::Name, L"工程名称"},        {ProgramInfo::Voltage, L"工程电压等级"},
    {ProgramInfo::Section, L"施工标段"},     {ProgramInfo::Kind, L"工程性质"},
    {ProgramInfo::Limit, L"标包限价"},
};

constexpr Named<Phase> kPhases[] = {
    {Phase::Tender, L"招标"},
    {Phase::Bid, L"投标"},
    {Phase::Evaluation, L"评标"},
    {Phase::LimitPrice, L"最高投标限价"},
};

constexpr Named<BillStyle> kBillStyles[] = {
    {BillStyle::Substation, L"变电工程"},
    {BillStyle::SubstationBuilding, L"变电建筑工程"},
    {BillStyle::SubstationInstallation, L"变电安装工程"},
    {BillStyle::ConverterStation, L"换流站工程"},
    {BillStyle::Communication, L"通信工程"},
    {BillStyle::OverheadLine, L"架空线路工程"},
    {BillStyle::CableLine, L"电缆线路工程"},
    {BillStyle::Distribution, L"配网工程"},
    {BillStyle::DistributionMaintenance, L"配网检修工程"},
    {BillStyle::IndustryDistribution, L"行业配网工程"},
    {BillStyle::SubstationRenovation, L"变电站技术改造工程"},
    {BillStyle::OverheadLineRenovation, L"架空线路技术改造工程"},
    {BillStyle::CableLineRenovation, L"电缆线路技术改造工程"},
    {BillStyle::DistributionRenovation, L"配网技改工程"},
    {BillStyle::SmallWorks, L"小型基建工程"},
};

constexpr Named<Edition> kEditions[] = {
    {Edition::General, L"澜岳通用"},        {Edition::Jiangsu, L"澜岳江苏"},
    {Edition::Infrastructure, L"澜岳基建"}, {Edition::Zhejiang, L"澜岳浙江"},
    {Edition::Shaanxi, L"澜岳陕西"},        {Edition::Qinghai, L"澜岳青海"},
    {Edition::Shanghai, L"澜岳上海"},       {Edition::Shandong, L"澜岳山东"},
    {Edition::Fujian, L"澜岳福建"},         {Edition::Anhui, L"澜岳安徽"},
    {Edition::Hubei, L"澜岳湖北"},          {Edition::Hunan, L"澜岳湖南"},
    {Edition::Henan, L"澜岳河南"},          {Edition::Hebei, L"澜岳河北"},
    {Edition::Jiangxi, L"澜岳江西"},        {Edition::Liaoning, L"澜岳辽宁"},
    {Edition::Jilin, L"澜岳吉林"},          {Edition::Sichuan, L"澜岳四川"},
    {Edition::Gansu, L"澜岳甘肃"},
};

constexpr Named<ProgramKind> kProgramKinds[] = {
    {ProgramKind::Transmission, L"输变电工程"},       {ProgramKind::RenovationAndRepair, L"技改检修工程"},
    {ProgramKind::IndustryDistribution, L"行业配网"}, {ProgramKind::ProductionRenovation, L"生产技改"},
    {ProgramKind::ProductionOverhaul, L"生产大修"},   {ProgramKind::DistributionRenovation, L"配网技改"},
    {ProgramKind::DistributionRepair, L"配网检修"},
};

constexpr Named<PriceMode> kPriceModes[] = {
    {PriceMode::Ordinary, L"综合单价"},
    {PriceMode::FullCost, L"全费用综合单价"},
};

constexpr Named<PwDataType> kPwDataTypes[] = {
    {PwDataType::Vat2014, L"配网2014增值税版"},
    {PwDataType::Rules2017, L"配网2017版"},
};

constexpr Named<BillSoftType> kBillSoftTypes[] = {
    {BillSoftType::Distribution2014, L"配网清单2014"},
    {BillSoftType::Distribution2017, L"配网清单2017"},
    {BillSoftType::MainGrid, L"主网清单"},
};

constexpr Named<HyPwType> kHyPwTypes[] = {
    {HyPwType::Revised, L"新版行业配网工程"},
    {HyPwType::Original, L"旧版行业配网工程"},
};

constexpr Named<TenderFileStatus> kTenderFileStatuses[] = {
    {TenderFileStatus::Checked, L"已检测"},
    {TenderFileStatus::Imported, L"已导入"},
    {TenderFileStatus::FromBid, L"由投标转入"},
};

constexpr Named<LimitPriceStatus> kLimitPriceStatuses[] = {
    {LimitPriceStatus::Imported, L"已导入"},
};

constexpr Named<ImportKind> kImportKinds[] = {
    {ImportKind::Excel, L"Excel文件"},
    {ImportKind::ProjectFile, L"工程文件"},
    {ImportKind::ListFile, L"清单文件"},
};

constexpr Named<RptDataType> kRptDataTypes[] = {
    {RptDataType::Xls, L".xls"},
    {RptDataType::Xlsx, L".xlsx"},
    {RptDataType::Xlsm, L".xlsm"},
};

constexpr Named<AttachKind> kAttachKinds[] = {
    {AttachKind::Tender, L"招标文件"},
    {AttachKind::Bid, L"投标文件"},
};

constexpr Named<ExcelType> kExcelTypes[] = {
    {ExcelType::KeyBillLibrary, L"关键清单库"},
    {ExcelType::PriceInterval, L"价格区间"},
    {ExcelType::OwnerMaterials, L"甲供物资清单"},
    {ExcelType::Clarification, L"澄清文件"},
};

constexpr Named<ItemType> kItemTypeNames[] = {
    {ItemType::Building, L"建筑分部分项工程量清单"},
    {ItemType::Installation, L"安装分部分项工程量清单"},
    {ItemType::Combined, L"分部分项工程量清单"},
};

constexpr Named<ListKind> kListKinds[] = {
    {ListKind::All, L"所有清单"},
    {ListKind::Key, L"关键清单"},
    {ListKind::Random, L"随机清单"},
};

constexpr Named<ScoreType> kScoreTypes[] = {
    {ScoreType::TrimmedMean, L"平均价法"},
    {ScoreType::LowestPrice, L"最低价法"},
    {ScoreType::BandMean, L"区间平均价法"},
};

constexpr Named<AnalysisType> kAnalysisTypes[] = {
    {AnalysisType::UnitPriceDeviation, L"单价偏差分析"},
    {AnalysisType::TotalPriceShare, L"合价占比分析"},
};

}  // namespace

CString ePrjInfoEnumToText(PrjInfo item) {
    return TextOf(kPrjInfos, item);
}

CString eProgramEnumToText(ProgramInfo item) {
    return TextOf(kProgramInfos, item);
}

CString ePrjPhaseTypeToText(Phase phase) {
    return TextOf(kPhases, phase);
}
Phase TextToePrjPhaseType(TextView text) {
    return ValueOf(kPhases, text);
}

CString kdBillPrjStyleEnumToText(BillStyle style) {
    return TextOf(kBillStyles, style);
}
BillStyle TextTokdBillPrjStyleEnum(TextView text) {
    return ValueOf(kBillStyles, text);
}

CString eProviceSoftToText(Edition edition) {
    return TextOf(kEditions, edition);
}
Edition TextToeProviceSoft(TextView text) {
    return ValueOf(kEditions, text);
}

CString eBaoPrjTypeEnumToText(ProgramKind kind) {
    return TextOf(kProgramKinds, kind);
}

CString ePriceModeEnumToText(PriceMode mode) {
    return TextOf(kPriceModes, mode);
}

CString ePwDataTypeEnumToText(PwDataType type) {
    return TextOf(kPwDataTypes, type);
}

CString eBillSoftTypeEnumToText(BillSoftType type) {
    return TextOf(kBillSoftTypes, type);
}

CString eHyPwTypeEnumToText(HyPwType type) {
    return TextOf(kHyPwTypes, type);
}

CString eZbFileStatusToText(TenderFileStatus status) {
    return TextOf(kTenderFileStatuses, status);
}
TenderFileStatus TextToeZbFileStatus(TextView text) {
    return ValueOf(kTenderFileStatuses, text);
}

CString eXjFileStatusToText(LimitPriceStatus status) {
    return TextOf(kLimitPriceStatuses, status);
}

CString BillWastTypeToText(ImportKind kind) {
    return TextOf(kImportKinds, kind);
}
ImportKind TextToBillWastType(TextView text) {
    return ValueOf(kImportKinds, text);
}

RptDataType TextToRptDataType(TextView extension) {
    return ValueOf(kRptDataTypes, extension);
}

CString eAttachFileTypeToText(AttachKind kind) {
    return TextOf(kAttachKinds, kind);
}
AttachKind TextToeAttachFileType(TextView text) {
    return ValueOf(kAttachKinds, text);
}

CString eExcelTypeToText(ExcelType type) {
    return TextOf(kExcelTypes, type);
}

CString eProjectItemTypeToText(ItemType type) {
    return TextOf(kItemTypeNames, type);
}

CString eImportBillTypeToText(ListKind kind) {
    return TextOf(kListKinds, kind);
}
ListKind TextToeImportBillType(TextView text) {
    return ValueOf(kListKinds, text);
}

CString eScoreTypeEnumToText(ScoreType type) {
    return TextOf(kScoreTypes, type);
}
ScoreType TextToeScoreTypeEnum(TextView text) {
    return ValueOf(kScoreTypes, text);
}

CString eQuanCheckTypeToText(AnalysisType type) {
    return TextOf(kAnalysisTypes, type);
}

}  // namespace ledgerbridge

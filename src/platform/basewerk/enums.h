#pragma once

#include "platform/lattice/cstring.h"

// The host's enumerations. Information items and configuration files hold the texts; code uses the names.
// A text that is not in its table converts to the number 0.

namespace ledgerbridge {

/// Items of a project's information, and of a bid's.
enum class PrjInfo {
    Name = 2,
    BillStyle = 6,
    TenderFileStatus = 7,
    /// Also the part key of the bid's records.
    BidName = 15,
    Owner = 21,
    BidderName = 23,
    PriceMode = 24,
    Phase = 25,
    PurchaseNumber = 30,
    LineNumber = 31,
    PwDataType = 32,
    BillSoftType = 33,
    ImportKind = 35,
    TenderListId = 41,
    FileId = 42,
    ProjectId = 43,
    CompareBase = 48,
    LimitPriceStatus = 81,
    LimitPriceSource = 82,
    DeviationBenchmark = 87,
    ShareBenchmark = 88,
    ShareRange = 89,
    DeviationRange = 90,
    SamePriceRange = 92,
    DeviationWeightThreshold = 100,
    ShareWeightThreshold = 101,
    SamePriceBenchmark = 110,
    TotalBidPrice = 113,
    DemolitionKind = 114,
    ProjectLimit = 116,
    PackageTotal = 117,
    LineLimit = 119,
    LineTotal = 120,
    /// "1" for a rejected bidder.
    Rejected = 121,
    Note = 122,
    IndustryNetworkType = 125,
};
CString ePrjInfoEnumToText(PrjInfo item);

/// Items of a programme's information.
enum class ProgramInfo {
    PackageType = 9,
    PackageNumber = 10,
    Name = 11,
    Voltage = 12,
    Section = 13,
    Kind = 24,
    Limit = 26,
};
CString eProgramEnumToText(ProgramInfo item);

enum class Phase { None, Tender, Bid, Evaluation, LimitPrice };
CString ePrjPhaseTypeToText(Phase phase);
Phase TextToePrjPhaseType(TextView text);
/// An evaluation reads the lists and forms of the bid phase.
constexpr Phase FormPhase(Phase phase) {
    return phase == Phase::Evaluation ? Phase::Bid : phase;
}

enum class BillStyle {
    None = 0,
    Substation = 1,
    SubstationBuilding = 2,
    SubstationInstallation = 3,
    ConverterStation = 4,
    Communication = 5,
    OverheadLine = 6,
    CableLine = 7,
    Distribution = 9,
    DistributionMaintenance = 10,
    IndustryDistribution = 11,
    SubstationRenovation = 12,
    OverheadLineRenovation = 13,
    CableLineRenovation = 14,
    DistributionRenovation = 22,
    SmallWorks = 23,
};
CString kdBillPrjStyleEnumToText(BillStyle style);
BillStyle TextTokdBillPrjStyleEnum(TextView text);

/// The provincial edition of the host.
enum class Edition {
    General = 0,
    Jiangsu = 1,
    Infrastructure = 2,
    Zhejiang = 3,
    Shaanxi = 4,
    Qinghai = 5,
    Shanghai = 6,
    Shandong = 7,
    Fujian = 8,
    Anhui = 9,
    Hubei = 10,
    Hunan = 13,
    Henan = 14,
    Hebei = 15,
    Jiangxi = 16,
    Liaoning = 22,
    Jilin = 23,
    Sichuan = 24,
    Gansu = 25,
};
CString eProviceSoftToText(Edition edition);
Edition TextToeProviceSoft(TextView text);

/// What a programme's `ProgramInfo::Kind` holds.
enum class ProgramKind {
    Transmission = 1,
    RenovationAndRepair = 2,
    IndustryDistribution = 3,
    ProductionRenovation = 7,
    ProductionOverhaul = 8,
    DistributionRenovation = 9,
    DistributionRepair = 10,
};
CString eBaoPrjTypeEnumToText(ProgramKind kind);

enum class PriceMode { Ordinary, FullCost };
CString ePriceModeEnumToText(PriceMode mode);

/// The edition of the distribution-network pricing rules.
enum class PwDataType { Vat2014, Rules2017 };
CString ePwDataTypeEnumToText(PwDataType type);

enum class BillSoftType { Distribution2014, Distribution2017, MainGrid };
CString eBillSoftTypeEnumToText(BillSoftType type);

/// `PrjInfo::IndustryNetworkType` followed by the bill style. The revised forms are the "_1" variants.
enum class HyPwType { Revised = 1, Original = 2 };
CString eHyPwTypeEnumToText(HyPwType type);

enum class TenderFileStatus { None = 0, Checked = 1, Imported = 3, FromBid = 4 };
CString eZbFileStatusToText(TenderFileStatus status);
TenderFileStatus TextToeZbFileStatus(TextView text);

enum class LimitPriceStatus { Imported = 6 };
CString eXjFileStatusToText(LimitPriceStatus status);

/// What a bill was imported from.
enum class ImportKind { None, Excel, ProjectFile, ListFile };
CString BillWastTypeToText(ImportKind kind);
ImportKind TextToBillWastType(TextView text);

/// The kind of a source file, by its lower-case extension with the dot.
enum class RptDataType { Other = 0, Xls = 1, Xlsx = 2, Xlsm = 6 };
RptDataType TextToRptDataType(TextView extension);

enum class AttachKind { None, Tender, Bid };
CString eAttachFileTypeToText(AttachKind kind);
AttachKind TextToeAttachFileType(TextView text);

enum class ExcelType { KeyBillLibrary, PriceInterval, OwnerMaterials, Clarification };
CString eExcelTypeToText(ExcelType type);

/// The texts are also the report keys of the bill tables.
enum class ItemType { Building = 1, Installation = 2, Combined = 3 };
CString eProjectItemTypeToText(ItemType type);
inline constexpr ItemType kItemTypes[] = {ItemType::Building, ItemType::Installation, ItemType::Combined};

enum class ListKind { All, Key, Random };
CString eImportBillTypeToText(ListKind kind);
ListKind TextToeImportBillType(TextView text);

enum class ScoreType { TrimmedMean, LowestPrice, BandMean };
CString eScoreTypeEnumToText(ScoreType type);
ScoreType TextToeScoreTypeEnum(TextView text);

enum class AnalysisType { UnitPriceDeviation = 3, TotalPriceShare = 4 };
CString eQuanCheckTypeToText(AnalysisType type);

/// Whether a bid has been checked, and for which report.
enum class BidFileKind { Unchecked, Bid, Evaluation };

/// What a detect report looks for.
enum class CheckMode { TenderNorm = 0, BidNorm = 1, BidCompare = 2, Compare = 3 };

}  // namespace ledgerbridge

#pragma once

#include <optional>

#include "platform/basewerk/toolkit.h"
#include "platform/lattice/convert.h"

// What plug-in and host both know of the scoring.

namespace ledgerbridge {

/// Where the scoring leaves its results in the host's model. A run clears what it may write before it writes,
/// so every value shown there is one that the last run computed for the bids as they are.
namespace score_key {

// In a bill item of the tender. The weight is that of the list scored last.
inline constexpr TextView kBasePrice = L"基准价";
inline constexpr TextView kBaseTotal = L"基准合价";
inline constexpr TextView kWeight = L"清单权重";
/// In a bill item of a bid.
inline constexpr TextView kScore = L"得分";
/// In a bidder's entry: the project's part of the bidder's total, for the list summed up last.
inline constexpr TextView kProportionalScore = L"比例得分";
/// In a project's information: the method by which its stored scores were computed. The host writes it.
inline constexpr TextView kMethod = L"评分方法";

/// In a project's information: the sum of the base totals of a list.
inline CString ListBaseTotal(ListKind kind) {
    return eImportBillTypeToText(kind) + L"_" + kBaseTotal;
}
/// In a bid's information: its weighted score for a list.
inline CString ListScore(ListKind kind) {
    return eImportBillTypeToText(kind) + L"_" + kScore;
}

}  // namespace score_key

inline constexpr TextView kScorePackageName = L"评分报告.zip";

/// The lists in the order in which they are scored.
inline constexpr ListKind kScoredLists[] = {ListKind::Key, ListKind::Random, ListKind::All};

inline constexpr double kFullScore = 100;
inline constexpr int kWeightPlaces = 2;

/// `part` / `whole`, and 0 of a whole of 0.
inline double Share(double part, double whole) {
    return whole == 0 ? 0 : part / whole;
}

/// An item's share of its list. It is rounded before it is used, and published scores rest on that.
inline double ItemWeight(double baseTotal, double listTotal) {
    return DataConvert::FloatRound2(Share(baseTotal, listTotal), kWeightPlaces);
}

/// A 标包类型 or 包号 as packages are told apart. People retype them with other blanks and widths ("包 1",
/// "包１"), which make no other package; what is stored and shown stays as it was typed.
inline CString PackageItemKey(TextView text) {
    return CCommToolkit::CharacterSBC2DBC(CCommToolkit::FilterBlankChar(text));
}

/// The projects of one package, which have the same key, are summed up together, whatever programme they
/// belong to. Every grouping by package, every clearing of a package's scores and the check for repeated
/// programmes go by this key.
inline CString PackageKey(TextView type, TextView number) {
    return PackageItemKey(type) + L"+" + PackageItemKey(number);
}
inline CString PackageKey(const IProgramInfo& info) {
    return PackageKey(info.Get(ProgramInfo::PackageType), info.Get(ProgramInfo::PackageNumber));
}
inline CString PackageKey(const IProject& project) {
    return PackageKey(project.GetProgramInfo());
}

/// Whether the project has items of the list: every project has all items, and a key or random list only
/// once one has marked some.
inline bool HasList(IProject& project, ListKind kind) {
    return kind == ListKind::All ||
           CStringToolkit::StrToIntW(project.GetProjectInfo().GetValue(ListCountKey(kind))) != 0;
}

/// Every record carries the mark of `ListKind::All`.
inline bool HasListMark(const IQuantityRecord& record, ListKind kind) {
    return record.GetValue(field::kFlag).Contains(ListMark(kind));
}

inline bool IsListedItem(const IQuantityRecord& record, ListKind kind) {
    return record.GetKind() == RecordKind::BillItem && HasListMark(record, kind);
}

/// For an entry of a project's list of bidders.
inline bool IsRejected(const IBidInfo& bidder) {
    return bidder.Get(PrjInfo::Rejected) == L"1";
}

/// The unit price of a bid's item. An empty price, or a word in its place ("见附表"), is no price: the item
/// then counts as one that the bid lacks.
inline std::optional<double> UnitPriceOf(const IQuantityRecord& item) {
    return CStringToolkit::ParseNumber(item.GetUnitPrice());
}

/// Empties what scoring `kind` writes into the project: the base prices, base totals and weights of its
/// tender items, the item scores of every bid, the project's total and each bid's score for the list, and
/// every bidder's proportional score.
void ClearListScores(IProject& project, ListKind kind);
/// The same for every list, and the method, as when the project's bids change.
void ClearScores(IProject& project);
/// Empties the project's total and each bid's score for the list, which a run writes as 0 where the project
/// has no such list.
void ClearListTotals(IProject& project, ListKind kind);

}  // namespace ledgerbridge

/*
 * Computes the scores of the report and keeps them as text in the host's own records, from which
 * the later steps read them back. `CollectProjects` has to run first, as it records the exclusions
 * that decide which bids are scored. Then each project is scored list by list: base price per
 * item, score per offer, weight per item, total per bid. Only when all projects of a package have
 * their list totals can `FillSummaryScores` weigh the projects against each other and add up a
 * bidder's result.
 */
#include <algorithm>
#include <functional>

#include "api/scores.h"
#include "platform/lattice/convert.h"
#include "plugin/export/evaluation/score_report.h"

namespace ledgerbridge {
namespace {

using CStringToolkit::DblToStr;
using CStringToolkit::StrToDouble;
using DataConvert::FloatRound2;

constexpr TextView kNoTotal = L"/";
constexpr TextView kBidMissing = L"文件缺失";

IBidInfo* BidOf(IProject& project, const IBidInfo& bidder) {
    return project.GetBidList().GetBidByName(bidder.Get(PrjInfo::BidderName));
}

/// Why the bidder is out of the whole package, if so. A missing bid counts before a rejection.
std::optional<CString> ExclusionReason(const BidderEntry& entry) {
    for (const auto& [project, bidder] : entry.listings) {
        if (!BidOf(*project, *bidder)) return kBidMissing;
    }
    // This second pass starts only when no listing lacks its bid. The note is taken from the first
    // listing that is rejected.
    for (const auto& [project, bidder] : entry.listings) {
        if (IsRejected(*bidder)) return bidder->Get(PrjInfo::Note);
    }
    return std::nullopt;
}

// Reads the figure that `WeighItems` stored, so the list of this project must have been scored
// before.
double ListBaseTotal(IProject& project, ListKind kind) {
    return StrToDouble(project.GetProjectInfo().GetValue(score_key::ListBaseTotal(kind)));
}

/// A tender item that at least one scored bid holds.
struct ScoredItem {
    IQuantityRecord* tenderItem;
    /// One per scored bid; null where the bid lacks the item.
    std::vector<IQuantityRecord*> bidItems;
    // Stays 0 until `ScoreProjectListKind` has the base price; `WeighItems` needs it for every
    // item.
    double baseTotal = 0;
};

/// An item of a bid that has no price is taken as one that the bid lacks.
IQuantityRecord* PricedOffer(IQuantityRecord* offer) {
    return offer && UnitPriceOf(*offer) ? offer : nullptr;
}

// Pairs the tender's items with the offers for them, found by record key. `bidItems[i]` belongs to
// `entry.bids[i]`, and null entries are kept so that this holds. An item without a single priced
// offer is dropped, so each item returned has at least one price to form a base price from.
std::vector<ScoredItem> MatchItems(IProject& project, const ListKindEntry& entry) {
    std::vector<ScoredItem> items;
    for (const ItemType type : kItemTypes) {
        const CString report = eProjectItemTypeToText(type);
        std::vector<IQuantityMgr*> bidTables;
        for (const IBidInfo* bid : entry.bids) {
            bidTables.push_back(&project.GetQuantityMgr(bid->Get(PrjInfo::BidName), report));
            bidTables.back()->Prepare();
        }
        // The empty bid name selects the tender's own table, whereas the tables above belong to
        // the bids.
        for (IQuantityRecord* record : project.GetQuantityMgr({}, report).Records()) {
            if (!IsListedItem(*record, entry.kind)) continue;
            ScoredItem item{record};
            const CString key = record->GetKey();
            for (IQuantityMgr* table : bidTables)
                item.bidItems.push_back(PricedOffer(table->FindRecord(key)));
            if (std::ranges::any_of(item.bidItems, std::identity())) items.push_back(std::move(item));
        }
    }
    return items;
}

// Takes two passes, because an item's weight depends on the total of the whole list. The weights
// use the unrounded total; rounding applies just to the stored figure.
void WeighItems(IProject& project, const std::vector<ScoredItem>& items, ListKindEntry& entry) {
    double listTotal = 0;
    for (const ScoredItem& item : items) listTotal += item.baseTotal;
    project.GetProjectInfo().SetValue(score_key::ListBaseTotal(entry.kind),
                                      DblToStr(FloatRound2(listTotal, kPublishedPlaces)));

    for (const ScoredItem& item : items) {
        const double weight = ItemWeight(item.baseTotal, listTotal);
        item.tenderItem->SetValue(score_key::kWeight, DblToStr(weight));
        for (std::size_t bid = 0; bid < item.bidItems.size(); ++bid) {
            // A missing offer adds nothing to its bid's total, while the item keeps its full
            // weight for the other bids.
            if (!item.bidItems[bid]) continue;
            const double score = StrToDouble(item.bidItems[bid]->GetValue(score_key::kScore));
            entry.totals[bid] = AddWeightedScore(entry.totals[bid], score, weight);
        }
    }
    for (std::size_t bid = 0; bid < entry.bids.size(); ++bid) {
        entry.bids[bid]->SetValue(score_key::ListScore(entry.kind), DblToStr(entry.totals[bid]));
    }
}

// The projects' shares are added as they are and `PublishedScore` is applied once, to the sum, so
// that it does not act on each part separately.
CString SumOfProportionalScores(const BidderEntry& entry) {
    double sum = 0;
    for (const auto& [project, bidder] : entry.listings) {
        sum += StrToDouble(bidder->GetValue(score_key::kProportionalScore));
    }
    return DblToStr(PublishedScore(sum));
}

}  // namespace

// Names a bidder within a package, not within a project. A bidder listed in two projects of one
// package has one key, so what excludes it in one of them excludes it in both.
CString CExportScoreReport::BidderKey(const IProject& project, const IBidInfo& bidder) {
    return PackageKey(project) + L"+" + bidder.Get(PrjInfo::BidderName);
}

bool CExportScoreReport::IsExcluded(const IProject& project, const IBidInfo& bidder) const {
    return exclusions_.contains(BidderKey(project, bidder));
}

IBidInfo* CExportScoreReport::ScoredBid(IProject& project, const IBidInfo& bidder) const {
    return IsExcluded(project, bidder) ? nullptr : BidOf(project, bidder);
}

std::vector<ProgrammeGroup> CExportScoreReport::CollectProjects() {
    if (!model_) return {};

    // A package's workbooks go into one folder, named as the package's first programme spells it.
    InsertionMap<ProgrammeGroup> groupsByType;
    TextMap<CString> packageNumbers;
    BidderEntries bidders;
    for (IProgram* program : model_->GetPrograms()) {
        const IProgramInfo& info = program->GetInfo();
        const CString type = info.Get(ProgramInfo::PackageType);
        // `try_emplace` keeps the number that is already there, so later programmes with the same
        // package key take over the first one's spelling and hence its folder.
        const CString number =
            packageNumbers.try_emplace(PackageKey(info), info.Get(ProgramInfo::PackageNumber)).first->second;
        ProgrammeRecord record{number, program->GetProjects()};
        for (IProject* project : record.projects) {
            if (project->GetBidders().GetCount() > 0) project->Save();
            for (IBidInfo* bidder : project->GetBidders().Entries()) {
                bidders[BidderKey(*project, *bidder)].listings.push_back({project, bidder});
            }
        }
        ProgrammeGroup& group = groupsByType[PackageItemKey(type)];
        if (group.programmes.empty()) group.name = type;
        group.programmes.push_back(std::move(record));
    }
    // Exclusions can be settled only after the loop over all programmes, since a bidder's listings
    // may come from several of them.
    for (const auto& [key, entry] : bidders) {
        if (const auto reason = ExclusionReason(entry)) exclusions_[key] = *reason;
    }

    std::vector<ProgrammeGroup> groups;
    for (auto& [type, group] : groupsByType) groups.push_back(std::move(group));
    return groups;
}

// Scores one list of one project and gives the number of items scored. `entry` must come with
// empty `bids` and `totals`, as bids are appended to it. The base totals of all items must be set
// before `WeighItems` runs.
std::size_t CExportScoreReport::ScoreProjectListKind(IProject& project, ListKindEntry& entry) const {
    // What the run does not compute, for an excluded bidder or an item without prices, stays empty.
    ClearListScores(project, entry.kind);
    for (const IBidInfo* bidder : project.GetBidders().Entries()) {
        if (IBidInfo* bid = ScoredBid(project, *bidder)) entry.bids.push_back(bid);
    }
    // Runs parallel to `bids`: `totals[i]` gathers the weighted scores of `bids[i]`.
    entry.totals.assign(entry.bids.size(), 0);

    std::vector<ScoredItem> items = MatchItems(project, entry);
    for (ScoredItem& item : items) {
        const double basePrice = CalcBasePrice(item.bidItems);
        ScoreBids(item.bidItems, basePrice);
        item.baseTotal = BaseTotal(StrToDouble(item.tenderItem->GetQuantity()), basePrice);
        item.tenderItem->SetValue(score_key::kBasePrice, DblToStr(basePrice));
        item.tenderItem->SetValue(score_key::kBaseTotal, DblToStr(item.baseTotal));
    }
    WeighItems(project, items, entry);
    return items.size();
}

// Null offers are left out of the prices instead of counting as 0, which would pull the base price
// down.
double CExportScoreReport::CalcBasePrice(std::span<IQuantityRecord* const> bidItems) const {
    std::vector<double> prices;
    for (const IQuantityRecord* item : bidItems) {
        if (item) prices.push_back(UnitPriceOf(*item).value_or(0));
    }
    return BasePrice(rule_, prices);
}

void CExportScoreReport::ScoreBids(std::span<IQuantityRecord* const> bidItems, double basePrice) const {
    for (IQuantityRecord* item : bidItems) {
        if (!item) continue;
        // Where the rule gives no score nothing is written, so the field stays as
        // `ClearListScores` left it.
        if (const auto score = ItemScore(rule_, UnitPriceOf(*item).value_or(0), basePrice)) {
            item->SetValue(score_key::kScore, DblToStr(*score));
        }
    }
}

// Turns each bidder's list score into its part of the package score. With base totals of 300 and
// 100 the group total is 400, and each project's share is taken from its own total and that 400; a
// list score of 80 with a share of 0.75 is stored as 60.
void CExportScoreReport::StoreProportionalScores(const std::vector<IProject*>& projects,
                                                 ListKind kind) const {
    double groupTotal = 0;
    for (IProject* project : projects) groupTotal += ListBaseTotal(*project, kind);

    for (IProject* project : projects) {
        const double share = Share(ListBaseTotal(*project, kind), groupTotal);
        for (IBidInfo* bidder : project->GetBidders().Entries()) {
            const IBidInfo* bid = ScoredBid(*project, *bidder);
            if (!bid) continue;
            const double score = StrToDouble(bid->GetValue(score_key::ListScore(kind)));
            // The field is the same for every list, so the next list overwrites it.
            // `FillSummaryScores` adds the values up before it returns, which is why the lists
            // must be summarised one after another.
            bidder->SetValue(score_key::kProportionalScore, DblToStr(score * share));
        }
    }
}

// Gives one entry per package and bidder for one list. An entry comes into being only by adding a
// listing to it, so `listings` is never empty and its first and last elements can be read.
BidderEntries CExportScoreReport::FillSummaryScores(const GroupMap& groupMap, ListKind kind) const {
    BidderEntries entries;
    for (const auto& [groupKey, projects] : groupMap) {
        StoreProportionalScores(projects, kind);
        for (IProject* project : projects) {
            // A bidder whose projects all lack this list gets no entry and so no row in the
            // summary.
            if (!HasList(*project, kind)) continue;
            for (IBidInfo* bidder : project->GetBidders().Entries()) {
                entries[BidderKey(*project, *bidder)].listings.push_back({project, bidder});
            }
        }
    }
    // The cause of an exclusion may lie in a project that lacks this list, so the listings cannot tell.
    for (auto& [key, entry] : entries) {
        if (const auto exclusion = exclusions_.find(key); exclusion != exclusions_.end()) {
            entry.total = kNoTotal;
            entry.note = exclusion->second;
        } else {
            entry.total = SumOfProportionalScores(entry);
            entry.note = entry.listings.back().bidder->Get(PrjInfo::Note);
        }
    }
    return entries;
}

}  // namespace ledgerbridge

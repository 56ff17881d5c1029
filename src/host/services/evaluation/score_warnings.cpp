/*
 * Looks through the scores of a workspace and writes a sentence for each finding that would make
 * them misleading. ScoreWarnings groups the projects into packages, runs a ProjectReview over each
 * project while it is loaded, and then compares the lists of the package's projects. Within a
 * review the order matters: the bids that count are gathered first, they decide which items were
 * scored, and those items feed the check of the weights. The findings go to one vector that is
 * passed along by reference.
 */
#include <algorithm>
#include <map>
#include <set>

#include "api/scores.h"
#include "host/services/evaluation/offers.h"
#include "host/services/evaluation/warnings.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/format.h"

namespace ledgerbridge::host {
namespace {

using CStringToolkit::ParseNumber;
using CStringToolkit::StrToDouble;
using Package = std::vector<Project*>;

constexpr double kLeastWeightSum = 0.9;
constexpr double kMostWeightSum = 1.1;

/// The items that have something wrong with them: how many, and one to start looking at.
class Cases {
public:
    void Add(const IQuantityRecord& item) {
        // Only the first item is remembered, by its code or, without one, by its name.
        if (count_++ == 0) first_ = item.GetCode().IsEmpty() ? item.GetItemName() : item.GetCode();
    }
    explicit operator bool() const { return count_ > 0; }
    CString Text() const {
        return count_ == 1 ? Format(L"1 item ({})", first_) : Format(L"{} items (first {})", count_, first_);
    }

private:
    int count_ = 0;
    CString first_;
};

// Exclusion holds for the whole package: a bidder who is rejected in one project, or listed there
// without a bid, is excluded in all of them. A project that does not list the name has no say,
// which is why ReviewAbsentBidders reports that case on its own.
bool IsExcluded(const Package& package, const CString& name) {
    return std::ranges::any_of(package, [&](Project* project) {
        const IBidInfo* bidder = project->GetBidders().GetBidByName(name);
        return bidder && (IsRejected(*bidder) || !project->GetBidList().HasBidder(name));
    });
}

// Meant for a single Run, since scoredBids_ is only ever appended to and a second one would count
// the bids twice. The package and the warnings are held by reference and must outlive the review.
class ProjectReview {
public:
    ProjectReview(IProject& project, const Package& package, bool weighed, std::vector<CString>& warnings)
        : project_(project), package_(package), weighed_(weighed), warnings_(warnings) {}

    void Run() {
        ReviewBidders();
        ReviewAbsentBidders();
        const std::vector<const IQuantityRecord*> scored = ReviewItems();
        // This covers a tender without items, a project without a bid that counts, and bids that
        // price none of the items. No weights are left to add up, so the review ends here.
        if (scored.empty()) return Warn(L"nothing was scored, for want of a tender list or of a valid bid");
        if (!weighed_) return;
        for (const ListKind kind : kScoredLists) ReviewWeights(scored, kind);
    }

private:
    template <class... Args>
    void Warn(TextView pattern, const Args&... args) {
        warnings_.push_back(project_.GetProjectName() + L": " + Format(pattern, args...));
    }

    void ReviewBidders() {
        for (const IBidInfo* bid : project_.GetBidList().GetBids()) {
            const CString name = bid->Get(PrjInfo::BidderName);
            // A bid from an unlisted bidder is reported, whereas one from an excluded bidder is
            // passed over without a word.
            if (!project_.GetBidders().HasBidder(name)) {
                Warn(L"the bid of {} was not scored, as the list of bidders lacks that name", name);
            } else if (!IsExcluded(package_, name)) {
                scoredBids_.push_back(bid);
            }
        }
    }

    void ReviewAbsentBidders() {
        // A name may be listed in several other projects of the package; the set keeps it to one
        // warning.
        std::set<CString> absent;
        for (IProject* other : package_) {
            for (const IBidInfo* bidder : other->GetBidders().Entries()) {
                const CString name = bidder->Get(PrjInfo::BidderName);
                if (!project_.GetBidders().HasBidder(name) && !IsExcluded(package_, name))
                    absent.insert(name);
            }
        }
        for (const CString& name : absent) {
            Warn(L"{} is a bidder elsewhere in the package but not here, and gets 0 for this project's share",
                 name);
        }
    }

    /// Gives the items that were scored.
    std::vector<const IQuantityRecord*> ReviewItems() {
        std::vector<IQuantityRecord*> items;
        for (const ItemType type : kItemTypes) {
            std::ranges::copy(BillItems(project_.GetQuantityMgr({}, eProjectItemTypeToText(type))),
                              std::back_inserter(items));
        }
        // Runs parallel to `items` and is shared by the bids. ReviewBid only sets entries and
        // never clears them, so an item counts as scored once a single bid prices it.
        std::vector<bool> offered(items.size());
        for (const IBidInfo* bid : scoredBids_) ReviewBid(*bid, items, offered);

        std::vector<const IQuantityRecord*> scored;
        Cases unscored;
        Cases withoutQuantity;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (offered[i]) scored.push_back(items[i]);
            if (offered[i] && !ParseNumber(items[i]->GetQuantity())) withoutQuantity.Add(*items[i]);
            // Without a bid that counts, every item would be listed here; Run's own warning
            // already tells of that case.
            if (!offered[i] && !scoredBids_.empty()) unscored.Add(*items[i]);
        }
        if (withoutQuantity) {
            Warn(L"the tender's quantity is not a number for {}, which distorts the weights",
                 withoutQuantity.Text());
        }
        if (unscored) Warn(L"no scored bid prices {}, which is left out of the scores", unscored.Text());
        return scored;
    }

    /// Notes in `offered` which of the items the bid prices.
    void ReviewBid(const IBidInfo& bid, Items items, std::vector<bool>& offered) {
        const CString part = bid.Get(PrjInfo::BidName);
        Cases missing;
        Cases unpriced;
        Cases atMostZero;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const IQuantityRecord& item = *items[i];
            // `items` mixes the bills of several types, so the bid's record is looked up by key in
            // the report that the tender's item itself belongs to.
            const IQuantityRecord* offer =
                project_.GetQuantityMgr(part, item.GetOwner().GetReportName()).FindRecord(item.GetKey());
            const std::optional<double> price = offer ? UnitPriceOf(*offer) : std::nullopt;
            if (!offer) {
                missing.Add(item);
            } else if (!price) {
                unpriced.Add(item);
            } else {
                // A price of 0 or less still makes the item a scored one; it is reported in
                // addition, not instead.
                offered[i] = true;
                if (*price <= 0) atMostZero.Add(item);
            }
        }
        const CString name = bid.Get(PrjInfo::BidderName);
        // This looks at the bid's own bills, so a repeated code is reported even when the tender
        // has no such item.
        if (const Cases repriced = RepricedCodes(part)) {
            constexpr TextView kRepriced =
                L"the bid of {} prices {} a second time at another unit price; its "
                L"first row's counts, so the order of the rows decides the score";
            Warn(kRepriced, name, repriced.Text());
        }
        if (missing) Warn(L"the bid of {} lacks {} and gets no points there", name, missing.Text());
        if (unpriced) {
            Warn(L"the bid of {} has no unit price, or a word in its place, for {} and gets no points there",
                 name, unpriced.Text());
        }
        if (atMostZero) {
            Warn(
                L"the bid of {} has a unit price of 0 or less for {}; that pulls down the base price for "
                L"every "
                L"bidder",
                name, atMostZero.Text());
        }
    }

    /// The items of a bid's bills whose code an earlier item of the same bill has at another unit price. The
    /// tender's item is matched with the first of them alone.
    Cases RepricedCodes(const CString& part) {
        Cases repriced;
        for (const ItemType type : kItemTypes) {
            // A new map for each type, as the same code in the bills of two types is no
            // repetition.
            std::map<CString, std::optional<double>> first;
            for (const IQuantityRecord* offer :
                 BillItems(project_.GetQuantityMgr(part, eProjectItemTypeToText(type)))) {
                const CString code = offer->GetCode().Trimmed();
                if (code.IsEmpty()) continue;
                // try_emplace leaves an entry that is already there, so later rows are compared
                // with the first one and not with their predecessor: prices of 10, 12 and 10 give
                // one case, 10, 12 and 12 give two. A missing price differs from any number but
                // equals another missing one.
                const auto [met, isNew] = first.try_emplace(code, UnitPriceOf(*offer));
                if (!isNew && met->second != UnitPriceOf(*offer)) repriced.Add(*offer);
            }
        }
        return repriced;
    }

    /// The items keep only the weights of the last list, so each list's are worked out again.
    void ReviewWeights(const std::vector<const IQuantityRecord*>& scored, ListKind kind) {
        const double listTotal =
            StrToDouble(project_.GetProjectInfo().GetValue(score_key::ListBaseTotal(kind)));
        int count = 0;
        double sum = 0;
        for (const IQuantityRecord* item : scored) {
            if (!HasListMark(*item, kind)) continue;
            ++count;
            sum += ItemWeight(StrToDouble(item->GetValue(score_key::kBaseTotal)), listTotal);
        }
        // With no scored item on this list the sum is 0, which would otherwise be reported below
        // as too low.
        if (count == 0) return;

        // Adding binary fractions can leave a tiny excess over 1. Rounding the sum keeps that from
        // passing for a real excess below.
        sum = DataConvert::FloatRound2(sum, kWeightPlaces);
        const CString finding = Format(L"the rounded weights of the {} items of {} add up to {}", count,
                                       eImportBillTypeToText(kind), CStringToolkit::DblToStr(sum));
        // Reaching the ceiling is harmless for one bidder alone; a tie takes at least two of the
        // scored bids.
        const auto isCapped = [&](const IBidInfo* bid) {
            return StrToDouble(bid->GetValue(score_key::ListScore(kind))) >= kFullScore;
        };
        // A sum of 0.85 or 1.15 is reported in any case. One of 1.05, or of exactly 1.1, is
        // reported only when several bids have reached the full score, and one of 0.95 not at all.
        if (sum < kLeastWeightSum || sum > kMostWeightSum) {
            Warn(L"{}, so its scores are not out of 100", finding);
        } else if (sum > 1 && std::ranges::count_if(scoredBids_, isCapped) > 1) {
            Warn(L"{}, so several bidders are tied at the ceiling of 100", finding);
        }
    }

    IProject& project_;
    const Package& package_;
    const bool weighed_;
    std::vector<CString>& warnings_;
    // The bids whose bidder is listed in this project and not excluded in the package.
    // ReviewBidders must fill it before ReviewItems and ReviewWeights read it.
    std::vector<const IBidInfo*> scoredBids_;
};

CString ProjectNames(const std::vector<Project*>& projects) {
    std::vector<CString> names;
    for (const Project* project : projects)
        names.push_back(Format(L"project {}, {}", project->id(), project->GetProjectName()));
    return Join(names, L"; ");
}

/// A package's score for a list is shared out by the projects' base totals of it, so a project that lacks the
/// list has no part in it, and the others share all of it out among themselves.
void ReviewPackageLists(const CString& key, const Package& package, std::vector<CString>& warnings) {
    for (const ListKind kind : {ListKind::Key, ListKind::Random}) {
        std::vector<Project*> with;
        std::vector<Project*> without;
        for (Project* project : package) (HasList(*project, kind) ? with : without).push_back(project);
        // Only a mixed package is worth a warning: if all its projects have the list, or none has,
        // no project is left out of the sharing.
        if (with.empty() || without.empty()) continue;
        const CString list = eImportBillTypeToText(kind);
        warnings.push_back(
            Format(L"package {0}: the scores of its {1} rest on {2} alone, for {3} has no {1} marked; "
                   L"\"import-list\" "
                   L"marks one",
                   key, list, ProjectNames(with), ProjectNames(without)));
    }
}

}  // namespace

std::vector<CString> ScoreWarnings(Workspace& workspace, bool weighed) {
    InsertionMap<Package> packages;
    for (Project* project : workspace.Projects()) packages[PackageKey(*project)].push_back(project);

    std::vector<CString> warnings;
    for (const auto& [key, package] : packages) {
        for (IProject* project : package) {
            // Lives for one project's review and is gone before the next begins.
            // ReviewPackageLists runs after the last of them, so it cannot count on a project
            // being held by it.
            const LoadedProject loaded(*project);
            ProjectReview(*project, package, weighed, warnings).Run();
        }
        ReviewPackageLists(key, package, warnings);
    }
    return warnings;
}

}  // namespace ledgerbridge::host

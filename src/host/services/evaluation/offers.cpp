/*
 * Reads what bids and benchmarks offer for a list of bill items, and compares the figures. The
 * Offers built here have one entry for each requested item, in the same order, so a bid and a
 * benchmark can be compared by position. BenchmarkOffers chooses between the limit prices, the
 * mean of the bids and one named bid. An item's missing or unreadable figure stays empty and does
 * not become 0.
 */
#include "host/services/evaluation/offers.h"

#include <algorithm>
#include <cmath>

#include "api/scores.h"
#include "platform/lattice/convert.h"

namespace ledgerbridge::host {
namespace {

using CStringToolkit::ParseNumber;

constexpr double kHundred = 100;

Offer ReadOffer(const IQuantityRecord* record) {
    // An item that the table lacks still gets an entry, or all later ones would shift.
    if (!record) return {};
    return {record, ParseNumber(record->GetUnitPrice()), ParseNumber(record->GetValue(field::kTotal))};
}

Offers ReadOffers(IQuantityMgr& table, Items items) {
    Offers offers;
    offers.items.reserve(items.size());
    for (const IQuantityRecord* item : items)
        offers.items.push_back(ReadOffer(table.FindRecord(item->GetKey())));
    // The total takes in every bill item of the table, even those not in `items`.
    for (const IQuantityRecord* record : BillItems(table)) {
        offers.total += ParseNumber(record->GetValue(field::kTotal)).value_or(0);
    }
    return offers;
}

/// Over the bids that have the figure.
std::optional<double> MeanOf(const std::vector<Offers>& bids, std::size_t item,
                             std::optional<double> Offer::*figure) {
    double sum = 0;
    int count = 0;
    for (const Offers& bid : bids) {
        // Prices of 10, none and 14 give 12, not 8. Price and total are averaged separately, so
        // they may rest on different bids.
        if (const std::optional<double> value = bid.items[item].*figure) {
            sum += *value;
            ++count;
        }
    }
    return count == 0 ? std::nullopt : std::optional(sum / count);
}

Offers MeanOffers(IProject& project, TextView reportKey, Items items) {
    std::vector<Offers> bids;
    for (const IBidInfo* bidder : project.GetBidders().Entries()) {
        const IBidInfo* bid = project.GetBidList().GetBidByName(bidder->Get(PrjInfo::BidderName));
        if (bid && !IsRejected(*bidder)) bids.push_back(BidOffers(project, *bid, reportKey, items));
    }
    Offers mean;
    for (std::size_t item = 0; item < items.size(); ++item) {
        mean.items.push_back(
            {.price = MeanOf(bids, item, &Offer::price), .total = MeanOf(bids, item, &Offer::total)});
        // This sums the means of the requested items alone, and an item without any total adds
        // nothing.
        mean.total += mean.items.back().total.value_or(0);
    }
    return mean;
}

}  // namespace

std::vector<IQuantityRecord*> BillItems(IQuantityMgr& table) {
    // The list is a copy, so dropping entries leaves the table as it is.
    std::vector<IQuantityRecord*> items = table.Records();
    std::erase_if(items,
                  [](const IQuantityRecord* record) { return record->GetKind() != RecordKind::BillItem; });
    return items;
}

bool HasBillItems(IProject& project, TextView partKey) {
    return std::ranges::any_of(kItemTypes, [&](ItemType type) {
        return !BillItems(project.GetQuantityMgr(partKey, eProjectItemTypeToText(type))).empty();
    });
}

Offers BidOffers(IProject& project, const IBidInfo& bid, TextView reportKey, Items items) {
    return ReadOffers(project.GetQuantityMgr(bid.Get(PrjInfo::BidName), reportKey), items);
}

Offers BenchmarkOffers(IProject& project, TextView benchmark, TextView reportKey, Items items) {
    if (benchmark == kLimitPriceBenchmark)
        return ReadOffers(project.GetQuantityMgr(kLimitPriceId, reportKey), items);
    if (benchmark == kMeanBenchmark) return MeanOffers(project, reportKey, items);
    const IBidInfo* bid = project.GetBidList().GetBidByName(benchmark);
    // An unknown name gives empty offers of full length, so access by position still works.
    return bid ? BidOffers(project, *bid, reportKey, items) : Offers{std::vector<Offer>(items.size())};
}

std::optional<double> Deviation(const Offer& offer, const Offer& benchmark) {
    if (!offer.price || !benchmark.price) return std::nullopt;
    // Two equal prices deviate by 0 even when both are 0, where Percent would give nothing.
    if (*offer.price == *benchmark.price) return 0;
    // Dividing by the absolute value keeps the sign meaningful: -80 against -100 gives 20, a
    // higher offer.
    const std::optional<double> percent =
        Percent(*offer.price - *benchmark.price, std::abs(*benchmark.price));
    return percent ? std::optional(DataConvert::Settled(*percent, kHundred)) : std::nullopt;
}

std::optional<double> Percent(std::optional<double> part, double whole) {
    // A share of zero has no value, so callers must expect an empty result; 30 of 120 gives 25.
    if (!part || whole == 0) return std::nullopt;
    return *part / whole * kHundred;
}

}  // namespace ledgerbridge::host

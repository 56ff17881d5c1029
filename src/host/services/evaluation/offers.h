#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/basewerk/project.h"

// The prices that the bids, and the benchmark they are compared with, ask for the tender's items.

namespace ledgerbridge::host {

// A benchmark is one of these, or a bidder's name. The mean is that of the bids that are not rejected.
inline constexpr TextView kLimitPriceBenchmark = L"最高投标限价";
inline constexpr TextView kMeanBenchmark = L"投标均价";

/// What is asked for one item. A figure that is empty or not a number is missing.
struct Offer {
    /// Borrowed; null when the item is not offered, and in a mean.
    const IQuantityRecord* record = nullptr;
    std::optional<double> price;
    std::optional<double> total;
};

/// One bid or benchmark in one report.
struct Offers {
    /// One per item asked for.
    std::vector<Offer> items;
    /// Of all its bill items, also those that the tender does not have.
    double total = 0;
};

using Items = std::span<IQuantityRecord* const>;

/// The table's records without its headings and sums.
std::vector<IQuantityRecord*> BillItems(IQuantityMgr& table);
/// Whether a part of the project (the tender for an empty key) has a bill item in any of its bills.
bool HasBillItems(IProject& project, TextView partKey);

Offers BidOffers(IProject& project, const IBidInfo& bid, TextView reportKey, Items items);
/// A benchmark that the project does not have offers nothing.
Offers BenchmarkOffers(IProject& project, TextView benchmark, TextView reportKey, Items items);

/// How far the price lies above the benchmark's, in percent of that and free of binary error. Nothing when
/// either is missing, or when only the benchmark's is 0.
std::optional<double> Deviation(const Offer& offer, const Offer& benchmark);
/// `part` in percent of `whole`; nothing of a whole of 0.
std::optional<double> Percent(std::optional<double> part, double whole);

}  // namespace ledgerbridge::host

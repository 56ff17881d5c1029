/*
 * Reduces the bid prices of one item to a base price, scores a single price against it, and adds
 * weighted item scores into a capped running total. The functions share no state: the result of
 * `BasePrice` is an input of `ItemScore`, whose score can go on to `AddWeightedScore`. The rule's
 * type selects the formula in both `BasePrice` and `ItemScore`, so a new method needs a case in
 * each.
 */
#include "plugin/export/evaluation/score_rules.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "platform/lattice/convert.h"

namespace ledgerbridge {
namespace {

using DataConvert::FloatRound2;
using DataConvert::Settled;

// From these numbers of prices on, the trimmed mean leaves one out.
constexpr std::size_t kDropHighestFrom = 6;
constexpr std::size_t kDropLowestFrom = 7;

/// Sums in extended precision, so that the order and number of the bids cannot tip a later rounding.
double Mean(std::span<const double> prices) {
    // Needs at least one price, as the sum is divided by their number; `BasePrice` returns early
    // without any.
    return static_cast<double>(std::accumulate(prices.begin(), prices.end(), 0.0L) / prices.size());
}

// Prices 1 to 6 lose the 6 and average 3; prices 1 to 7 lose the 7 and the 1 and average 4. Of
// several equal extremes only one is left out.
double TrimmedMean(std::span<const double> prices) {
    std::vector<double> kept(prices.begin(), prices.end());
    if (prices.size() >= kDropHighestFrom) kept.erase(std::ranges::max_element(kept));
    if (prices.size() >= kDropLowestFrom) kept.erase(std::ranges::min_element(kept));
    return Mean(kept);
}

// Prices 80, 100, 105 and 115 have the mean 100; a band from -0.1 to 0.1 keeps 100 and 105, which
// gives 102.5. Both bounds belong to the band.
double BandMean(std::span<const double> prices, const ScoreParams& params) {
    const double mean = Mean(prices);
    // The deviations below are divided by the mean.
    if (mean == 0) return mean;

    std::vector<double> band;
    for (const double price : prices) {
        const double deviation = Settled((price - mean) / mean, 1);
        if (params.bandLow <= deviation && deviation <= params.bandHigh) band.push_back(price);
    }
    return band.empty() ? mean : Mean(band);
}

bool IsZeroPrice(double price) {
    return DataConvert::FloatEqual(price, 0, kPublishedPlaces);
}

double RatioScore(double price, double basePrice) {
    return IsZeroPrice(price) ? 0 : std::max(basePrice / price * kFullScore, 0.0);
}

// With a penalty of 1, a price that is 10 percent off the base loses a tenth of `kFullScore`.
double DistanceScore(double price, double basePrice, const ScoreParams& params) {
    if (IsZeroPrice(basePrice)) return 0;
    const double penalty = price > basePrice ? params.penaltyAbove : params.penaltyBelow;
    return std::max(kFullScore - std::abs(price - basePrice) * penalty * kFullScore / basePrice, 0.0);
}

}  // namespace

ScoreParams ReadScoreParams(const TextMap<CString>& texts) {
    const auto read = [&](TextView name) { return CStringToolkit::StrToDouble(ValueOrDefault(texts, name)); };
    return {.markUp = read(L"m"),
            .bandLow = read(L"b"),
            .bandHigh = read(L"c"),
            .penaltyBelow = read(L"n1"),
            .penaltyAbove = read(L"n2")};
}

double BasePrice(const ScoreRule& rule, std::span<const double> prices) {
    if (prices.empty()) return 0;
    switch (rule.type) {
        case ScoreType::TrimmedMean:
            // A mark-up of 0.05 turns a trimmed mean of 100 into 105; without parameters the mean
            // stands as it is.
            return (1 + (rule.params ? rule.params->markUp : 0)) * TrimmedMean(prices);
        case ScoreType::LowestPrice:
            return FloatRound2(std::ranges::min(prices), kPublishedPlaces);
        case ScoreType::BandMean:
            return rule.params ? BandMean(prices, *rule.params) : Mean(prices);
    }
    return 0;
}

std::optional<double> ItemScore(const ScoreRule& rule, double price, double basePrice) {
    switch (rule.type) {
        case ScoreType::LowestPrice:
            return PublishedScore(RatioScore(price, basePrice));
        case ScoreType::TrimmedMean:
        case ScoreType::BandMean:
            // Without parameters control leaves the switch, and the caller gets nothing instead of
            // a score of 0.
            if (rule.params) return PublishedScore(DistanceScore(price, basePrice, *rule.params));
    }
    return std::nullopt;
}

double PublishedScore(double score) {
    return FloatRound2(Settled(score, kFullScore), kPublishedPlaces);
}

double BaseTotal(double quantity, double basePrice) {
    return FloatRound2(quantity * basePrice, 0);
}

double AddWeightedScore(double total, double itemScore, double weight) {
    return std::min(Settled(total + itemScore * weight, kFullScore), kFullScore);
}

}  // namespace ledgerbridge

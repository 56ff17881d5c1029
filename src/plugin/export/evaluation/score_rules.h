#pragma once

#include <optional>
#include <span>

#include "api/scores.h"
#include "platform/lattice/text_map.h"

// The arithmetic of bid scoring, over plain values. Every result is finite.

namespace ledgerbridge {

/// The places to which scores and money totals are published.
inline constexpr int kPublishedPlaces = 2;

struct ScoreParams {
    /// "m": what is added to the trimmed mean, as a fraction of it.
    double markUp = 0;
    /// "b" and "c": the bounds of the band, as fractions of the mean.
    double bandLow = 0;
    double bandHigh = 0;
    /// "n1" and "n2": the points lost for each percent below, or above, the base price.
    double penaltyBelow = 0;
    double penaltyAbove = 0;
};

/// A missing parameter reads as 0.
ScoreParams ReadScoreParams(const TextMap<CString>& texts);

struct ScoreRule {
    ScoreType type = ScoreType::TrimmedMean;
    /// Nothing when the host has no parameter set for the method.
    std::optional<ScoreParams> params;
};

/// The price that the bids for one item are measured against; 0 without prices.
double BasePrice(const ScoreRule& rule, std::span<const double> prices);

/// Rounded as published and never negative. Nothing when the method needs parameters and has none.
std::optional<double> ItemScore(const ScoreRule& rule, double price, double basePrice);

/// Rounded to `kPublishedPlaces`.
double PublishedScore(double score);

/// In whole yuan.
double BaseTotal(double quantity, double basePrice);

/// A bid's running score for a list after one more item; it is held at `kFullScore`.
double AddWeightedScore(double total, double itemScore, double weight);

}  // namespace ledgerbridge

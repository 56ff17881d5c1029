/*
 * Checks the arithmetic of scoring on bare numbers, without projects or files: first the base
 * price drawn from a set of prices, then the score of one price against it, then the weighted sum
 * of such scores. Tables of cases cover the three methods, with and without parameters, and stress
 * the places where binary fractions could tip a rounding or a bound.
 */
#include "plugin/export/evaluation/score_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace ledgerbridge {
namespace {

constexpr ScoreParams kParams{
    .markUp = -0.02, .bandLow = -0.2, .bandHigh = 0.1, .penaltyBelow = 0.5, .penaltyAbove = 1};
constexpr ScoreRule kTrimmed{ScoreType::TrimmedMean, kParams};
constexpr ScoreRule kLowest{ScoreType::LowestPrice};
constexpr ScoreRule kBand{ScoreType::BandMean, kParams};

TEST(ScoreRules, BasePrices) {
    // For kTrimmed the mean is taken after the cut and then lowered by 2%: of six prices 500 goes,
    // 150 / 5 = 30 and 30 x 0.98 = 29.4. For kBand the plain mean sets the bounds: a mean of 100
    // keeps prices from 80 to 110, bounds included, and those are averaged again. If none is left,
    // as with 10 and 100, the first mean stands.
    const struct {
        const char* what;
        ScoreRule rule;
        std::vector<double> prices;
        double expected;
    } cases[] = {
        {"one price", kTrimmed, {50}, 49},
        {"five are all kept", kTrimmed, {10, 500, 20, 30, 40}, 117.6},
        {"of six the highest goes", kTrimmed, {10, 500, 20, 30, 40, 50}, 29.4},
        {"of seven the lowest too", kTrimmed, {10, 500, 20, 1, 30, 40, 50}, 29.4},
        {"only one of two highest", kTrimmed, {60, 60, 10, 10, 10, 10}, 19.6},
        {"all equal", kTrimmed, {8, 8, 8, 8, 8, 8, 8}, 7.84},
        {"no parameters, no mark-up", {ScoreType::TrimmedMean}, {10, 30}, 20},
        {"the lowest is rounded", kLowest, {12, 9.995, 11}, 10},
        {"outliers leave the band", kBand, {70, 95, 105, 130}, 100},
        {"one side only", kBand, {90, 90, 120}, 90},
        {"on the upper bound, above it in binary", kBand, {2.61, 2.9, 3.19}, 2.9},
        {"on the lower bound alone", kBand, {2.32, 2.9, 3.48}, 2.61},
        {"a cent beyond a large bound", kBand, {9e6 - 0.01, 1e7, 1.1e7 + 0.01}, 9499999.995},
        {"an empty band", kBand, {10, 100}, 55},
        {"a mean of 0", kBand, {-5, 5}, 0},
        {"no parameters, no band", {ScoreType::BandMean}, {90, 90, 120}, 100},
    };
    for (const auto& [what, rule, prices, expected] : cases) {
        // The tolerance is far below a cent, so wrongly counting a price that lies a cent outside
        // the band would still fail.
        EXPECT_NEAR(BasePrice(rule, prices), expected, 1e-7) << what;
    }
}

TEST(ScoreRules, ItemScores) {
    // A price 10% above the base loses 10 points, one 10% below loses 5. 3.66 against 1.92 leaves
    // exactly 9.375, which must round up to 9.38. A single item may exceed 100 under kLowest, as
    // 10 / 9.996 does, and a missing parameter set gives no score instead of 0.
    const struct {
        const char* what;
        ScoreRule rule;
        double price;
        double basePrice;
        std::optional<double> expected;
    } cases[] = {
        {"at the base price", kTrimmed, 98, 98, 100},
        {"above", kTrimmed, 110, 100, 90},
        {"below", kBand, 90, 100, 95},
        {"exactly 9.375, a little less in binary", kTrimmed, 3.66, 1.92, 9.38},
        {"never negative", kTrimmed, 300, 100, 0},
        {"a base price of 0", kBand, 5, 0.004, 0},
        {"no parameters", {ScoreType::TrimmedMean}, 90, 100, std::nullopt},
        {"the ratio", kLowest, 120, 90, 75},
        {"below the rounded lowest price", kLowest, 9.996, 10, 100.04},
        {"a price of 0", kLowest, 0.004, 0, 0},
        {"a negative ratio", kLowest, 10, -5, 0},
    };
    for (const auto& [what, rule, price, basePrice, expected] : cases) {
        EXPECT_EQ(ItemScore(rule, price, basePrice), expected) << what;
    }
}

TEST(ScoreRules, ARunningScoreIsHeldAt100AndKeepsItsHalves) {
    EXPECT_EQ(AddWeightedScore(99, 100, 0.02), 100);
    double total = 0;
    // Fifty steps of 0.9713 make exactly 48.565. Any drift below that half would publish 48.56
    // instead of 48.57, hence the exact comparison.
    for (int item = 0; item < 50; ++item) total = AddWeightedScore(total, 97.13, 0.01);
    EXPECT_EQ(total, 48.565);
    EXPECT_EQ(PublishedScore(total), 48.57);
}

}  // namespace
}  // namespace ledgerbridge

#pragma once

namespace ledgerbridge {

/// The tender agency fee of an amount by the cumulative scale, in the unit of the amount (万元).
constexpr double CalcAgencyFee(double amount) {
    struct Band {
        double lowerLimit;
        double percent;
        /// The fee of the lower limit.
        double base;
    };
    constexpr Band kBands[] = {{100'000, 0.01, 75.55}, {10'000, 0.05, 30.55}, {5000, 0.2, 20.55},
                               {1000, 0.35, 6.55},     {500, 0.55, 3.8},      {100, 0.7, 1}};
    for (const Band& band : kBands) {
        if (amount >= band.lowerLimit) return (amount - band.lowerLimit) * band.percent / 100 + band.base;
    }
    return amount / 100;
}

}  // namespace ledgerbridge

#pragma once

#include <span>

#include "host/sample/tender.h"

// What the sample's bills add to their items.

namespace ledgerbridge::host::sample {

/// A charge that is a share of one trade's items.
struct Charge {
    TextView name;
    double percent;
};

inline constexpr Charge kMeasures[] = {
    {L"安全文明施工费", 2.9}, {L"临时设施费", 1.8}, {L"冬雨季施工增加费", 0.7}};
inline constexpr Charge kFees[] = {{L"社会保险费", 3.1}, {L"住房公积金", 1.2}};
inline constexpr double kTaxPercent = 9;

struct LumpSum {
    TextView name;
    double amount;
};

inline constexpr LumpSum kOtherItems[] = {{L"暂列金额", 200'000}, {L"专业工程暂估价", 80'000}};

inline constexpr ItemType kTrades[] = {ItemType::Building, ItemType::Installation};

/// To the cent.
double PercentOf(double amount, double percent);

struct Costs {
    explicit Costs(const Bill& bill);

    double items = 0;
    double measures = 0;
    double otherItems = 0;
    double fees = 0;
    double tax = 0;
    double total = 0;
};

}  // namespace ledgerbridge::host::sample

/*
 * Counts, for each report type and each bid, how many unit prices match a benchmark's, and turns
 * the counts into text cells. Count fetches the tender's bill items per type, has both the bid and
 * the benchmark lined up with that list, lets Compare tally the pair, and formats the tally
 * through the table of statistics. The rows of items_ follow the order of that table, so a row's
 * index also picks its formatter.
 */
#include "host/services/evaluation/same_prices.h"

#include <cmath>

#include "host/services/evaluation/offers.h"
#include "platform/lattice/convert.h"

namespace ledgerbridge::host {
namespace {

/// One bid in one report.
struct Tally {
    /// Items that the bid and the benchmark both price, and the rest.
    int compared = 0;
    int notCompared = 0;
    int identical = 0;
    /// The identical ones included.
    int withinRange = 0;
    double totalWithinRange = 0;
    double total = 0;
};

Tally Compare(const Offers& bid, const Offers& benchmark, double range) {
    Tally tally{.total = bid.total};
    // Both sides hold one offer per item asked for, in the same order, so one index serves both.
    for (std::size_t item = 0; item < bid.items.size(); ++item) {
        const Offer& offer = bid.items[item];
        ++(offer.price && benchmark.items[item].price ? tally.compared : tally.notCompared);
        const std::optional<double> deviation = Deviation(offer, benchmark.items[item]);
        // The limit itself counts as inside: with a range of 5 and a benchmark of 200, a price of
        // 210 deviates by 5 and is counted, while 211 deviates by 5.5 and is not. A price against
        // a benchmark of 0 has no deviation, so it is among the compared items but not among
        // these.
        if (!deviation || std::abs(*deviation) > range) continue;
        ++tally.withinRange;
        tally.totalWithinRange += offer.total.value_or(0);
        if (*deviation == 0) ++tally.identical;
    }
    return tally;
}

CString TwoPlaces(std::optional<double> number) {
    return number ? DataConvert::Float2Text(*number, 2, true) : CString();
}

struct Statistic {
    TextView name;
    CString (*text)(const Tally&);
};

constexpr Statistic kStatistics[] = {
    {L"参与比较项数", [](const Tally& t) { return DataConvert::Long2Text(t.compared); }},
    {L"缺项或无单价项数", [](const Tally& t) { return DataConvert::Long2Text(t.notCompared); }},
    {L"单价完全相同项数", [](const Tally& t) { return DataConvert::Long2Text(t.identical); }},
    {L"同价项数(含偏差内)", [](const Tally& t) { return DataConvert::Long2Text(t.withinRange); }},
    {L"同价项数占比(%)", [](const Tally& t) { return TwoPlaces(Percent(t.withinRange, t.compared)); }},
    {L"同价项合价(元)", [](const Tally& t) { return TwoPlaces(t.totalWithinRange); }},
    {L"同价项合价占比(%)", [](const Tally& t) { return TwoPlaces(Percent(t.totalWithinRange, t.total)); }},
};

}  // namespace

void SamePrices::Count(IProject& project) {
    const CString benchmarkName = project.GetProjectInfo().Get(PrjInfo::SamePriceBenchmark);
    const double range = CStringToolkit::StrToDouble(project.GetProjectInfo().Get(PrjInfo::SamePriceRange));

    // Without this a second count would append its rows behind the old ones, and the index into
    // kStatistics would run past its end.
    items_.clear();
    for (const Statistic& statistic : kStatistics) items_.push_back({statistic.name});
    for (const ItemType type : kItemTypes) {
        const CString report = eProjectItemTypeToText(type);
        const std::vector<IQuantityRecord*> items = BillItems(project.GetQuantityMgr({}, report));
        const Offers benchmark = BenchmarkOffers(project, benchmarkName, report, items);
        for (const IBidInfo* bid : project.GetBidList().GetBids()) {
            const bool isBenchmark = bid->Get(PrjInfo::BidderName) == benchmarkName;
            const Tally tally = Compare(BidOffers(project, *bid, report, items), benchmark, range);
            for (std::size_t i = 0; i < items_.size(); ++i) {
                // Every bid adds one value to every row, the benchmark's own bid a slash, so that
                // the values stay in step with the list of bids.
                items_[i].values[report].push_back(isBenchmark ? L"/" : kStatistics[i].text(tally));
            }
        }
    }
}

}  // namespace ledgerbridge::host

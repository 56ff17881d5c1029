/*
 * Times two exports of a saved sample tender with 20 bidders: the score report and the unit price
 * deviation analysis. Each benchmark imports the tender into a `TestHost` and hands its export to
 * `Measure`, which restarts the host and removes the previous result while the clock is paused.
 * The restart stands in for a new process, so the deviation settings are saved to the project
 * before `Measure` is called.
 */
#include <benchmark/benchmark.h>

#include <algorithm>

#include "api/scores.h"
#include "host/services/evaluation/offers.h"
#include "platform/spreadsheet/workbooks.h"
#include "support/test_host.h"

namespace ledgerbridge {
namespace {

constexpr int kBidders = 20;

/// Runs an export on the saved tender as a new process would, and fails when it leaves no file.
template <class Export>
void Measure(benchmark::State& state, test::TestHost& host, const CString& result, const Export& run) {
    for (auto _ : state) {
        state.PauseTiming();
        host.Restart();
        // A file left by the previous iteration would otherwise pass the check below although this
        // run wrote nothing.
        CFileToolkit::DeleteFileW(result);
        state.ResumeTiming();
        run();
        if (!CFileToolkit::FileExist(result)) return state.SkipWithError("nothing was written");
    }
}

void ScoreBids(benchmark::State& state) {
    test::TestHost host;
    host.ImportTender(host::sample::MakeTender(static_cast<int>(state.range()), kBidders));
    Measure(state, host, host.Path(kScorePackageName), [&] {
        host.exporter().ExportScoreReport(host.Path(), eScoreTypeEnumToText(ScoreType::TrimmedMean));
    });
}
BENCHMARK(ScoreBids)->Arg(5'000)->Arg(20'000)->Iterations(3)->Unit(benchmark::kMillisecond);

/// The share of its report, in percent, that half of the bill's items exceed.
double MedianWeight(const host::sample::Bill& bill) {
    std::vector<double> weights;
    for (const ItemType type : kItemTypes) {
        const double total = bill.ItemTotal(type);
        for (const host::sample::Item& item : bill.items) {
            if (item.type == type) weights.push_back(*host::Percent(item.Total(), total));
        }
    }
    std::ranges::sort(weights);
    // An even count gives the upper of the two middle values: for 1, 2, 3, 4 that is index 2, the
    // 3. The bill needs at least one item of a listed type, since an empty list has no element to
    // return.
    return weights[weights.size() / 2];
}

void AnalyseDeviationsOfHalfTheItems(benchmark::State& state) {
    test::TestHost host;
    const host::sample::Tender tender = host::sample::MakeTender(static_cast<int>(state.range()), kBidders);
    host.ImportTender(tender);
    host.info().Set(PrjInfo::DeviationBenchmark, host::kLimitPriceBenchmark);
    host.info().Set(PrjInfo::DeviationRange, L"10");
    host.info().Set(PrjInfo::DeviationWeightThreshold,
                    CStringToolkit::DblToStr(MedianWeight(tender.limitPrice)));
    host.project().Save();
    const CString target = host.Path(L"deviations.xlsx");
    // Exporter and project are looked up inside the lambda, so each run asks the restarted host
    // for them.
    Measure(state, host, target, [&] {
        host.exporter().ExportPriceAnalysis(&host.project(), target, AnalysisType::UnitPriceDeviation);
    });
    if (const spreadsheet::BookPtr book = spreadsheet::OpenBook(target)) {
        constexpr int kHeaderRows = 2;
        for (int index = 1; index < book->sheetCount(); ++index) {
            // Sheet 0 is left out. `lastRow` is one past the last row, so a sheet with 102 adds
            // 100. This runs after the timed loop, on the last file written.
            state.counters["rows"].value += book->getSheet(index)->lastRow() - kHeaderRows;
        }
    }
}
BENCHMARK(AnalyseDeviationsOfHalfTheItems)
    ->Arg(5'000)
    ->Arg(20'000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ledgerbridge

#include <benchmark/benchmark.h>

#include "host/services/checks/run_checks.h"
#include "support/test_host.h"

namespace ledgerbridge {
namespace {

/// From the loaded records of a tender and 10 bids to the saved workbook. Items are matched through an index,
/// so four times the items should cost about four times as much.
void HorizontalComparison(benchmark::State& state) {
    constexpr int kBids = 10;
    const int items = static_cast<int>(state.range(0));
    host::sample::Tender tender = host::sample::MakeTender(items, kBids);
    PlantMistakes(tender);
    test::TestHost host;
    host.ImportTender(tender);
    host.windows.savePath = host.Path();

    for (auto _ : state) {
        CheckAllBids(host.project());
        host.exporter().ExportDetectReport(&host.project());
        if (host.windows.messages.back() != L"导出对比报告成功！") {
            state.SkipWithError("the report was not written");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * items);
}
BENCHMARK(HorizontalComparison)->Arg(5'000)->Arg(20'000)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ledgerbridge

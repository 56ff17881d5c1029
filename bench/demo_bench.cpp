#include <benchmark/benchmark.h>

#include "platform/lattice/convert.h"
#include "platform/lattice/files.h"
#include "support/process.h"

namespace ledgerbridge {
namespace {

/// The whole sample with ten bidders, in a process of its own. The time is that process's processor time.
void WholeTender(benchmark::State& state) {
    for (auto _ : state) {
        const WorkingFolder folder;
        const test::ProcessResult result =
            test::RunProgram({L"demo", folder.Path(), L"--items", DataConvert::Long2Text(state.range(0)),
                              L"--bidders", L"10"});
        if (result.status != 0) return state.SkipWithError("the sample failed");
        state.SetIterationTime(std::chrono::duration<double>(result.processorTime).count());
        state.counters["peak_MB"] = result.peakKilobytes / 1024.0;
    }
}
BENCHMARK(WholeTender)->Arg(5'000)->Arg(20'000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace ledgerbridge

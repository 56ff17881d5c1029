/*
 * Measures the import of a priced bill of 60,000 items, as .xlsx and as .xls, once inside the
 * benchmark process and once through the command-line program. The first relates the import to
 * loading and saving the same workbook, the second reports the child's peak memory. Both set their
 * times by hand, so writing the sample and preparing the project stay out of the results.
 */
#include <benchmark/benchmark.h>

#include <ctime>

#include "platform/spreadsheet/workbooks.h"
#include "support/process.h"
#include "support/test_host.h"

namespace ledgerbridge {
namespace {

constexpr int kItems = 60'000;

// By the standard, `std::clock` counts the processor time of the whole process, so work on other
// threads is included and waiting is not. At 1,000,000 ticks per second, 1,500,000 ticks give 1.5.
template <class Work>
double ProcessorSeconds(Work work) {
    const std::clock_t start = std::clock();
    work();
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

/// A priced bill from its workbook into the saved project. The yardstick is loading and saving that workbook,
/// which an import cannot avoid.
void ImportBid(benchmark::State& state, TextView fileName) {
    test::TestHost host;
    host.SetPhase(Phase::Bid);
    const CString file = host.Path(fileName);
    host::sample::WriteBill(host::sample::MakeTender(kItems, 1).bids.front(), Phase::Bid, file);

    double importing = 0;
    double loadingAndSaving = 0;
    for (auto _ : state) {
        bool ok = true;
        // The copy goes to another name, so the import below reads the workbook as it was first
        // written.
        loadingAndSaving +=
            ProcessorSeconds([&] { ok = spreadsheet::OpenBook(file)->save(host.Path(L"copy")); });
        const double seconds = ProcessorSeconds([&] {
            CString error;
            // A failed yardstick skips the import, so one check after both steps covers either
            // failure.
            ok =
                ok && host.importer().ImportFile(file, &host.project(), error, /*save=*/true, nullptr, false);
        });
        if (!ok) return state.SkipWithError("the import failed");
        state.SetIterationTime(seconds);
        importing += seconds;
    }
    // Both sums cover the same iterations, so this is a plain ratio: 12 seconds of importing
    // against 4 of loading and saving gives 3.
    state.counters["x_load_and_save"] = importing / loadingAndSaving;
}
BENCHMARK_CAPTURE(ImportBid, xlsx, L"bid.xlsx")
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImportBid, xls, L"bid.xls")->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

/// The same import in a process of its own, for the memory that it takes.
void ImportBidByProgram(benchmark::State& state, TextView fileName) {
    const WorkingFolder folder;
    const CString file = folder.Path() + fileName;
    host::sample::WriteBill(host::sample::MakeTender(kItems, 1).bids.front(), Phase::Bid, file);
    // Puts the workspace option before the words of each command. Every call starts a new process,
    // so what the setup commands prepare can reach the import only through that folder.
    const auto run = [&folder](std::vector<CString> words) {
        words.insert(words.begin(), {L"-w", folder.Path() + L"workspace"});
        return test::RunProgram(words);
    };
    run({L"init"});
    run({L"add-programme"});
    run({L"add-project", host::sample::kProjectName});
    run({L"phase", ePrjPhaseTypeToText(Phase::Bid)});

    for (auto _ : state) {
        const test::ProcessResult result = run({L"import", file});
        if (result.status != 0) return state.SkipWithError("the import failed");
        state.SetIterationTime(std::chrono::duration<double>(result.processorTime).count());
        state.counters["peak_MB"] = result.peakKilobytes / 1024.0;
    }
}
BENCHMARK_CAPTURE(ImportBidByProgram, xlsx, L"bid.xlsx")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImportBidByProgram, xls, L"bid.xls")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ledgerbridge

/*
 * Times writing and reading a workbook with one filled sheet of 12 columns, in both file formats.
 * `WriteReport` supplies the content for both benchmarks. Writing creates, fills and saves a new
 * book in each iteration, while reading saves one book before the loop and then loads the file
 * into that same book again and again.
 */
#include <benchmark/benchmark.h>

#include "platform/lattice/files.h"
#include "platform/lattice/format.h"
#include "platform/spreadsheet/workbooks.h"

namespace ledgerbridge {
namespace {

constexpr int kCols = 12;

/// Fills a sheet as a report does: mostly repeated texts, and a merge in each row that is asked for first.
void WriteReport(spreadsheet::Book& book, int rows) {
    spreadsheet::Sheet& sheet = *book.addSheet(L"清单");
    spreadsheet::Format* bordered = spreadsheet::AddFormat(book, {.border = true});
    for (int row = 0; row < rows; ++row) {
        sheet.writeStr(row, 0, Format(L"BA{:010}", row), bordered);
        // Odd columns hold numbers and even ones from 2 on hold one repeated text. Only column 0
        // differs in every row: row 7 gets BA0000000007.
        for (int col = 1; col < kCols; col += 2) sheet.writeNum(row, col, row / 100.0, bordered);
        for (int col = 2; col < kCols; col += 2) sheet.writeStr(row, col, L"电力电缆敷设", bordered);
        // The merge spans this row and the next, so a row may already belong to the one begun
        // above it. The lookup decides whether another is started.
        if (!sheet.getMerge(row, 0)) sheet.setMerge(row, row + 1, 0, 0);
    }
    // Inserting at the top after the filling makes the sheet move every row written so far.
    sheet.insertRow(0, 0);
}

void WorkbookWrite(benchmark::State& state, TextView name) {
    const WorkingFolder folder;
    for (auto _ : state) {
        const spreadsheet::BookPtr book = spreadsheet::CreateBookFor(name);
        WriteReport(*book, static_cast<int>(state.range()));
        if (!book->save(folder.Path() + name)) state.SkipWithError("not saved");
    }
}
BENCHMARK_CAPTURE(WorkbookWrite, xls, L"a.xls")->Arg(15'000)->Arg(60'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WorkbookWrite, xlsx, L"a.xlsx")->Arg(15'000)->Arg(60'000)->Unit(benchmark::kMillisecond);

void WorkbookRead(benchmark::State& state, TextView name) {
    const WorkingFolder folder;
    const spreadsheet::BookPtr book = spreadsheet::CreateBookFor(name);
    WriteReport(*book, static_cast<int>(state.range()));
    if (!book->save(folder.Path() + name)) state.SkipWithError("not saved");
    for (auto _ : state) {
        if (!book->load(folder.Path() + name)) state.SkipWithError("not loaded");
        const spreadsheet::Sheet& sheet = *book->getSheet(0);
        // `lastRow` and `lastCol` serve as exclusive bounds. The sheet is fetched again after each
        // load, and the texts go to `DoNotOptimize` so that the compiler keeps the reads.
        for (int row = 0; row < sheet.lastRow(); ++row) {
            for (int col = 0; col < sheet.lastCol(); ++col)
                benchmark::DoNotOptimize(CellText(sheet, row, col));
        }
    }
}
BENCHMARK_CAPTURE(WorkbookRead, xls, L"a.xls")->Arg(15'000)->Arg(60'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WorkbookRead, xlsx, L"a.xlsx")->Arg(15'000)->Arg(60'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ledgerbridge

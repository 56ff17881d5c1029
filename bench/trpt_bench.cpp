/*
 * Times report data files of 12 fields per record in two ways. One benchmark builds, saves and
 * loads a whole document in each iteration; the other writes the file once, untimed, and then
 * reads it record by record. Both get their content from `WriteReport`.
 */
#include <benchmark/benchmark.h>

#include "platform/lattice/files.h"
#include "platform/lattice/format.h"
#include "reportdata/trpt_document.h"

namespace ledgerbridge {
namespace {

constexpr int kFields = 12;

/// Writes a report whose values, half texts and half decimals, are nearly all distinct.
void WriteReport(TextView path, int rows) {
    CTrptDocumentEx document;
    for (int field = 0; field < kFields; ++field)
        document.AddFieldDefine(field % 2 ? FieldType::Decimal : FieldType::Text, Format(L"字段{}", field));
    for (int row = 0; row < rows; ++row) {
        CTrptRecordEx& record = document.AddRecord();
        for (const tagFIELDDEF& field : document.GetFieldDefines()) {
            // Numbers the cells row by row so that values do not repeat: row 2, field index 5
            // gives 2 * 12 + 5 = 29, stored as the decimal 0.29.
            const int serial = row * kFields + field.index;
            if (field.type == FieldType::Text) {
                record.AddField(field.name, Format(L"电力电缆敷设{}", serial));
            } else {
                record.AddField(field.name, serial / 100.0);
            }
        }
    }
    document.SaveToFile(path);
}

void TrptWriteAndLoad(benchmark::State& state) {
    const WorkingFolder folder;
    const CString path = folder.Path() + L"report.trpt";
    // Writing lies inside the loop on purpose, so the reported time covers generating the values
    // as well as saving and loading.
    for (auto _ : state) {
        WriteReport(path, static_cast<int>(state.range()));
        CTrptDocumentEx document;
        document.LoadFromFile(path);
        benchmark::DoNotOptimize(document.GetRecordCount());
    }
}
BENCHMARK(TrptWriteAndLoad)->Arg(25'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void TrptStreamingRead(benchmark::State& state) {
    const WorkingFolder folder;
    const CString path = folder.Path() + L"report.trpt";
    WriteReport(path, static_cast<int>(state.range()));
    for (auto _ : state) {
        // A new reader per iteration starts again at the first record; a null record ends the
        // pass.
        CTrptDocumentReaderEx reader;
        reader.LoadFromFile(path);
        while (const CTrptRecordEx* record = reader.getNextRecord()) benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(TrptStreamingRead)->Arg(25'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ledgerbridge

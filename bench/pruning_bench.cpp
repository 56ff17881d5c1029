#include <benchmark/benchmark.h>

#include "host/sample/project_file.h"
#include "platform/lattice/format.h"
#include "support/test_host.h"

namespace ledgerbridge {
namespace {

using host::sample::ProjectFileWriter;

/// A renovation tender of which half the rows go: materials that their own table lists, fee rows and
/// subtotal blocks.
void WriteRenovationTender(TextView path, int rows) {
    std::vector<ProjectFileWriter::Row> bill;
    std::vector<ProjectFileWriter::Row> materials;
    while (std::ssize(bill) < rows) {
        const CString code = Format(L"C{}", bill.size());
        for (int i = 0; i < 4; ++i) bill.push_back({L"", Format(L"JD{}", bill.size()), L"电缆敷设"});
        bill.insert(
            bill.end(),
            {{L"", code, L"电缆"}, {L"", L"", L"汽车运输"}, {L"", L"", L"小计："}, {L"", L"", L"合计"}});
        materials.push_back({code, L"电缆", L"m"});
    }
    ProjectFileWriter file(Phase::Tender);
    file.AddReport(L"安装工程量清单",
                   {{.caption = L"序号"}, {.caption = L"编制依据"}, {.caption = L"项目名称"}}, bill);
    file.AddReport(L"甲供主要材料量", {{.caption = L"编码"}, {.caption = L"材料名称"}, {.caption = L"单位"}},
                   materials);
    file.Save(path);
}

/// Unpacks, prunes and zips; the style has no relations, so no records are loaded.
void PruneRenovationTender(benchmark::State& state) {
    test::TestHost host;
    host.info().Set(PrjInfo::BillStyle, kdBillPrjStyleEnumToText(BillStyle::SubstationRenovation));
    const CString path = host.Path(L"招标.kmtr");
    WriteRenovationTender(path, static_cast<int>(state.range()));
    for (auto _ : state) {
        CString error;
        if (!host.importer().ImportFile(path, &host.project(), error, false, nullptr, false))
            return state.SkipWithError(error.ToUtf8().c_str());
    }
}
BENCHMARK(PruneRenovationTender)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ledgerbridge

/*
 * Saves a small trpt report, imports it into a quantity table and checks names, values and record
 * kinds, then imports a truncated copy that must leave the table empty.
 */
#include "host/services/report_data_importer.h"

#include <gmock/gmock.h>

#include "reportdata/trpt_document.h"
#include "support/sketch.h"
#include "support/test_host.h"

namespace ledgerbridge::host {
namespace {

using testing::ElementsAre;

TEST(ReportDataImporter, ReplacesTheRecordsUnderTheirMappedNames) {
    test::TestHost host;
    CTrptDocumentEx report;
    for (const TextView name : {L"项目名称", L"工程量", L"合价", L"金额", L"claryflag"}) {
        report.AddFieldDefine(FieldType::Text, name);
    }
    report.AddRecord().AddField(L"项目名称", L"土石方");
    CTrptRecordEx& item = report.AddRecord();
    item.AddField(L"项目名称", L"挖土");
    // Zero is a value and must come back as "0", unlike the fields that the first record never
    // sets, which come back empty.
    item.AddField(L"工程量", 0);
    item.AddField(L"合价", 2.5);
    item.AddField(L"金额", 7.5);
    item.AddField(L"claryflag", L"关");
    const CString file = host.Path(L"report.trpt");
    report.SaveToFile(file);

    Table& table = host.project().GetQuantityMgr(L"", L"清单");
    // This blank record must be gone after the import, which replaces rows instead of adding to
    // them.
    table.AppendRecord();
    const auto load = [&] {
        return ReportDataImporter().ImportReportData(file, host.project(), table, ImportKind::Excel, nullptr);
    };
    ASSERT_TRUE(load());
    EXPECT_THAT(
        test::sketch::Records(table, {field::kName, field::kQuantity, field::kTotal, L"金额", field::kFlag}),
        ElementsAre(L"土石方||||", L"挖土|0|2.5|7.5|关"));
    EXPECT_EQ(table.GetAt(0).GetKind(), RecordKind::Other);
    EXPECT_EQ(table.GetAt(1).GetKind(), RecordKind::BillItem);

    // Half a table would pass for a whole one.
    const std::string bytes = *ReadFileBytes(file);
    // The cut falls just before the last 关, late in the file, and the two records of the first
    // import must go as well.
    ASSERT_TRUE(WriteFileBytes(file, bytes.substr(0, bytes.rfind("关"))));
    EXPECT_FALSE(load());
    EXPECT_EQ(table.GetCount(), 0);
}

}  // namespace
}  // namespace ledgerbridge::host

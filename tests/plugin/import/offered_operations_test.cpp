// Operations of the bill import that are there for other callers: no import runs them.

#include "plugin/frame/activator.h"
#include "plugin/import/bill/excel_import_book.h"
#include "plugin/import/bill/import_quantity.h"
#include "plugin/import/bill_fixture.h"

namespace ledgerbridge::test {
namespace {

class OfferedImportOperations : public BillImportFixture {};

TEST_F(OfferedImportOperations, TheGeneralNotesOfARenovationAreNamedAfterItsKindOfWork) {
    // The styles are mixed on purpose of the comparison: Distribution gives 总说明 for a transmission
    // project but 总说明_配网线路 for a distribution repair, and an overhaul of an overhead line is still
    // named after 变电. The kind of program decides, not the style.
    const struct {
        ProgramKind kind;
        BillStyle style;
        TextView name;
    } cases[] = {
        {ProgramKind::Transmission, BillStyle::Distribution, L"总说明"},
        {ProgramKind::ProductionRenovation, BillStyle::SubstationRenovation, L"总说明_变电"},
        {ProgramKind::ProductionOverhaul, BillStyle::OverheadLine, L"总说明_变电"},
        {ProgramKind::DistributionRenovation, BillStyle::DistributionRenovation, L"总说明_配网线路"},
        {ProgramKind::DistributionRepair, BillStyle::Distribution, L"总说明_配网线路"},
    };
    for (const auto& [kind, style, name] : cases) {
        project().program().Set(ProgramInfo::Kind, eBaoPrjTypeEnumToText(kind));
        info().Set(PrjInfo::BillStyle, kdBillPrjStyleEnumToText(style));
        // No workbook is written to this path; the name comes from the project's settings alone.
        EXPECT_EQ(CImportQuantity(Path(L"a.xlsx"), project()).GetGeneralNotesReportName(), name);
    }
}

TEST_F(OfferedImportOperations, TheHostJudgesAWholeBookAndGivesItsReason) {
    const CExcelImportBook book(Book({Good(L"甲")}));
    CString error;
    EXPECT_FALSE(book.RunSpecialDeal(error, BillStyle::Substation)) << "there is no service yet";

    // The book was made before the service existed and is asked again unchanged, so the service
    // has to be looked up on each call and not kept from construction.
    CLedgerBridgeBundleActivator activator;
    activator.start(WorkbenchPlugin::getDefault().getBundleContext());
    EXPECT_TRUE(book.RunSpecialDeal(error, BillStyle::Substation));
    EXPECT_EQ(error, L"");
    EXPECT_FALSE(book.RunSpecialDeal(error, BillStyle::None));
    EXPECT_EQ(error, L"the bill style is unknown");
}

TEST_F(OfferedImportOperations, TheOlderRequestLayoutConvertsTheSameReports) {
    Configure({{L"甲"}, {L"乙"}});
    const CReportDataConverter converter(Path(L"converted/"), Book({Good(L"甲"), Good(L"乙")}));
    const CLedgerBridgeBundleActivator activator;
    CString error;
    ASSERT_TRUE(converter.ConvertExcelReportLists(Phase::Tender, BillStyle::SmallWorks, project(), error));
    // Each report becomes a file of its own under the report's name. Its one record carries the
    // same name, so contents that were swapped between the files would show.
    for (const CString name : {L"甲", L"乙"}) {
        CTrptDocumentEx report;
        report.LoadFromFile(Path(L"converted/" + name + L".trpt"));
        ASSERT_EQ(report.GetRecordCount(), 1);
        EXPECT_EQ(report.GetRecordItem(0).GetFieldOfStr(L"项目名称"), name);
    }

    // The same converter fails for a style whose report list can't be loaded.
    EXPECT_FALSE(converter.ConvertExcelReportLists(Phase::Tender, BillStyle::OverheadLine, project(), error));
    EXPECT_EQ(error, L"报表列表加载失败！");
}

}  // namespace
}  // namespace ledgerbridge::test

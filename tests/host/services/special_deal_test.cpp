/*
 * Sends SpecialDealService requests about a misplaced column and a whole book, packed into
 * property sets, and checks its verdicts and its stated reason.
 */
#include "host/services/special_deal.h"

#include <gtest/gtest.h>

#include "api/property_set.h"
#include "support/sketch.h"

namespace ledgerbridge::host {
namespace {

TEST(SpecialDeal, AcceptsOnlyACaptionThatHeadsTheExpectedColumn) {
    const spreadsheet::BookPtr book = spreadsheet::CreateXlsxBook();
    spreadsheet::Sheet& sheet = test::sketch::AddSheet(
        *book, {L"S", {L"数量|费率（％）|金额(万元)", L"#1|#2|#3", L"数量|费率（％）|金额"}});
    SpecialDealService service(CaptionAliasMap{{L"数量(含损耗)", L"数量"}});
    const auto accepts = [&](TextView caption, double column) {
        CPropertySet request;
        // The property carries the sheet's address as an integer, so the book that owns the sheet
        // must live until the call has returned.
        request.SetInt(property::kSheet, reinterpret_cast<std::intptr_t>(&sheet));
        request.SetString(property::kColName, caption);
        request.SetDouble(property::kColIndex, column);
        return service.CreateCommand()->Execute(SpeDealRequest::MisplacedColumn, request);
    };
    EXPECT_TRUE(accepts(L"数量(含损耗)", 0));
    EXPECT_TRUE(accepts(L"费率(%)", 1));
    // 费率 does exist in the sheet, but it heads column 1, so naming column 0 is refused.
    EXPECT_FALSE(accepts(L"费率(%)", 0));
    // Column 2 is headed 金额(万元); the plain 金额 two rows further down must not make up for the
    // differing unit.
    EXPECT_FALSE(accepts(L"金额", 2));
    EXPECT_FALSE(accepts(L"备注", 3));
    // A request without any property must be refused as well.
    EXPECT_FALSE(service.CreateCommand()->Execute(SpeDealRequest::MisplacedColumn, {}));
}

TEST(SpecialDeal, GivesItsReasonForRefusingABook) {
    const spreadsheet::BookPtr book = spreadsheet::CreateXlsxBook();
    book->addSheet(L"S");
    CString error;
    CPropertySet request;
    request.SetInt(property::kError, reinterpret_cast<std::intptr_t>(&error));
    request.SetInt(property::kBook, reinterpret_cast<std::intptr_t>(book.get()));
    request.SetString(property::kPrjStyle, L"变电工程");
    SpecialDealService service(CaptionAliasMap{});
    EXPECT_TRUE(service.CreateCommand()->Execute(SpeDealRequest::WholeBook, request));

    // The book and the error address stay in the request; the style is all that changes, so it
    // alone causes the refusal.
    request.SetString(property::kPrjStyle, L"桥梁");
    EXPECT_FALSE(service.CreateCommand()->Execute(SpeDealRequest::WholeBook, request));
    EXPECT_EQ(error, L"the bill style is unknown");
}

}  // namespace
}  // namespace ledgerbridge::host

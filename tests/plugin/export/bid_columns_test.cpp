/*
 * Groups the leading tender columns under a heading, then repeats the remaining columns for each
 * bid, with the bid's data key in place of the numbered bid in the field name. GroupTenderColumns
 * has to run first, as its result tells ExpandBidColumns where the repeated part begins.
 */
#include "plugin/export/bid_columns.h"

#include <gmock/gmock.h>

namespace ledgerbridge {
namespace {

/// A bid whose bidder is called like its data key.
struct KeyedBid final : IBidInfo {
    explicit KeyedBid(TextView dataKey) : key(dataKey) {}
    CString GetValue(TextView) const override { return key; }
    void SetValue(TextView, TextView) override {}
    void SetCurrent(bool) override {}
    CString GetDataKey() const override { return key; }
    BidFileKind GetFileKind() const override { return BidFileKind::Bid; }

    CString key;
};

std::vector<CString> Described(const std::vector<CtrlColumnConfig>& columns) {
    std::vector<CString> texts;
    for (const CtrlColumnConfig& column : columns) texts.push_back(column.group + L":" + column.fieldKey);
    return texts;
}

TEST(BidColumns, ADataKeyThatAlsoOccursInAFieldNameDoesNotDamageIt) {
    std::vector<CtrlColumnConfig> columns = {{L"招标.name"}, {L"投标1.price"}, {L"招标.rank"}};
    const std::size_t first = GroupTenderColumns(columns, L"T");
    ExpandBidColumns(columns, first, {});
    EXPECT_THAT(Described(columns), testing::ElementsAre(L"T:招标.name", L":投标1.price", L":招标.rank"));

    KeyedBid r(L"r");
    KeyedBid x(L"x");
    // The key r also occurs in price and rank. Making the second bid's field out of r.price by
    // replacing every r would give x.pxice instead of x.price.
    ExpandBidColumns(columns, first, std::vector<IBidInfo*>{&r, &x});
    EXPECT_THAT(Described(columns), testing::ElementsAre(L"T:招标.name", L"r:r.price", L"r:招标.rank",
                                                         L"x:x.price", L"x:招标.rank"));
}

}  // namespace
}  // namespace ledgerbridge

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "host/model/values.h"
#include "platform/basewerk/project.h"

namespace ledgerbridge::host {

class BidList;

/// Whether the name is the part key of something that is no bid: the limit price or the price intervals.
bool IsReservedPart(TextView name);

/// A bid's total price, as its summary states it; nothing when no summary of it states one.
std::optional<double> KnownTotalPrice(const IBidInfo& bid);
/// Why a bid may have no known total.
inline constexpr TextView kUnknownTotalReason =
    L"its summary 工程项目投标报价汇总表 is missing or states no 投标报价";

/// An imported bid, or an entry of the list of bidders.
class Bid final : public IBidInfo {
public:
    Bid(BidList& list, Values values) : list_(list), values_(std::move(values)) {}

    CString GetValue(TextView key) const override { return values_.Get(key); }
    void SetValue(TextView key, TextView text) override;
    void SetCurrent(bool current) override;
    CString GetDataKey() const override;
    BidFileKind GetFileKind() const override;

    void SetFileKind(BidFileKind kind);
    const Values& values() const { return values_; }

private:
    BidList& list_;
    Values values_;
};

/// A project has two of these: its bids and its bidders. Every bid takes part in every comparison.
class BidList final : public IBidList {
public:
    /// `onRemoved` gets the name of each entry that is removed, before it goes; `onChanged` is called after
    /// an entry is added and after one is rejected or let in again.
    explicit BidList(std::function<void(const CString&)> onRemoved = {}, std::function<void()> onChanged = {})
        : onRemoved_(std::move(onRemoved)), onChanged_(std::move(onChanged)) {}
    BidList(const BidList&) = delete;
    BidList& operator=(const BidList&) = delete;

    int GetCount() const override { return static_cast<int>(bids_.size()); }
    Bid& GetAt(int index) override { return *bids_.at(index); }
    bool HasBidder(TextView bidder) const override { return Find(PrjInfo::BidderName, bidder) != nullptr; }

    Bid* GetCurrentBid() override { return current_; }
    Bid* FindBid(TextView name) override { return Find(PrjInfo::BidName, name); }
    Bid* GetBidByName(TextView bidder) override { return Find(PrjInfo::BidderName, bidder); }
    /// The name is made fit for a file and, by "(2)", "(3)" and so on, unlike any other part's. It is also
    /// the bidder's name until that is set.
    Bid* AddBid(TextView name) override;
    void RemoveBid(TextView name) override;
    std::vector<IBidInfo*> GetBids() override { return Entries(); }
    std::vector<IBidInfo*> GetComparedBids() override { return Entries(); }
    std::vector<IBidInfo*> GetAnalysisBids(AnalysisType) override { return Entries(); }

    /// The entry of that bidder, added when there is none.
    Bid& AddBidder(TextView bidder);
    /// Removes the entry of that bidder, if there is one.
    void RemoveBidder(TextView bidder);
    Bid& Append(Values values);

private:
    friend class Bid;

    Bid* Find(PrjInfo item, TextView text) const;
    void Remove(Bid* bid);
    void Changed() const;

    std::function<void(const CString&)> onRemoved_;
    std::function<void()> onChanged_;
    std::vector<std::unique_ptr<Bid>> bids_;
    Bid* current_ = nullptr;
};

}  // namespace ledgerbridge::host

#include "host/model/bids.h"

#include <algorithm>

#include "api/scores.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/files.h"

namespace ledgerbridge::host {
namespace {

constexpr TextView kFileKindKey = L"投标文件类型";

}  // namespace

std::optional<double> KnownTotalPrice(const IBidInfo& bid) {
    return CStringToolkit::ParseNumber(bid.Get(PrjInfo::TotalBidPrice));
}

bool IsReservedPart(TextView name) {
    return name == kLimitPriceId || eExcelTypeToText(ExcelType::PriceInterval) == name;
}

void Bid::SetValue(TextView key, TextView text) {
    const bool wasRejected = IsRejected(*this);
    const CString bidder = Get(PrjInfo::BidderName);
    values_.Set(key, text);
    // The package's scores rest on who is rejected, and on the names by which its bids are taken together.
    if (IsRejected(*this) != wasRejected || Get(PrjInfo::BidderName) != bidder) list_.Changed();
}

void Bid::SetCurrent(bool current) {
    if (current) {
        list_.current_ = this;
    } else if (list_.current_ == this) {
        list_.current_ = nullptr;
    }
}

CString Bid::GetDataKey() const {
    const auto position = std::ranges::find(list_.bids_, this, &std::unique_ptr<Bid>::get);
    return L"投标" + DataConvert::Long2Text(position - list_.bids_.begin() + 1);
}

BidFileKind Bid::GetFileKind() const {
    return static_cast<BidFileKind>(CStringToolkit::StrToIntW(GetValue(kFileKindKey)));
}

void Bid::SetFileKind(BidFileKind kind) {
    SetValue(kFileKindKey, DataConvert::Long2Text(static_cast<int>(kind)));
}

Bid* BidList::AddBid(TextView name) {
    const CString stem = SafeFileName(name);
    CString unique = stem;
    for (int n = 2; FindBid(unique) || IsReservedPart(unique); ++n) {
        unique = stem + L"(" + DataConvert::Long2Text(n) + L")";
    }
    Bid& bid = Append({});
    bid.Set(PrjInfo::BidName, unique);
    bid.Set(PrjInfo::BidderName, unique);
    Changed();
    return &bid;
}

void BidList::RemoveBid(TextView name) {
    Remove(FindBid(name));
}

Bid& BidList::AddBidder(TextView bidder) {
    if (Bid* known = GetBidByName(bidder)) return *known;
    Bid& entry = Append({});
    entry.Set(PrjInfo::BidderName, bidder);
    Changed();
    return entry;
}

void BidList::RemoveBidder(TextView bidder) {
    Remove(GetBidByName(bidder));
}

Bid& BidList::Append(Values values) {
    return *bids_.emplace_back(std::make_unique<Bid>(*this, std::move(values)));
}

Bid* BidList::Find(PrjInfo item, TextView text) const {
    const auto found = std::ranges::find_if(bids_, [&](const auto& bid) { return bid->Get(item) == text; });
    return found == bids_.end() ? nullptr : found->get();
}

void BidList::Changed() const {
    if (onChanged_) onChanged_();
}

void BidList::Remove(Bid* bid) {
    if (!bid) return;
    bid->SetCurrent(false);
    if (onRemoved_) onRemoved_(bid->Get(PrjInfo::BidName));
    std::erase_if(bids_, [&](const auto& entry) { return entry.get() == bid; });
}

}  // namespace ledgerbridge::host

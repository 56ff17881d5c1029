#pragma once

#include <vector>

#include "platform/basewerk/enums.h"

// A believable tender for one substation, as plain values. The same arguments give the same tender.

namespace ledgerbridge::host::sample {

inline constexpr TextView kPackageType = L"变电施工";
inline constexpr TextView kPackageNumber = L"包1";
inline constexpr TextView kProgramName = L"青禾110kV输变电工程";
inline constexpr TextView kProjectName = L"青禾110kV变电站新建工程";
inline constexpr TextView kTenderListId = L"ZB-2026-0418";

struct Item {
    ItemType type = ItemType::Building;
    /// The heading under which the item is listed.
    CString section;
    CString code;
    CString name;
    CString feature;
    CString unit;
    double quantity = 0;
    /// 0 in the tender list.
    double price = 0;

    double Total() const;
};

enum class MistakeKind {
    DuplicateCode,
    ShortCode,
    NoFeature,
    NoUnit,
    ZeroQuantity,
    OtherName,
    OtherFeature,
    OtherUnit,
    OtherQuantity,
    NewItem,
    MissingItem,
};

struct Mistake {
    MistakeKind kind;
    ItemType type;
    /// The code by which a report names the item.
    CString code;
};

/// A tender list, a limit price or a bid: building items first, then installation items.
struct Bill {
    /// Empty but for a bid.
    CString bidder;
    std::vector<Item> items;
    std::vector<Mistake> mistakes;

    double ItemTotal(ItemType type) const;
    /// The items with measures, other items, fees and tax: the last line of the summary.
    double Total() const;
};

struct Tender {
    Bill list;
    Bill limitPrice;
    std::vector<Bill> bids;
};

/// A tender without mistakes.
Tender MakeTender(int items, int bidders);

/// Spoils the item at `index` and notes it in the bill's mistakes.
void Plant(Bill& bill, MistakeKind kind, std::size_t index);

/// Plants one mistake in the tender list (which every other bill copies), one in the limit price, every kind
/// in the first bid and one in the second. A small tender gets as many as fit.
void PlantMistakes(Tender& tender);

/// Prices the last bid above the limit price, provided that two others remain to be scored.
void OverpriceLastBid(Tender& tender);

/// Writes the bill in the tender, bid or limit-price form; the extension picks the format. Throws when the
/// workbook cannot be saved.
void WriteBill(const Bill& bill, Phase form, TextView path);

}  // namespace ledgerbridge::host::sample

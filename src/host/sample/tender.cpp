/*
 * Draws a limit price from two tables of typical works, then derives the other bills from it: the
 * tender list is a copy with its prices set to 0, and a bid is a copy with prices of its own. One
 * Dice runs through all of this, so an added, dropped or moved draw changes the values that
 * follow. Costs are worked out from the items on demand. Mistakes go into the finished bills, and
 * OverpriceLastBid belongs before PlantMistakes: it copies the limit price's items as they stand,
 * and afterwards would bring along a changed quantity that the bid's mistakes do not list.
 */
#include "host/sample/tender.h"

#include <algorithm>
#include <random>

#include "host/sample/costs.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/format.h"

namespace ledgerbridge::host::sample {
namespace {

using DataConvert::FloatRound2;

/// A kind of work, with a typical quantity and unit price.
struct Work {
    TextView section;
    /// The first six characters of its item codes.
    TextView code;
    TextView name;
    TextView feature;
    TextView unit;
    double quantity;
    double price;
};

// AddItems keeps the order of the table, so works of one section have to stay together. Each
// six-character code occurs once in the two tables, because the serials that MakeItem appends
// start again for each work; a repeated code would give duplicate item codes.
constexpr Work kBuildingWorks[] = {
    {L"土石方工程", L"010101", L"场地平整", L"三类土，就地找平", L"m2", 5200, 18.5},
    {L"土石方工程", L"010102", L"挖基坑土方", L"三类土，深3m以内", L"m3", 3100, 42},
    {L"土石方工程", L"010103", L"回填土", L"原土分层夯实", L"m3", 2400, 36},
    {L"基础工程", L"010301", L"钻孔灌注桩", L"桩径600mm，C30", L"m", 860, 410},
    {L"基础工程", L"010501", L"混凝土垫层", L"C15，厚100mm", L"m3", 190, 520},
    {L"基础工程", L"010502", L"独立基础", L"C30商品混凝土", L"m3", 340, 680},
    {L"基础工程", L"010503", L"主变压器基础", L"C35，含预埋件", L"m3", 150, 890},
    {L"主体结构", L"010504", L"矩形柱", L"C30，截面500×500", L"m3", 130, 960},
    {L"主体结构", L"010505", L"有梁板", L"C30，板厚120mm", L"m3", 260, 880},
    {L"主体结构", L"010515", L"现浇构件钢筋", L"HRB400，直径12～25mm", L"t", 78, 5600},
    {L"主体结构", L"010603", L"钢构架", L"Q355B，热镀锌", L"t", 36, 9800},
    {L"主体结构", L"010402", L"砌块墙", L"加气混凝土，厚240mm", L"m3", 420, 470},
    {L"屋面及装饰", L"010902", L"屋面卷材防水", L"SBS改性沥青，两道", L"m2", 980, 115},
    {L"屋面及装饰", L"010802", L"钢质防火门", L"甲级，含闭门器", L"m2", 110, 860},
    {L"屋面及装饰", L"011101", L"环氧自流平地面", L"厚2mm", L"m2", 870, 138},
    {L"屋面及装饰", L"011407", L"外墙涂料", L"真石漆，一底两面", L"m2", 1600, 92},
    {L"站区工程", L"040203", L"站内道路", L"C30混凝土，厚220mm", L"m2", 1150, 185},
    {L"站区工程", L"040501", L"电缆沟", L"1.0m×1.0m，含盖板", L"m", 280, 1050},
    {L"站区工程", L"040601", L"事故油池", L"容积30m3，抗渗P6", L"座", 1, 96000},
    {L"站区工程", L"040701", L"装配式围墙", L"高2.3m", L"m", 310, 720},
};

constexpr Work kInstallationWorks[] = {
    {L"主变压器系统", L"030401", L"主变压器安装", L"110kV，50MVA，有载调压", L"台", 2, 168000},
    {L"主变压器系统", L"030402", L"中性点成套装置", L"110kV，含隔离开关", L"套", 2, 41000},
    {L"主变压器系统", L"030403", L"矩形铜母线", L"TMY-125×10", L"m", 180, 760},
    {L"配电装置", L"030404", L"组合电器安装", L"110kV，户内GIS", L"间隔", 7, 52000},
    {L"配电装置", L"030405", L"高压开关柜", L"10kV，手车式", L"面", 34, 5900},
    {L"配电装置", L"030406", L"氧化锌避雷器", L"110kV，带监测器", L"组", 6, 12800},
    {L"配电装置", L"030407", L"并联电容器组", L"10kV，4800kvar", L"组", 4, 31000},
    {L"配电装置", L"030408", L"接地变及消弧线圈", L"10kV，630kVA", L"套", 2, 46000},
    {L"控制及直流系统", L"030409", L"保护测控屏", L"含屏内接线", L"面", 26, 5200},
    {L"控制及直流系统", L"030410", L"蓄电池组", L"220V，300Ah", L"组", 2, 38000},
    {L"控制及直流系统", L"030411", L"计算机监控系统", L"站控层设备", L"套", 1, 142000},
    {L"电缆及接地", L"030412", L"电力电缆敷设", L"YJV22-8.7/15，3×300", L"m", 1400, 165},
    {L"电缆及接地", L"030413", L"控制电缆敷设", L"ZR-KVVP2-22，14芯以内", L"m", 12000, 24},
    {L"电缆及接地", L"030414", L"电缆终端", L"10kV，冷缩式", L"套", 64, 1650},
    {L"电缆及接地", L"030415", L"电缆支架", L"角钢，热镀锌", L"t", 12, 11200},
    {L"电缆及接地", L"030416", L"电缆防火封堵", L"有机堵料及防火隔板", L"t", 5, 19500},
    {L"电缆及接地", L"030417", L"接地母线", L"铜排40×4，放热焊接", L"m", 1900, 148},
    {L"调试", L"030418", L"变压器系统调试", L"110kV，双绕组", L"系统", 2, 56000},
    {L"调试", L"030419", L"送配电系统调试", L"10kV", L"系统", 28, 3900},
    {L"调试", L"030420", L"整套启动调试", L"110kV变电站", L"站", 1, 125000},
};

constexpr TextView kBidderNames[] = {L"华源", L"东岭", L"恒通", L"明川", L"远泰",
                                     L"正阳", L"凯瑞", L"中澜", L"宏安", L"启辰"};
constexpr TextView kBidderTrades[] = {L"电力建设有限公司", L"送变电工程有限公司", L"电力工程有限公司"};

/// The standard's distributions differ from library to library; the engine does not.
class Dice {
public:
    // The product is already a double when it is divided, so nothing is cut to an integer. The
    // engine's outputs start at 0, so both ends of the range can come up.
    double Between(double low, double high) { return low + (high - low) * engine_() / std::mt19937::max(); }

private:
    // The seed is fixed, so each new Dice repeats the same sequence.
    std::mt19937 engine_{20260418};
};

double Cents(double amount) {
    return FloatRound2(amount, 2);
}

// A braced list is evaluated from left to right, so the quantity is drawn before the price. A
// counted item takes one draw, any other takes two.
Item MakeItem(ItemType type, const Work& work, int repeat, Dice& dice) {
    // Serials run from 001 to 999 and then carry into the group: repeat 998 ends in 001999, repeat
    // 999 in 002001.
    constexpr int kSerialsPerGroup = 999;
    constexpr double kLargestCount = 70;
    // Things that come in whole pieces keep their quantity, such as 34 cabinets. Weights need the
    // test of the unit, since 36 t also lies below 70 and should vary.
    const bool counted = work.quantity < kLargestCount && work.unit != L"t";
    return {
        .type = type,
        .section = work.section,
        .code =
            Format(L"{}{:03}{:03}", work.code, repeat / kSerialsPerGroup + 1, repeat % kSerialsPerGroup + 1),
        .name = work.name,
        .feature = repeat == 0 ? CString(work.feature) : Format(L"{}；第{}区", work.feature, repeat + 1),
        .unit = work.unit,
        .quantity = counted ? work.quantity : Cents(work.quantity * dice.Between(0.9, 1.1)),
        .price = Cents(work.price * dice.Between(0.97, 1.03)),
    };
}

/// Spreads `count` items evenly over the works.
void AddItems(Bill& bill, ItemType type, std::span<const Work> works, int count, Dice& dice) {
    const int kinds = static_cast<int>(works.size());
    for (int kind = 0; kind < kinds; ++kind) {
        // The first works in the table take the remainder: 43 items over 20 works give three each
        // to the first three and two each to the rest. With fewer items than works, the later
        // works are left out.
        const int repeats = count / kinds + (kind < count % kinds ? 1 : 0);
        for (int repeat = 0; repeat < repeats; ++repeat)
            bill.items.push_back(MakeItem(type, works[kind], repeat, dice));
    }
}

// The ten names repeat from index 10 on, and the round then keeps the bidders apart: index 12 has
// name 2, trade 0 and round 1, so it becomes 恒通电力建设有限公司第1分公司.
CString BidderName(std::size_t index) {
    const std::size_t round = index / std::size(kBidderNames);
    const CString name = CString(kBidderNames[index % std::size(kBidderNames)]) +
                         kBidderTrades[index % std::size(kBidderTrades)];
    return round == 0 ? name : Format(L"{}第{}分公司", name, round);
}

/// A bidder has a price level of its own, and now and then simply takes the limit price.
Bill MakeBid(const Bill& limitPrice, std::size_t index, Dice& dice) {
    Bill bid{.bidder = BidderName(index), .items = limitPrice.items};
    const double level = dice.Between(0.9, 0.99);
    for (Item& item : bid.items) {
        // About one price in ten stays at the limit. The others are multiplied by 0.828 to 1.0692,
        // so a single item can cost more than its limit price.
        if (dice.Between(0, 1) > 0.1) item.price = Cents(item.price * level * dice.Between(0.92, 1.08));
    }
    return bid;
}

// Each charge is rounded for each trade by itself, which can differ from charging the joint sum: 1
// percent of 10.70 is 0.11, twice that is 0.22, but 1 percent of 21.40 is 0.21.
double Charges(const Bill& bill, std::span<const Charge> charges) {
    double sum = 0;
    for (const ItemType trade : kTrades) {
        const double base = bill.ItemTotal(trade);
        for (const Charge& charge : charges) sum += PercentOf(base, charge.percent);
    }
    return Cents(sum);
}

}  // namespace

// The rate is given in percent, not as a fraction: an amount of 200 at 9 gives 18.
double PercentOf(double amount, double percent) {
    return Cents(amount * percent / 100);
}

// The three initialisers read only the bill and not each other. Tax is due on items, measures,
// other items and fees together, so the other items have to be summed before it.
Costs::Costs(const Bill& bill)
    : items(Cents(bill.ItemTotal(ItemType::Building) + bill.ItemTotal(ItemType::Installation))),
      measures(Charges(bill, kMeasures)),
      fees(Charges(bill, kFees)) {
    for (const LumpSum& other : kOtherItems) otherItems += other.amount;
    const double beforeTax = items + measures + otherItems + fees;
    tax = PercentOf(beforeTax, kTaxPercent);
    total = Cents(beforeTax + tax);
}

// Rounds before anything is summed: 1.11 × 1.11 counts as 1.23, and ten such items make 12.30, not
// 12.32.
double Item::Total() const {
    return Cents(quantity * price);
}

double Bill::ItemTotal(ItemType type) const {
    double sum = 0;
    for (const Item& item : items) {
        if (item.type == type) sum += item.Total();
    }
    return Cents(sum);
}

// Nothing is cached, so the result follows any later change to the items.
double Bill::Total() const {
    return Costs(*this).total;
}

Tender MakeTender(int items, int bidders) {
    Dice dice;
    Tender tender;
    // Building works get the odd item: 5 items make 3 building and 2 installation items.
    AddItems(tender.limitPrice, ItemType::Building, kBuildingWorks, (items + 1) / 2, dice);
    AddItems(tender.limitPrice, ItemType::Installation, kInstallationWorks, items / 2, dice);
    // Copied once the quantities are drawn, so the list, the limit price and the bids agree on
    // everything but price.
    tender.list = tender.limitPrice;
    for (Item& item : tender.list.items) item.price = 0;
    for (int index = 0; index < bidders; ++index)
        tender.bids.push_back(MakeBid(tender.limitPrice, index, dice));
    return tender;
}

void OverpriceLastBid(Tender& tender) {
    constexpr double kExcess = 1.12;
    if (tender.bids.size() < 3) return;
    Bill& bid = tender.bids.back();
    // Drops the bid's own prices, so that each item ends up 12 percent above its limit: 18.50
    // becomes 20.72. The bidder's name stays.
    bid.items = tender.limitPrice.items;
    for (Item& item : bid.items) item.price = Cents(item.price * kExcess);
}

// Changes a copy of the item, then writes it back, inserts it behind the original or erases the
// original, depending on the kind. The index must be below the number of items.
void Plant(Bill& bill, MistakeKind kind, std::size_t index) {
    const auto position = bill.items.begin() + static_cast<std::ptrdiff_t>(index);
    Item item = bill.items.at(index);
    switch (kind) {
        case MistakeKind::ShortCode:
            item.code = item.code.Left(item.code.GetLength() - 1);
            break;
        case MistakeKind::NoFeature:
            item.feature.Clear();
            break;
        case MistakeKind::NoUnit:
            item.unit.Clear();
            break;
        case MistakeKind::ZeroQuantity:
            item.quantity = 0;
            break;
        case MistakeKind::OtherName:
            item.name += L"（含运输）";
            break;
        case MistakeKind::OtherFeature:
            item.feature += L"，材料由招标人提供";
            break;
        case MistakeKind::OtherUnit:
            item.unit = L"项";
            break;
        case MistakeKind::OtherQuantity:
            item.quantity = Cents(item.quantity * 0.8);
            break;
        case MistakeKind::NewItem:
            // Replaces the seventh character and keeps the length: 010101001001 becomes
            // 010101901001. Generated groups count up from 001, so the new code stays clear of
            // them in a tender of ordinary size.
            item.code = item.code.Left(6) + L"9" + item.code.Mid(7);
            item.name += L"（增补）";
            break;
        case MistakeKind::DuplicateCode:
        case MistakeKind::MissingItem:
            break;
    }
    // Noted after the switch, so a shortened or new code is recorded as it now reads in the bill,
    // and before the erase, from the copy.
    bill.mistakes.push_back({kind, item.type, item.code});
    if (kind == MistakeKind::MissingItem) {
        bill.items.erase(position);
    } else if (kind == MistakeKind::NewItem || kind == MistakeKind::DuplicateCode) {
        // Directly behind the original, which has the same type, so building items still come
        // before installation items.
        bill.items.insert(position + 1, item);
    } else {
        *position = item;
    }
}

void PlantMistakes(Tender& tender) {
    constexpr std::size_t kInTenderList = 0;
    constexpr std::size_t kInLimitPrice = 1;
    constexpr std::size_t kInSecondBid = 2;
    constexpr std::size_t kFirstInFirstBid = 3;
    constexpr double kHastyDiscount = 0.9;
    // Relies on MissingItem being the last enumerator and on the values running from 0 without
    // gaps, since the loop below casts numbers to kinds.
    constexpr std::size_t kKinds = static_cast<std::size_t>(MistakeKind::MissingItem) + 1;

    const std::size_t count = tender.list.items.size();
    if (count <= kFirstInFirstBid) return;
    Plant(tender.list, MistakeKind::NoFeature, kInTenderList);
    Plant(tender.limitPrice, MistakeKind::NoFeature, kInTenderList);
    // Each bill repeats the list's missing feature and notes it for itself, so none differs from
    // the list at this item.
    for (Bill& bid : tender.bids) Plant(bid, MistakeKind::NoFeature, kInTenderList);
    Plant(tender.limitPrice, MistakeKind::OtherQuantity, kInLimitPrice);
    if (tender.bids.size() > 1) Plant(tender.bids[1], MistakeKind::OtherQuantity, kInSecondBid);
    if (tender.bids.empty()) return;

    // A low bid, which its surplus items do not lift over the limit price.
    for (Item& item : tender.bids[0].items) item.price = Cents(item.price * kHastyDiscount);

    // Last first, so that added and dropped items move none that is still to be spoiled.
    const std::size_t kinds = std::min(kKinds, count - kFirstInFirstBid);
    // With 100 items the 11 kinds stand 8 apart, at 3, 11 and so on to 83. With 8 items only the
    // first five kinds fit, at 3 to 7. The early return above keeps the divisor from being 0.
    const std::size_t stride = (count - kFirstInFirstBid) / kinds;
    for (std::size_t kind = kinds; kind-- > 0;) {
        Plant(tender.bids[0], static_cast<MistakeKind>(kind), kFirstInFirstBid + kind * stride);
    }
}

}  // namespace ledgerbridge::host::sample

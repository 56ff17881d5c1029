/*
 * Builds the trees from which the over-limit sheets are laid out, and stores bidders' totals in
 * the bids on the way. A collector first groups programmes or projects at the root; each further
 * step turns the groups of the current leaves into children and regroups their members there. A
 * node keeps its groups after it has been split, so totals can still be summed from an upper
 * level. Rows are numbered last, because a node's span follows from the finished levels below it.
 * The nodes only borrow pointers into the model.
 */
#include "plugin/export/evaluation/over_limit_tree.h"

#include <algorithm>
#include <cmath>

#include "api/scores.h"
#include "platform/lattice/convert.h"

namespace ledgerbridge {
namespace {

using CStringToolkit::DblToStr;
using CStringToolkit::StrToDouble;
using Members = std::vector<AnalySubject>;

constexpr double kYuanPerUnit = 10000;
// Six places of ten thousand yuan reach down to 0.01 yuan.
constexpr int kAmountPlaces = 6;
// In units of ten thousand yuan, so 0.00001 * 10000 gives the tenth of a yuan that IsOverLimit
// lets pass.
constexpr double kForgivenExcess = 0.00001;

/// Gives the node one child per group, which stands for the group's first member. `fill` is handed each
/// child with the group's members.
template <class Fill>
void AddChildPerGroup(AnalyInfoItem& node, TextView caption, const Fill& fill) {
    node.children.reserve(node.children.size() + node.groups.size());
    for (const auto& [value, members] : node.groups) {
        AnalyInfoItem& child = node.children.emplace_back();
        // front() needs a member in each group. That holds because groups are made only by a
        // push_back into them.
        child.program = members.front().program;
        child.project = members.front().project;
        // The caption names the item by which the child's own groups are formed, not the one that
        // produced the child.
        child.caption = caption;
        fill(child, members);
    }
}

/// A leaf takes `countRows` rows but at least one position; any other node spans its children.
template <class CountRows>
void NumberRowsBy(AnalyInfoItem& node, const CountRows& countRows) {
    // A leaf that starts at row 4 and has 3 rows ends at row 6, and its next sibling starts at 7.
    // Without the minimum of 1, a leaf with no rows would end before it starts.
    int nextRow = node.firstRow;
    if (node.children.empty()) nextRow += std::max(countRows(node), 1);
    for (AnalyInfoItem& child : node.children) {
        child.firstRow = nextRow;
        NumberRowsBy(child, countRows);
        nextRow = child.lastRow + 1;
    }
    node.lastRow = nextRow - 1;
}

/// Sums the bids' prices and stores the sum in each of them. A bid whose total is unknown makes the sum
/// unknown, which is stored as an empty text: counted as 0, it would pass every limit.
void StoreTotal(const Members& bids, PrjInfo key) {
    std::optional<double> total = 0;
    for (const AnalySubject& member : bids) {
        // The entry of a bidder without a bid adds nothing and cannot make the sum unknown, yet it
        // receives the stored total below like the others.
        if (!IsImportedBid(member)) continue;
        const std::optional<double> price = KnownAmount(member.bid->Get(PrjInfo::TotalBidPrice));
        // Once the total is unknown it stays so: prices of 100, unknown and 50 give an empty text,
        // not 150.
        total = total && price ? std::optional(*total + *price) : std::nullopt;
    }
    const CString text = total ? DblToStr(*total) : CString();
    for (const AnalySubject& member : bids) member.bid->Set(key, text);
}

/// The item that names a programme's package; a programme without it is left out.
ProgramInfo PackageNameItem(Edition edition) {
    return edition == Edition::Shandong ? ProgramInfo::Section : ProgramInfo::PackageType;
}

ProgramFamily FamilyOf(const IProgramInfo& info) {
    // Any other kind, an empty one included, counts as renovation and repair.
    return info.Get(ProgramInfo::Kind) == eBaoPrjTypeEnumToText(ProgramKind::Transmission)
               ? ProgramFamily::Transmission
               : ProgramFamily::RenovationAndRepair;
}

// The ordinary tree

void CollectUnits(AnalyInfoItem& root, IModelRoot& model, ProgramFamily family, Edition edition) {
    const bool byNameAlone = edition == Edition::Sichuan;
    root.caption = eProgramEnumToText(byNameAlone ? ProgramInfo::Name : PackageNameItem(edition));
    for (IProgram* program : model.GetPrograms()) {
        const IProgramInfo& info = program->GetInfo();
        const CString kind = info.Get(ProgramInfo::Kind);
        // A programme without a kind is let through for either family.
        if (!kind.IsEmpty() && FamilyOf(info) != family) continue;
        if (kind == kdBillPrjStyleEnumToText(BillStyle::SmallWorks)) continue;
        const CString package = info.Get(PackageNameItem(edition));
        if (package.IsEmpty()) continue;

        const CString name = info.Get(ProgramInfo::Name);
        // With the name in the key, works of different names in one package get nodes of their
        // own, and works of one name in two packages stay apart as well.
        root.groups[byNameAlone ? name : name + L"#" + PackageItemKey(package)].push_back(
            {.program = program});
    }
}

/// The programmes of one package share its node, and their bidders' totals, however its 包号 is spelt.
CString GroupValue(const IProgramInfo& info, ProgramInfo key) {
    const CString value = info.Get(key);
    return key == ProgramInfo::PackageNumber ? PackageItemKey(value) : value;
}

// Makes a child of each group and regroups its members by `key`. The children become the new
// leaves, whose groups wait for the next call to split them.
void GroupItems(AnalyInfoItem& node, ProgramInfo key) {
    AddChildPerGroup(node, eProgramEnumToText(key), [key](AnalyInfoItem& child, const Members& members) {
        for (const AnalySubject& member : members) {
            child.groups[GroupValue(member.program->GetInfo(), key)].push_back(member);
        }
    });
}

void GroupLeaves(AnalyInfoItem& root, ProgramInfo key) {
    // The collected pointers stay valid during the loop, since splitting a leaf fills only its own
    // `children` and never the vector that holds the leaf.
    for (AnalyInfoItem* leaf : CollectLeaves(root)) GroupItems(*leaf, key);
}

/// Programmes that agree in every grouped item share a node, and the projects of all of them are listed.
void AddChildItems(AnalyInfoItem& node, const Members& programs) {
    for (const AnalySubject& member : programs) {
        for (IProject* project : member.program->GetProjects())
            node.children.emplace_back().project = project;
    }
}

// Adds two levels: a child per group of each leaf, captioned with the project name, and below it
// one node per project. A programme without projects leaves its child childless, and that child
// still takes one row.
void AddSingleProjectLevel(AnalyInfoItem& root) {
    for (AnalyInfoItem* leaf : CollectLeaves(root)) {
        AddChildPerGroup(*leaf, ePrjInfoEnumToText(PrjInfo::Name), AddChildItems);
    }
}

void SumGroupBidderAmounts(const Members& programs, Edition edition) {
    InsertionMap<Members> bidsByTotal;
    for (const AnalySubject& member : programs) {
        for (IProject* project : member.program->GetProjects()) {
            for (IBidInfo* bid : project->GetBidList().Entries()) {
                const CString key = edition == Edition::Sichuan
                                        ? member.program->GetInfo().Get(ProgramInfo::Name)
                                        : bid->Get(PrjInfo::BidderName);
                // The member carries no project, so IsImportedBid accepts it without a search.
                // These entries come straight from the bid list, so they need no check.
                bidsByTotal[key].push_back({.bid = bid});
            }
        }
    }
    for (const auto& [key, bids] : bidsByTotal) StoreTotal(bids, PrjInfo::PackageTotal);
}

int CountBidderRows(IProject& project) {
    // Three bids and two bidders without one make five rows.
    return project.GetBidList().GetCount() + static_cast<int>(BiddersWithoutBid(project).size());
}

int CountRows(const AnalyInfoItem& leaf) {
    return leaf.project ? CountBidderRows(*leaf.project) : 0;
}

void NumberRows(AnalyInfoItem& root) {
    NumberRowsBy(root, CountRows);
}

/// Adds the projects, totals the bids of each group of the level `totalLevel`, and numbers the rows.
void CompleteOrdinaryTree(AnalyInfoItem& root, ProgramInfo totalLevel, Edition edition) {
    AddSingleProjectLevel(root);
    // Totals are summed per group of the nodes with this caption, so the level must exist in the
    // tree; otherwise nothing is stored.
    for (const AnalyInfoItem* node : FindNodesByCaption(root, eProgramEnumToText(totalLevel))) {
        for (const auto& [value, programs] : node->groups) SumGroupBidderAmounts(programs, edition);
    }
    NumberRows(root);
}

// The tree of the "行超限" sheets

void CollectOverLimitUnits(AnalyInfoItem& root, IModelRoot& model, ProgramFamily family, Edition edition) {
    root.caption = ePrjInfoEnumToText(PrjInfo::PurchaseNumber);
    for (IProgram* program : model.GetPrograms()) {
        const IProgramInfo& info = program->GetInfo();
        // Here a programme without a kind belongs to the renovation and repair family alone,
        // unlike in CollectUnits.
        if (info.Get(PackageNameItem(edition)).IsEmpty() || FamilyOf(info) != family) continue;
        for (IProject* project : program->GetProjects()) {
            // Members of this tree carry a project and no programme, so the later levels may read
            // only `project`.
            root.groups[project->GetProjectInfo().GetValue(root.caption)].push_back({.project = project});
        }
    }
}

void GroupOverLimitItems(AnalyInfoItem& node, PrjInfo key) {
    AddChildPerGroup(node, ePrjInfoEnumToText(key), [key](AnalyInfoItem& child, const Members& members) {
        for (const AnalySubject& member : members) {
            child.groups[member.project->GetProjectInfo().Get(key)].push_back(member);
        }
    });
}

void GroupBidsByBidder(IProject& project, AnalyInfoItem& node) {
    // Bids come before the entries of bidders without one, and both kinds are grouped by the
    // bidder's name.
    for (const auto& entries : {project.GetBidList().Entries(), BiddersWithoutBid(project)}) {
        for (IBidInfo* entry : entries) {
            // The project is kept beside the entry because IsImportedBid needs it to tell a bid
            // from a bare bidder entry.
            node.groups[entry->Get(PrjInfo::BidderName)].push_back({.project = &project, .bid = entry});
        }
    }
}

void AddBidderLevel(AnalyInfoItem& leaf) {
    // The new children stay leaves. Their groups, one per bidder, gather that bidder's entries
    // from all projects of the line.
    AddChildPerGroup(leaf, ePrjInfoEnumToText(PrjInfo::BidderName),
                     [](AnalyInfoItem& child, const Members& members) {
                         for (const AnalySubject& member : members) GroupBidsByBidder(*member.project, child);
                     });
}

void StoreGroupTotal(const Members& bids) {
    StoreTotal(bids, PrjInfo::LineTotal);
}

void NumberOverLimitRows(AnalyInfoItem& root) {
    // Counts bidders, not bids: a line with two projects and the same three bidders in both takes
    // 3 rows, not 6.
    NumberRowsBy(root, [](const AnalyInfoItem& leaf) { return static_cast<int>(leaf.groups.size()); });
}

}  // namespace

void CollectOrdinaryItems(AnalyInfoItem& root, IModelRoot& model, ProgramFamily family, Edition edition) {
    CollectUnits(root, model, family, edition);
    // A package may span works of other names, which the sheet lists apart; its bidders' totals are summed
    // over all of it, as its scores are. The edition that lists by name alone sums by name.
    InsertionMap<Members> packages;
    for (const auto& [key, programs] : root.groups) {
        for (const AnalySubject& member : programs) {
            const IProgramInfo& info = member.program->GetInfo();
            packages[PackageKey(info.Get(PackageNameItem(edition)), info.Get(ProgramInfo::PackageNumber))]
                .push_back(member);
        }
    }
    // The order of the keys is the order of the levels, since each pass splits the leaves that the
    // pass before it left.
    for (const ProgramInfo key :
         {ProgramInfo::PackageNumber, ProgramInfo::Kind, ProgramInfo::Voltage, ProgramInfo::Name}) {
        GroupLeaves(root, key);
    }
    // The totals are taken from the groups of the package number nodes, which lie below a
    // programme name in this edition.
    if (edition == Edition::Sichuan) return CompleteOrdinaryTree(root, ProgramInfo::PackageNumber, edition);
    AddSingleProjectLevel(root);
    // Sums by `packages` and not by tree nodes, because one package may be spread over several
    // nodes of the root.
    for (const auto& [key, programs] : packages) SumGroupBidderAmounts(programs, edition);
    NumberRows(root);
}

void CollectFlatItems(AnalyInfoItem& root, IModelRoot& model, Edition edition) {
    root.caption = eProgramEnumToText(ProgramInfo::Name);
    for (IProgram* program : model.GetPrograms()) {
        root.groups[program->GetInfo().GetValue(root.caption)].push_back({.program = program});
    }
    // The root itself carries this caption, so the search stops there and each programme name is
    // summed as one group.
    CompleteOrdinaryTree(root, ProgramInfo::Name, edition);
}

// The levels must be added in this order: the root groups by purchase request, its children by
// line, and theirs by bidder. Each group of a node captioned with the bidder name then holds one
// bidder's entries for one line, which is what the line total sums.
void CollectOverLimitItems(AnalyInfoItem& root, IModelRoot& model, ProgramFamily family, Edition edition) {
    CollectOverLimitUnits(root, model, family, edition);
    GroupOverLimitItems(root, PrjInfo::LineNumber);
    for (AnalyInfoItem* leaf : CollectLeaves(root)) AddBidderLevel(*leaf);
    for (const AnalyInfoItem* line : FindNodesByCaption(root, ePrjInfoEnumToText(PrjInfo::BidderName))) {
        for (const auto& [bidder, bids] : line->groups) StoreGroupTotal(bids);
    }
    NumberOverLimitRows(root);
}

std::vector<const AnalyInfoItem*> FindNodesByCaption(const AnalyInfoItem& node, TextView key) {
    // The pointers lead into the tree and are valid only while the `children` vectors that hold
    // the nodes do not grow.
    if (node.caption == key) return {&node};
    std::vector<const AnalyInfoItem*> found;
    for (const AnalyInfoItem& child : node.children) {
        std::ranges::copy(FindNodesByCaption(child, key), std::back_inserter(found));
    }
    return found;
}

std::vector<AnalyInfoItem*> CollectLeaves(AnalyInfoItem& node) {
    // A root without children is its own leaf, so the first level can be added in the same way as
    // the later ones.
    if (node.children.empty()) return {&node};
    std::vector<AnalyInfoItem*> leaves;
    for (AnalyInfoItem& child : node.children)
        std::ranges::copy(CollectLeaves(child), std::back_inserter(leaves));
    return leaves;
}

void GroupOverLimitLeaves(AnalyInfoItem& node, PrjInfo key) {
    for (AnalyInfoItem* leaf : CollectLeaves(node)) GroupOverLimitItems(*leaf, key);
}

void AddGroupLevel(const std::vector<AnalyInfoItem*>& nodes) {
    // The children receive no groups, so a further call on them would add nothing.
    for (AnalyInfoItem* node : nodes) AddChildPerGroup(*node, {}, [](AnalyInfoItem&, const Members&) {});
}

std::vector<IBidInfo*> BiddersWithoutBid(IProject& project) {
    // Works on a copy of the list, so the erasing below leaves the project's own bidders as they
    // are.
    std::vector<IBidInfo*> bidders = project.GetBidders().Entries();
    std::erase_if(bidders, [&](const IBidInfo* bidder) {
        return project.GetBidList().HasBidder(bidder->Get(PrjInfo::BidderName));
    });
    return bidders;
}

bool IsImportedBid(const AnalySubject& member) {
    // Compares pointers, not names, so the member must hold the very object that the project's bid
    // list holds. A member without a project counts as imported.
    return !member.project || std::ranges::count(member.project->GetBidList().Entries(), member.bid) > 0;
}

std::optional<double> KnownAmount(TextView yuan) {
    return CStringToolkit::ParseNumber(yuan);
}

CString AmountText(TextView yuan) {
    // 1234567.89 yuan become 123.456789.
    return DblToStr(DataConvert::FloatRound2(StrToDouble(yuan) / kYuanPerUnit, kAmountPlaces));
}

bool IsSetLimit(TextView limit) {
    // A text that is not a number counts as 0, and so as no limit.
    return CStringToolkit::ParseNumber(limit).value_or(0) > 0;
}

std::optional<bool> IsOverLimit(TextView amount, TextView limit) {
    if (!IsSetLimit(limit)) return std::nullopt;
    const double bound = std::abs(StrToDouble(limit));
    // Both texts must be in units of ten thousand yuan. With a limit of 12, an amount of 12.000005
    // is within it, while 12.5 and -12.5 are both over.
    return DataConvert::Settled(std::abs(StrToDouble(amount)) - bound, bound) > kForgivenExcess;
}

std::optional<bool> IsOverLineLimit(TextView amount, TextView limit) {
    if (!IsSetLimit(limit)) return std::nullopt;
    // An amount equal to the limit is not over it, and a negative one never is, since a set limit
    // is above 0.
    return StrToDouble(amount) > StrToDouble(limit);
}

}  // namespace ledgerbridge

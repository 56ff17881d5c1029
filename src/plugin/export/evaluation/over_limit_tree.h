#pragma once

#include <optional>
#include <vector>

#include "platform/basewerk/project.h"
#include "platform/lattice/text_map.h"

// The trees behind the over-limit list. A level of a tree is a column of merged cells in the sheet.

namespace ledgerbridge {

/// What a node, or a member of one of its groups, stands for. All are borrowed, and any may be null.
struct AnalySubject {
    IProgram* program = nullptr;
    IProject* project = nullptr;
    /// A bid of `project`, or the entry of a bidder who has none there.
    IBidInfo* bid = nullptr;
};

struct AnalyInfoItem : AnalySubject {
    /// Counted from the sheet's first data row.
    int firstRow = 0;
    int lastRow = 0;
    /// The information key by which the members are grouped; each group has become a child.
    CString caption;
    InsertionMap<std::vector<AnalySubject>> groups;
    std::vector<AnalyInfoItem> children;
};

/// The programmes that a sheet lists: those of "输变电工程", or the others.
enum class ProgramFamily { RenovationAndRepair, Transmission };

/// Package type, package number, kind, voltage, programme, project. Stores in each bid its bidder's total
/// for the package (`PrjInfo::PackageTotal`).
void CollectOrdinaryItems(AnalyInfoItem& root, IModelRoot& model, ProgramFamily family, Edition edition);
/// Programme and project alone, whatever the family. Stores each bidder's total for the programme.
void CollectFlatItems(AnalyInfoItem& root, IModelRoot& model, Edition edition);
/// Purchase request, line, bidders. Stores each bidder's total for the line (`PrjInfo::LineTotal`).
void CollectOverLimitItems(AnalyInfoItem& root, IModelRoot& model, ProgramFamily family, Edition edition);

/// Depth first, without looking below a match.
std::vector<const AnalyInfoItem*> FindNodesByCaption(const AnalyInfoItem& node, TextView key);
std::vector<AnalyInfoItem*> CollectLeaves(AnalyInfoItem& node);

/// Adds a level below every leaf, grouping the member projects by one of their information items.
void GroupOverLimitLeaves(AnalyInfoItem& node, PrjInfo key);
/// Gives each node one child without a caption per group, for the group's first project.
void AddGroupLevel(const std::vector<AnalyInfoItem*>& nodes);

/// The entries of the project's bidders who have no bid there.
std::vector<IBidInfo*> BiddersWithoutBid(IProject& project);

/// Whether the member stands for an imported bid rather than for the entry of a bidder without one.
bool IsImportedBid(const AnalySubject& member);
/// A total in yuan as a bid holds it; nothing when the total is unknown (an empty text).
std::optional<double> KnownAmount(TextView yuan);
/// An amount in yuan as the sheets show it, and as limits are stated: in units of ten thousand.
CString AmountText(TextView yuan);
/// Whether a limit is set: a number above 0. Against any other there is no verdict.
bool IsSetLimit(TextView limit);
/// The test of the ordinary sheets: it ignores signs and forgives a tenth of a yuan. Nothing when the limit
/// is not set.
std::optional<bool> IsOverLimit(TextView amount, TextView limit);
/// The test of the "行超限" sheets: any excess counts. Nothing when the limit is not set.
std::optional<bool> IsOverLineLimit(TextView amount, TextView limit);

}  // namespace ledgerbridge

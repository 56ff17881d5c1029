#pragma once

#include <span>
#include <vector>

#include "platform/basewerk/project.h"
#include "platform/lattice/files.h"
#include "platform/spreadsheet/workbooks.h"
#include "plugin/export/evaluation/score_rules.h"

namespace ledgerbridge {

/// One programme, named by its package number. The projects are borrowed.
struct ProgrammeRecord {
    CString name;
    std::vector<IProject*> projects;
};

/// The programmes of one package type.
struct ProgrammeGroup {
    CString name;
    std::vector<ProgrammeRecord> programmes;
};

/// The scoring of one list of one project. The bids are borrowed.
struct ListKindEntry {
    ListKind kind = ListKind::All;
    std::vector<IBidInfo*> bids;
    /// One running score per bid.
    std::vector<double> totals;
};

/// One bidder in the projects of a package. The projects and their entries are borrowed.
struct BidderEntry {
    struct Listing {
        IProject* project;
        IBidInfo* bidder;
    };
    std::vector<Listing> listings;
    CString total;
    CString note;
};

/// The projects by their `PackageKey`.
using GroupMap = InsertionMap<std::vector<IProject*>>;
/// By the key of the package and the bidder's name.
using BidderEntries = InsertionMap<BidderEntry>;

/// Scores the unit prices of all bids in the model, stores the results there (see api/scores.h) and writes
/// "评分报告.zip": one check workbook per project, and the summary of the bidders' totals.
class CExportScoreReport {
public:
    CExportScoreReport(TextView outputFolder, TextView scoreType);

    /// Says nothing when it succeeds. A failure is shown and leaves an earlier package as it was; a run that
    /// scores no item at all writes no package.
    bool Run();

private:
    // score_calculation.cpp
    std::vector<ProgrammeGroup> CollectProjects();
    static CString BidderKey(const IProject& project, const IBidInfo& bidder);
    bool IsExcluded(const IProject& project, const IBidInfo& bidder) const;
    /// The bid of an entry of the project's bidders; null when the bidder is excluded.
    IBidInfo* ScoredBid(IProject& project, const IBidInfo& bidder) const;
    /// Gives the number of items scored.
    std::size_t ScoreProjectListKind(IProject& project, ListKindEntry& entry) const;
    // In both, null stands for a bid that lacks the item or gives it no price.
    double CalcBasePrice(std::span<IQuantityRecord* const> bidItems) const;
    void ScoreBids(std::span<IQuantityRecord* const> bidItems, double basePrice) const;
    void StoreProportionalScores(const std::vector<IProject*>& projects, ListKind kind) const;
    BidderEntries FillSummaryScores(const GroupMap& groupMap, ListKind kind) const;

    // score_project_book.cpp
    /// Adds the number of items scored, over all lists, to `scoredItems`.
    bool WriteProjectBook(TextView path, IProject& project, std::size_t& scoredItems) const;
    void WriteProjectSheet(IProject& project, const ListKindEntry& entry, spreadsheet::Sheet& sheet,
                           const spreadsheet::NamedFormats& formats) const;

    // score_report.cpp
    static WorkingFolder MakeTempFolder() { return WorkingFolder(); }
    static spreadsheet::NamedFormats DefineFormats(spreadsheet::Book& book);
    static CString FormatDateLine();
    bool ScoreProjects(const std::vector<ProgrammeGroup>& groups, const WorkingFolder& folder,
                       GroupMap& groupMap, std::size_t& scoredItems) const;
    bool WriteSummaryBook(const GroupMap& groupMap, const WorkingFolder& folder) const;
    bool ZipReport(const WorkingFolder& folder) const;

    CString outputFolder_;
    /// Borrowed; null when the host has no model.
    IModelRoot* model_;
    ScoreRule rule_;
    /// The excluded bidders by their keys, each with the reason.
    TextMap<CString> exclusions_;
};

/// The names of the cell formats of both kinds of workbook.
namespace score_format {
inline constexpr TextView kColumnHeader = L"列头";
inline constexpr TextView kTableHeader = L"表头";
inline constexpr TextView kTitle = L"标题";
inline constexpr TextView kCell = L"单元格";
inline constexpr TextView kCellRight = L"单元格向右";
inline constexpr TextView kCellLeft = L"单元格向左";
inline constexpr TextView kCellRed = L"单元格标红";
}  // namespace score_format

}  // namespace ledgerbridge

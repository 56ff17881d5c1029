/*
 * Offers the commands that score bids, list them beside their limits, compare prices and check
 * items against the key-bill library. A handler first makes sure that the data it needs is there,
 * then puts the settings from the command line into the project's information, and only then has
 * the session's host export the report. That order matters, because the exporter is not handed the
 * settings but finds them in the project. Scoring and the over-limit list cover all projects of
 * the workspace, while the others work on the session's one project.
 */
#include <algorithm>

#include "api/analyses.h"
#include "api/scores.h"
#include "host/cli/command.h"
#include "host/cli/session.h"
#include "host/services/evaluation/library_match.h"
#include "host/services/evaluation/offers.h"
#include "host/services/evaluation/warnings.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/files.h"
#include "platform/lattice/format.h"
#include "platform/spreadsheet/workbooks.h"

namespace ledgerbridge::host {
namespace {

// Kept as text because the project's information stores settings as text.
constexpr TextView kDefaultDeviationRange = L"10";
constexpr TextView kDefaultSamePriceRange = L"1";
/// The columns of the tender's items on a project's score sheet.
constexpr TextView kScoreGridName = L"工程量清单单价合理性评分表";

constexpr Parameter kMethod = {Parameter::Value, "--method",
                               "平均价法 (the default), 最低价法 or 区间平均价法"};
constexpr Parameter kBenchmark = {Parameter::Value, "--benchmark",
                                  "最高投标限价 (the default, if imported), 投标均价 or a bidder's name"};
constexpr Parameter kDeviationRange = {
    Parameter::Value, "--range", "Mark unit prices that deviate by more percent than this (default: 10)"};
// This has the same "--range" name as `kDeviationRange`, so a command can list only one of the
// two: the parser refuses an option added twice.
constexpr Parameter kSamePriceRange = {Parameter::Value, "--range",
                                       "Prices within this many percent count as the same (default: 1)"};
// It has no default: left out and not stored in the project, it stays empty, which `ApplyPercent`
// accepts.
constexpr Parameter kMinWeight = {Parameter::Value, "--min-weight",
                                  "Show only items that make up more percent of their report than this"};

Project& ProjectWithTender(Session& session) {
    Project& project = session.project();
    if (!HasBillItems(project, {}))
        throw CCoreException(L"the project has no tender list; \"import\" one first");
    return project;
}

// The tender is checked first, so a project with neither list nor bids is told to import the list,
// which has to come first.
Project& ProjectWithBids(Session& session) {
    Project& project = ProjectWithTender(session);
    if (project.GetBidList().GetCount() == 0) {
        throw CCoreException(
            L"the project " + project.GetProjectName() +
            L" has no bid to compare: \"import FILE --bidder NAME\" imports one in the phase "
            L"评标");
    }
    return project;
}

/// A setting comes from its option, else from the project's information, else from `fallback`. It is put
/// into the information, where the plug-in reads it, but not saved.
CString ApplySetting(Project& project, PrjInfo item, const Arguments& arguments, const Parameter& option,
                     TextView fallback) {
    const CString stored = project.GetProjectInfo().Get(item);
    // A stored value beats the fallback: with 15 in the project and no "--range", the result is 15
    // and not the default of 10 that the help names.
    const CString value = arguments.Get(option.name, stored.IsEmpty() ? fallback : TextView(stored));
    project.GetProjectInfo().Set(item, value);
    return value;
}

void ApplyPercent(Project& project, PrjInfo item, const Arguments& arguments, const Parameter& option,
                  TextView fallback = {}) {
    const CString value = ApplySetting(project, item, arguments, option, fallback);
    // Text that is no number becomes -1, so one comparison refuses both "abc" and "-3". Zero
    // passes, and so does an empty value, which means that nothing was set.
    if (!value.IsEmpty() && CStringToolkit::ParseNumber(value).value_or(-1) < 0) {
        throw CCoreException(Format(L"{} ({}) takes a number of percent, such as 5, not {}",
                                    CString::FromUtf8(option.name), ePrjInfoEnumToText(item), value));
    }
}

// Without a choice, the limit price is the benchmark if the project has one, else the mean of the
// bids. The mean is accepted without a look at the bids, so callers must have gone through
// `ProjectWithBids`. A stored choice is checked like a typed one, so a limit price that the
// project lacks is refused even when nobody typed it.
void ApplyBenchmark(Project& project, PrjInfo item, const Arguments& arguments) {
    const bool hasLimitPrice = HasBillItems(project, kLimitPriceId);
    const CString name = ApplySetting(project, item, arguments, kBenchmark,
                                      hasLimitPrice ? kLimitPriceBenchmark : kMeanBenchmark);
    const bool exists = name == kLimitPriceBenchmark
                            ? hasLimitPrice
                            : name == kMeanBenchmark || project.GetBidList().HasBidder(name);
    if (!exists) throw CCoreException(L"the project has no prices of the benchmark " + name);
}

/// After a run: a list that the project does not have is not scored, nor is any list of a project without a
/// scored bid, though the run writes their figures as 0; the figures that remain are known by their method.
void NoteScoredLists(Project& project, const CString& method) {
    const std::vector<IBidInfo*> bids = project.GetBidList().Entries();
    // One bid with a total over all lists is enough to count the project as scored.
    const bool scored = std::ranges::any_of(bids, [](const IBidInfo* bid) {
        return !bid->GetValue(score_key::ListScore(ListKind::All)).IsEmpty();
    });
    for (const ListKind kind : kScoredLists) {
        if (!scored || !HasList(project, kind)) ClearListTotals(project, kind);
    }
    // The method is emptied along with the figures, so that a project without scores names no
    // method.
    project.GetProjectInfo().SetValue(score_key::kMethod, scored ? method : CString());
}

/// A project's score sheet is an .xls sheet: the tender's columns, then a unit price and a score for each
/// bidder. A run that met a project with more bidders would fail after scoring the others.
void RequireRoomForBidders(Project& project) {
    const CtrlConfig* grid = Basewerk::GetCtrlCfgMgr().GetGridConfig(kScoreGridName);
    // Without a grid configuration the tender's columns count as none, and the check only bounds
    // the bidders' own columns.
    const std::size_t tenderColumns = grid ? grid->columns.size() : 0;
    const std::size_t room = static_cast<std::size_t>(spreadsheet::MostColumnsFor(L".xls"));
    // The comparison keeps the unsigned subtraction from wrapping round when the tender's columns
    // alone fill the sheet. Each bidder takes two columns, and an odd one left over is lost: with
    // room for 256 and 7 tender columns, 249 / 2 gives 124 bidders.
    const std::size_t most = room > tenderColumns ? (room - tenderColumns) / 2 : 0;
    const std::size_t bidders = project.GetBidders().Entries().size();
    if (bidders <= most) return;
    throw CCoreException(
        Format(L"the project {} has {} bidders, and its score sheet, an .xls sheet of {} "
               L"columns, holds at most {}: nothing was scored; \"remove-bidder NAME\" takes off a bidder "
               L"who need not be scored",
               project.GetProjectName(), bidders, room, most));
}

// One run scores every project, so whatever can be refused is refused before it starts. Afterwards
// the projects are saved on both paths: with their scores when the package was written, and with
// the scores forgotten when it was not.
void ExportScores(Session& session, const Arguments& arguments) {
    const CString method = arguments.Get(kMethod.name, eScoreTypeEnumToText(ScoreType::TrimmedMean));
    // Throws for a text that names no method, and lists the known ones. `BandMean` is the last
    // value tried, so a method added after it would not be found.
    const ScoreType type = Choose(method, eScoreTypeEnumToText, ScoreType::BandMean);
    Workspace& workspace = session.workspace();
    if (workspace.Projects().empty()) throw CCoreException(L"the workspace has no project to score");
    // Without them the plug-in would score no item, and every total would be 0.
    if (type != ScoreType::LowestPrice && !Basewerk::GetScoreParam().GetParams(method)) {
        throw CCoreException(L"the configuration has no parameters for " + method);
    }

    // All projects are checked before the first is scored, so that one with too many bidders does
    // not stop the run halfway.
    for (Project* project : workspace.Projects()) RequireRoomForBidders(*project);

    const CString folder = session.ChooseFolder();
    const CString package = folder + kScorePackageName;
    // The question is put only when the package exists. A No throws before the run, so the stored
    // scores stay as they were too.
    if (CFileToolkit::FileExist(package) && !AskYesNo(package + L" exists. Replace it?", L"评分报告"))
        throw CCoreException(package + L" was kept as it was: nothing was written");
    try {
        session.RequireWritten(
            package, [&] { session.host().exporter().ExportScoreReport(folder, method); },
            L"it needs the summary template 评标模板/评分表.xlsx and a folder that can be written", true);
    } catch (const CCoreException&) {
        // What the data shows may say why nothing could be scored; the weights of the run are not kept.
        const std::vector<CString> warnings = ScoreWarnings(workspace, false);
        // The run may have scored some projects before it failed; a score without its report is not kept.
        for (Project* project : workspace.Projects()) workspace.ForgetPackageScores(*project);
        // Saving follows the forgetting, so that no score of the failed run is left in the stored
        // project.
        for (Project* project : workspace.Projects()) project->Save();
        // The warnings are shown before the rethrow, so they stand above the error that ends the
        // command.
        for (const CString& warning : warnings) session.Warn(warning);
        throw;
    }
    // The warnings weigh what the run computed.
    const std::vector<CString> warnings = ScoreWarnings(workspace);
    // This has to follow the gathering of the warnings, because `NoteScoredLists` clears figures
    // that the run computed.
    for (Project* project : workspace.Projects()) {
        NoteScoredLists(*project, method);
        project->Save();
    }
    for (const CString& warning : warnings) session.Warn(warning);
    session.out() << "Wrote " << package << '\n';
}

void ExportOverLimit(Session& session, const Arguments&) {
    if (session.workspace().Projects().empty()) throw CCoreException(L"the workspace has no project to list");
    // No target is passed to the check here, unlike in `ExportPriceAnalysis`. The warnings below
    // appear only when this has not thrown.
    session.RequireSuccessMessage([&] { session.host().exporter().ExportXJSitu(); }, {},
                                  L"it needs its template in 评标模板, 超限一览表导出.xlsx (or "
                                  L"超限一览表导出_行业配网.xlsx for 行业配网), and one that can be opened");
    for (const CString& warning : LimitWarnings(session.workspace())) session.Warn(warning);
}

/// The columns of the analysis's widest sheet: its grid's benchmark columns, then the bid's columns once for
/// each bid.
std::size_t AnalysisColumnCount(Project& project, AnalysisType type) {
    // At least one bid is counted, so that the grid's own set of bid columns is included even when
    // no bid takes part in the analysis.
    const std::size_t bids = std::max<std::size_t>(1, project.GetBidList().GetAnalysisBids(type).size());
    std::size_t widest = 0;
    for (const ReportRelation& relation :
         Basewerk::GetRptRelMgr().GetReportRelations(RelationKey(project), Basewerk::CurrentPhase())) {
        // A relation that names no price analysis report adds no sheet and so no width.
        if (relation.Name(ReportVariant::PriceAnalysis).reportName.IsEmpty()) continue;
        const CtrlConfig* grid =
            Basewerk::GetCtrlCfgMgr().GetGridConfig(AnalysisGridName(project, relation.reportKey, type));
        if (!grid || grid->columns.empty()) continue;
        const std::vector<CtrlColumnConfig>& columns = grid->columns;
        // The share analysis may open with a column that is neither the benchmark's nor a bid's.
        std::size_t benchmark =
            type == AnalysisType::TotalPriceShare && !columns.front().fieldKey.StartsWith(L"招标") ? 1 : 0;
        while (benchmark < columns.size() && columns[benchmark].fieldKey.StartsWith(L"招标")) ++benchmark;
        // Columns before `benchmark` appear once and the rest repeat for each bid: 12 columns, 4
        // of them for the benchmark, and 5 bids give 4 + 8 * 5 = 44.
        widest = std::max(widest, benchmark + (columns.size() - benchmark) * bids);
    }
    // Stays 0 when no grid was found, and then `RequireRoomForColumns` lets any target pass.
    return widest;
}

// With the analysis type as a template argument, each instance has the plain signature that
// `Command::run` needs, and its settings can be looked up at compile time.
template <AnalysisType type>
void ExportPriceAnalysis(Session& session, const Arguments& arguments) {
    Project& project = ProjectWithBids(session);
    constexpr AnalysisSettings kSettings = AnalysisSettingsOf(type);
    ApplyBenchmark(project, kSettings.benchmark, arguments);
    ApplyPercent(project, kSettings.range, arguments, kDeviationRange, kDefaultDeviationRange);
    ApplyPercent(project, kSettings.weightThreshold, arguments, kMinWeight);

    const CString target = session.ChooseTarget(CString(kSettings.title) + L".xlsx");
    // The default name ends in .xlsx, but the user may choose another. This test comes before the
    // one for columns, whose limit depends on the extension.
    if (!IsWorkbook(target)) throw CCoreException(target + L" is no workbook: give an .xlsx or .xls file");
    RequireRoomForColumns(target, AnalysisColumnCount(project, type), kSettings.title);
    session.RequireSuccessMessage(
        [&] { session.host().exporter().ExportPriceAnalysis(&project, target, type); }, target);
}

// Needs a tender list but no bids, since it compares only the tender's items.
void ExportLibraryCheck(Session& session, const Arguments&) {
    Project& project = ProjectWithTender(session);
    session.host().importer().OpenKeyBillLibrary();
    // The style of the project decides which library is used, so a library imported for another
    // kind does not help here.
    Table& library =
        *session.workspace().GetKeyBillLibrary(LibraryKindOf(project.GetProjectInfo().GetStyle()));
    if (library.GetCount() == 0) {
        throw CCoreException(
            L"there is no key-bill library for this kind of project; \"import-library\" adds one");
    }
    // The counts are taken before the export but printed only after it has succeeded, so a failed
    // export prints no match figures.
    const MatchCounts counts = MatchAgainstLibrary(project, library);
    session.RequireSuccessMessage([&] { session.host().exporter().ExportStandardLibraryCheck(&project); });
    session.out() << counts.fullMatches << " of " << counts.items << " items match the library in full\n";
}

void ExportSamePrice(Session& session, const Arguments& arguments) {
    Project& project = ProjectWithBids(session);
    ApplyBenchmark(project, PrjInfo::SamePriceBenchmark, arguments);
    ApplyPercent(project, PrjInfo::SamePriceRange, arguments, kSamePriceRange, kDefaultSamePriceRange);
    // The benchmark and the range must be in the project before the prices are counted, and the
    // count must be done before the report on it is exported.
    session.host().samePrices().Count(project);
    session.RequireSuccessMessage([&] { session.host().exporter().ExportSamePriceAnalysis(&project); });
}

}  // namespace

// The examples use "-o", yet no parameter list has it: it is a global option, which handlers get
// at through the session. A parameter listed here is only accepted and stored by the parser; it
// takes effect when the handler looks it up by the same name.
std::vector<Command> EvaluationCommands() {
    return {
        {"export-scores",
         "Score the bids of every project, save the scores and write 评分报告.zip into a folder",
         "export-scores -o reports",
         {kMethod},
         ExportScores},
        {"export-over-limit",
         "List every bid beside 单项工程限价, 标包限价 and 行限价, which are set in 万元",
         "export-over-limit -o 超限一览表.xlsx",
         {},
         ExportOverLimit},
        {"export-deviation",
         "Compare each bid's unit prices with a benchmark",
         "export-deviation --range 15 -o 单价偏差分析报告.xlsx",
         {kBenchmark, kDeviationRange, kMinWeight},
         ExportPriceAnalysis<AnalysisType::UnitPriceDeviation>},
        {"export-share",
         "Compare each item's share of a bid with its share of a benchmark",
         "export-share --min-weight 1 -o 合价占比分析报告.xlsx",
         {kBenchmark, kDeviationRange, kMinWeight},
         ExportPriceAnalysis<AnalysisType::TotalPriceShare>},
        {"export-library-check",
         "Compare the tender's items with the key-bill library",
         "export-library-check -o reports/",
         {},
         ExportLibraryCheck},
        {"export-same-price",
         "Count the unit prices that each bid has in common with a benchmark",
         "export-same-price --benchmark 华源电力建设有限公司 -o reports/",
         {kBenchmark, kSamePriceRange},
         ExportSamePrice},
    };
}

}  // namespace ledgerbridge::host

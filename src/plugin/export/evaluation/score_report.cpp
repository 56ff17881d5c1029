/*
 * Produces the score report as one zip package, built in a temporary folder. `Run` collects the
 * projects, scores each one while writing its workbook, fills a copy of the summary template and
 * packs the folder. The steps depend on each other: the summary is made from scores that the
 * project workbooks' step left in the host's records, and from the map of packages it filled. A
 * step that fails stops the ones after it.
 */
#include "plugin/export/evaluation/score_report.h"

#include <ctime>
#include <set>

#include "api/scores.h"
#include "platform/basewerk/managers.h"
#include "platform/corvane/ui/window_system.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/format.h"
#include "platform/lattice/zip.h"
#include "plugin/export/evaluation/cells.h"
#include "plugin/export/export_steps.h"
#include "plugin/frame/activator.h"

namespace ledgerbridge {
namespace {

using spreadsheet::AlignH;
using spreadsheet::Sheet;

constexpr TextView kProjectBooksFolder = L"清单评分检查表";
constexpr TextView kSummaryTemplate = L"评分表.xlsx";

constexpr int kDateRow = 1;
constexpr int kCaptionRow = 2;

constexpr spreadsheet::NamedStyle kStyles[] = {
    {score_format::kColumnHeader, Bold(BoxedStyle(11, AlignH::Center))},
    {score_format::kTableHeader, Bold(BoxedStyle(12, AlignH::Center))},
    {score_format::kTitle, Bold(BoxedStyle(16, AlignH::Center))},
    {score_format::kCell, BoxedStyle(10, AlignH::Center)},
    {score_format::kCellRight, BoxedStyle(10, AlignH::Right)},
    {score_format::kCellLeft, BoxedStyle(10, AlignH::Left)},
    {score_format::kCellRed, Filled(Unwrapped(BoxedStyle(10, AlignH::General)), spreadsheet::Color::Red)},
};

ScoreRule ReadScoreRule(TextView scoreType) {
    ScoreRule rule{TextToeScoreTypeEnum(scoreType)};
    // A score type without stored parameters leaves `rule.params` at its default.
    if (const auto* texts = Basewerk::GetScoreParam().GetParams(scoreType))
        rule.params = ReadScoreParams(*texts);
    return rule;
}

/// `stem`.xls, or `stem`_2.xls and so on when that is taken. Case is ignored, as it is where the package
/// may be unpacked.
CString TakeFreePath(const CString& stem, std::set<CString>& taken) {
    CString name = stem;
    // The insertion is the test: it fails while the lower-case name is in use. If `a/B` is taken,
    // `a/b` becomes `a/b_2`, and the next one `a/b_3`, as the number is always put on the stem.
    // The stem holds the folders too, so equal names in different folders do not clash.
    for (int copy = 2; !taken.insert(name.Lower()).second; ++copy) name = Format(L"{}_{}", stem, copy);
    return name + L".xls";
}

/// The list that a sheet of the summary template is for.
std::optional<ListKind> ListOfSheet(const Sheet& sheet) {
    // Full-width brackets are turned into plain ones, so that a sheet name matches with either
    // kind.
    const CString name = sheet.name().Replaced(L"（", L"(").Replaced(L"）", L")");
    for (const ListKind kind : kScoredLists) {
        if (name == Format(L"打分({})", eImportBillTypeToText(kind))) return kind;
    }
    return std::nullopt;
}

// Values of the programme come from the first listing, as the listings of an entry share their
// package. A caption that is none of the four special ones is looked up in the programme's
// information.
CString SummaryCellText(const CString& caption, const BidderEntry& entry, int serial) {
    const auto& [project, bidder] = entry.listings.front();
    if (caption == L"序号") return DataConvert::Long2Text(serial);
    if (caption == L"总分") return entry.total;
    if (caption == ePrjInfoEnumToText(PrjInfo::Note)) return entry.note;
    if (caption == ePrjInfoEnumToText(PrjInfo::BidderName)) return bidder->GetValue(caption);
    return project->GetProgramInfo().GetValue(caption);
}

// The template's caption row decides what each column holds, so columns can be moved there without
// a change here. The serial number starts again in each column and also gives the row: serial 1
// goes into row 3, right below the captions.
void WriteSummaryRows(Sheet& sheet, const BidderEntries& entries, spreadsheet::Format* format) {
    for (int col = 0, end = sheet.lastCol(); col < end; ++col) {
        const CString caption =
            CCommToolkit::FilterBlankChar(spreadsheet::CellString(sheet, kCaptionRow, col));
        int serial = 0;
        for (const auto& [key, entry] : entries) {
            ++serial;
            sheet.writeStr(kCaptionRow + serial, col, SummaryCellText(caption, entry, serial), format);
        }
    }
}

}  // namespace

CExportScoreReport::CExportScoreReport(TextView outputFolder, TextView scoreType)
    : outputFolder_(CFileToolkit::FormatDirectory(outputFolder)),
      model_(GetModelRoot()),
      rule_(ReadScoreRule(scoreType)) {}

bool CExportScoreReport::Run() {
    const std::vector<ProgrammeGroup> groups = CollectProjects();
    const WorkingFolder folder = MakeTempFolder();
    GroupMap groupMap;
    std::size_t scoredItems = 0;
    const bool scored = folder.Exists() && ScoreProjects(groups, folder, groupMap, scoredItems);
    // Scoring nothing gets a message of its own and returns here, so the general message about a
    // failed save is not shown as well.
    if (scored && scoredItems == 0) {
        // A package of empty sheets and totals of 0 would read as a verdict.
        ShowMessage(L"没有可评分的清单项：无有效投标或投标均无单价，未导出评分报告！", L"提示");
        return false;
    }
    const bool written = scored && WriteSummaryBook(groupMap, folder) && ZipReport(folder);
    if (!written) ShowSaveResult(SaveResult::NotSaved);
    return written;
}

// Formats belong to the book they are added to, so this is called for each new book and the result
// is not shared between books.
spreadsheet::NamedFormats CExportScoreReport::DefineFormats(spreadsheet::Book& book) {
    spreadsheet::NamedFormats formats;
    spreadsheet::AddFormats(book, kStyles, formats);
    return formats;
}

CString CExportScoreReport::FormatDateLine() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // `tm_year` counts from 1900 and `tm_mon` from 0, so a month value of 4 is printed as 05.
    return Format(L"日期：{}/{:02}/{:02} {:02}:{:02}:{:02}", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

// Writes the workbook of each project and files the project under its package in `groupMap`. It
// stops at the first workbook that cannot be written, and `groupMap` is then incomplete.
bool CExportScoreReport::ScoreProjects(const std::vector<ProgrammeGroup>& groups, const WorkingFolder& folder,
                                       GroupMap& groupMap, std::size_t& scoredItems) const {
    // Shared by the whole run, because two groups or programmes can end up with the same folder
    // name.
    std::set<CString> takenPaths;
    for (const ProgrammeGroup& group : groups) {
        for (const ProgrammeRecord& programme : group.programmes) {
            for (IProject* project : programme.projects) {
                const LoadedProject loaded(*project);
                // No separator stands between the first two parts, so the folder's path has to end
                // in one.
                const CString stem = Format(L"{}{}/{}/{}/{}", folder.Path(), kProjectBooksFolder,
                                            SafeFileName(group.name), SafeFileName(programme.name),
                                            SafeFileName(project->GetProjectInfo().Get(PrjInfo::Name)));
                if (!WriteProjectBook(TakeFreePath(stem, takenPaths), *project, scoredItems)) return false;
                groupMap[PackageKey(*project)].push_back(project);
            }
        }
    }
    return true;
}

bool CExportScoreReport::WriteSummaryBook(const GroupMap& groupMap, const WorkingFolder& folder) const {
    // Works on a copy, so the template itself stays unchanged. The copy lies in the working folder
    // and is packed along with the project workbooks.
    const CString path = folder.CopyIn(Basewerk::GetPath(path_key::kEvaluationTemplates) + kSummaryTemplate);
    const spreadsheet::BookPtr book = spreadsheet::OpenBook(path);
    if (!book) return false;

    const spreadsheet::NamedFormats formats = DefineFormats(*book);
    for (Sheet* sheet : spreadsheet::Sheets(*book)) {
        // Any other sheet, such as one with notes, stays as the template has it.
        const std::optional<ListKind> kind = ListOfSheet(*sheet);
        if (!kind) continue;
        sheet->writeStr(kDateRow, 0, FormatDateLine(), formats.at(score_format::kCellLeft));
        // The entries are used up for this sheet at once, before the next sheet's list overwrites
        // the proportional scores.
        WriteSummaryRows(*sheet, FillSummaryScores(groupMap, *kind), formats.at(score_format::kCell));
    }
    return book->save(path);
}

bool CExportScoreReport::ZipReport(const WorkingFolder& folder) const {
    const CString package = folder.Path() + kScorePackageName;
    // Brought into native form so that its length can be cut from the paths of the files found
    // under it.
    const CString root = PathText(NativePath(folder.Path()));
    CLiteZipWrapper zip(package);
    if (!zip.Create()) return false;
    for (const CString& file : CFileToolkit::ReadDirectory(root, CFileToolkit::Depth::Recursive)) {
        // Names in the archive are relative to the folder: with a root of `/t/x/`, 5 characters
        // long, `/t/x/a/b.xls` is stored as `a/b.xls`.
        zip.ZipFile(file.Mid(root.GetLength()), file);
    }
    // The archive has to be closed before it is copied, as a zip's directory is written at the
    // end. With an empty output folder no folder is created, and the target is the bare package
    // name.
    return zip.Close() && (outputFolder_.IsEmpty() || CFileToolkit::CreateDirectoryW(outputFolder_)) &&
           CFileToolkit::CopyFileW(package, outputFolder_ + kScorePackageName);
}

}  // namespace ledgerbridge

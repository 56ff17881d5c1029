/*
 * Supplies the commands that import or check workbooks of libraries, owner materials, price
 * intervals, clarifications and item lists, and turns the plug-in's terse refusals into messages a
 * user can act on. ListCommands ties each command name to a handler, which takes the path from the
 * arguments, calls the host's importer, exporter or report service, and then prints row counts
 * read back from the workspace or project. Failures leave as CCoreException, while partial
 * problems become session warnings. Where the plug-in gives too little reason, the helpers open
 * the workbook a second time and compare it with the project. The interval and clarification
 * handlers save the project themselves, and only after the import has been accepted.
 */
#include <algorithm>
#include <optional>

#include "api/list_books.h"
#include "api/required_info.h"
#include "host/cli/command.h"
#include "host/cli/session.h"
#include "host/services/evaluation/offers.h"
#include "host/services/list_workbook.h"
#include "platform/basewerk/managers.h"
#include "platform/basewerk/toolkit.h"
#include "platform/crateline/package.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/format.h"
#include "platform/spreadsheet/workbooks.h"

namespace ledgerbridge::host {
namespace {

// Shared by the command table and the handlers: its name is also the key with which they fetch the
// path, so the two cannot drift apart. ImportList has its own FILE parameter, because it takes
// packages too.
constexpr Parameter kWorkbook = {Parameter::Required, "FILE", "A workbook (.xls, .xlsx)"};

CString NoWorkbook(const CString& file) {
    return file + L" cannot be read as a workbook of the format that its name promises";
}

/// Said only when the plug-in refuses a clarification without a reason of its own.
CString RefusedClarification(const CString& file) {
    return file + L" was refused as a clarification";
}

// Every type other than KeyBillLibrary selects the owner materials, so callers must pass one of
// these two library types and no other.
Table& LibraryTable(Workspace& workspace, ExcelType type, LibraryKind kind) {
    return *(type == ExcelType::KeyBillLibrary ? workspace.GetKeyBillLibrary(kind)
                                               : workspace.GetOwnerMaterialList(kind));
}

void PrintCount(Session& session, const CString& name, const Table& table) {
    session.out() << "  " << name << ": " << table.GetCount() << " rows\n";
}

// The libraries belong to the workspace and are imported with a null project; price intervals pass
// the project that receives them. Nothing is saved here, so a caller that changes a project has to
// save it afterwards.
void ImportTable(Session& session, const CString& file, Project* project, ExcelType type) {
    CString error;
    const bool imported = session.host().importer().ImportKeyBill(file, project, error, type, nullptr);
    // Throws on a refusal, so the code after ImportTable runs only for an imported table. The text
    // of NoWorkbook stands in when the importer leaves no reason in error.
    session.Require(imported, error, NoWorkbook(file));
}

// The type is a template argument, not a parameter, so that each instance has the plain handler
// signature that the command table stores.
template <ExcelType type>
void ImportLibrary(Session& session, const Arguments& arguments) {
    ImportTable(session, arguments.File(kWorkbook.name), nullptr, type);
    session.out() << "Imported " << eExcelTypeToText(type) << '\n';
    // The counts come from the stored tables after the import and not from the file, so they show
    // what the workspace now holds for each library sheet.
    for (const auto& [kind, name] : kLibrarySheets)
        PrintCount(session, name, LibraryTable(session.workspace(), type, kind));
}

void ShowLibrary(Session& session, const Arguments& arguments) {
    const bool materials = arguments.Has("--materials");
    IReportImport& importer = session.host().importer();
    // The chosen library is opened before the loop below reads its tables from the workspace; keep
    // this order.
    materials ? importer.OpenOwnerMaterialList() : importer.OpenKeyBillLibrary();

    const ExcelType type = materials ? ExcelType::OwnerMaterials : ExcelType::KeyBillLibrary;
    session.out() << eExcelTypeToText(type) << '\n';
    for (const auto& [kind, name] : kLibrarySheets) {
        Table& table = LibraryTable(session.workspace(), type, kind);
        PrintCount(session, name, table);
        for (const IQuantityRecord* record : table.Records()) {
            // The third column depends on the library: materials are told apart by their model,
            // key-bill items by their feature. A row prints as code, name, detail and unit with
            // tabs between them.
            const CString detail = record->GetValue(materials ? field::kModel : field::kFeature);
            session.out() << "    "
                          << Join({record->GetCode(), record->GetItemName(), detail, record->GetUnit()},
                                  L"\t")
                          << '\n';
        }
    }
}

// Prints one count for each report of the part. The part is the text of the PriceInterval type for
// intervals, and the clarification's own part for a clarification.
void PrintPart(Session& session, Project& project, const CString& part) {
    for (const CString& report : project.ReportsOf(part))
        PrintCount(session, report, project.GetQuantityMgr(part, report));
}

void ImportIntervals(Session& session, const Arguments& arguments) {
    Project& project = session.project();
    ImportTable(session, arguments.File(kWorkbook.name), &project, ExcelType::PriceInterval);
    // Reached only when ImportTable has not thrown, so a refused workbook is never followed by a
    // save.
    project.Save();
    session.out() << "Imported the price intervals\n";
    PrintPart(session, project, eExcelTypeToText(ExcelType::PriceInterval));
}

/// An item of the sheet 必填信息 that differs from the project's, with the command that gives the project the
/// clarification's value.
struct RequiredInfoDifference {
    // The text of the item as the set command expects it before the equals sign.
    CString key;
    // The value as read from the sheet, with its blanks kept; it may be empty.
    CString clarified;
    // The arguments from "set" on, without the program's name. Empty when the clarified value is
    // empty, which RequiredInfoCommands takes as the sign to give other advice.
    CString command;
};

/// Read as the import reads the sheet, compared without blanks.
std::vector<RequiredInfoDifference> RequiredInfoDifferences(Session& session, const CString& file,
                                                            Project& project) {
    // A book that cannot be opened, or one without the sheet, yields no differences.
    // ImportClarification then passes on the plug-in's own refusal instead of inventing advice.
    const spreadsheet::BookPtr book = spreadsheet::OpenBook(file);
    if (!book) return {};
    const spreadsheet::Sheet* sheet = FindRequiredInfoSheet(*book);
    if (!sheet) return {};
    const auto [tenderListId, programName, projectName] = ReadRequiredInfo(*sheet);
    // -p is needed only where the workspace has several projects.
    const CString ofProject =
        session.workspace().Projects().size() > 1 ? Format(L"-p {} ", project.id()) : CString();
    // Each row pairs the clarification's value with the project's, and target says whose item the
    // command sets. The programme's name is stored with the programme, so its command always
    // carries --programme; the other two use the project option, which may be empty.
    const struct {
        CString key;
        CString clarified;
        CString ours;
        CString target;
    } items[] = {
        {ePrjInfoEnumToText(PrjInfo::TenderListId), tenderListId,
         project.GetProjectInfo().Get(PrjInfo::TenderListId), ofProject},
        {eProgramEnumToText(ProgramInfo::Name), programName, project.GetProgramInfo().Get(ProgramInfo::Name),
         Format(L"--programme {} ", project.program().id())},
        {ePrjInfoEnumToText(PrjInfo::Name), projectName, project.GetProjectInfo().Get(PrjInfo::Name),
         ofProject},
    };
    std::vector<RequiredInfoDifference> differences;
    for (const auto& [key, clarified, ours, target] : items) {
        // Blanks are dropped on both sides for the comparison only: "A B" equals "AB" and is no
        // difference. The command below still carries the clarified value with its blanks.
        if (CCommToolkit::FilterBlankChar(clarified) == CCommToolkit::FilterBlankChar(ours)) continue;
        // An empty item differs too, but no command gives the project an empty one.
        const CString item = key + L"=" + clarified;
        // An item with a space is quoted so that a shell keeps it as one argument. In a workspace
        // with several projects, the value "A B" for project 3 gives: set -p 3 "KEY=A B". With a
        // single project and the value AB it is just: set KEY=AB.
        const CString word = item.Contains(L" ") ? L"\"" + item + L"\"" : item;
        differences.push_back({key, clarified, clarified.IsEmpty() ? CString() : L"set " + target + word});
    }
    return differences;
}

/// The commands that would make the project match the clarification's 必填信息, one a line.
CString RequiredInfoCommands(const std::vector<RequiredInfoDifference>& differences) {
    // Each entry starts with a line break, so the result can be appended straight to a message,
    // and no differences add nothing to it.
    CString lines;
    for (const auto& [key, clarified, command] : differences) {
        // No command can help with an empty value, so the user is sent to the workbook instead of
        // the project.
        if (command.IsEmpty()) {
            lines += Format(L"\nthe clarification's {} is empty; fill it in its sheet 必填信息", key);
            continue;
        }
        lines += Format(L"\n\"{}\" gives the project the clarification's {}", command, key);
    }
    return lines;
}

void ImportClarification(Session& session, const Arguments& arguments) {
    const CString file = arguments.File(kWorkbook.name);
    Project& project = session.project();
    // A question that nobody answers gets No, which here would replace the last clarification.
    const bool answerable =
        session.options().answers.yes || session.options().gui || session.console().prompt;

    CString error;
    // The flag --any-project is handed on to the importer, which then does not compare 必填信息; the
    // handler below likewise skips its search for differences.
    const bool imported = session.host().importer().ImportClary(file, &project, error, answerable, nullptr,
                                                                arguments.Has("--any-project"));
    try {
        session.Require(imported, error, RefusedClarification(file));
    } catch (const CCoreException& failure) {
        // Only a refusal for 必填信息 is mended by setting the project's items.
        const bool mismatch = !arguments.Has("--any-project") && error.Contains(L"必填信息不匹配");
        // The mismatch is recognised by the wording of the plug-in's error. If that wording
        // changes, the user still gets the refusal, but without the commands that would mend it.
        const std::vector<RequiredInfoDifference> differences =
            mismatch ? RequiredInfoDifferences(session, file, project)
                     : std::vector<RequiredInfoDifference>{};
        // The bare throw passes on the refusal unchanged when there is nothing to add to it.
        if (differences.empty()) throw;
        throw CCoreException(failure.GetMessage() + RequiredInfoCommands(differences) +
                             L"\nor --any-project imports it without comparing 必填信息");
    }
    // Must stay after the try block: both ways out of the handler throw, so only an accepted
    // clarification is saved.
    project.Save();
    const auto& all = project.GetClarificationMgr().items();
    // The clarification just imported is the last item, whether it was added or replaced the one
    // before, so the size is also its number. The call of back() relies on a successful import
    // leaving at least one item.
    session.out() << "Imported clarification " << all.size() << ", " << all.back().GetName() << '\n';
    PrintPart(session, project, all.back().Part());
}

void CheckClarification(Session& session, const Arguments& arguments) {
    const CString file = arguments.File(kWorkbook.name);
    const spreadsheet::BookPtr book = spreadsheet::OpenBook(file);
    if (!book) throw CCoreException(session.WithLoadFailure(NoWorkbook(file)));
    CString error;
    // The check gets a plain pointer; the book stays owned by this function and must outlive the
    // call.
    const bool passed = session.host().reports().CheckClaryBook(book.get(), &session.project(), error);
    session.Require(passed, error, RefusedClarification(file));
    session.out() << file << " has the form of a clarification\n";
    // The form alone is checked; the import compares 必填信息 with the project as well.
    if (const std::vector<RequiredInfoDifference> differences =
            RequiredInfoDifferences(session, file, session.project());
        !differences.empty()) {
        std::vector<CString> keys;
        // Invisible characters are made visible, since a value can differ from the project's by
        // nothing else and would then look the same in the warning.
        for (const RequiredInfoDifference& difference : differences) {
            keys.push_back(
                Format(L"{} \"{}\"", difference.key, CCommToolkit::ShowInvisibleChars(difference.clarified)));
        }
        // A warning and not a failure: the form has passed, which is all that this command
        // promises. The text tells the user in advance what the import would refuse.
        session.Warn(
            Format(L"its sheet 必填信息 names {}, which the project does not, so import-clarification "
                   L"refuses it{}",
                   Join(keys, L", "), RequiredInfoCommands(differences)));
    }
}

using list_book::kHeaderRow;
using list_book::kReportColumn;

/// What the first sheet of a list workbook names in C2 to C5, in the words of a refusal; empty for a book
/// that cannot be read.
CString NamedInListHead(const CString& file) {
    // The kind of file is tested first, so a package is not opened as a workbook. The book is kept
    // in a variable because the sheet is used for as long as the function runs.
    const spreadsheet::BookPtr book = IsWorkbook(file) ? spreadsheet::OpenBook(file) : nullptr;
    const spreadsheet::Sheet* const sheet = book ? book->getSheet(0) : nullptr;
    if (!sheet) return {};
    std::vector<CString> names;
    // Rows and columns count from 0 here, so rows 1 to 4 of column 2 are the cells C2 to C5.
    for (int row = 1; row <= 4; ++row) names.push_back(spreadsheet::CellText(*sheet, row, 2).Trimmed());
    return Format(L"its sheet {} names \"{}\" in C2 to C5", sheet->name(), Join(names, L" / "));
}

/// The first few codes, and how many there are.
CString SomeCodes(const std::vector<CString>& codes) {
    constexpr std::size_t kShown = 3;
    // The smaller of the two sizes keeps the end iterator within the vector. Five codes A to E
    // give "A, B, C and 2 more"; three give "A, B, C" with nothing after them.
    const std::vector<CString> shown(codes.begin(), codes.begin() + std::min(codes.size(), kShown));
    return Join(shown, L", ") +
           (codes.size() > kShown ? Format(L" and {} more", codes.size() - kShown) : CString());
}

// Only the item's code is stripped of blanks here, so the caller's code has to come without them
// to match. The empty part selects the tender list, not a clarification's.
bool TenderHasCode(Project& project, const CString& report, const CString& code) {
    // Without this test an empty code would match a tender item that has no code either.
    if (code.IsEmpty()) return false;
    return std::ranges::any_of(
        project.GetQuantityMgr({}, report).Records(),
        [&](const IQuantityRecord* item) { return CCommToolkit::FilterBlankChar(item->GetCode()) == code; });
}

/// The codes of the stored list's rows that match no item of the project's tender list.
std::vector<CString> UnmarkedCodes(Project& project, ListKind kind) {
    std::vector<CString> codes;
    // A stored list is kept under the text of the combined type even when its rows belong to other
    // reports. The report to search is therefore taken from each row's 所属报表.
    for (const IQuantityRecord* row :
         project.GetFlagList(kind, eProjectItemTypeToText(ItemType::Combined)).Records()) {
        const CString code = row->GetCode();
        if (!TenderHasCode(project, row->GetValue(L"所属报表"), code))
            codes.push_back(code.IsEmpty() ? CString(L"(no code)") : code);
    }
    return codes;
}

void PrintMarkedProjects(Session& session, const std::vector<Project*>& projects, ListKind kind) {
    for (Project* project : projects) {
        const int rows = project->GetFlagList(kind, eProjectItemTypeToText(ItemType::Combined)).GetCount();
        // The number of marked items is stored as text among the project's information, apart from
        // the list's rows, so the two numbers printed below can differ.
        const int marked = CStringToolkit::StrToIntW(project->GetProjectInfo().GetValue(ListCountKey(kind)));
        session.out() << "Marked project " << project->id() << ", " << project->GetProjectName()
                      << ", of programme " << project->program().id() << ": " << eImportBillTypeToText(kind)
                      << " of " << rows << " rows, " << marked << " items marked\n";
        // Rows that mark nothing do not fail the import; they are named in a warning after the
        // project's line, with the first codes as samples.
        if (const std::vector<CString> codes = UnmarkedCodes(*project, kind); !codes.empty()) {
            session.Warn(Format(L"{}: {} rows of the {} mark no item of the tender list: {}",
                                project->GetProjectName(), codes.size(), eImportBillTypeToText(kind),
                                SomeCodes(codes)));
        }
    }
}

std::vector<Project*> MarkedProjects(Session& session, ListKind kind) {
    // This vector is the function's own, so erasing from it leaves the workspace's projects as
    // they are.
    std::vector<Project*> projects = session.workspace().Projects();
    std::erase_if(projects, [&](const Project* project) { return !project->WasMarkedBy(kind); });
    return projects;
}

/// The plug-in passes over a list that names no project in silence, so the command looks at what it marked.
void ReportFlaggedProjects(Session& session, const CString& file, ListKind kind) {
    const std::vector<Project*> projects = MarkedProjects(session, kind);
    if (projects.empty()) {
        // Empty for a package, whose message then goes without the part on the first sheet.
        const CString head = NamedInListHead(file);
        throw CCoreException(
            file + L" lists no items for a project of this workspace" +
            (head.IsEmpty() ? CString() : L": " + head) +
            L"; C2 to C5 must hold the 标包类型, 包号, 工程名称 and 单项工程名称, and column D "
            L"each row's report");
    }
    PrintMarkedProjects(session, projects, kind);
}

/// The project that C2 to C5 of the sheet name, by the key by which the import finds it.
Project* ListedProject(Session& session, const spreadsheet::Sheet& sheet) {
    const CString named = ListProjectKeyOf(sheet);
    for (Project* project : session.workspace().Projects()) {
        const IProgramInfo& info = project->GetProgramInfo();
        // The key is built from the same four values as the cells hold: package type, package
        // number, programme name and project name. The first project whose key equals the sheet's
        // is taken; with none the result is null, which both callers test.
        if (ListProjectKey({info.Get(ProgramInfo::PackageType), info.Get(ProgramInfo::PackageNumber),
                            info.Get(ProgramInfo::Name), project->GetProjectName()}) == named)
            return project;
    }
    return nullptr;
}

// The captions are those of the building report in the project's style, whichever bill reports the
// project has.
CaptionFieldMap ListCaptions(Project& project) {
    return Basewerk::GetTrptAnalysisCfgMgr().GetCaptionFieldMap(eProjectItemTypeToText(ItemType::Building),
                                                                project.GetProjectInfo().GetStyle());
}

/// The column of the list's codes, by its caption as the plug-in maps it.
std::optional<int> CodeColumnOf(const spreadsheet::Sheet& sheet, const CaptionFieldMap& captions) {
    // Stays empty when no caption leads to the code field. The loop does not stop at a match, so
    // of several matching columns the last one visited counts.
    std::optional<int> codeColumn;
    for (const int col : sheet.usedCols(kHeaderRow)) {
        const CString caption = CCommToolkit::FilterBlankChar(spreadsheet::CellText(sheet, kHeaderRow, col));
        const auto mapped = captions.find(caption);
        // A caption that the map does not know stands for itself, so a column headed with the
        // field's own name is found too.
        if ((mapped == captions.end() ? caption : mapped->second) == field::kCode) codeColumn = col;
    }
    return codeColumn;
}

// A project has either one combined table or a building and an installation table. These are the
// names that column D of a list may hold for its rows to count.
std::vector<CString> BillReportsOf(const Project& project) {
    if (project.HasCombinedSubItemTable()) return {eProjectItemTypeToText(ItemType::Combined)};
    return {eProjectItemTypeToText(ItemType::Building), eProjectItemTypeToText(ItemType::Installation)};
}

/// Why a list that has rows of the project's reports marks no item: where its codes were looked for.
CString WhyNothingMarked(Project& project, const spreadsheet::Sheet& sheet,
                         const std::vector<std::pair<int, CString>>& rows) {
    // The causes are tested in the order in which each needs the one before: a column of codes,
    // then a tender list to search, then codes that match. The rows come from WhyListFailed,
    // already limited to the project's reports and not empty.
    const CaptionFieldMap captions = ListCaptions(project);
    const std::optional<int> codeColumn = CodeColumnOf(sheet, captions);
    if (!codeColumn) {
        std::vector<CString> names;
        // Collects each caption that would have been accepted, so the message can tell the user
        // what to write in the header.
        for (const auto& [caption, field] : captions) {
            if (field == field::kCode) names.push_back(caption);
        }
        // Row indexes count from 0 and the message counts from 1, hence the added 1. With a header
        // index of 5 the captions are in row 6 as a user sees it.
        return Format(
            L"row {} of its sheet {}, where the captions are read, has no column {} for the items' codes",
            kHeaderRow + 1, sheet.name(), Join(names, L" or "));
    }
    if (!HasBillItems(project, {})) {
        return Format(
            L"{} has no tender list yet, whose items a list marks; \"import\" one in the phase 招标 first",
            project.GetProjectName());
    }
    std::vector<CString> codes;
    bool known = false;
    for (const auto& [row, report] : rows) {
        const CString code = CCommToolkit::FilterBlankChar(spreadsheet::CellText(sheet, row, *codeColumn));
        codes.push_back(code.IsEmpty() ? CString(L"(no code)") : code);
        // Once one code is known the others are not looked up, but the loop runs on so that codes
        // holds every row for the count in the last message.
        known = known || TenderHasCode(project, report, code);
    }
    // The plug-in looks the codes up in the tender's report files, which may be damaged.
    if (known) {
        return Format(
            L"its codes are items of the tender list of {}, but the tender's report files could not be "
            L"read; \"import\" the tender list again in the phase 招标",
            project.GetProjectName());
    }
    // The first row of data is one below the header, and one more is added for counting from 1: a
    // header index of 5 gives "from row 7 on".
    return Format(
        L"none of the {} codes in column {} ({}) of its sheet {}, from row {} on, is an item of the "
        L"tender list of {}: {}",
        codes.size(), spreadsheet::ColumnName(*codeColumn),
        spreadsheet::CellText(sheet, kHeaderRow, *codeColumn).Trimmed(), sheet.name(), kHeaderRow + 2,
        project.GetProjectName(), SomeCodes(codes));
}

/// Why the plug-in refused a list workbook: it says only that it did.
CString WhyListFailed(Session& session, const CString& file, ListKind kind) {
    const spreadsheet::BookPtr book = spreadsheet::OpenBook(file);
    const spreadsheet::Sheet* const sheet = book ? book->getSheet(0) : nullptr;
    // If a project was written before the failure, the messages that say nothing was marked or
    // changed would be untrue, so only the general message is used.
    const bool written = std::ranges::any_of(session.workspace().Projects(),
                                             [](const Project* project) { return project->WasWritten(); });
    Project* const project = sheet ? ListedProject(session, *sheet) : nullptr;
    // Both this and the project above depend on the sheet being there; without it the function
    // falls through to the general message.
    const bool otherForm = sheet && sheet->name() != eImportBillTypeToText(kind);
    // A workbook of another list, the other kind's above all, is told the command that takes it.
    if (const std::optional<ListWorkbook> list =
            otherForm && !written ? RecogniseListWorkbook(file) : std::nullopt) {
        return Format(L"{} is a {}, which \"{}\" imports; nothing was marked", file, list->name,
                      list->command);
    }
    // From here on the sheet exists, has the right name, names a project of the workspace, and
    // nothing was written. The more exact reasons below rely on all four.
    if (!sheet || otherForm || written || !project) {
        return file + L" could not be imported; is it a workbook whose first sheet is named " +
               eImportBillTypeToText(kind) + L"?";
    }
    const std::vector<CString> reports = BillReportsOf(*project);
    std::vector<std::pair<int, CString>> rows;
    for (const int row : sheet->usedRows()) {
        const CString report =
            CCommToolkit::FilterBlankChar(spreadsheet::CellText(*sheet, row, kReportColumn));
        // Rows up to and including the header are passed over. The report is kept beside the row's
        // index, because the code has to be looked up in that very report.
        if (row > kHeaderRow && std::ranges::count(reports, report) > 0) rows.emplace_back(row, report);
    }
    if (rows.empty()) {
        return Format(
            L"{} stores no row, and the {} of that project stays as it was: {}, a project of this "
            L"workspace, but from row 7 on no cell of column D (所属报表) names one of its bill reports",
            file, eImportBillTypeToText(kind), NamedInListHead(file));
    }
    return Format(L"{} marks no item, and the {} and the marks of that project stay as they were: {}", file,
                  eImportBillTypeToText(kind), WhyNothingMarked(*project, *sheet, rows));
}

/// The plug-in passes over a row whose column D names none of the project's bill reports; the rows of a
/// stored list that have a code are named.
void WarnOfStrayRows(Session& session, const CString& file, ListKind kind) {
    const spreadsheet::BookPtr book = spreadsheet::OpenBook(file);
    const spreadsheet::Sheet* const sheet = book ? book->getSheet(0) : nullptr;
    Project* const project = sheet ? ListedProject(session, *sheet) : nullptr;
    // A project that this kind of list has not marked has no stored list to speak of, so there is
    // nothing to warn about.
    if (!project || !project->WasMarkedBy(kind)) return;
    const std::optional<int> codeColumn = CodeColumnOf(*sheet, ListCaptions(*project));
    if (!codeColumn) return;
    const std::vector<CString> reports = BillReportsOf(*project);
    std::vector<CString> codes;
    for (const int row : sheet->usedRows()) {
        const CString code = CCommToolkit::FilterBlankChar(spreadsheet::CellText(*sheet, row, *codeColumn));
        const CString report =
            CCommToolkit::FilterBlankChar(spreadsheet::CellText(*sheet, row, kReportColumn));
        // The opposite choice to the one in WhyListFailed: here the rows whose report is not among
        // the project's are kept.
        if (row > kHeaderRow && !code.IsEmpty() && std::ranges::count(reports, report) == 0)
            codes.push_back(code);
    }
    if (codes.empty()) return;
    session.Warn(
        Format(L"{}: {} rows of the {} name none of its bill reports ({}) in column D (所属报表), "
               L"and were not imported: {}",
               project->GetProjectName(), codes.size(), eImportBillTypeToText(kind), Join(reports, L" or "),
               SomeCodes(codes)));
}

/// A zip of list workbooks is no package, whatever its name; the plug-in would say only that it failed.
void RequirePackage(const CString& file) {
    const auto package = Crateline::CreateFileVisitor();
    // The result is kept so that the visitor is closed on both paths, before the function returns
    // or throws.
    const bool opened = package->Open(file);
    package->Close();
    if (opened) return;
    throw CCoreException(
        file +
        L" is neither a workbook nor a package: import-list takes a key list or, with --random, a "
        L"random list (.xls, .xlsx), or the package (.tar) that holds 随机清单.zip; the workbooks of a "
        L"zip are imported one by one, after it is unpacked");
}

void ImportList(Session& session, const Arguments& arguments) {
    const CString file = arguments.File("FILE");
    const bool package = !IsWorkbook(file);
    // A package is always taken as random lists, with or without --random; a workbook is a key
    // list unless the flag is given.
    const ListKind kind = package || arguments.Has("--random") ? ListKind::Random : ListKind::Key;
    IReportExport& exporter = session.host().exporter();
    if (package) {
        RequirePackage(file);
        try {
            // A failure here may come after some projects were marked, so the handler prints those
            // before it throws its own message.
            session.RequireSuccessMessage([&] { exporter.ImportFlagBillsFromPackage(file, kind); });
        } catch (const CCoreException&) {
            // Some workbooks may have been imported before another failed.
            PrintMarkedProjects(session, MarkedProjects(session, kind), kind);
            throw CCoreException(file +
                                 L" was not imported in full, for the reasons above: each workbook in it "
                                 L"must be a 随机清单 (.xls) whose C2 to C5 name a project of this "
                                 L"workspace, and whose codes are items of its tender list");
        }
    } else if (!exporter.ImportFlagBill(file, kind)) {
        throw CCoreException(session.WithLoadFailure(WhyListFailed(session, file, kind)));
    }
    // Throws when no project was marked, so an import that did nothing does not end as a success.
    // It runs for packages as well.
    ReportFlaggedProjects(session, file, kind);
    // Left out for packages, because it opens the file itself as a workbook.
    if (!package) WarnOfStrayRows(session, file, kind);
}

}  // namespace

// Each entry gives the name, the summary, an example, the parameters and the handler. The flags
// are spelled here and again in the handlers' calls of Has, so the two spellings must be changed
// together.
std::vector<Command> ListCommands() {
    return {
        {"import-library",
         "Replace the workspace's key-bill library (关键清单库)",
         "import-library 关键清单库.xlsx",
         {kWorkbook},
         ImportLibrary<ExcelType::KeyBillLibrary>},
        {"import-materials",
         "Replace the workspace's list of owner-supplied materials (甲供物资清单)",
         "import-materials 甲供物资清单.xlsx",
         {kWorkbook},
         ImportLibrary<ExcelType::OwnerMaterials>},
        {"show-library",
         "Show the stored key-bill library or material list",
         "show-library --materials",
         {{Parameter::Flag, "--materials", "The owner-supplied materials, not the key-bill library"}},
         ShowLibrary},
        {"import-intervals",
         "Import a project's price intervals (价格区间表)",
         "import-intervals 价格区间表.xlsx",
         {kWorkbook},
         ImportIntervals},
        {"import-clarification",
         "Add a clarification (澄清文件); with --no it replaces the last one",
         "import-clarification 第一次澄清.xlsx --yes",
         {kWorkbook,
          {Parameter::Flag, "--any-project", "Do not compare the sheet 必填信息 with the project"}},
         ImportClarification},
        {"check-clarification",
         "Check the form of a clarification, and import nothing",
         "check-clarification 第一次澄清.xlsx",
         {kWorkbook},
         CheckClarification},
        {"import-list",
         "Mark the items of a key list (关键清单) or a random list (随机清单) in the project that it names",
         "import-list 关键清单.xlsx",
         {{Parameter::Required, "FILE", "A workbook, or a package that holds random lists"},
          {Parameter::Flag, "--random", "The workbook is a random list"}},
         ImportList},
    };
}

}  // namespace ledgerbridge::host

/*
 * Reads key or random lists from workbooks, either one named file or those that a package holds,
 * and puts their marks on the tender reports of the projects they name. ImportListBook finds a
 * workbook's project; ImportList groups the rows by report, looks their codes up in the tender,
 * and only then refills the stored list and flags the reports, so a refused workbook leaves both
 * as they were. Outcomes gather in error_, notes_ and imported_, which are not reset between
 * calls, so an object carries a failure into its next import. PackageMessage turns them into the
 * text shown for a package.
 */
#include "plugin/import/lists/import_flag_bill.h"

#include "api/list_books.h"
#include "platform/basewerk/toolkit.h"
#include "platform/corvane/ui/window_system.h"
#include "platform/crateline/package.h"
#include "platform/lattice/files.h"
#include "platform/lattice/format.h"
#include "platform/lattice/zip.h"
#include "platform/spreadsheet/workbooks.h"
#include "plugin/frame/activator.h"
#include "plugin/import/lists/report_flags.h"

namespace ledgerbridge {
namespace {

using spreadsheet::Sheet;
using RowGroups = CImportFlagBill::RowGroups;

using list_book::kHeaderRow;
using list_book::kReportColumn;

// Captions, report names and codes are read through here, so blanks typed in a cell do not keep
// them from matching.
CString ReadCellText(const Sheet& sheet, int row, int col) {
    return CCommToolkit::FilterBlankChar(spreadsheet::CellText(sheet, row, col));
}

// Never empty, which ImportList relies on when it takes the front one for the caption map. A
// project with a combined table has one report, others have two.
std::vector<CString> BillReportsOf(const IProject& project) {
    if (project.HasCombinedSubItemTable()) return {eProjectItemTypeToText(ItemType::Combined)};
    return {eProjectItemTypeToText(ItemType::Building), eProjectItemTypeToText(ItemType::Installation)};
}

/// A caption that the map lacks names its own field.
std::vector<std::pair<int, CString>> ReadColumnFields(const Sheet& sheet, const CaptionFieldMap& captions) {
    std::vector<std::pair<int, CString>> fields;
    for (const int col : sheet.usedCols(kHeaderRow)) {
        const CString caption = ReadCellText(sheet, kHeaderRow, col);
        // The report's name is left out because RefillItemList writes it from the group; a column
        // without a caption has no field to go to.
        if (caption.IsEmpty() || caption == CImportFlagBill::kReportField) continue;
        const auto mapped = captions.find(caption);
        fields.emplace_back(col, mapped == captions.end() ? caption : mapped->second);
    }
    return fields;
}

/// Replaces the list's records.
void RefillItemList(IQuantityMgr& list, const RowGroups& groups) {
    list.Clear();
    for (const auto& [report, rows] : groups) {
        for (const CImportFlagBill::ListRow& row : rows) {
            IQuantityRecord& record = list.AppendRecord();
            for (const auto& [field, value] : row) record.SetValue(field, value);
            // Set last, so that it holds the group's name even if a column was mapped to the same
            // field.
            record.SetValue(CImportFlagBill::kReportField, report);
        }
    }
}

/// The rows that belong to one of the reports, by report; none of them when no row does.
RowGroups ReadListRows(const Sheet& sheet, const std::vector<std::pair<int, CString>>& fields,
                       const std::vector<CString>& reports) {
    RowGroups groups;
    // Each report gets a group, even if it stays empty: Find then tells whether a cell names one
    // of the reports, here and later in StrayCodes.
    for (const CString& report : reports) groups[report] = {};

    bool taken = false;
    for (const int row : sheet.usedRows()) {
        auto* group = groups.Find(ReadCellText(sheet, row, kReportColumn));
        if (row <= kHeaderRow || !group) continue;
        CImportFlagBill::ListRow& values = group->emplace_back();
        for (const auto& [col, field] : fields) values.emplace_back(field, ReadCellText(sheet, row, col));
        taken = true;
    }
    // With the empty groups still in it the map would not be empty, and ImportList's test for a
    // workbook without rows would miss it.
    return taken ? groups : RowGroups();
}

/// The codes of the rows that name none of the reports in their report column, and so are not read.
std::vector<CString> StrayCodes(const Sheet& sheet, const std::vector<std::pair<int, CString>>& fields,
                                const RowGroups& groups) {
    const auto code = std::ranges::find(fields, CString(field::kCode), &std::pair<int, CString>::second);
    std::vector<CString> codes;
    if (code == fields.end()) return codes;
    for (const int row : sheet.usedRows()) {
        const CString text = ReadCellText(sheet, row, code->first);
        if (row > kHeaderRow && !text.IsEmpty() && !groups.Find(ReadCellText(sheet, row, kReportColumn)))
            codes.push_back(text);
    }
    return codes;
}

CString CodeOf(const CImportFlagBill::ListRow& row) {
    const auto code = std::ranges::find(row, CString(field::kCode), &std::pair<CString, CString>::first);
    return code == row.end() ? CString() : code->second;
}

ListKeys CollectRowKeys(const RowGroups& groups) {
    ListKeys keys;
    for (const auto& [report, rows] : groups) {
        // A report gets an entry only with its first row, so reports with empty groups are absent
        // here. A row without a code adds an empty one.
        for (const CImportFlagBill::ListRow& row : rows) keys[report].insert(CodeOf(row));
    }
    return keys;
}

/// The codes of the rows that mark nothing, "（无编码）" for a row without one.
std::vector<CString> UnlistedCodes(const RowGroups& groups, const ListKeys& listed) {
    std::vector<CString> codes;
    for (const auto& [report, rows] : groups) {
        const CodeSet& found = ValueOrDefault(listed, report);
        for (const CImportFlagBill::ListRow& row : rows) {
            const CString code = CodeOf(row);
            if (!found.contains(code)) codes.push_back(code.IsEmpty() ? CString(L"（无编码）") : code);
        }
    }
    return codes;
}

/// The first few of the codes, and how many there are.
CString SomeCodes(const std::vector<CString>& codes) {
    // Five codes A to E give “A、B、C等5个”, while exactly three give “A、B、C” without a count.
    constexpr std::size_t kShown = 3;
    const std::vector<CString> shown(codes.begin(), codes.begin() + std::min(codes.size(), kShown));
    return Join(shown, L"、") + (codes.size() > kShown ? Format(L"等{}个", codes.size()) : CString());
}

ListKeys CollectListKeys(IQuantityMgr& list) {
    ListKeys keys;
    for (const IQuantityRecord* record : list.Records())
        keys[record->GetValue(CImportFlagBill::kReportField)].insert(record->GetCode());
    return keys;
}

/// Where the codes of rows that mark nothing were read, in the words of a refusal.
CString WhyNothingMarked(const Sheet& sheet, const std::vector<std::pair<int, CString>>& fields,
                         const CaptionFieldMap& captions, const std::vector<CString>& unlisted,
                         const CString& projectName) {
    const auto code = std::ranges::find(fields, CString(field::kCode), &std::pair<int, CString>::second);
    if (code == fields.end()) {
        std::vector<CString> names;
        for (const auto& [caption, field] : captions) {
            if (field == field::kCode) names.push_back(L"“" + caption + L"”");
        }
        // Row indexes count from zero and the message from one: a header at index 4 would be shown
        // as row 5, and its data as starting at row 6.
        return Format(L"工作表“{}”第{}行中没有列名{}，读不到项目编码", sheet.name(), kHeaderRow + 1,
                      names.empty() ? CString(L"“项目编码”") : Join(names, L"或"));
    }
    return Format(L"工作表“{}”{}列“{}”第{}行起的{}个编码都不在{}的招标工程量清单中：{}", sheet.name(),
                  spreadsheet::ColumnName(code->first), ReadCellText(sheet, kHeaderRow, code->first),
                  kHeaderRow + 2, unlisted.size(), projectName, SomeCodes(unlisted));
}

}  // namespace

CImportFlagBill::CImportFlagBill(CString path, ListKind kind)
    : path_(std::move(path)),
      model_(GetModelRoot()),
      trptService_(GetActivator() ? GetActivator()->getTrptService() : nullptr),
      kind_(kind) {}

// Only error_ decides: a workbook whose project is not in the model leaves just a note, so the
// result can still be true. path_ plays no part, and no message is shown.
bool CImportFlagBill::ImportFile(const CString& workbook) {
    ImportListBooks({workbook});
    return error_.IsEmpty();
}

void CImportFlagBill::ImportFromPackage() {
    const WorkingFolder folder;
    const std::vector<CString> books = ExtractRandomLists(folder.Path());
    // A package that holds no list has nothing to import, which is no success.
    if (books.empty() && error_.IsEmpty()) error_ = kNoListBooks;
    // Runs after a failure too, so the whole lists of a damaged zip are still imported; the
    // message then names the failure and not a success.
    ImportListBooks(books, folder.Path());
    ShowMessage(PackageMessage(), L"提示");
}

/// Success is said only once a list has marked items; what was left out follows, a workbook to a line.
CString CImportFlagBill::PackageMessage() const {
    std::vector<CString> lines;
    if (error_.IsEmpty() && imported_ > 0) {
        lines.push_back(L"导入成功！");
    } else if (error_.IsEmpty()) {
        lines.push_back(CString(kNothingImported));
    } else if (std::ranges::none_of(notes_, [&](const CString& note) { return note.Contains(error_); })) {
        // Refuse puts its reason in both error_ and a note, and the bare text of Fail begins the
        // note written beside it. The line is therefore added only when no note has it, as for a
        // package without a list.
        lines.push_back(error_);
    }
    lines.insert(lines.end(), notes_.begin(), notes_.end());
    return Join(lines, L"\n");
}

void CImportFlagBill::Refuse(const CString& name, const CString& why) {
    if (error_.IsEmpty()) error_ = why;
    Note(name, why);
}

/// A package may come without the zip. Of a zip that is damaged, the entries that are whole still count.
std::vector<CString> CImportFlagBill::ExtractRandomLists(const CString& folder) {
    const auto package = Crateline::CreateFileVisitor();
    const bool extracted = package->Open(path_) && package->ExtractAll(folder);
    package->Close();
    if (!extracted) {
        Fail();
        Note(CFileToolkit::GetFileLogicName(path_), L"加载文件失败，不是可以打开的项目文件包");
        return {};
    }

    // The name is appended directly, so the folder's path must end with a separator. Unzipping
    // into the same folder lets one recursive listing find loose and zipped lists alike.
    const CString zip = folder + L"随机清单.zip";
    if (CFileToolkit::FileExist(zip) && !CLiteUnzipWrapper(zip, folder).UnzipAll()) {
        Fail();
        Note(L"随机清单.zip", L"加载文件失败，压缩包已损坏，只导入其中完好的文件");
    }

    std::vector<CString> files = CFileToolkit::ReadDirectory(folder, CFileToolkit::Depth::Recursive);
    const ProjectMap projects = MapProjectItems();
    // std::erase_if applies the test exactly once to each file, which matters because it also
    // writes notes. A refused .xlsx sets error_ here, which keeps ImportFromPackage from giving
    // kNoListBooks as the reason.
    std::erase_if(files, [&](const CString& file) {
        const CString extension = CFileToolkit::LowerExtension(file);
        if (extension == L".xls") return false;
        // The package's own files are no lists; a workbook of another format is one that is left out.
        if (extension == L".xlsx") LeaveOutOtherFormat(file, file.Mid(folder.GetLength()), projects);
        return true;
    });
    return files;
}

/// Only .xls lists are imported from a package. One that names a project of the model is a list that the
/// user meant to be kept, so leaving it out is a failure; any other is a note.
void CImportFlagBill::LeaveOutOtherFormat(const CString& path, const CString& name,
                                          const ProjectMap& projects) {
    constexpr TextView kLeftOut = L"只导入.xls格式的随机清单，未导入";
    const spreadsheet::BookPtr book = spreadsheet::OpenBook(path);
    const Sheet* const sheet = book ? book->getSheet(0) : nullptr;
    IProject* const project = sheet && sheet->name() == eImportBillTypeToText(kind_)
                                  ? ValueOrDefault(projects, ListProjectKeyOf(*sheet))
                                  : nullptr;
    if (!project) return Note(name, CString(kLeftOut));
    const CString projectName = project->GetProjectInfo().Get(PrjInfo::Name);
    Refuse(name, Format(L"{0}，{1}原有的{2}未改动：它的C2至C5对应{1}，请另存为.xls格式后再导入", kLeftOut,
                        projectName, eImportBillTypeToText(kind_)));
}

void CImportFlagBill::ImportListBooks(const std::vector<CString>& files, const CString& folder) {
    const ProjectMap projects = MapProjectItems();
    for (const CString& file : files) {
        const CString name = folder.IsEmpty() || !file.StartsWith(folder)
                                 ? CFileToolkit::GetFileLogicName(file)
                                 : file.Mid(folder.GetLength());
        ImportListBook(file, name, projects);
    }
}

// Without a model the map is empty, so a readable list ends as one that names no project.
CImportFlagBill::ProjectMap CImportFlagBill::MapProjectItems() const {
    ProjectMap projects;
    if (!model_) return projects;
    for (IProgram* program : model_->GetPrograms()) {
        const IProgramInfo& info = program->GetInfo();
        for (IProject* project : program->GetProjects()) {
            // The four parts and their order must match what ListProjectKeyOf takes from a sheet,
            // as the two keys are compared whole.
            projects[ListProjectKey({info.Get(ProgramInfo::PackageType), info.Get(ProgramInfo::PackageNumber),
                                     info.Get(ProgramInfo::Name),
                                     project->GetProjectInfo().Get(PrjInfo::Name)})] = project;
        }
    }
    return projects;
}

void CImportFlagBill::ImportListBook(const CString& path, const CString& name, const ProjectMap& projects) {
    const spreadsheet::BookPtr book = spreadsheet::OpenBook(path);
    const Sheet* const sheet = book ? book->getSheet(0) : nullptr;
    const CString listName = eImportBillTypeToText(kind_);
    if (!sheet) {
        Fail();
        return Note(name, L"加载文件失败，不能作为工作簿打开");
    }
    if (sheet->name() != listName) {
        Fail();
        return Note(name, Format(L"加载文件失败，第一个工作表名为“{}”，不是“{}”", sheet->name(), listName));
    }
    // A package may hold the lists of other projects too.
    const CString key = ListProjectKeyOf(*sheet);
    if (IProject* project = ValueOrDefault(projects, key)) return ImportList(*sheet, *project, name);
    Note(name, Format(L"C2至C5所写的“{}”不对应任何一个单项工程，未导入", key));
}

void CImportFlagBill::ImportList(const Sheet& sheet, IProject& project, const CString& name) {
    const LoadedProject loaded(project);
    const std::vector<CString> reports = BillReportsOf(project);
    // The first report's map serves the whole sheet, so in a project with two reports the rows of
    // both are read by the same captions.
    const CaptionFieldMap captions = Basewerk::GetTrptAnalysisCfgMgr().GetCaptionFieldMap(
        reports.front(), project.GetProjectInfo().GetStyle());
    const CString listName = eImportBillTypeToText(kind_);
    const CString projectName = project.GetProjectInfo().Get(PrjInfo::Name);
    const auto fields = ReadColumnFields(sheet, captions);
    const RowGroups groups = ReadListRows(sheet, fields, reports);
    // The workbook is meant for this project, so a list that keeps nothing of it is a failure.
    if (groups.empty()) {
        return Refuse(name,
                      Format(L"{0}没有一行可导入，{1}原有的{0}未改动：工作表“{2}”第{3}行起，{4}列“{5}”"
                             L"中没有一行是{6}",
                             listName, projectName, sheet.name(), kHeaderRow + 2,
                             spreadsheet::ColumnName(kReportColumn), kReportField, Join(reports, L"或")));
    }

    // Nor is one that would mark nothing: it would take the marks of the list before it.
    CString unreadable;
    // No value means that a report's data could not be read, an empty result that it was read but
    // no code matched; the two are refused with different reasons. Nothing has been written so
    // far, so both leave the old list whole.
    const std::optional<ListKeys> found =
        ReportFlagger(project, kind_, trptService_).FindListed(CollectRowKeys(groups), reports, unreadable);
    if (!found) {
        return Refuse(name, Format(L"加载文件失败，{}原有的{}未改动：招标报表“{}”的数据文件无法读取",
                                   projectName, listName, unreadable));
    }
    const ListKeys& listed = *found;
    const std::vector<CString> unlisted = UnlistedCodes(groups, listed);
    if (listed.empty()) {
        const CString where = WhyNothingMarked(sheet, fields, captions, unlisted, projectName);
        return Refuse(name,
                      Format(L"{0}没有标记任何一项，{1}原有的{0}未改动：{2}", listName, projectName, where));
    }

    // One list holds the records of all the reports under the combined type, even in a project
    // with separate reports; the report field tells them apart.
    IQuantityMgr& list = project.GetFlagList(kind_, eProjectItemTypeToText(ItemType::Combined));
    RefillItemList(list, groups);
    // Must follow the refill, as the keys to mark are taken from the list's records. The project
    // is saved whatever the outcome, since its list has been replaced by then.
    const bool flagged = FlagItemReports(list, project);
    project.Save();
    // FlagItemReports has already set the error, so only the note is added, and the list is not
    // counted as imported.
    if (!flagged) return Note(name, L"加载文件失败，招标报表数据无法读写，标记未全部写入");
    ++imported_;
    if (!unlisted.empty()) {
        Note(name, Format(L"有{}行的编码不在{}的招标工程量清单中，未标记：{}", unlisted.size(), projectName,
                          SomeCodes(unlisted)));
    }
    if (const std::vector<CString> strays = StrayCodes(sheet, fields, groups); !strays.empty()) {
        Note(name, Format(L"有{}行的{}列“{}”不是{}，未导入：{}", strays.size(),
                          spreadsheet::ColumnName(kReportColumn), kReportField, Join(reports, L"或"),
                          SomeCodes(strays)));
    }
}

/// The files are stored after a failure too, since the reports before it have changed.
bool CImportFlagBill::FlagItemReports(IQuantityMgr& list, IProject& project) {
    const ReportFlagger flagger(project, kind_, trptService_);
    const bool flagged = flagger.FlagReports(CollectListKeys(list), BillReportsOf(project));
    // Both steps run before either result is tested; joining the calls with && would skip the
    // zipping after a failed report.
    const bool zipped = flagger.ZipReportAttachments();
    if (!flagged || !zipped) Fail();
    return flagged && zipped;
}

void CImportFlagBill::RemoveReportRows(IQuantityMgr& list, const RowGroups& groups) {
    // Goes backwards because a removal shifts the records behind it. With four records of which 1
    // and 2 go, removing 2 moves 3 to index 2, which is already done, and 1 is next; going
    // forwards would skip the record after each one removed.
    for (int i = list.GetCount() - 1; i >= 0; --i) {
        const auto* rows = groups.Find(list.GetAt(i).GetValue(kReportField));
        // A report with an empty group keeps its records, just like one that is not in the groups.
        if (rows && !rows->empty()) list.RemoveAt(i);
    }
}

}  // namespace ledgerbridge

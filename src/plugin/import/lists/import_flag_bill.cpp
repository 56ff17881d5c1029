#include "plugin/import/lists/import_flag_bill.h"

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

/// The package type, the package number, the programme and the project stand one below the other.
constexpr int kFirstProjectRow = 1;
constexpr int kProjectColumn = 2;
constexpr int kHeaderRow = 5;
constexpr int kReportColumn = 3;

CString ReadCellText(const Sheet& sheet, int row, int col) {
    return CCommToolkit::FilterBlankChar(spreadsheet::CellText(sheet, row, col));
}

/// The one form in which the model's projects and a workbook's are compared. Blanks and full-width forms
/// tell no package and no name apart, as they tell none apart where packages and names are kept.
CString ProjectKey(const std::vector<CString>& names) {
    CString key =
        CCommToolkit::CharacterSBC2DBC(CCommToolkit::FilterBlankChar(Join(names, L"+"))).WithoutAnyOf(L":");
    while (key.EndsWith(L"+")) key = key.Left(key.GetLength() - 1);
    return key;
}

CString ProjectKeyOf(const Sheet& sheet) {
    std::vector<CString> names;
    for (int row = kFirstProjectRow; row < kHeaderRow; ++row)
        names.push_back(ReadCellText(sheet, row, kProjectColumn));
    return ProjectKey(names);
}

std::vector<CString> BillReportsOf(const IProject& project) {
    if (project.HasCombinedSubItemTable()) return {eProjectItemTypeToText(ItemType::Combined)};
    return {eProjectItemTypeToText(ItemType::Building), eProjectItemTypeToText(ItemType::Installation)};
}

/// A caption that the map lacks names its own field.
std::vector<std::pair<int, CString>> ReadColumnFields(const Sheet& sheet, const CaptionFieldMap& captions) {
    std::vector<std::pair<int, CString>> fields;
    for (const int col : sheet.usedCols(kHeaderRow)) {
        const CString caption = ReadCellText(sheet, kHeaderRow, col);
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
            record.SetValue(CImportFlagBill::kReportField, report);
        }
    }
}

/// False, with the list unchanged, when no row belongs to one of the reports.
bool ReadListRows(IQuantityMgr& list, const Sheet& sheet, const CaptionFieldMap& captions,
                  const std::vector<CString>& reports) {
    RowGroups groups;
    for (const CString& report : reports) groups[report] = {};

    const auto fields = ReadColumnFields(sheet, captions);
    bool taken = false;
    for (const int row : sheet.usedRows()) {
        auto* group = groups.Find(ReadCellText(sheet, row, kReportColumn));
        if (row <= kHeaderRow || !group) continue;
        CImportFlagBill::ListRow& values = group->emplace_back();
        for (const auto& [col, field] : fields) values.emplace_back(field, ReadCellText(sheet, row, col));
        taken = true;
    }
    if (taken) RefillItemList(list, groups);
    return taken;
}

ListKeys CollectListKeys(IQuantityMgr& list) {
    ListKeys keys;
    for (const IQuantityRecord* record : list.Records())
        keys[record->GetValue(CImportFlagBill::kReportField)].insert(record->GetCode());
    return keys;
}

}  // namespace

CImportFlagBill::CImportFlagBill(CString path, ListKind kind)
    : path_(std::move(path)),
      model_(GetModelRoot()),
      trptService_(GetActivator() ? GetActivator()->getTrptService() : nullptr),
      kind_(kind) {}

bool CImportFlagBill::ImportFile(const CString& workbook) {
    ImportListBooks({workbook});
    return error_.IsEmpty();
}

void CImportFlagBill::ImportFromPackage() {
    const WorkingFolder folder;
    const std::vector<CString> books = ExtractRandomLists(folder.Path());
    // A package that holds no list has nothing to import, which is no success.
    if (books.empty() && error_.IsEmpty()) error_ = kNoListBooks;
    ImportListBooks(books);
    ShowMessage(error_.IsEmpty() ? L"导入成功！" : error_, L"提示");
}

/// A package may come without the zip. Of a zip that is damaged, the entries that are whole still count.
std::vector<CString> CImportFlagBill::ExtractRandomLists(const CString& folder) {
    const auto package = Crateline::CreateFileVisitor();
    const bool extracted = package->Open(path_) && package->ExtractAll(folder);
    package->Close();
    if (!extracted) {
        Fail();
        return {};
    }

    const CString zip = folder + L"随机清单.zip";
    if (CFileToolkit::FileExist(zip) && !CLiteUnzipWrapper(zip, folder).UnzipAll()) Fail();

    std::vector<CString> files = CFileToolkit::ReadDirectory(folder, CFileToolkit::Depth::Recursive);
    std::erase_if(files, [](const CString& file) { return CFileToolkit::LowerExtension(file) != L".xls"; });
    return files;
}

void CImportFlagBill::ImportListBooks(const std::vector<CString>& files) {
    const ProjectMap projects = MapProjectItems();
    for (const CString& file : files) ImportListBook(file, projects);
}

CImportFlagBill::ProjectMap CImportFlagBill::MapProjectItems() const {
    ProjectMap projects;
    if (!model_) return projects;
    for (IProgram* program : model_->GetPrograms()) {
        const IProgramInfo& info = program->GetInfo();
        for (IProject* project : program->GetProjects()) {
            projects[ProjectKey({info.Get(ProgramInfo::PackageType), info.Get(ProgramInfo::PackageNumber),
                                 info.Get(ProgramInfo::Name),
                                 project->GetProjectInfo().Get(PrjInfo::Name)})] = project;
        }
    }
    return projects;
}

void CImportFlagBill::ImportListBook(const CString& path, const ProjectMap& projects) {
    const spreadsheet::BookPtr book = spreadsheet::OpenBook(path);
    const Sheet* const sheet = book ? book->getSheet(0) : nullptr;
    if (!sheet || sheet->name() != eImportBillTypeToText(kind_)) return Fail();
    // A package may hold the lists of other projects too.
    if (IProject* project = ValueOrDefault(projects, ProjectKeyOf(*sheet))) ImportList(*sheet, *project);
}

void CImportFlagBill::ImportList(const Sheet& sheet, IProject& project) {
    const LoadedProject loaded(project);
    const std::vector<CString> reports = BillReportsOf(project);
    const CaptionFieldMap captions = Basewerk::GetTrptAnalysisCfgMgr().GetCaptionFieldMap(
        reports.front(), project.GetProjectInfo().GetStyle());
    IQuantityMgr& list = project.GetFlagList(kind_, eProjectItemTypeToText(ItemType::Combined));
    if (!ReadListRows(list, sheet, captions, reports)) {
        // The workbook is meant for this project, so a list that keeps nothing of it is a failure.
        if (error_.IsEmpty()) {
            error_ = Format(
                L"{0}没有一行可导入，{1}原有的{0}未改动：工作表“{2}”第{3}行起，{4}列“{5}”中没有一行是{6}",
                eImportBillTypeToText(kind_), project.GetProjectInfo().Get(PrjInfo::Name), sheet.name(),
                kHeaderRow + 2, spreadsheet::ColumnName(kReportColumn), kReportField, Join(reports, L"或"));
        }
        return;
    }

    FlagItemReports(list, project);
    project.Save();
}

/// The files are stored after a failure too, since the reports before it have changed.
void CImportFlagBill::FlagItemReports(IQuantityMgr& list, IProject& project) {
    const ReportFlagger flagger(project, kind_, trptService_);
    if (!flagger.FlagReports(CollectListKeys(list), BillReportsOf(project))) Fail();
    if (!flagger.ZipReportAttachments()) Fail();
}

void CImportFlagBill::RemoveReportRows(IQuantityMgr& list, const RowGroups& groups) {
    for (int i = list.GetCount() - 1; i >= 0; --i) {
        const auto* rows = groups.Find(list.GetAt(i).GetValue(kReportField));
        if (rows && !rows->empty()) list.RemoveAt(i);
    }
}

}  // namespace ledgerbridge

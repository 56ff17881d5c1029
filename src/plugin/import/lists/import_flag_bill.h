#pragma once

#include <utility>
#include <vector>

#include "api/host_services.h"
#include "platform/lattice/text_map.h"
#include "platform/spreadsheet/spreadsheet.h"

namespace ledgerbridge {

/// Imports key lists or random lists: the bill items of a tender that are chosen for closer scoring. Each
/// workbook names its project, whose list it replaces and whose tender reports get the list's mark.
class CImportFlagBill {
public:
    /// One row of a list: field names with their values.
    using ListRow = std::vector<std::pair<CString, CString>>;
    /// Rows by the name of the report that they belong to.
    using RowGroups = InsertionMap<std::vector<ListRow>>;

    /// The field of a list record that holds its report's name.
    static constexpr TextView kReportField = L"所属报表";
    /// What a package without a list workbook fails with.
    static constexpr TextView kNoListBooks = L"未找到随机清单文件！";
    /// What a package fails with when each of its workbooks names a project that the model lacks.
    static constexpr TextView kNothingImported =
        L"包中没有一个随机清单对应任何一个单项工程，未导入任何随机清单";

    /// `path` is the package of `ImportFromPackage`.
    CImportFlagBill(CString path, ListKind kind);

    /// A workbook for a project that the model does not have changes nothing, and is no failure. One for a
    /// project of the model that has no row of the project's reports, or whose rows mark no item of its
    /// tender, fails, and leaves its list and marks as they were.
    bool ImportFile(const CString& workbook);
    /// Imports every .xls workbook in the package and its "随机清单.zip", and shows the outcome: success only
    /// when a list was imported and none failed, with each workbook that was left out, or marked only some
    /// of its rows, named with why. A package without one fails, and so does one with an .xlsx list of a
    /// project of the model, which is not imported.
    void ImportFromPackage();

    /// Takes out of the list the records of the reports for which `groups` has rows.
    static void RemoveReportRows(IQuantityMgr& list, const RowGroups& groups);

private:
    /// By project key.
    using ProjectMap = TextMap<IProject*>;

    std::vector<CString> ExtractRandomLists(const CString& folder);
    /// The workbooks' names in notes are their paths below `folder`.
    void ImportListBooks(const std::vector<CString>& files, const CString& folder = {});
    ProjectMap MapProjectItems() const;
    /// Notes a workbook of the package that is not imported for its format, or fails when it names a
    /// project of the model.
    void LeaveOutOtherFormat(const CString& path, const CString& name, const ProjectMap& projects);
    void ImportListBook(const CString& path, const CString& name, const ProjectMap& projects);
    void ImportList(const spreadsheet::Sheet& sheet, IProject& project, const CString& name);
    /// False, after a failure, when the marks could not all be written or stored.
    bool FlagItemReports(IQuantityMgr& list, IProject& project);
    CString PackageMessage() const;
    void Fail() {
        if (error_.IsEmpty()) error_ = L"加载文件失败";
    }
    /// Fails with `why`, unless an earlier workbook failed, and notes it for the workbook `name`.
    void Refuse(const CString& name, const CString& why);
    void Note(const CString& name, const CString& what) { notes_.push_back(L"“" + name + L"”：" + what); }

    CString path_;
    /// Borrowed; null when the host has none.
    IModelRoot* model_;
    ITrptService* trptService_;
    ListKind kind_;
    /// Once set it stays, whatever later workbooks bring.
    CString error_;
    /// One line for each workbook that was left out, failed, or marked only some of its rows.
    std::vector<CString> notes_;
    /// The workbooks whose lists were stored and marked.
    int imported_ = 0;
};

}  // namespace ledgerbridge

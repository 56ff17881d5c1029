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

    /// `path` is the package of `ImportFromPackage`.
    CImportFlagBill(CString path, ListKind kind);

    /// A workbook for a project that the model does not have changes nothing, and is no failure. One for a
    /// project of the model that has no row of the project's reports fails, and leaves its list as it was.
    bool ImportFile(const CString& workbook);
    /// Imports every .xls workbook in the package and its "随机清单.zip", and shows the outcome. A package
    /// without one fails.
    void ImportFromPackage();

    /// Takes out of the list the records of the reports for which `groups` has rows.
    static void RemoveReportRows(IQuantityMgr& list, const RowGroups& groups);

private:
    /// By project key.
    using ProjectMap = TextMap<IProject*>;

    std::vector<CString> ExtractRandomLists(const CString& folder);
    void ImportListBooks(const std::vector<CString>& files);
    ProjectMap MapProjectItems() const;
    void ImportListBook(const CString& path, const ProjectMap& projects);
    void ImportList(const spreadsheet::Sheet& sheet, IProject& project);
    void FlagItemReports(IQuantityMgr& list, IProject& project);
    void Fail() { error_ = L"加载文件失败"; }

    CString path_;
    /// Borrowed; null when the host has none.
    IModelRoot* model_;
    ITrptService* trptService_;
    ListKind kind_;
    /// Once set it stays, whatever later workbooks bring.
    CString error_;
};

}  // namespace ledgerbridge

#pragma once

#include <optional>
#include <vector>

#include "platform/basewerk/project.h"
#include "platform/lattice/text_map.h"
#include "platform/spreadsheet/spreadsheet.h"

namespace ledgerbridge {

/// Checks a clarification workbook (澄清文件), the clarified sheets of one project's tender bill, and imports
/// it as a new clarification of that project.
class CImportClaryQuan {
public:
    /// The project is borrowed. The check alone needs no path.
    CImportClaryQuan(CString path, IProject* project, bool askReplace);

    /// The project's new clarification; null, with the project unchanged, when the import fails.
    IClarification* ImportClaryFile(CString& error, bool skipRequiredInfo);
    /// Stops at the first step that fails; a step names all the sheets that fail it.
    bool CheckClaryBook(const spreadsheet::Book* book, CString& error, bool skipRequiredInfo);
    /// After a check that passed: false, with where the keys were looked for, when the import would store
    /// no row of `book`, which the import refuses.
    bool RequireRowsToImport(const spreadsheet::Book& book, CString& error) const;

    /// The file's base name, numbered when a clarification of the project bears it already.
    CString MakeUniqueClaryName(TextView path) const;
    /// Converts the general notes of `book`, which was loaded from `copy`, and stores them with the project.
    /// Pages that nobody has filled in are left out. A failure is shown to the user.
    bool SaveGeneralNotes(const spreadsheet::Book& book, CString& error, const CString& workingFolder,
                          const CString& copy) const;
    /// The page's text below its title, without white space and colons.
    static CString ReadGeneralNotesText(const spreadsheet::Sheet& sheet);

private:
    using Sheet = spreadsheet::Sheet;
    using Sheets = std::vector<const Sheet*>;

    static constexpr int kHeaderRow = 2;
    static constexpr int kFirstDataRow = 3;
    static constexpr TextView kGeneralNotesSheet = L"总说明";
    static constexpr TextView kSaveFailedMessage = L"保存澄清附件失败！";

    /// Where the check found a sheet's data.
    struct DataRange {
        int keyColumn;
        int lastRow;
    };

    /// The sheets that the configuration maps to a report; no step looks at any other.
    static Sheets MappedSheets(const spreadsheet::Book& book);
    /// A sheet's name as the configuration knows it: without blanks and invisible characters, which a name
    /// typed or copied may carry, as a bill's sheets are found.
    static CString SheetName(const Sheet& sheet);
    static bool IsFeeMeasureSheet(const Sheet& sheet);
    static CString ReadCellText(const Sheet& sheet, int row, int col);
    std::optional<DataRange> DataRangeOf(const Sheet& sheet) const;
    CString StyleText() const;
    bool HasOneBillTable() const;

    bool CheckRequiredInfo(const spreadsheet::Book& book, CString& error) const;
    static bool CheckSheetNames(const Sheets& sheets, CString& error);
    bool CheckHeaderRows(const Sheets& sheets, CString& error) const;
    bool CheckSheetHeader(const Sheet& sheet) const;
    bool LocateKeyColumns(const Sheets& sheets, CString& error);
    std::optional<int> FindKeyColumn(const Sheet& sheet) const;
    bool CheckSubItemSheets(const Sheets& sheets, CString& error) const;
    bool AreKeyCellsEmpty(const Sheet& sheet) const;
    bool CheckClaryMarks(const Sheets& sheets, CString& error);
    bool CheckSheetClaryMarks(const Sheet& sheet, CString& error);
    static bool IsBlankBelow(const Sheet& sheet, int row, int col);
    bool CheckFeeMeasureSheets(const Sheets& sheets, CString& error);
    static TextMap<int> FindSectionRows(const Sheet& sheet, DataRange data);
    bool CheckCombinedSections(const Sheet& sheet, CString& error) const;
    bool CheckSplitSections(const Sheet& sheet, CString& error);
    static bool IsColumnRangeEmpty(const Sheet& sheet, int firstRow, int lastRow, int col);
    bool CheckPrjTypeTables(const Sheets& sheets, CString& error) const;

    /// The clarification that the user wants replaced, or null to keep them all.
    IClarification* ConfirmReplaceClary() const;
    /// The rows with a key, from the first data row to the data end.
    static std::vector<int> KeyedRows(const Sheet& sheet, DataRange data);
    /// The records that the import would store; the section markers of measures and fees are not counted.
    int CountRowsToImport(const spreadsheet::Book& book) const;
    /// Why a book that would store no row is refused: where each sheet's keys were looked for.
    CString NoRowsMessage(const spreadsheet::Book& book) const;
    void ImportSheets(const spreadsheet::Book& book, IClarification& clarification) const;
    void ImportBillSheet(IQuantityMgr& table, const Sheet& sheet) const;
    void ImportFeeMeasureSheet(IQuantityMgr& table, const Sheet& sheet) const;
    void ImportRows(IQuantityMgr& table, const Sheet& sheet, CString (*tidyCaption)(const CString&)) const;

    CString m_strPath;
    IProject* m_pProject;
    bool m_bAskReplace;
    /// By sheet name; the check fills them and the import reads them.
    TextMap<int> m_mapDataEndRow;
    TextMap<int> m_mapKeyColumn;
    /// By section marker.
    TextMap<int> m_mapSectionRow;
};

}  // namespace ledgerbridge

// The general notes (总说明) of a clarification, which replace the tender's page as a whole.

#include "platform/basewerk/toolkit.h"
#include "platform/corvane/ui/window_system.h"
#include "platform/lattice/files.h"
#include "platform/spreadsheet/workbooks.h"
#include "plugin/import/bill/report_data_converter.h"
#include "plugin/import/lists/import_clary_quan.h"

#include "plugin/import/lists/report_folder.h"

namespace ledgerbridge {
namespace {

// What the two forms of the page read like before anybody has filled them in.
constexpr TextView g_strGeneralNotesTemplate = L"工程概况工程名称建设性质设计单位建设地点其它说明";
constexpr TextView g_strGeneralNotesClaryTemplate =
    L"工程概况工程名称建设性质设计单位建设地点注总说明若有澄清，则整页更新，整页替换。其它说明";

/// A merged range shows its first cell alone.
void AppendCellText(CString& text, const spreadsheet::Sheet& sheet, int row, int col) {
    const auto merge = sheet.getMerge(row, col);
    if (!merge || (merge->firstRow == row && merge->firstCol == col))
        text += spreadsheet::CellText(sheet, row, col).Trimmed();
}

/// Copies the page into the project's folder of clarification files, and has the project store that folder.
bool StoreNotes(IProject& project, const CString& page) {
    const CString name = eExcelTypeToText(ExcelType::Clarification);
    const CString folder = CFileToolkit::FormatDirectory(project.GetDataFolder() + name);
    return CFileToolkit::CreateDirectoryW(folder) &&
           CFileToolkit::CopyFileW(page, folder + CFileToolkit::GetFileLogicName(page)) &&
           StoreReportFolder(project, name);
}

}  // namespace

CString CImportClaryQuan::ReadGeneralNotesText(const Sheet& sheet) {
    constexpr int kFirstTextRow = 2;
    CString text;
    for (const int row : sheet.usedRows()) {
        if (row < kFirstTextRow) continue;
        for (const int col : sheet.usedCols(row)) AppendCellText(text, sheet, row, col);
    }
    return CCommToolkit::FilterBlankChar(text).WithoutAnyOf(L"：:");
}

bool CImportClaryQuan::SaveGeneralNotes(const spreadsheet::Book& book, CString& error,
                                        const CString& workingFolder, const CString& copy) const {
    const Sheet* const sheet = spreadsheet::FindSheet(book, kGeneralNotesSheet);
    if (!sheet) return true;
    const CString text = ReadGeneralNotesText(*sheet);
    if (text == g_strGeneralNotesTemplate || text == g_strGeneralNotesClaryTemplate) return true;

    const CReportDataConverter converter(workingFolder, copy);
    const bool saved = converter.ConvertClaryNotes(*m_pProject, error, nullptr, {kGeneralNotesSheet}) &&
                       StoreNotes(*m_pProject, workingFolder + kGeneralNotesSheet + L".xml");
    if (!saved) ShowMessage(kSaveFailedMessage, L"提示");
    return saved;
}

}  // namespace ledgerbridge

/*
 * Imports a clarification workbook into a project. The file is copied to a working folder, opened
 * and checked, and the project changes only after the check has passed and at least one row is
 * found to store. Each mapped sheet then fills the quantity table of its report: captions in the
 * header row choose the fields, and rows with a key become records. Where a sheet's data lies
 * comes from the maps that CheckClaryBook fills, so the check must run on the same object and the
 * same book before rows are counted or imported.
 */
#include "plugin/import/lists/import_clary_quan.h"

#include <algorithm>
#include <utility>

#include "platform/basewerk/managers.h"
#include "platform/basewerk/toolkit.h"
#include "platform/corvane/ui/window_system.h"
#include "platform/lattice/exception.h"
#include "platform/lattice/files.h"
#include "platform/lattice/format.h"
#include "platform/spreadsheet/workbooks.h"

namespace ledgerbridge {
namespace {

constexpr TextView g_strClaryReplaceQuestion =
    L"当前单项工程已经存在澄清文件，当前澄清文件是否在之前澄清的基础上新增（发布新澄清）？"
    L"否则，将覆盖上一份澄清文件。";

/// The trade, "建筑" or "安装", of a measure or a fee.
constexpr TextView kTradeField = L"jzantype";
// Columns 0 to 29 are read; the loop in ImportRows stops at the first one beyond.
constexpr int kMaxColumns = 30;

}  // namespace

CImportClaryQuan::CImportClaryQuan(CString path, IProject* project, bool askReplace)
    : m_strPath(std::move(path)), m_pProject(project), m_bAskReplace(askReplace) {}

IClarification* CImportClaryQuan::ImportClaryFile(CString& error, bool skipRequiredInfo) {
    if (!m_pProject) return nullptr;
    const WorkingFolder folder(Basewerk::GetPath(path_key::kTemp));
    const CString copy = folder.CopyIn(m_strPath);
    const spreadsheet::BookPtr book = spreadsheet::OpenBook(copy);
    if (!book) {
        error = L"读取澄清文件失败！";
        return nullptr;
    }
    // Nobody is asked about a clarification that would hold nothing, and the earlier ones stay.
    if (!CheckClaryBook(book.get(), error, skipRequiredInfo) || !RequireRowsToImport(*book, error))
        return nullptr;

    IClarificationMgr& manager = m_pProject->GetClarificationMgr();
    // Must come before the creation: the one to replace is the last in the project's list, and the
    // new clarification could otherwise be taken for it.
    IClarification* const replaced = ConfirmReplaceClary();
    IClarification* const created = manager.CreateClarification(CFileToolkit::GetFileLogicName(copy), {});
    if (!created) return nullptr;
    ImportSheets(*book, *created);
    try {
        manager.AttachClarificationFile(copy, *created);
    } catch (const CCoreException&) {
        // Takes back the half-made clarification. The one to be replaced has not been touched yet,
        // so it survives the failure.
        manager.RemoveClarification(*created);
        error = kSaveFailedMessage;
        return nullptr;
    }
    // The old one goes only now that the new one is whole.
    if (replaced) manager.RemoveClarification(*replaced);
    return created;
}

bool CImportClaryQuan::RequireRowsToImport(const spreadsheet::Book& book, CString& error) const {
    // Without a project there is nothing to count against, and the book passes.
    if (!m_pProject || CountRowsToImport(book) > 0) return true;
    error = NoRowsMessage(book);
    return false;
}

IClarification* CImportClaryQuan::ConfirmReplaceClary() const {
    const std::vector<IClarification*> earlier = m_pProject->GetClarificationMgr().GetClarifications();
    if (!m_bAskReplace || earlier.empty()) return nullptr;
    // Yes means add, so nothing is replaced. No gives up the last clarification in the list and
    // leaves those before it.
    return AskYesNo(g_strClaryReplaceQuestion, L"提示") ? nullptr : earlier.back();
}

void CImportClaryQuan::ImportSheets(const spreadsheet::Book& book, IClarification& clarification) const {
    for (const Sheet* sheet : MappedSheets(book)) {
        const CString report = Basewerk::GetExcelCheckMgr().GetReportOfSheet(SheetName(*sheet));
        IQuantityMgr& table = clarification.GetReportQuantity(report);
        if (IsFeeMeasureSheet(*sheet)) {
            ImportFeeMeasureSheet(table, *sheet);
        } else {
            ImportBillSheet(table, *sheet);
        }
    }
}

// Rows with a blank key may lie between data rows, as gaps are allowed up to the data end. They
// are skipped, whatever their other cells hold.
std::vector<int> CImportClaryQuan::KeyedRows(const Sheet& sheet, DataRange data) {
    std::vector<int> rows;
    for (int row = kFirstDataRow; row <= data.lastRow; ++row) {
        if (!ReadCellText(sheet, row, data.keyColumn).IsEmpty()) rows.push_back(row);
    }
    return rows;
}

// Has to follow the same conditions as ImportRows and ImportFeeMeasureSheet, or the import could
// run and store nothing. A measure sheet with two markers and three items counts as 3; one with
// markers alone counts as 0.
int CImportClaryQuan::CountRowsToImport(const spreadsheet::Book& book) const {
    int count = 0;
    for (const Sheet* sheet : MappedSheets(book)) {
        const CString report = Basewerk::GetExcelCheckMgr().GetReportOfSheet(SheetName(*sheet));
        const std::optional<DataRange> data = DataRangeOf(*sheet);
        if (!data || Basewerk::GetTrptAnalysisCfgMgr()
                         .GetCaptionFieldMap(report, m_pProject->GetProjectInfo().GetStyle())
                         .empty())
            continue;
        for (const int row : KeyedRows(*sheet, *data)) {
            const bool marker = !SectionOpenedBy(ReadCellText(*sheet, row, data->keyColumn)).IsEmpty();
            if (!(marker && IsFeeMeasureSheet(*sheet))) ++count;
        }
    }
    return count;
}

CString CImportClaryQuan::NoRowsMessage(const spreadsheet::Book& book) const {
    std::vector<CString> places;
    for (const Sheet* sheet : MappedSheets(book)) {
        const auto column = m_mapKeyColumn.find(sheet->name());
        if (column == m_mapKeyColumn.end()) continue;
        // Rows are counted from 0 in the code and from 1 in the message, so first data row 3 is
        // shown as 4.
        places.push_back(Format(L"工作表“{}”的{}列“{}”第{}行起",
                                CCommToolkit::ShowInvisibleChars(sheet->name()),
                                spreadsheet::ColumnName(column->second),
                                ReadCellText(*sheet, kHeaderRow, column->second), kFirstDataRow + 1));
    }
    // No place means that no mapped sheet had a key column, so the message lists the names of the
    // book's sheets instead.
    if (places.empty()) {
        std::vector<CString> names;
        for (const Sheet* sheet : spreadsheet::Sheets(book))
            names.push_back(CCommToolkit::ShowInvisibleChars(sheet->name()));
        return Format(L"澄清文件中没有一个工作表是清单的报表，没有一行可导入，原有的澄清未改动。工作表：{}",
                      Join(names, L"、"));
    }
    return Format(L"澄清文件没有一行可导入，原有的澄清未改动。查找于：{}", Join(places, L"；"));
}

void CImportClaryQuan::ImportBillSheet(IQuantityMgr& table, const Sheet& sheet) const {
    // Full-width brackets become half-width before the lookup: 材料（设备）名称 is looked up as 材料(设备)名称.
    // Fee and measure sheets look their captions up unchanged.
    ImportRows(table, sheet,
               [](const CString& caption) { return caption.Replaced(L"（", L"(").Replaced(L"）", L")"); });
}

/// The marker rows give the rows below them their trade, and are then dropped.
void CImportClaryQuan::ImportFeeMeasureSheet(IQuantityMgr& table, const Sheet& sheet) const {
    ImportRows(table, sheet, [](const CString& caption) { return caption; });

    std::vector<CCommToolkit::RelJADataInfo> rows;
    for (const IQuantityRecord* record : table.Records()) rows.push_back({record->GetItemName(), {}});
    // The markers must still be among the rows here, as the trades are derived from them. Entry i
    // stands for record i of the table.
    CCommToolkit::SetJAItemType(rows);
    // Runs backwards so that a removal shifts just the records already dealt with. Going forwards,
    // removing record 0 would pair the next record with the wrong entry.
    for (int i = table.GetCount() - 1; i >= 0; --i) {
        if (SectionOpenedBy(rows[i].itemName).IsEmpty()) {
            table.GetAt(i).SetValue(kTradeField, rows[i].itemType);
        } else {
            table.RemoveAt(i);
        }
    }
}

void CImportClaryQuan::ImportRows(IQuantityMgr& table, const Sheet& sheet,
                                  CString (*tidyCaption)(const CString&)) const {
    const CaptionFieldMap captions = Basewerk::GetTrptAnalysisCfgMgr().GetCaptionFieldMap(
        table.GetReportName(), m_pProject->GetProjectInfo().GetStyle());
    const std::optional<DataRange> data = DataRangeOf(sheet);
    if (captions.empty() || !data) return;

    std::vector<std::pair<int, CString>> fields;
    for (const int col : spreadsheet::UsedCols(sheet)) {
        if (col >= kMaxColumns) break;
        // Without blanks, as the check compares them: whatever passes the check is imported whole.
        const CString caption = CCommToolkit::FilterBlankChar(ReadCellText(sheet, kHeaderRow, col));
        CString field = ValueOrDefault(captions, tidyCaption(caption));
        // A column whose caption has no field is left out, and its cells are not imported.
        if (!field.IsEmpty()) fields.emplace_back(col, std::move(field));
    }
    for (const int row : KeyedRows(sheet, *data)) {
        IQuantityRecord& record = table.AppendRecord();
        for (const auto& [col, field] : fields) record.SetValue(field, ReadCellText(sheet, row, col));
        record.SetKind(RecordKind::BillItem);
    }
}

CString CImportClaryQuan::MakeUniqueClaryName(TextView path) const {
    const std::vector<IClarification*> earlier = m_pProject->GetClarificationMgr().GetClarifications();
    const auto isTaken = [&](const CString& name) {
        return std::ranges::any_of(earlier, [&](const IClarification* c) { return c->GetName() == name; });
    };
    const CString base = CFileToolkit::GetFileBaseName(path);
    CString name = base;
    // If "a" is taken, "a_1" is tried, then "a_2", until a name is free. The number is put after
    // the base name each time, so there is no "a_1_2".
    for (int number = 1; isTaken(name); ++number) name = Format(L"{}_{}", base, number);
    return name;
}

}  // namespace ledgerbridge

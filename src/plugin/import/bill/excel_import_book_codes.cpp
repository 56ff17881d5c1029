// Looking for repeated item codes in the bill sheets of a workbook.

#include <algorithm>
#include <unordered_set>

#include "platform/basewerk/toolkit.h"
#include "platform/spreadsheet/workbooks.h"
#include "plugin/import/bill/excel_import_book.h"

namespace ledgerbridge {
namespace {

using spreadsheet::CellText;
using spreadsheet::Sheet;

constexpr TextView g_strBuildItemBillSheet = L"建筑分部分项工程量清单计价表";
constexpr TextView g_strInstallItemBillSheet = L"安装分部分项工程量清单计价表";
constexpr TextView g_strItemBillSheet = L"分部分项工程量清单计价表";
constexpr TextView g_strDemolitionBillSheet = L"拆除工程项目清单计价表";

constexpr int kHeaderRow = 2;
constexpr int kCodeCol = 1;
/// A heading or a total leaves these columns empty.
constexpr int kItemCols[] = {3, 4, 5};

bool IsBillSheet(const Sheet& sheet) {
    const CString name = sheet.name();
    return name == g_strBuildItemBillSheet || name == g_strInstallItemBillSheet ||
           name == g_strItemBillSheet || name == g_strDemolitionBillSheet;
}

bool IsFeeItemCode(const CString& text) {
    constexpr TextView kFee = L"(费)";
    constexpr std::size_t kCodeLength = 12;
    const CString code = CCommToolkit::DBCtoSBC(text);
    return (code.StartsWith(kFee) && code.Without(kFee).GetLength() == kCodeLength) ||
           code.StartsWith(L"(费、补)");
}

}  // namespace

CString CExcelImportBook::CheckDuplicateCodes() {
    if (!m_pBook) return {};
    CString duplicates;
    std::vector<CString> sheetNames;
    for (const Sheet* sheet : spreadsheet::Sheets(*m_pBook)) {
        const std::size_t before = duplicates.GetLength();
        if (IsBillSheet(*sheet)) AppendSheetDuplicates(*sheet, duplicates);
        if (duplicates.GetLength() > before) sheetNames.push_back(sheet->name());
    }
    m_strDupCodeSheets = Join(sheetNames, L"、");
    return duplicates;
}

void CExcelImportBook::AppendSheetDuplicates(const Sheet& sheet, CString& out) {
    const CString codes = CollectDuplicateCodes(sheet);
    if (!codes.IsEmpty()) out += sheet.name() + L":\r\n" + codes;
}

CString CExcelImportBook::CollectDuplicateCodes(const Sheet& sheet) {
    // A bill without serial numbers starts with its codes.
    const int codeCol = CellText(sheet, kHeaderRow, kCodeCol) == L"项目名称" ? 0 : kCodeCol;
    std::unordered_set<CString> met;
    CString repeated;
    for (const int row : sheet.usedRows()) {
        const CString code = CellText(sheet, row, codeCol);
        const CString bare = CCommToolkit::FilterBlankChar(code);
        // The header and the titles come again on every printed page.
        if (bare.IsEmpty() || bare == L"项目编码" || IsPageRemark(bare) || !IsBillItemRow(row, sheet))
            continue;
        if (!met.insert(code).second) repeated += code + L"\r\n";
    }
    return repeated;
}

bool CExcelImportBook::IsBillItemRow(int row, const Sheet& sheet) {
    if (CellText(sheet, row, kItemCols[0]) == L"%" && IsBillSheet(sheet)) return false;
    return IsFeeItemCode(CellText(sheet, row, kCodeCol)) ||
           std::ranges::any_of(kItemCols, [&](int col) { return !CellText(sheet, row, col).IsEmpty(); });
}

}  // namespace ledgerbridge

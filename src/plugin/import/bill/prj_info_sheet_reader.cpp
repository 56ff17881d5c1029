#include "plugin/import/bill/prj_info_sheet_reader.h"

#include "platform/lattice/convert.h"
#include "platform/spreadsheet/workbooks.h"

namespace ledgerbridge {

bool CPrjInfoSheetReader::Load(TextView path) {
    const spreadsheet::BookPtr book = spreadsheet::OpenBook(path);
    const spreadsheet::Sheet* sheet = book ? spreadsheet::FindSheet(*book, L"工程文件信息（勿动）") : nullptr;
    if (!sheet) return false;

    for (const int row : sheet->usedRows()) {
        const CString label = ReadCellText(*sheet, row, 0).Trimmed();
        const CString key = label.WithoutAnyOf(L"：:");
        if (key != label) values_[key] = ReadCellText(*sheet, row, 1);
    }
    return true;
}

std::optional<CString> CPrjInfoSheetReader::Lookup(TextView key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? std::nullopt : std::optional(found->second);
}

CString CPrjInfoSheetReader::ReadCellText(const spreadsheet::Sheet& sheet, int row, int col) {
    if (sheet.isFormula(row, col)) return sheet.readFormula(row, col).value_or(CString());
    if (sheet.cellType(row, col) == spreadsheet::CellType::Boolean) {
        return DataConvert::Bool2Text(sheet.readBool(row, col));
    }
    return spreadsheet::CellText(sheet, row, col);
}

}  // namespace ledgerbridge

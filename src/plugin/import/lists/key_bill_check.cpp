// Whether a library, a price-interval table or a material list has the configured form.

#include <algorithm>
#include <optional>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/basewerk/managers.h"
#include "platform/basewerk/toolkit.h"
#include "platform/lattice/format.h"
#include "platform/spreadsheet/workbooks.h"
#include "plugin/import/lists/import_key_bill_quantity.h"
#include "plugin/import/lists/key_bill_layout.h"

namespace ledgerbridge {
namespace {

using spreadsheet::Book;
using spreadsheet::CellString;
using spreadsheet::Sheet;

/// The expected sheets that the book lacks, quoted. A sheet is found as a bill's sheets are, whatever
/// blanks or invisible characters its name carries.
std::vector<CString> MissingSheets(const Book& book, const std::set<CString>& expected) {
    const std::vector<Sheet*> sheets = spreadsheet::Sheets(book);
    std::vector<CString> missing;
    for (const CString& name : expected) {
        const CString wanted = CCommToolkit::FilterBlankChar(name);
        const bool found = std::ranges::any_of(sheets, [&](const Sheet* sheet) {
            return CCommToolkit::FilterBlankChar(sheet->name()) == wanted;
        });
        if (!found) missing.push_back(Format(L"“{}”", name));
    }
    return missing;
}

/// Sheets whose names are one, blanks and invisible characters aside, quoted and joined: they would fill
/// one table, and the later would empty it of the earlier's rows.
std::vector<CString> SheetsOfOneName(const Book& book) {
    std::vector<std::pair<CString, std::vector<CString>>> names;
    for (const Sheet* sheet : spreadsheet::Sheets(book)) {
        const CString name = CCommToolkit::FilterBlankChar(sheet->name());
        auto found = std::ranges::find(names, name, &std::pair<CString, std::vector<CString>>::first);
        if (found == names.end()) found = names.insert(names.end(), {name, {}});
        found->second.push_back(Format(L"“{}”", CCommToolkit::ShowInvisibleChars(sheet->name())));
    }
    std::vector<CString> repeated;
    for (const auto& [name, sheets] : names) {
        if (sheets.size() > 1) repeated.push_back(Join(sheets, L"与"));
    }
    return repeated;
}

/// The expected captions that the sheet's header row lacks, quoted. The two limits of a price interval are
/// expected as "价格区间表综合单价.参考上限" and "….参考下限".
std::vector<CString> MissingCaptions(const Sheet& sheet, ExcelType mode, std::set<CString> missing) {
    const int row = key_bill::LayoutOf(mode).headerRow;
    for (int col = sheet.firstCol(); col < sheet.lastCol();) {
        const CString caption = key_bill::CaptionAt(sheet, row, col);
        if (mode != ExcelType::PriceInterval || caption != key_bill::kIntervalCaption) {
            missing.erase(caption);
            ++col;
            continue;
        }
        for (const TextView limit : {L"参考上限", L"参考下限"}) {
            if (key_bill::CaptionAt(sheet, row + 1, col++) == limit) missing.erase(caption + L"." + limit);
        }
    }
    std::vector<CString> quoted;
    for (const CString& caption : missing) quoted.push_back(Format(L"“{}”", caption));
    return quoted;
}

}  // namespace

CString key_bill::CaptionAt(const Sheet& sheet, int row, int col) {
    return CCommToolkit::FilterBlankChar(CellString(sheet, row, col));
}

std::optional<int> key_bill::CodeColumnOf(const Sheet& sheet, ExcelType mode) {
    const Layout layout = LayoutOf(mode);
    for (const int col : spreadsheet::UsedCols(sheet)) {
        if (CaptionAt(sheet, layout.headerRow, col) == layout.codeCaption) return col;
    }
    return std::nullopt;
}

bool CImportKeyBillQuantity::ParseBook(const Book& book, CString& error) const {
    const IExcelCheckConfig& config = Basewerk::GetExcelCheckMgr();
    const CString key = CheckKey();
    const std::set<CString> captions = config.GetExpectedCaptionSet(key);
    const key_bill::Layout layout = key_bill::LayoutOf(m_nMode);

    // Each fault is named, so that the user knows what to mend.
    std::vector<CString> faults;
    if (const std::vector<CString> sheets = MissingSheets(book, config.GetExpectedSheets(key));
        !sheets.empty())
        faults.push_back(L"缺少工作表" + Join(sheets, L"、"));
    for (const CString& sheets : SheetsOfOneName(book))
        faults.push_back(Format(L"工作表{}不计空白与不可见字符同名，只能有一个", sheets));
    for (const Sheet* sheet : spreadsheet::Sheets(book)) {
        const std::vector<CString> missing = MissingCaptions(*sheet, m_nMode, captions);
        if (!missing.empty()) {
            faults.push_back(Format(L"工作表“{}”第{}行缺少列名{}",
                                    CCommToolkit::ShowInvisibleChars(sheet->name()), layout.headerRow + 1,
                                    Join(missing, L"、")));
        }
    }
    if (!faults.empty()) {
        error = Format(L"{}格式有误,请确认！", layout.displayName) + Join(faults, L"；");
        return false;
    }
    return m_nMode == ExcelType::OwnerMaterials || CheckDuplicateCodes(book, error);
}

CString CImportKeyBillQuantity::CheckKey() const {
    if (m_nMode != ExcelType::PriceInterval) return eExcelTypeToText(m_nMode);
    const BillStyle style = m_pProject->GetProjectInfo().GetStyle();
    const bool line = style == BillStyle::OverheadLine || style == BillStyle::CableLine;
    return line ? L"线路-价格区间" : L"变电-价格区间";
}

bool CImportKeyBillQuantity::CheckDuplicateCodes(const Book& book, CString& error) const {
    const int firstDataRow = key_bill::LayoutOf(m_nMode).firstDataRow;
    for (const Sheet* sheet : spreadsheet::Sheets(book)) {
        const std::optional<int> codeColumn = key_bill::CodeColumnOf(*sheet, m_nMode);
        if (!codeColumn) continue;
        std::unordered_set<CString> codes;
        for (const int row : sheet->usedRows()) {
            // Compared as codes are, so that a blank typed after one hides no duplicate.
            const CString code = CCommToolkit::DBCtoSBC(
                CCommToolkit::FilterBlankChar(spreadsheet::CellText(*sheet, row, *codeColumn)));
            if (row >= firstDataRow && IsBillItemCode(code) && !codes.insert(code).second) {
                error = L"存在相同的项目编码，不允许导入！";
                return false;
            }
        }
    }
    return true;
}

}  // namespace ledgerbridge

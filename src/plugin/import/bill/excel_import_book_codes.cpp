// Looking for repeated item codes, and for items without a unit price, in the bill sheets of a workbook.

#include <algorithm>
#include <charconv>
#include <map>
#include <unordered_set>

#include "platform/basewerk/toolkit.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/format.h"
#include "platform/spreadsheet/workbooks.h"
#include "plugin/import/bill/excel_import_book.h"

namespace ledgerbridge {

// Brings a price to one spelling so that prices can be compared as text. A text that is a number
// from end to end is parsed and written again through Float2Text, so "12.50" and "12.5" give the
// same result. Anything else comes back with its blanks filtered.
CString NormalPrice(const CString& price) {
    const CString text = CCommToolkit::FilterBlankChar(price);
    double value = 0;
    const std::string bytes = ToUtf8(text);
    const auto [end, failure] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    // The parse must also reach the last byte: "12.5元" yields 12.5 but stops early, and "1,200"
    // stops at the comma, so both stay texts. An empty text is no number.
    const bool number = !bytes.empty() && failure == std::errc() && end == bytes.data() + bytes.size();
    return number ? DataConvert::Float2Text(value, 6) : text;
}

// One digit anywhere is enough to count as a price, so "0" is a price while an empty text or "/"
// is not.
bool NamesNoPrice(const CString& price) {
    return CCommToolkit::CharacterSBC2DBC(price).str().find_first_of(L"0123456789") == std::wstring::npos;
}

namespace {

using spreadsheet::CellText;
using spreadsheet::Sheet;

constexpr TextView g_strBuildItemBillSheet = L"建筑分部分项工程量清单计价表";
constexpr TextView g_strInstallItemBillSheet = L"安装分部分项工程量清单计价表";
constexpr TextView g_strItemBillSheet = L"分部分项工程量清单计价表";
constexpr TextView g_strDemolitionBillSheet = L"拆除工程项目清单计价表";

// Rows and columns count from zero here, so this is the third row, and kCodeCol is the second
// column.
constexpr int kHeaderRow = 2;
constexpr int kCodeCol = 1;
/// A heading or a total leaves these columns empty.
constexpr int kItemCols[] = {3, 4, 5};

bool IsBillSheet(const Sheet& sheet) {
    return IsItemBillName(sheet.name());
}

// A number cell counts as priced whatever its value, zero included; the digit search decides for
// the other cells.
bool HoldsNoPrice(const Sheet& sheet, int row, int col) {
    return sheet.cellType(row, col) != spreadsheet::CellType::Number &&
           NamesNoPrice(CellText(sheet, row, col));
}

/// The unit price as the import reads it: a number cell as a number, and a text as it stands.
CString PriceText(const Sheet& sheet, int row, int col) {
    // The same six as in NormalPrice, so a number cell and a text cell with the same price compare
    // equal in RepricedCodes::Add.
    if (sheet.cellType(row, col) == spreadsheet::CellType::Number)
        return DataConvert::Float2Text(sheet.readNum(row, col), 6);
    return CellText(sheet, row, col);
}

}  // namespace

// The comparison is exact. When CheckSheets asks for duplicate codes, MatchDefinition has already
// renamed the sheets it matched.
bool IsItemBillName(TextView name) {
    return name == g_strBuildItemBillSheet || name == g_strInstallItemBillSheet ||
           name == g_strItemBillSheet || name == g_strDemolitionBillSheet;
}

namespace {

/// The length of a full item code.
constexpr std::size_t kItemCodeLength = 12;

// Accepts the marker (费) with exactly 12 characters left once it is taken out, as in
// "(费)010101001001", or a text that starts with (费、补), whatever its length.
bool IsFeeItemCode(const CString& text) {
    constexpr TextView kFee = L"(费)";
    const CString code = CCommToolkit::DBCtoSBC(text);
    return (code.StartsWith(kFee) && code.Without(kFee).GetLength() == kItemCodeLength) ||
           code.StartsWith(L"(费、补)");
}

}  // namespace

// Returns the repeated codes grouped under their sheet names, or an empty text when there are none
// or no book is open. As a side result it replaces m_strDupCodeSheets with the names of the sheets
// concerned.
CString CExcelImportBook::CheckDuplicateCodes() {
    if (!m_pBook) return {};
    CString duplicates;
    std::vector<CString> sheetNames;
    for (const Sheet* sheet : spreadsheet::Sheets(*m_pBook)) {
        // AppendSheetDuplicates returns nothing; that the text has grown shows that this sheet had
        // repeated codes.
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
    // The set is new for each sheet, so a code that stands once in each of two sheets is not a
    // repetition.
    std::unordered_set<CString> met;
    CString repeated;
    for (const int row : sheet.usedRows()) {
        const CString code = CellText(sheet, row, codeCol);
        const CString bare = CCommToolkit::FilterBlankChar(code);
        // The header and the titles come again on every printed page.
        if (bare.IsEmpty() || bare == L"项目编码" || IsPageRemark(bare) || !IsBillItemRow(row, sheet))
            continue;
        // insert reports false from the second occurrence on, so a code that stands three times is
        // listed twice.
        if (!met.insert(code).second) repeated += code + L"\r\n";
    }
    return repeated;
}

// Finds the columns by their captions. The name and the unit price are required, and without them
// the result is empty and ForEachBillItem skips the sheet. The other columns may be missing; their
// index is then negative, which ForEachBillItem reads as an empty text.
std::optional<CExcelImportBook::ItemColumns> CExcelImportBook::FindItemColumns(const Sheet& sheet) const {
    ItemColumns columns;
    const auto find = [&](TextView caption, int& col) {
        HeaderCell cell = FindHeaderCell(sheet, caption, 0);
        // The alias is a fallback, tried when the caption itself is not in the header.
        if (cell.col < 0 && m_mapCaptionAlias.contains(CString(caption)))
            cell = FindHeaderCell(sheet, m_mapCaptionAlias.at(CString(caption)), 0);
        col = cell.col;
        // The lowest caption decides where the items begin: with captions found in rows 3 and 4,
        // the first item row is 5 and not 4.
        columns.firstRow = std::max(columns.firstRow, cell.row + 1);
        return cell.col >= 0;
    };
    const bool found = find(L"项目名称", columns.name) && find(L"综合单价", columns.unitPrice);
    find(L"项目编码", columns.code);
    find(L"项目特征", columns.feature);
    find(L"计量单位", columns.unit);
    find(L"工程量", columns.quantity);
    if (!found) return std::nullopt;
    return columns;
}

// Calls `visit` for the item rows of the bill sheets, in sheet and row order. Both notes below go
// through it, so they agree on what an item is. The code and the name arrive with their blanks
// filtered, and the code may be empty.
template <class Visit>
void CExcelImportBook::ForEachBillItem(Visit visit) const {
    if (!m_pBook) return;
    for (const Sheet* sheet : spreadsheet::Sheets(*m_pBook)) {
        if (!IsBillSheet(*sheet)) continue;
        const std::optional<ItemColumns> columns = FindItemColumns(*sheet);
        if (!columns) continue;
        const auto text = [&](int row, int col) {
            return col < 0 ? CString() : CCommToolkit::FilterBlankChar(CellText(*sheet, row, col));
        };
        for (const int row : sheet->usedRows()) {
            if (row < columns->firstRow) continue;
            // The rule by which the host marks a loaded record as a bill item.
            const CString name = text(row, columns->name);
            const CString code = text(row, columns->code);
            const bool measured =
                !text(row, columns->unit).IsEmpty() || !text(row, columns->quantity).IsEmpty();
            // A code of full length is enough without a feature text. A named row with a
            // 12-character code is visited even if unit and quantity are empty; with a 9-character
            // code and nothing else it is not.
            const bool described =
                !text(row, columns->feature).IsEmpty() || code.GetLength() >= kItemCodeLength;
            if (name.IsEmpty() || name == L"项目名称" || !(measured || described)) continue;
            visit(*sheet, *columns, row, code, name);
        }
    }
}

CString CExcelImportBook::NoteUnpricedItems() const {
    CString lines;
    ForEachBillItem([&](const Sheet& sheet, const ItemColumns& columns, int row, const CString& code,
                        const CString& name) {
        if (!HoldsNoPrice(sheet, row, columns.unitPrice)) return;
        lines += Format(L"{} {}（{} {}）\r\n", sheet.name(), spreadsheet::CellName(row, columns.unitPrice),
                        code, name);
    });
    // The label is added to a list that has lines, so an empty result means that there is nothing
    // to note.
    return lines.IsEmpty() ? lines : CString(kUnpricedItemsLabel) + lines;
}

CString CExcelImportBook::NoteRepricedCodes() const {
    RepricedCodes codes;
    ForEachBillItem([&](const Sheet& sheet, const ItemColumns& columns, int row, const CString& code,
                        const CString&) {
        // The row is shown counted from one, as a spreadsheet shows it.
        codes.Add(sheet.name(), Format(L"第{}行", row + 1), code, PriceText(sheet, row, columns.unitPrice));
    });
    return codes.Note();
}

// Compares a price with the first one met for the same code in the same report, not with the one
// just before. Prices of 10, 12 and 12 give two lines, both against 10; 12.5 and "12.50" give
// none. Items without a code are passed over.
void RepricedCodes::Add(const CString& report, const CString& place, const CString& code,
                        const CString& price) {
    if (code.IsEmpty()) return;
    const CString normal = NormalPrice(price);
    // try_emplace leaves an existing entry as it is, so the first place and price survive. The
    // note relies on that when it says that the first price counts.
    const auto [met, isNew] = first_.try_emplace({report, code}, First{place, normal});
    if (isNew || met->second.price == normal) return;
    lines_ += Format(L"{} {}与{}：{}（综合单价 {} 与 {}）\r\n", report, met->second.place, place, code,
                     met->second.price, normal);
}

CString RepricedCodes::Note() const {
    return lines_.IsEmpty() ? lines_
                            : CString(L"以下项目编码重复且综合单价不同，按第一条的单价计：\r\n") + lines_;
}

bool CExcelImportBook::IsBillItemRow(int row, const Sheet& sheet) {
    // This must come before the test of the item columns, because the "%" itself would make the
    // row look like an item.
    if (CellText(sheet, row, kItemCols[0]) == L"%" && IsBillSheet(sheet)) return false;
    return IsFeeItemCode(CellText(sheet, row, kCodeCol)) ||
           std::ranges::any_of(kItemCols, [&](int col) { return !CellText(sheet, row, col).IsEmpty(); });
}

}  // namespace ledgerbridge

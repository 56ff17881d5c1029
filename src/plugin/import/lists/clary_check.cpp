// The check of a clarification workbook.

#include <algorithm>
#include <utility>

#include "api/required_info.h"
#include "platform/basewerk/managers.h"
#include "platform/basewerk/toolkit.h"
#include "platform/lattice/format.h"
#include "platform/spreadsheet/workbooks.h"
#include "plugin/import/lists/import_clary_quan.h"

namespace ledgerbridge {
namespace {

using CCommToolkit::FilterBlankChar;
using spreadsheet::Book;

constexpr TextView g_strProjectInfoSheet = L"工程信息";
constexpr TextView g_strNoItemBillSheetMsg =
    L"当前工程类型招标工程量清单，不存在澄清文件中的“分部分项工程量清单，无法导入！";
constexpr TextView g_strNoBuildInstallSheetMsg =
    L"当前工程类型招标工程量清单，不存在澄清文件中的“建筑/安装分部分项工程量清单”，无法导入！";

constexpr int kMarkColumn = 0;
// One less than the first row index. A range that starts just below a missing marker then starts
// at row 0, above the header, which IsColumnRangeEmpty counts as empty.
constexpr int kNoRow = -1;

/// From a part of a sheet's name to the caption of its key column. The first that fits holds.
constexpr std::pair<TextView, TextView> kKeyCaptions[] = {
    {L"工程设备暂估单价表", L"材料、工程设备名称"},
    {L"专业工程暂估价表", L"工程名称"},
    {L"施工总承包服务项目", L"工程名称"},
    {L"投标人采购材料设备表", L"材料（设备）名称"},
    {L"招标人采购材料设备表", L"材料（设备）名称"},
    {L"投标人采购材料设备明细表", L"材料（设备）名称"},
    {L"招标人采购材料设备明细表", L"材料（设备）名称"},
    {L"分部分项工程量清单", L"项目编码"},
    {L"措施项目清单二", L"项目编码"},
};

// Parts are looked for inside the name, so a building or installation bill whose name contains
// 分部分项工程量清单 gets 项目编码 as well. A name that fits nothing, such as 措施项目清单一, falls through to 项目名称.
TextView KeyCaption(const CString& sheetName, BillStyle style) {
    for (const auto& [part, caption] : kKeyCaptions) {
        if (sheetName.Contains(part)) return caption;
    }
    if (sheetName.Contains(L"拆除工程项目清单"))
        return style == BillStyle::IndustryDistribution ? L"项目编码" : L"序号";
    // The brackets are half-width here and full-width in the table above. FindKeyColumn compares
    // the caption exactly, so the two spellings are not interchangeable.
    return sheetName.Contains(L"清单材料设备暂估单价表") ? L"材料(设备)名称" : L"项目名称";
}

/// The key texts of the rows that open the two sections of a fee or measure sheet.
struct SectionMarkers {
    CString building;
    CString installation;
};

// The texts must equal the key cells exactly, since they serve as lookup keys in the map from
// FindSectionRows.
SectionMarkers MarkersOf(const CString& sheetName) {
    if (sheetName.Contains(L"规费")) return {L"建筑规费项目", L"安装规费项目"};
    return {L"建筑措施项目", L"安装措施项目"};
}

int RowOf(const TextMap<int>& rows, const CString& marker) {
    const auto found = rows.find(marker);
    return found == rows.end() ? kNoRow : found->second;
}

/// Whether the sheet is a bill table that a project of this kind does not have.
bool IsForeignBillSheet(const CString& sheetName, bool oneBillTable) {
    // The whole name must match, unlike in KeyCaption. The combined table's name may be part of
    // the names of the other two, and a search for a part would then confuse them.
    const auto is = [&](ItemType type) { return sheetName == eProjectItemTypeToText(type); };
    return oneBillTable ? is(ItemType::Building) || is(ItemType::Installation) : is(ItemType::Combined);
}

// Replaces whatever the error held and returns false, so that a check can fail in a single return
// statement.
bool Refuse(CString& error, TextView message) {
    error = message;
    return false;
}

/// Adds a name to the list in `error`, which the first name opens with `heading`.
bool AddFinding(CString& error, TextView heading, TextView name) {
    // The heading is written just once because later names find the text already there. Two sheets
    // A and B leave "heading A、B、", which EndFindings turns into "heading A、B。". Text that the
    // caller left in the error would take the heading's place.
    if (error.IsEmpty()) error = heading;
    error += CString(name) + L"、";
    return false;
}

void EndFindings(CString& error) {
    if (error.EndsWith(L"、")) error = error.Left(error.GetLength() - 1) + L"。";
}

}  // namespace

// The order of the steps matters. LocateKeyColumns fills the key columns that CheckSubItemSheets
// and CheckClaryMarks read with at(), which throws for a sheet that has none. CheckClaryMarks in
// turn records the data ends without which the fee and measure checks find no range. A null book
// fails without a message.
bool CImportClaryQuan::CheckClaryBook(const Book* book, CString& error, bool skipRequiredInfo) {
    if (!book || (!skipRequiredInfo && !CheckRequiredInfo(*book, error))) return false;
    // Results of an earlier book must go, or a sheet of the same name would be read with the old
    // book's column and data end.
    m_mapDataEndRow.clear();
    m_mapKeyColumn.clear();
    m_mapSectionRow.clear();

    const Sheets sheets = MappedSheets(*book);
    return CheckSheetNames(sheets, error) && CheckHeaderRows(sheets, error) &&
           LocateKeyColumns(sheets, error) && CheckSubItemSheets(sheets, error) &&
           CheckClaryMarks(sheets, error) && CheckFeeMeasureSheets(sheets, error) &&
           CheckPrjTypeTables(sheets, error);
}

CImportClaryQuan::Sheets CImportClaryQuan::MappedSheets(const Book& book) {
    Sheets mapped;
    for (const Sheet* sheet : spreadsheet::Sheets(book)) {
        const CString name = SheetName(*sheet);
        // These two pages are left out before the configuration is asked, so they stay out even if
        // it maps them to a report.
        if (name == kGeneralNotesSheet || name == g_strProjectInfoSheet) continue;
        if (!Basewerk::GetExcelCheckMgr().GetReportOfSheet(name).IsEmpty()) mapped.push_back(sheet);
    }
    return mapped;
}

// Use this for comparisons and for the configuration. The maps of key columns and data ends are
// keyed by the raw sheet name instead, and mixing the two would miss entries.
CString CImportClaryQuan::SheetName(const Sheet& sheet) {
    return FilterBlankChar(sheet.name());
}

bool CImportClaryQuan::IsFeeMeasureSheet(const Sheet& sheet) {
    const CString name = SheetName(sheet);
    return name == L"措施项目清单一" || name == L"规费、税金项目清单";
}

CString CImportClaryQuan::ReadCellText(const Sheet& sheet, int row, int col) {
    return spreadsheet::CellText(sheet, row, col).Trimmed();
}

// Needs both halves of the check's result. A sheet for which CheckSheetClaryMarks returned early
// has a key column but no data end, and so yields nothing here; the import then stores no row of
// it.
std::optional<CImportClaryQuan::DataRange> CImportClaryQuan::DataRangeOf(const Sheet& sheet) const {
    const auto column = m_mapKeyColumn.find(sheet.name());
    const auto row = m_mapDataEndRow.find(sheet.name());
    if (column == m_mapKeyColumn.end() || row == m_mapDataEndRow.end()) return std::nullopt;
    return DataRange{column->second, row->second};
}

CString CImportClaryQuan::StyleText() const {
    return m_pProject ? m_pProject->GetProjectInfo().Get(PrjInfo::BillStyle) : CString();
}

/// The Shandong edition splits the bills of industry distribution projects, whatever the host says.
bool CImportClaryQuan::HasOneBillTable() const {
    // The project is used without a null test, so callers must return early when there is none.
    if (Basewerk::CurrentEdition() == Edition::Shandong &&
        m_pProject->GetProjectInfo().GetStyle() == BillStyle::IndustryDistribution)
        return false;
    return m_pProject->HasCombinedSubItemTable();
}

bool CImportClaryQuan::CheckRequiredInfo(const Book& book, CString& error) const {
    const Sheet* sheet = FindRequiredInfoSheet(book);
    if (!sheet) return Refuse(error, L"导入的澄清excel缺少\"必填信息\"页签, 不可导入!");
    const auto [tenderListId, programName, projectName] = ReadRequiredInfo(*sheet);

    // An ID made up of blanks alone counts as missing. This comes before the comparison, where an
    // empty ID would match a project that has none either.
    if (FilterBlankChar(tenderListId).IsEmpty()) return Refuse(error, L"必填信息页签\"招标清单ID\"不能为空!");
    constexpr TextView kMismatch =
        L"必填信息不匹配！请导入相同招标文件ID、工程名称、单项工程名称相同的澄清文件！";
    if (!m_pProject) return Refuse(error, kMismatch);
    // Each item that differs is named with both values, so that the user sees which side to mend.
    const IProjectInfo& info = m_pProject->GetProjectInfo();
    const struct {
        TextView label;
        CString clarified;
        CString ours;
    } items[] = {
        {L"招标清单ID", tenderListId, info.Get(PrjInfo::TenderListId)},
        {L"工程名称", programName, m_pProject->GetProgramInfo().Get(ProgramInfo::Name)},
        {L"单项工程名称", projectName, info.Get(PrjInfo::Name)},
    };
    CString differences;
    for (const auto& [label, clarified, ours] : items) {
        // Blanks don't count as a difference, so "A 1" matches "A1". The message still shows the
        // text as it was typed, with its invisible characters made visible.
        if (FilterBlankChar(clarified) == FilterBlankChar(ours)) continue;
        const CString stated = ours.Trimmed();
        differences +=
            Format(L"\n{}：澄清文件为“{}”，本工程{}", label, CCommToolkit::ShowInvisibleChars(clarified),
                   stated.IsEmpty() ? CString(L"未填写")
                                    : Format(L"为“{}”", CCommToolkit::ShowInvisibleChars(stated)));
    }
    // With no differences the result is true and the error stays untouched. Otherwise the
    // differing items follow the general message, one to a line.
    return differences.IsEmpty() || Refuse(error, CString(kMismatch) + differences);
}

/// Two sheets of one report would both be imported into its table.
bool CImportClaryQuan::CheckSheetNames(const Sheets& sheets, CString& error) {
    // Compares each sheet with those after it, so a pair is met once and a sheet is never its own
    // twin. The names are compared without blanks: "A B" and "AB" clash, although a workbook can
    // hold both.
    for (auto sheet = sheets.begin(); sheet != sheets.end(); ++sheet) {
        const auto twin = std::find_if(std::next(sheet), sheets.end(), [&](const Sheet* other) {
            return SheetName(*other) == SheetName(**sheet);
        });
        if (twin == sheets.end()) continue;
        return Refuse(error, Format(L"工作表“{}”与“{}”不计空白与不可见字符同名，只能有一个",
                                    CCommToolkit::ShowInvisibleChars((*sheet)->name()),
                                    CCommToolkit::ShowInvisibleChars((*twin)->name())));
    }
    return true;
}

bool CImportClaryQuan::CheckHeaderRows(const Sheets& sheets, CString& error) const {
    std::vector<CString> failed;
    for (const Sheet* sheet : sheets) {
        // Failing sheets are gathered instead of ending the loop, so that the user sees them
        // together in one message.
        if (!CheckSheetHeader(*sheet)) failed.push_back(CCommToolkit::ShowInvisibleChars(sheet->name()));
    }
    if (failed.empty()) return true;
    error +=
        Format(L"      你导入的数据有以下问题，请检查！\n 存在表头不规范的报表：{}。", Join(failed, L"、"));
    return false;
}

bool CImportClaryQuan::CheckSheetHeader(const Sheet& sheet) const {
    const IExcelCheckConfig& config = Basewerk::GetExcelCheckMgr();
    const CString key = eExcelTypeToText(ExcelType::Clarification) + SheetName(sheet);
    // The captions set for this bill style win; those stored without a style are the fallback.
    // Captions found in the header row are struck off, so extra columns and a different column
    // order do no harm, and a sheet passes when nothing is left.
    auto missing = config.GetExpectedCaptions(key + StyleText()).value_or(config.GetExpectedCaptionSet(key));
    for (const int col : spreadsheet::UsedCols(sheet))
        missing.erase(FilterBlankChar(ReadCellText(sheet, kHeaderRow, col)));
    return missing.empty();
}

bool CImportClaryQuan::LocateKeyColumns(const Sheets& sheets, CString& error) {
    for (const Sheet* sheet : sheets) {
        const std::optional<int> column = FindKeyColumn(*sheet);
        if (!column) return Refuse(error, L"澄清文件格式有误，请确认！");
        // This entry is what later steps rely on when they call at() with the sheet's raw name.
        m_mapKeyColumn[sheet->name()] = *column;
    }
    return true;
}

// The whole cell must equal the caption once blanks are removed, so a header broken by a space or
// a line break is still found. If two columns bear the caption, the first one visited is used.
std::optional<int> CImportClaryQuan::FindKeyColumn(const Sheet& sheet) const {
    const TextView caption = KeyCaption(SheetName(sheet), TextTokdBillPrjStyleEnum(StyleText()));
    for (const int col : spreadsheet::UsedCols(sheet)) {
        if (FilterBlankChar(ReadCellText(sheet, kHeaderRow, col)) == caption) return col;
    }
    return std::nullopt;
}

bool CImportClaryQuan::CheckSubItemSheets(const Sheets& sheets, CString& error) const {
    if (!m_pProject) return true;
    const bool oneBillTable = HasOneBillTable();
    for (const Sheet* sheet : sheets) {
        // A foreign table may be present as long as it is empty, as in a template that carries the
        // tables of both kinds of project.
        if (IsForeignBillSheet(SheetName(*sheet), oneBillTable) && !AreKeyCellsEmpty(*sheet))
            return Refuse(error, oneBillTable ? g_strNoBuildInstallSheetMsg : g_strNoItemBillSheetMsg);
    }
    return true;
}

// Looks at the first two data rows, 3 and 4, and no further. The key column must have been located
// before.
bool CImportClaryQuan::AreKeyCellsEmpty(const Sheet& sheet) const {
    return IsColumnRangeEmpty(sheet, kFirstDataRow, kFirstDataRow + 1, m_mapKeyColumn.at(sheet.name()));
}

bool CImportClaryQuan::CheckClaryMarks(const Sheets& sheets, CString& error) {
    bool passed = true;
    // The &= operator doesn't short-circuit, so a failed sheet doesn't keep the later ones from
    // being checked and from getting their data ends.
    for (const Sheet* sheet : sheets) passed &= CheckSheetClaryMarks(*sheet, error);
    EndFindings(error);
    return passed;
}

bool CImportClaryQuan::CheckSheetClaryMarks(const Sheet& sheet, CString& error) {
    if (sheet.lastRow() <= kFirstDataRow) return true;
    const int keyColumn = m_mapKeyColumn.at(sheet.name());
    // Moves down while a key follows within the next 20 rows. With keys in rows 3, 5 and 30 it
    // steps to 5, finds rows 6 to 25 empty and stops there, so row 30 is not data. Had the last
    // key been in row 25, the end would be 25.
    int dataEnd = kFirstDataRow;
    while (!IsBlankBelow(sheet, dataEnd, keyColumn)) ++dataEnd;
    // Stored before the marks are looked at, so the sheet has its data end even when a mark is
    // missing.
    m_mapDataEndRow[sheet.name()] = dataEnd;

    for (int row = kFirstDataRow; row <= dataEnd; ++row) {
        const CString key = ReadCellText(sheet, row, keyColumn);
        // Rows without a key, the 规费 row and the rows that open a section need no mark. The first
        // other row without one ends the loop, so a sheet is named once however many marks it
        // lacks.
        const bool needsMark = !key.IsEmpty() && key != L"规费" && SectionOpenedBy(key).IsEmpty();
        if (needsMark && ReadCellText(sheet, row, kMarkColumn).IsEmpty())
            return AddFinding(error, L"澄清标识填写不全:", CCommToolkit::ShowInvisibleChars(sheet.name()));
    }
    return true;
}

bool CImportClaryQuan::IsBlankBelow(const Sheet& sheet, int row, int col) {
    constexpr int kGapThatEndsData = 20;
    // The given row itself is not looked at; for row 3 the range is rows 4 to 23.
    return IsColumnRangeEmpty(sheet, row + 1, row + kGapThatEndsData, col);
}

bool CImportClaryQuan::CheckFeeMeasureSheets(const Sheets& sheets, CString& error) {
    if (!m_pProject) return true;
    const bool combined = m_pProject->HasCombinedSubItemTable();
    bool passed = true;
    for (const Sheet* sheet : sheets) {
        // Other sheets have no sections to check and are passed over.
        if (!IsFeeMeasureSheet(*sheet)) continue;
        passed &= combined ? CheckCombinedSections(*sheet, error) : CheckSplitSections(*sheet, error);
    }
    EndFindings(error);
    return passed;
}

TextMap<int> CImportClaryQuan::FindSectionRows(const Sheet& sheet, DataRange data) {
    TextMap<int> rows;
    for (int row = kFirstDataRow; row <= data.lastRow; ++row) {
        const CString key = ReadCellText(sheet, row, data.keyColumn);
        // Should a marker occur twice, the lower row replaces the upper one.
        if (!SectionOpenedBy(key).IsEmpty()) rows[key] = row;
    }
    return rows;
}

/// A project with one bill table has no building and installation sections, so both must be empty.
bool CImportClaryQuan::CheckCombinedSections(const Sheet& sheet, CString& error) const {
    constexpr TextView kHeading = L"该工程类型无";
    const std::optional<DataRange> data = DataRangeOf(sheet);
    if (!data) return true;

    const TextMap<int> rows = FindSectionRows(sheet, *data);
    const SectionMarkers markers = MarkersOf(SheetName(sheet));
    const int building = RowOf(rows, markers.building);
    const int installation = RowOf(rows, markers.installation);
    // With the building marker in row 3, the installation marker in row 6 and the data end in row
    // 9, the key cells of rows 4 to 5 and 7 to 9 must be empty. Markers that directly follow each
    // other give a range with no rows, which passes.
    if (!IsColumnRangeEmpty(sheet, building + 1, installation - 1, data->keyColumn))
        return AddFinding(error, kHeading, markers.building);
    if (!IsColumnRangeEmpty(sheet, installation + 1, data->lastRow, data->keyColumn))
        return AddFinding(error, kHeading, markers.installation);
    return true;
}

/// In a split project every row must lie in a section. A sheet with nothing below its header has no data end,
/// and so no sections either. A single row needs its section as much as many do.
bool CImportClaryQuan::CheckSplitSections(const Sheet& sheet, CString& error) {
    constexpr TextView kHeading = L"以下表格式不规范：";
    const std::optional<DataRange> data = DataRangeOf(sheet);
    if (!data) return AddFinding(error, kHeading, CCommToolkit::ShowInvisibleChars(sheet.name()));
    // Replaced for each sheet that has a data range, so the map describes the sheet checked last
    // and not the whole book.
    m_mapSectionRow = FindSectionRows(sheet, *data);
    if (data->lastRow <= kFirstDataRow && ReadCellText(sheet, kFirstDataRow, data->keyColumn).IsEmpty())
        return true;

    const SectionMarkers markers = MarkersOf(SheetName(sheet));
    // The building marker is expected to come first; the installation marker stands in when there
    // is none. If it is in row 5, a key in row 3 or 4 belongs to no section and is a finding. If
    // it is in row 3, the range from 3 to 2 has no rows and passes.
    int first = RowOf(m_mapSectionRow, markers.building);
    if (first == kNoRow) first = RowOf(m_mapSectionRow, markers.installation);
    if (m_mapSectionRow.empty() || !IsColumnRangeEmpty(sheet, kFirstDataRow, first - 1, data->keyColumn))
        return AddFinding(error, kHeading, CCommToolkit::ShowInvisibleChars(sheet.name()));
    return true;
}

/// A range that starts above the header follows a marker that is not there, and counts as empty.
bool CImportClaryQuan::IsColumnRangeEmpty(const Sheet& sheet, int firstRow, int lastRow, int col) {
    // Row 0, the row below a missing marker, ends up here. Ranges that start at the first data row
    // are not affected.
    if (firstRow < kHeaderRow) return true;
    for (int row = firstRow; row <= lastRow; ++row) {
        if (!ReadCellText(sheet, row, col).IsEmpty()) return false;
    }
    return true;
}

// A second look for foreign tables, at a fixed column and over rows 3 to 7. It catches a table
// whose key cells are blank in rows 3 and 4, which CheckSubItemSheets lets pass, but which has
// text in column 2 further down.
bool CImportClaryQuan::CheckPrjTypeTables(const Sheets& sheets, CString& error) const {
    constexpr int kProbedColumn = 2;
    constexpr int kLastProbedRow = 7;
    if (!m_pProject) return true;
    const bool oneBillTable = HasOneBillTable();
    for (const Sheet* sheet : sheets) {
        if (!IsForeignBillSheet(SheetName(*sheet), oneBillTable) ||
            IsColumnRangeEmpty(*sheet, kFirstDataRow, kLastProbedRow, kProbedColumn))
            continue;
        return Refuse(
            error,
            Format(L"当前工程类型招标工程量清单， 不存在澄清文件中的“{}分部分项工程量清单”，无法导入！",
                   oneBillTable ? L"建筑/安装" : L""));
    }
    return true;
}

}  // namespace ledgerbridge

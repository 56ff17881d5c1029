/*
 * Lays one report out on its sheet. `Prepare` settles the columns, from the comparison export for
 * a new workbook or from a configured grid for a template, has the host's analysis fill the rows,
 * and makes the cell formats. `WriteRows` then puts the rows under the header, which it writes
 * itself in a new workbook and searches for in a template. The columns tie the steps together:
 * they give the keys of the texts, the decimals, the formats and the width examined in that
 * search.
 */
#include "plugin/export/detect/one_quan_builder.h"

#include <algorithm>

#include "platform/lattice/convert.h"
#include "plugin/export/excel/styles.h"
#include "plugin/export/report_export.h"
#include "plugin/frame/activator.h"

namespace ledgerbridge {
namespace {

constexpr int kProjectNameRow = 1;
// The header of a new workbook's sheet.
constexpr int kGroupRow = 0;
constexpr int kCaptionRow = 1;
constexpr double kPixelsPerCharacter = 6;

ITrptAnalysis* FindAnalysis() {
    CLedgerBridgeBundleActivator* activator = GetActivator();
    ITrptService* service = activator ? activator->getTrptService() : nullptr;
    return service ? service->GetAnalysisService() : nullptr;
}

/// An empty cell or a remark in a column of figures is not a 0, and stays as it is.
CString Rounded(const CString& text, int decimals) {
    // With two decimals `3.14159` becomes `3.14`; negative decimals leave the text as it is.
    const std::optional<double> number = decimals < 0 ? std::nullopt : CStringToolkit::ParseNumber(text);
    return number ? CStringToolkit::DblToStr(DataConvert::FloatRound(*number, decimals)) : text;
}

/// A column of the set that has a place in the sheet.
struct WrittenColumn {
    // The place in the configured columns and in `columnFormats_`, not in the sheet: when the
    // second of three columns is left out, indexes 0 and 2 go to sheet columns 0 and 1.
    std::size_t index;
    TextView cellKey;
    bool red;
};

/// A template has no place for a column without a caption, and only one item code, whoever's it is.
std::vector<WrittenColumn> WrittenColumns(const std::vector<CtrlColumnConfig>& columns, bool inTemplate) {
    std::vector<WrittenColumn> written;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const CString& key = columns[i].fieldKey;
        if (inTemplate && columns[i].caption.Trimmed().IsEmpty()) continue;
        // Tested before the flag, so an item code in a template is never red. Whatever stands
        // around `.code` in the key is dropped, and the text is read under `field::kCode`.
        if (inTemplate && key.Contains(L".code")) {
            written.push_back({i, field::kCode, false});
        } else {
            written.push_back({i, key, key.Contains(field::kFlag)});
        }
    }
    return written;
}

}  // namespace

void COneQuanBuilder::Prepare() {
    if (task_.newBook) {
        CReportExport().BuildQuantityCompareColumns(&task_.project, &columns_);
    } else if (const CtrlConfig* grid = FindGrid()) {
        columns_ = *grid;
    }
    // The columns must be settled by now: a new workbook's comparison is given them, and formats
    // are made for each. The project's name finds no cell in a new workbook, whose header is
    // written later by `WriteRows`.
    FetchRows();
    PrepareColumnFormats();
    WriteProjectName(kProjectNameRow);
}

const CtrlConfig* COneQuanBuilder::FindGrid() const {
    IProject& project = task_.project;
    const IProjectInfo& info = project.GetProjectInfo();
    const CString billStyle = info.Get(PrjInfo::BillStyle);
    const CString style = StyleUnderRules(
        project.IsProgramProject() ? project.GetProgramInfo().Get(ProgramInfo::Kind) : billStyle,
        info.Get(PrjInfo::PwDataType));
    const CString grid = Basewerk::GetCtrlCfgMgr().GetReportGridName(style, task_.reportKey, task_.mode);

    if (task_.mode == CheckMode::Compare) {
        // A programme project puts its style before the report key, `Distribution` the bill style,
        // and others nothing. The detail grid so named is preferred to the plain report grid.
        const CString prefix = project.IsProgramProject()                   ? style
                               : info.GetStyle() == BillStyle::Distribution ? billStyle
                                                                            : CString();
        return GridOr(prefix + task_.reportKey + kDetailGridSuffix, grid);
    }
    return GridOr(info.IsFullCost() ? info.Get(PrjInfo::PriceMode) + grid : grid, grid);
}

const CtrlConfig* CXjOneQuanBuilder::FindGrid() const {
    const CString style = task_.project.GetProjectInfo().Get(PrjInfo::BillStyle);
    const CString grid = Basewerk::GetCtrlCfgMgr().GetReportGridName(style, task_.reportKey, task_.mode);
    const bool detailed =
        task_.mode == CheckMode::Compare && Basewerk::GetRptRelMgr().GetCompareKind(task_.reportKey) == 1;
    return GridOr(detailed ? task_.reportKey + kDetailGridSuffix : grid, grid);
}

const CtrlConfig* COneQuanBuilder::GridOr(TextView preferred, TextView fallback) {
    const ICtrlConfigMgr& controls = Basewerk::GetCtrlCfgMgr();
    const CtrlConfig* grid = controls.GetGridConfig(preferred);
    // The fallback is not tested for columns, and may be null; `Prepare` then leaves the columns
    // empty.
    return grid && !grid->columns.empty() ? grid : controls.GetGridConfig(fallback);
}

void COneQuanBuilder::FetchRows() {
    ITrptAnalysis* analysis = FindAnalysis();
    if (!analysis) return;
    if (!IsComparison()) {
        analysis->FillCompareRows(task_.project, root_, rows_, task_.bidKey, task_.reportKey, task_.mode);
    } else if (task_.mode == CheckMode::Compare) {
        FillComparison(*analysis, task_.newBook ? &columns_ : nullptr);
    }
}

void COneQuanBuilder::FillComparison(ITrptAnalysis& analysis, const CtrlConfig* columns) {
    analysis.FillCompareDetailRows(task_.project, root_, rows_, task_.bidKey, task_.reportKey, task_.newBook,
                                   columns);
}

void CXjOneQuanBuilder::FillComparison(ITrptAnalysis& analysis, const CtrlConfig* columns) {
    analysis.FillLimitPriceCompareRows(task_.project, root_, rows_, task_.bidKey, task_.reportKey,
                                       task_.newBook, columns);
}

void COneQuanBuilder::PrepareColumnFormats() {
    columnFormats_.clear();
    for (const CtrlColumnConfig& column : columns_.columns) {
        const auto format = [&](bool rowOk, bool red) {
            spreadsheet::Format* made = task_.formats.GetFormat({L"普通字体", column.align, rowOk, red});
            made->setWrap();
            return made;
        };
        // The order has to match the index in `GetCellFormat`: a red text in a cell that is not
        // valid is 2 + 1 = 3, the last entry.
        columnFormats_.push_back(
            {format(true, false), format(false, false), format(true, true), format(false, true)});
    }
}

spreadsheet::Format* COneQuanBuilder::GetCellFormat(std::size_t column, bool rowOk, bool red) const {
    return columnFormats_[column][(red ? 2U : 0U) + (rowOk ? 0U : 1U)];
}

void COneQuanBuilder::WriteProjectName(int row) {
    spreadsheet::Sheet& sheet = task_.sheet;
    for (const int col : UsedCols(sheet)) {
        const CString label = CellText(sheet, row, col).Replaced(L"：", L":").Without(L" ");
        // Wide colons and blanks are evened out first, so that `工程 名称：` matches too; the cell gets
        // the evened label followed by the name.
        if (label != L"工程名称:") continue;
        sheet.writeStr(row, col,
                       label + task_.project.GetProjectInfo().GetValue(info_key::kReportProjectName));
    }
}

void COneQuanBuilder::WriteRows() {
    if (task_.newBook) WriteColumnHeader();
    const int firstRow = FindFirstEmptyRow();
    const std::vector<WrittenColumn> written = WrittenColumns(columns_.columns, !task_.newBook);

    spreadsheet::Sheet& sheet = task_.sheet;
    int row = firstRow;
    for (int place = 0; place < rows_.GetRowCount(); ++place) {
        // The analysis may leave a place without an item; it takes no row.
        const SimpleInfoItem* found = rows_.GetItem(place);
        if (!found) continue;
        const SimpleInfoItem& item = *found;
        int col = 0;
        double height = 0;
        for (const auto& [index, key, red] : written) {
            const CString text = Rounded(item.GetText(key), columns_.columns[index].decimals);
            height = std::max(
                height, spreadsheet::WrappedHeight(text, sheet.colWidth(col), CFormatCache::kDataFontSize));
            sheet.writeStr(row, col++, text, GetCellFormat(index, item.RowOk() && item.IsValid(key), red));
        }
        // The tallest wrapped cell decides, and a row is only made higher, so a greater height set
        // by the template is kept.
        if (height > sheet.rowHeight(row)) sheet.setRow(row, height);
        ++row;
    }
}

void COneQuanBuilder::WriteColumnHeader() {
    spreadsheet::Sheet& sheet = task_.sheet;
    spreadsheet::Format* format = ValueOrDefault(task_.namedFormats, style_name::kColumnHeader);
    const std::vector<CtrlColumnConfig>& columns = columns_.columns;

    int groupStart = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int col = static_cast<int>(i);
        sheet.writeStr(kCaptionRow, col, columns[i].caption, format);
        sheet.setCol(col, col, columns[i].width / kPixelsPerCharacter);
        // A merged cell has a whole border only when each of its cells has one.
        sheet.setCellFormat(kGroupRow, col, format);
        // A group ends where the next column's differs: A, A, B, B are merged over columns 0 to 1
        // and 2 to 3. Equal groups that are not adjacent get a heading each. The print setup reads
        // its page groups from these merges.
        if (i + 1 < columns.size() && columns[i + 1].group == columns[i].group) continue;
        sheet.writeStr(kGroupRow, groupStart, columns[i].group, format);
        sheet.setMerge(kGroupRow, kGroupRow, groupStart, col);
        groupStart = col + 1;
    }
}

int COneQuanBuilder::FindFirstEmptyRow() const {
    // The last configured column is left out: with eight columns, a text in sheet columns 0 to 6
    // marks a row as used, and one further right does not. Without columns the limit is -1, and
    // the first row looked at is taken.
    const int examined = static_cast<int>(columns_.columns.size()) - 1;
    const auto holdsText = [&](int row) {
        return std::ranges::any_of(task_.sheet.usedCols(row), [&](int col) {
            return col < examined && task_.sheet.readStr(row, col).has_value();
        });
    };
    // The group row of a new workbook may be without a text, and is a header row all the same.
    int row = task_.newBook ? kCaptionRow + 1 : 0;
    while (holdsText(row)) ++row;
    // The header is taken to run down without a gap, so a blank row inside a template's header
    // would receive the first data.
    return row;
}

}  // namespace ledgerbridge

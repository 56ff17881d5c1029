// Checking the sheets of a bill workbook against their column definitions.

#include <algorithm>

#include "api/property_set.h"
#include "platform/basewerk/toolkit.h"
#include "platform/lattice/format.h"
#include "platform/spreadsheet/workbooks.h"
#include "plugin/frame/activator.h"
#include "plugin/import/bill/excel_import_book.h"

namespace ledgerbridge {
namespace {

using spreadsheet::Sheet;

// Captions are looked for within this many rows from the top of the sheet's used area.
constexpr int kHeaderRows = 10;
constexpr TextView kDemolitionAnalysis = L"拆除工程量清单综合单价分析表";
constexpr TextView kBadHeadersLabel = L"存在表头不规范的报表：";

// Both the wanted caption and the cell text pass through here before they are compared, so "金额（元）"
// and "金额(元)" are the same caption.
CString NormalisedCaption(const CString& text) {
    return CCommToolkit::FilterBlankChar(
        text.Replaced(L"（", L"(").Replaced(L"）", L")").Replaced(L"：", L":"));
}

// Null when there is no activator, no service or no command, so callers must test the result
// before they use it.
std::unique_ptr<ISpeDealCommand> CreateSpecialDeal() {
    ISpeDealService* service = GetActivator() ? GetActivator()->getSpeDealService() : nullptr;
    return service ? service->CreateCommand() : nullptr;
}

bool HostAcceptsColumn(ISpeDealCommand& command, Sheet& sheet, TextView caption, int expected) {
    CPropertySet request;
    // The sheet travels as an integer that holds its address, so it has to stay alive until
    // Execute returns.
    request.SetInt(property::kSheet, reinterpret_cast<std::intptr_t>(&sheet));
    request.SetString(property::kColName, caption);
    request.SetDouble(property::kColIndex, expected);
    return command.Execute(SpeDealRequest::MisplacedColumn, request);
}

/// Whether removing the columns of `caption` after its first would lose a sub-caption or a table's value.
/// Page numbers, signatures and other labelled remarks fall into any column and do not count.
bool HasContentBelow(const Sheet& sheet, const spreadsheet::Range& caption) {
    // The cell right under the caption's second column is tested by itself, without the exception
    // for remarks that the loop makes.
    if (!spreadsheet::CellText(sheet, caption.lastRow + 1, caption.firstCol + 1).IsEmpty()) return true;
    for (const int row : sheet.usedRows()) {
        if (row <= caption.lastRow) continue;
        for (const int col : sheet.usedCols(row)) {
            // The first column of the caption is kept, so what stands there cannot be lost and is
            // not looked at.
            if (col <= caption.firstCol || col > caption.lastCol) continue;
            const CString text = NormalisedCaption(spreadsheet::CellText(sheet, row, col));
            if (!text.IsEmpty() && !IsPageRemark(text)) return true;
        }
    }
    return false;
}

/// A caption that is merely written across several columns is made to occupy one.
void NarrowCaption(Sheet& sheet, CExcelImportBook::HeaderCell cell) {
    const std::optional<spreadsheet::Range> caption = sheet.getMerge(cell.row, cell.col);
    // Captions that are not merged, or are merged over rows alone, already occupy one column.
    if (!caption || caption->firstCol == caption->lastCol || HasContentBelow(sheet, *caption)) return;
    // Everything to the right moves left. A caption over columns 3 to 5 loses 4 and 5, and the
    // caption that stood in column 6 is then found in column 4, where CheckColumns expects it.
    sheet.removeCol(caption->firstCol + 1, caption->lastCol);
}

bool ChecksDuplicateCodes() {
    const Edition edition = Basewerk::CurrentEdition();
    const Phase phase = Basewerk::CurrentPhase();
    return (edition == Edition::Hubei && phase == Phase::Bid) ||
           (edition == Edition::Hunan && phase == Phase::Evaluation);
}

// Where this is false, JudgeFailedReports refuses the workbook for a single failed report and
// leaves its sheets alone.
bool MayDropFailedSheets() {
    const Edition edition = Basewerk::CurrentEdition();
    return Basewerk::CurrentPhase() == Phase::Evaluation && edition != Edition::Infrastructure &&
           edition != Edition::Shaanxi;
}

}  // namespace

// Searches column by column from `firstCol`, and from top to bottom within a column, so the
// leftmost match wins even if another stands higher up. The cell returned has a negative column
// when nothing matches.
CExcelImportBook::HeaderCell CExcelImportBook::FindHeaderCell(const Sheet& sheet, TextView caption,
                                                              int firstCol) {
    const CString wanted = NormalisedCaption(caption);
    // An empty caption would otherwise match the first text cell that holds nothing but blanks.
    if (wanted.IsEmpty()) return {};
    const int rowEnd = std::min(sheet.lastRow(), sheet.firstRow() + kHeaderRows);
    for (int col = std::max(firstCol, sheet.firstCol()); col < sheet.lastCol(); ++col) {
        for (int row = sheet.firstRow(); row < rowEnd; ++row) {
            const std::optional<CString> text = sheet.readStr(row, col);
            if (text && NormalisedCaption(*text) == wanted) return {row, col};
        }
    }
    return {};
}

// Walks through the definition from left to right and counts in `expected` the column each caption
// should occupy. The order matters, because NarrowCaption removes columns and so shifts the
// captions still to come. The changes stay in the sheet, also for the next variant that
// MatchDefinition tries.
bool CExcelImportBook::CheckColumns(const tablora::report::CReportConfigFile& definition,
                                    Sheet& sheet) const {
    const std::unique_ptr<ISpeDealCommand> specialDeal = CreateSpecialDeal();
    int expected = -1;
    for (const tablora::report::CReportColumn& column : definition.getConfigColumns()) {
        // Columns that are not on the sheet take no position, so they must not advance the count.
        if (!column.IsOnSheet()) continue;
        ++expected;
        CString caption = column.caption;
        // The search starts at the expected column, so an equal caption further left, which
        // belongs to an earlier column, is not found again.
        HeaderCell cell = FindHeaderCell(sheet, caption, expected);
        // The alias is also tried when the caption exists but stands in another column. It
        // replaces the caption, so the host is then asked about the alias.
        if (cell.col != expected && m_mapCaptionAlias.contains(caption)) {
            caption = m_mapCaptionAlias.at(caption);
            cell = FindHeaderCell(sheet, caption, expected);
        }
        if (cell.col >= 0) NarrowCaption(sheet, cell);
        if (cell.col != expected && specialDeal)
            return HostAcceptsColumn(*specialDeal, sheet, caption, expected);
    }
    return true;
}

// Hands the whole workbook to the host, which receives the addresses of `error` and of the book.
// False also when the host offers no such command; `error` is then left as it was.
bool CExcelImportBook::RunSpecialDeal(CString& error, BillStyle style) const {
    const std::unique_ptr<ISpeDealCommand> specialDeal = CreateSpecialDeal();
    if (!specialDeal) return false;
    CPropertySet request;
    request.SetInt(property::kError, reinterpret_cast<std::intptr_t>(&error));
    request.SetInt(property::kBook, reinterpret_cast<std::intptr_t>(m_pBook.get()));
    request.SetString(property::kPrjStyle, kdBillPrjStyleEnumToText(style));
    return specialDeal->Execute(SpeDealRequest::WholeBook, request);
}

// Matches the listed reports with their definitions first, because this renames the sheets and may
// remove columns. Then it records the demolition kind. Failed reports are left to
// JudgeFailedReports; the duplicate check and the network type are reached when none failed.
bool CExcelImportBook::CheckSheets(IProject& project, const CReportHeaderDefs& headerDefs, CString& error,
                                   const CReportList& list, Strictness strictness) {
    std::set<CString> handled;
    std::vector<CString> failed;
    bool demolitionMatched = false;
    for (const ReportListEntry& entry : list.GetEntries()) {
        const CString report = StripBracketsAndBlanks(entry.name);
        // Reports without a sheet are no failure here. Entries whose names become equal once
        // brackets and blanks are stripped are checked once.
        if (!SheetOf(report) || !handled.insert(report).second) continue;
        if (ValueOrDefault(m_mapReportFormat, report).IsEmpty()) continue;
        const std::optional<int> variant = MatchDefinition(report, headerDefs);
        if (!variant) failed.push_back(report);
        // An empty variant does not compare equal to 0, so a report that failed does not count as
        // matched.
        if (variant == 0 && report == kDemolitionAnalysis) demolitionMatched = true;
    }

    IProjectInfo& info = project.GetProjectInfo();
    if (IsRules2017(info.Get(PrjInfo::PwDataType))) {
        // The plain form of the demolition analysis is that of a new network; renovations use its variant.
        info.Set(PrjInfo::DemolitionKind,
                 demolitionMatched ? g_strSheetsDistributionKind : g_strSheetsDemolitionKind);
    }
    if (!failed.empty()) return JudgeFailedReports(failed, strictness, error);

    // Returning from this branch skips no network check: MatchesNetworkType can refuse in the
    // Qinghai edition alone, which is not among the editions tested here.
    if (ChecksDuplicateCodes()) {
        const CString duplicates = CheckDuplicateCodes();
        error = duplicates.IsEmpty() ? CString() : CString(L"以下报表项目编码存在重复：\r\n") + duplicates;
        return duplicates.IsEmpty();
    }
    if (MatchesNetworkType(info, list)) return true;
    error = L"导入工程失败，请导入与选择的行业配网类型相匹配的文件\r\n";
    return false;
}

// Tries the definitions base, base_1, base_2 and so on until the sheet passes one, and returns its
// number. The first name without a definition ends the search, so a gap in the numbering hides the
// variants after it. The report must have a sheet and an entry in m_mapReportFormat, which
// CheckSheets has made sure of.
std::optional<int> CExcelImportBook::MatchDefinition(const CString& report,
                                                     const CReportHeaderDefs& headerDefs) {
    Sheet& sheet = *SheetOf(report);
    const CString& base = m_mapReportFormat.at(report);
    for (int variant = 0;; ++variant) {
        const CString name = variant == 0 ? base : Format(L"{}_{}", base, variant);
        const tablora::report::CReportConfigFile* definition = headerDefs.FindConfig(name);
        if (!definition) return std::nullopt;
        const bool passed = CheckColumns(*definition, sheet);
        // Recorded before the result is looked at, so a report that fails stays linked to the last
        // definition tried until DeleteSheetOf removes it.
        m_mapSheetReport[report] = name;
        sheet.setName(base.Left(base.Find(L"2015")));
        if (passed) return variant;
    }
}

// Decides whether a workbook with failed reports may still be imported. Where dropping is allowed,
// the failed sheets are deleted before the decision, so the book is changed even if the answer is
// a refusal.
bool CExcelImportBook::JudgeFailedReports(const std::vector<CString>& failed, Strictness strictness,
                                          CString& error) {
    const bool dropped = MayDropFailedSheets();
    if (dropped) {
        for (const CString& report : failed) DeleteSheetOf(report);
    }

    const CString names = Join(failed, L"、") + L"。";
    // A bill whose every report failed would import as no bill at all.
    const bool nothingLeft = m_mapReportSheet.empty();
    const CString refusal = Format(L"{}{}不允许导入!!", kBadHeadersLabel, names);
    if (!dropped || Basewerk::CurrentEdition() == Edition::Shanghai || strictness == Strictness::Strict) {
        error = refusal;
        return false;
    }
    // Only a bill that lost every one of its essential reports is refused; one that has none loses nothing
    // essential.
    const auto isEssential = [this](const CString& report) { return m_setEssential.contains(report); };
    const auto failedEssential = std::ranges::count_if(failed, isEssential);
    // With three essential reports, two failures still let the bill through and three refuse it.
    // The test for zero is needed when there are no essential reports, as 0 < 0 would refuse.
    if (failedEssential == 0 || failedEssential < std::ssize(m_setEssential)) {
        if (nothingLeft) {
            error = refusal;
            return false;
        }
        // The note is appended to what `error` already holds, whereas the refusals replace it. The
        // result is true, so a text in `error` does not by itself mean failure.
        error +=
            Format(L"{}{}\n\r\n注：文件可以导入，但表头不规范的报表不会导入展现!\n", kBadHeadersLabel, names);
        return true;
    }
    error = Format(L"\r\n必要报表（{}）表头不规范,不允许导入!",
                   Join({m_setEssential.begin(), m_setEssential.end()}, L","));
    return false;
}

void CExcelImportBook::DeleteSheetOf(const CString& report) {
    const Sheet* doomed = SheetOf(report);
    if (!doomed) return;  // It shared its sheet with another report that failed.
    m_mapSheetReport.erase(report);
    // Several reports may share the sheet, so all entries that point to it go, and they go before
    // delSheet so that none is left pointing to a deleted sheet.
    std::erase_if(m_mapReportSheet, [doomed](const auto& entry) { return entry.second == doomed; });
    const std::vector<Sheet*> sheets = spreadsheet::Sheets(*m_pBook);
    // The position is looked up anew for each deletion, because earlier ones have shifted the
    // sheets behind them.
    m_pBook->delSheet(static_cast<int>(std::ranges::find(sheets, doomed) - sheets.begin()));
}

bool CExcelImportBook::MatchesNetworkType(const IProjectInfo& info, const CReportList& list) const {
    if (Basewerk::CurrentEdition() != Edition::Qinghai || Basewerk::CurrentPhase() == Phase::Tender ||
        info.GetStyle() != BillStyle::IndustryDistribution) {
        return true;
    }
    // One report matched by a first-variant definition is enough to take the workbook for one with
    // revised forms.
    const bool revisedForms = std::ranges::any_of(list.GetEntries(), [this](const ReportListEntry& entry) {
        return MatchedDefinition(m_mapSheetReport, entry.name).Contains(kFirstVariant);
    });
    const CString type = info.Get(PrjInfo::IndustryNetworkType) + info.Get(PrjInfo::BillStyle);
    // Compares with the opposite type: revised forms are refused for a project of the Original
    // type, and a workbook without them for one of the Revised type. A type text that is neither
    // of the two passes.
    return type != eHyPwTypeEnumToText(revisedForms ? HyPwType::Original : HyPwType::Revised);
}

}  // namespace ledgerbridge

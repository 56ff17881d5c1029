// Opening a bill workbook and matching its sheets to the report list.

#include "plugin/import/bill/excel_import_book.h"

#include <algorithm>

#include "platform/basewerk/toolkit.h"
#include "platform/lattice/files.h"
#include "platform/lattice/format.h"
#include "platform/spreadsheet/workbooks.h"

namespace ledgerbridge {
namespace {

constexpr std::pair<TextView, TextView> kCaptionAliases[] = {
    {L"数量", L"数量(含损耗)"},
    {L"单价", L"单价(含运杂费)"},
};
/// The essential reports whose absence alone refuses a workbook.
constexpr TextView kIndispensableReports[] = {L"表1-7 单价措施项目工程量清单与计价表",
                                              L"表1-6 分部分项工程量清单与计价表"};
constexpr TextView kLimitPriceSummary = L"工程项目最高投标限价汇总表";
constexpr TextView kProjectInfoSheet = L"工程文件信息勿动";

bool IsListed(const CReportList& list, const CString& sheetName) {
    return std::ranges::any_of(list.GetEntries(), [&sheetName](const ReportListEntry& entry) {
        return StripBracketsAndBlanks(entry.name) == sheetName || entry.compaName == sheetName;
    });
}

}  // namespace

CExcelImportBook::CExcelImportBook() {
    InitCaptionAliases();
}

CExcelImportBook::CExcelImportBook(TextView path)
    : m_strPath(path), m_pBook(spreadsheet::OpenBook(path, spreadsheet::Retry::OtherFormat)) {
    InitCaptionAliases();
}

void CExcelImportBook::InitCaptionAliases() {
    for (const auto& [caption, alias] : kCaptionAliases) {
        m_mapCaptionAlias.emplace(caption, alias);
        m_mapCaptionAliasRev.emplace(alias, caption);
    }
}

bool CExcelImportBook::CheckRequiredReports(const CReportList& list, CString& error) {
    if (!m_pBook) {
        error = L"文件损坏!";
        return false;
    }
    m_mapReportSheet.clear();
    for (spreadsheet::Sheet* sheet : spreadsheet::Sheets(*m_pBook)) {
        const CString name = StripBracketsAndBlanks(sheet->name());
        const auto [earlier, isNew] = m_mapReportSheet.try_emplace(name, sheet);
        // Only one of two sheets of a report would be converted, and the other's rows would be lost.
        if (!isNew && IsListed(list, name)) {
            error = Format(L"工作表“{}”与“{}”不计括号与空格同名，只能有一个，不可导入！",
                           CCommToolkit::ShowInvisibleChars(earlier->second->name()),
                           CCommToolkit::ShowInvisibleChars(sheet->name()));
            return false;
        }
        earlier->second = sheet;
    }
    if (!CheckEssentialReports(list, error) || !MatchReports(list, error)) return false;
    NoteExtraSheets(list, error);
    return error.IsEmpty() || !NotesRefuseSource();
}

bool CExcelImportBook::CheckEssentialReports(const CReportList& list, CString& error) {
    std::size_t essential = 0;
    std::vector<CString> missing;
    for (const ReportListEntry& entry : list.GetEntries()) {
        if (!entry.essential) continue;
        ++essential;
        const CString report = StripBracketsAndBlanks(entry.name);
        m_setEssential.insert(report);
        if (!SheetOf(report)) missing.push_back(entry.name);
    }
    return JudgeMissingEssentialReports(essential, missing, error);
}

bool CExcelImportBook::MatchReports(const CReportList& list, CString& error) {
    return NoteMissingReports(
        list,
        [this](const ReportListEntry& entry) {
            const CString report = StripBracketsAndBlanks(entry.name);
            spreadsheet::Sheet* sheet = SheetOf(report);
            if (!sheet && !entry.compaName.IsEmpty()) sheet = SheetOf(entry.compaName);
            if (!sheet) return false;
            const bool table = CFileToolkit::LowerExtension(entry.data) == L".trpt";
            m_mapReportSheet[report] = sheet;
            m_mapReportFormat[report] = table ? CFileToolkit::GetFileBaseName(entry.format) : CString();
            return true;
        },
        error);
}

void CExcelImportBook::NoteExtraSheets(const CReportList& list, CString& error) const {
    const bool contentsExpected = Basewerk::CurrentEdition() == Edition::Jiangsu;
    std::vector<CString> extra;
    for (const spreadsheet::Sheet* sheet : spreadsheet::Sheets(*m_pBook)) {
        const CString name = StripBracketsAndBlanks(sheet->name());
        const bool expected = name == kProjectInfoSheet || (contentsExpected && name == L"目录");
        if (!expected && !IsListed(list, name)) extra.push_back(name);
    }
    if (!extra.empty()) error += Format(L"{}：{}。", kExtraReportsLabel, Join(extra, L"、"));
}

bool NoteMissingReports(const CReportList& list, const std::function<bool(const ReportListEntry&)>& holds,
                        CString& error) {
    std::set<CString> met;
    std::vector<CString> missing;
    for (const ReportListEntry& entry : list.GetEntries()) {
        if (holds(entry)) continue;
        const CString report = StripBracketsAndBlanks(entry.name);
        if (!entry.exist || !met.insert(report).second || entry.essential) continue;
        if (entry.name == kLimitPriceSummary) {
            error = Format(L"该报表文件不包含”{}“，为非限价文件，请重新导入！！", entry.name);
            return false;
        }
        missing.push_back(entry.name);
    }
    if (!missing.empty()) error += Format(L"{}：{}。\r\n", kMissingReportsLabel, Join(missing, L"、"));
    return true;
}

bool NotesRefuseSource() {
    return Basewerk::CurrentEdition() == Edition::Jiangsu && Basewerk::CurrentPhase() != Phase::Evaluation;
}

bool JudgeMissingEssentialReports(std::size_t essential, const std::vector<CString>& missing,
                                  CString& error) {
    if (missing.empty()) return true;

    const CString names = Join(missing, L",");
    if (missing.size() == essential) {
        error = Format(essential == 1 ? L"当前工程缺少必要报表({})不可导入！"
                                      : L"当前工程缺少全部必要报表({})不可导入！",
                       names);
        return false;
    }
    const CString note = Format(L"{}：{}", kMissingEssentialLabel, names);
    const bool indispensable =
        missing.size() == 1 && std::ranges::count(kIndispensableReports, TextView(names)) > 0;
    if (!indispensable && Basewerk::CurrentEdition() == Edition::Sichuan) {
        error = note;
        return false;
    }
    // Every missing report is named, so that a source that lacks some is never taken silently.
    error = note + L"\r\n";
    return !indispensable;
}

bool TextEqualsIgnoringBlanks(TextView a, TextView b) {
    constexpr TextView kBlanks = L" \r\n";
    return CString(a).WithoutAnyOf(kBlanks) == CString(b).WithoutAnyOf(kBlanks);
}

}  // namespace ledgerbridge

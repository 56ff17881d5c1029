#include "host/services/bill_source.h"

#include <algorithm>
#include <functional>
#include <set>

#include "host/services/project_manifest.h"
#include "platform/basewerk/managers.h"
#include "platform/basewerk/toolkit.h"
#include "platform/crateline/package.h"
#include "platform/lattice/files.h"
#include "platform/lattice/format.h"
#include "platform/lattice/xmdx.h"
#include "platform/spreadsheet/workbooks.h"
#include "platform/tablora/report_config_file.h"

namespace ledgerbridge::host {
namespace {

using CCommToolkit::FilterBlankChar;

/// A sheet or report whose name holds this is the limit price's, whatever else its name says.
constexpr TextView kLimitPriceMark = L"最高投标限价";
/// The summaries that a bid has in the limit price's place, under either name.
constexpr TextView kBidSummaries[] = {L"投标报价汇总表", L"投标总价汇总表"};
constexpr TextView kSummaryMark = L"汇总";
constexpr TextView kProjectNameLabel = L"工程名称";
constexpr TextView kReportDataExtension = L".trpt";
constexpr TextView kReportCellsExtension = L".xml";
/// Sheets name their project in their title rows, above the header.
constexpr int kHeadRows = 4;
/// The forms that their item sheets tell apart.
constexpr Phase kListForms[] = {Phase::Tender, Phase::Bid};

/// The essential reports of a form's list, as sheet names are compared; each with its second name.
std::vector<std::pair<CString, CString>> EssentialReports(IProject& project, Phase form) {
    const CString path = Format(L"{}/{}/{}_报表列表.xmdx", Basewerk::GetPath(path_key::kReportLists),
                                project.GetProjectInfo().Get(PrjInfo::BillStyle), ePrjPhaseTypeToText(form));
    CXmdxDocumentReader document;
    std::vector<std::pair<CString, CString>> reports;
    if (!document.LoadFile(path)) return reports;
    for (const CXmdxElmReader& entry : document.rootNode().GetChildElements()) {
        if (entry.GetTextAttr(L"essential") != L"True") continue;
        reports.emplace_back(StripBracketsAndBlanks(entry.GetTextAttr(L"name")),
                             StripBracketsAndBlanks(entry.GetTextAttr(L"compaName")));
    }
    return reports;
}

/// A name as the limit price is recognised by it: without blanks of any width and without brackets, so
/// that "工程项目最高投标限价汇总表（含税）" and "【最高投标限价】 汇总" count.
CString Bare(TextView name) {
    return FilterBlankChar(StripBracketsAndBlanks(name)).WithoutAnyOf(L"[]【】");
}

/// The limit price and a bid have the same item sheets, and only their summaries tell them apart: a file
/// with a report of the limit price and no bid's summary is a limit price, also when its summary is named
/// a little differently or was deleted.
std::optional<CString> LimitPriceReport(const std::vector<CString>& reports) {
    const auto holds = [&reports](TextView mark) {
        return std::ranges::any_of(reports,
                                   [mark](const CString& report) { return Bare(report).Contains(mark); });
    };
    if (std::ranges::any_of(kBidSummaries, holds)) return std::nullopt;
    std::optional<CString> shown;
    for (const CString& report : reports) {
        const CString bare = Bare(report);
        if (!bare.Contains(kLimitPriceMark)) continue;
        // The summary, where there is one, is what the user looks for.
        if (bare.Contains(kSummaryMark)) return report;
        if (!shown) shown = report;
    }
    return shown;
}

std::optional<Phase> FormOfReports(IProject& project, const std::function<bool(TextView)>& holds) {
    std::vector<Phase> fitting;
    for (const Phase form : kListForms) {
        const auto essential = EssentialReports(project, form);
        const bool fits = !essential.empty() && std::ranges::all_of(essential, [&](const auto& report) {
            return holds(report.first) || (!report.second.IsEmpty() && holds(report.second));
        });
        if (fits) fitting.push_back(form);
    }
    return fitting.size() == 1 ? std::optional(fitting.front()) : std::nullopt;
}

/// The text after "工程名称：" or "工程名称:", when the cell starts with that label.
std::optional<CString> NamedProject(const CString& cell) {
    const CString text = cell.Trimmed();
    if (!FilterBlankChar(text).StartsWith(kProjectNameLabel)) return std::nullopt;
    const std::size_t colon = std::min(text.Find(L"："), text.Find(L":"));
    if (colon == CString::npos) return std::nullopt;
    return text.Mid(colon + 1).Trimmed();
}

std::vector<CString> ProjectNamesOf(const spreadsheet::Book& book) {
    std::vector<CString> names;
    std::set<CString> seen;
    for (const spreadsheet::Sheet* sheet : spreadsheet::Sheets(book)) {
        for (int row = sheet->firstRow(); row < sheet->firstRow() + kHeadRows; ++row) {
            for (const int col : sheet->usedCols(row)) {
                const std::optional<CString> name = NamedProject(spreadsheet::CellString(*sheet, row, col));
                if (name && !name->IsEmpty() && seen.insert(FilterBlankChar(*name)).second) {
                    names.push_back(*name);
                }
            }
        }
    }
    return names;
}

/// The rows in which a sheet's header may stand.
constexpr int kHeaderRows = 6;

/// The reports of the limit price's list, as sheet names are compared.
std::set<CString> LimitPriceReports(IProject& project) {
    CXmdxDocumentReader document;
    std::set<CString> reports;
    const CString key = project.GetProjectInfo().Get(PrjInfo::BillStyle);
    if (!document.LoadFile(ReportListFile(project, Phase::LimitPrice, /*limitPrice=*/true, key)))
        return reports;
    for (const CXmdxElmReader& entry : document.rootNode().GetChildElements())
        reports.insert(StripBracketsAndBlanks(entry.GetTextAttr(L"name")));
    return reports;
}

/// The captions that the summary shows, without blanks; empty when its column definition cannot be read.
std::set<CString> SummaryCaptions(IProject& project) {
    const IProjectInfo& info = project.GetProjectInfo();
    tablora::report::CReportConfigFile definition;
    std::set<CString> captions;
    if (!definition.loadConfigFile(
            HeaderCheckFolder(project, HeaderCheckKey(info), /*limitPrice=*/true, ImportKind::Excel) +
            kLimitPriceSummary + L".xml"))
        return captions;
    for (const tablora::report::CReportColumn& column : definition.getConfigColumns()) {
        if (column.IsOnSheet()) captions.insert(FilterBlankChar(column.caption));
    }
    return captions;
}

bool HeadHolds(const spreadsheet::Sheet& sheet, const std::set<CString>& captions) {
    std::set<CString> found;
    for (int row = sheet.firstRow(); row < sheet.firstRow() + kHeaderRows; ++row) {
        for (const int col : sheet.usedCols(row))
            found.insert(FilterBlankChar(spreadsheet::CellString(sheet, row, col)));
    }
    return std::ranges::includes(found, captions);
}

/// A summary renamed is still a summary by its columns; a sheet that the list names otherwise, such as the
/// notes or the other items (whose columns are the summary's), is not offered as one.
void FindSummary(const spreadsheet::Book& book, IProject& project, BillSource& source) {
    const CString summary = StripBracketsAndBlanks(kLimitPriceSummary);
    const std::vector<spreadsheet::Sheet*> sheets = spreadsheet::Sheets(book);
    source.hasSummary = std::ranges::any_of(sheets, [&](const spreadsheet::Sheet* sheet) {
        return StripBracketsAndBlanks(sheet->name()) == summary;
    });
    if (source.hasSummary) return;
    const std::set<CString> others = LimitPriceReports(project);
    const std::set<CString> captions = SummaryCaptions(project);
    if (captions.empty()) return;
    for (const spreadsheet::Sheet* sheet : sheets) {
        if (others.contains(StripBracketsAndBlanks(sheet->name())) || !HeadHolds(*sheet, captions)) continue;
        source.summaryCandidate = sheet->name();
        return;
    }
}

BillSource ReadWorkbook(TextView path, IProject& project) {
    const spreadsheet::BookPtr book = spreadsheet::OpenBook(path, spreadsheet::Retry::OtherFormat);
    if (!book) return {};
    std::vector<CString> names;
    std::set<CString> sheets;
    for (const spreadsheet::Sheet* sheet : spreadsheet::Sheets(*book)) {
        names.push_back(sheet->name());
        sheets.insert(StripBracketsAndBlanks(sheet->name()));
    }
    if (std::optional<CString> limitPrice = LimitPriceReport(names)) {
        BillSource source = {.form = Phase::LimitPrice, .limitPriceReport = std::move(*limitPrice)};
        FindSummary(*book, project, source);
        return source;
    }
    const auto holds = [&sheets](TextView name) { return sheets.contains(CString(name)); };
    return {.form = FormOfReports(project, holds), .projectNames = ProjectNamesOf(*book)};
}

BillSource ReadProjectFile(TextView path) {
    const std::unique_ptr<IFilePackageEx> package = Package::PACKAGEAPI_NewTarFilePackage();
    if (!package->AttachFile(path)) return {};
    // Reports of rows and of free text, such as the limit price's notes, and their column configurations.
    std::vector<CString> reports;
    for (const CString& entry : package->EntryNames()) {
        const CString extension = CFileToolkit::LowerExtension(entry);
        if (extension == kReportDataExtension || extension == kReportCellsExtension)
            reports.push_back(CFileToolkit::GetFileBaseName(entry));
    }
    if (std::optional<CString> limitPrice = LimitPriceReport(reports))
        return {.form = Phase::LimitPrice, .limitPriceReport = std::move(*limitPrice)};
    const auto manifest =
        ProjectManifest::Parse(package->ReadEntry(ProjectManifest::kEntryName).value_or(""));
    if (!manifest) return {};
    return {.form = manifest->form};
}

}  // namespace

BillSource ReadBillSource(TextView path, IProject& project) {
    const bool workbook = TextToRptDataType(CFileToolkit::LowerExtension(path)) != RptDataType::Other;
    return workbook ? ReadWorkbook(path, project) : ReadProjectFile(path);
}

}  // namespace ledgerbridge::host

/*
 * Exports the result of the library comparison to a new workbook. Run asks for the file, creates
 * the formats, writes an information sheet and then one sheet for each report relation that names
 * a standard library variant. Those sheets share one grid configuration, which gives captions,
 * widths and the field keys read from the records. The formats in formats_ belong to the workbook
 * of the current run, so CreateFormats must come before the writers.
 */
#include "plugin/export/evaluation/library_check.h"

#include <algorithm>

#include "plugin/export/evaluation/cells.h"
#include "plugin/export/export_steps.h"

namespace ledgerbridge {
namespace {

using spreadsheet::Sheet;

constexpr TextView kGridName = L"规范清单库对比_下";

constexpr int kTitleRow = 0;
constexpr int kHeaderRow = 1;
constexpr double kTitleHeight = 60;
constexpr double kProgramHeadingHeight = 40;
constexpr double kProjectHeadingHeight = 42;
constexpr double kInfoColumnWidth = 30;
/// Characters per configured width unit.
constexpr double kWidthFactor = 0.26;

// These texts are printed and also passed to GetValue as keys, so rewording a label changes what
// is looked up.
constexpr TextView kProgramLabels[] = {L"招标年份", L"所属批次", L"标包类型",
                                       L"包号",     L"工程名称", L"工程电压等级"};
constexpr TextView kProjectLabels[] = {L"单项工程名称", L"单项工程类型", L"建设管理单位",
                                       L"招标工程量清单编制单位"};

// Records other than bill items are not judged and so stay plain. For a bill item the first entry
// of the result decides, and an empty result counts as no full match.
bool LacksFullMatch(const IQuantityRecord& record) {
    if (record.GetKind() != RecordKind::BillItem) return false;
    const std::vector<CString> result = record.GetMatchResult();
    return result.empty() || result.front() != kFullLibraryMatch;
}

}  // namespace

bool CExportStdLibCheck::Run() {
    const std::optional<CString> target = ChooseTargetFile(
        project_.GetProjectInfo().Get(PrjInfo::Name) + L"_标准清单库对比检测", TargetFormats::XlsxAndXls);
    if (!target) return false;

    const spreadsheet::BookPtr book = spreadsheet::CreateBookFor(*target);
    CreateFormats(*book);
    if (Sheet* sheet = book->addSheet(L"工程信息")) WriteInfoSheet(*sheet);
    WriteReportSheets(*book);
    // A failed save is told to the user but does not change the return value, which distinguishes
    // just cancelling from going ahead.
    ShowSaveResult(SaveBook(*book, *target));
    return true;
}

void CExportStdLibCheck::CreateFormats(spreadsheet::Book& book) {
    using spreadsheet::AlignH;
    spreadsheet::CellStyle title = Bold(Unwrapped(BoxedStyle(14, AlignH::Center)));
    title.font = L"黑体";
    constexpr spreadsheet::CellStyle kPlain = BoxedStyle(11, AlignH::Center);
    formats_ = {.title = AddFormat(book, title),
                .label = AddFormat(book, Bold(BoxedStyle(11, AlignH::Left))),
                .plain = AddFormat(book, kPlain),
                .highlight = AddFormat(book, Filled(kPlain, spreadsheet::Color::Yellow))};
}

void CExportStdLibCheck::WriteTitle(Sheet& sheet, int columnCount) const {
    // The last column is the count less one: 5 columns merge 0 to 4. Without columns this would be
    // -1, so the title then takes column 0 alone.
    WriteMerged(sheet, {kTitleRow, kTitleRow, 0, std::max(columnCount - 1, 0)}, sheet.name(), formats_.title);
    sheet.setRow(kTitleRow, kTitleHeight);
}

void CExportStdLibCheck::WriteInfoSheet(Sheet& sheet) const {
    // Both sections advance this one row, which is raised before each write. The first heading
    // lands in row 1 with its six labels in rows 2 to 7, the second in row 8 with its four in rows
    // 9 to 12.
    int row = kTitleRow;
    const auto writeSection = [&](TextView heading, double height, const auto& labels, const auto& info) {
        WriteCells(sheet, ++row, 0, {heading, L""}, formats_.label);
        sheet.setRow(row, height);
        for (const TextView label : labels) {
            sheet.writeStr(++row, 0, CString(label) + L"：", formats_.label);
            sheet.writeStr(row, 1, info.GetValue(label), formats_.plain);
        }
    };
    WriteTitle(sheet, 2);
    sheet.setCol(0, 1, kInfoColumnWidth);
    writeSection(L"一、工程概况", kProgramHeadingHeight, kProgramLabels, project_.GetProgramInfo());
    writeSection(L"二、单项工程信息", kProjectHeadingHeight, kProjectLabels, project_.GetProjectInfo());
}

void CExportStdLibCheck::WriteReportSheets(spreadsheet::Book& book) const {
    const CString style = project_.GetProjectInfo().Get(PrjInfo::BillStyle);
    for (const ReportRelation& relation :
         Basewerk::GetRptRelMgr().GetReportRelations(style, Basewerk::SystemPhase())) {
        const CString& name = relation.Name(ReportVariant::StandardLibrary).reportName;
        // An empty name means that the report has no sheet in this variant.
        if (name.IsEmpty()) continue;
        if (Sheet* sheet = book.addSheet(name)) WriteCheckSheet(*sheet, relation.reportKey);
    }
}

void CExportStdLibCheck::WriteCheckSheet(Sheet& sheet, TextView reportKey) const {
    const CtrlConfig* grid = Basewerk::GetCtrlCfgMgr().GetGridConfig(kGridName);
    // The span only views the configuration's columns and copies nothing. Without a grid it is
    // empty, and the sheet is left with its title but no header or record cells.
    const Columns columns = grid ? Columns(grid->columns) : Columns();
    WriteTitle(sheet, static_cast<int>(columns.size()));
    WriteHeaderRow(sheet, columns);
    WriteCheckRows(sheet, columns, reportKey);
    FitToPages(sheet, kSerialAndCodeColumns);
    sheet.setPrintRepeatRows(kHeaderRow, kHeaderRow);
}

void CExportStdLibCheck::WriteHeaderRow(Sheet& sheet, Columns columns) const {
    for (int col = 0; col < std::ssize(columns); ++col) {
        sheet.writeStr(kHeaderRow, col, columns[col].caption, formats_.title);
        // A configured width of 100 becomes 26 characters.
        sheet.setCol(col, col, columns[col].width * kWidthFactor);
    }
}

void CExportStdLibCheck::WriteCheckRows(Sheet& sheet, Columns columns, TextView reportKey) const {
    // Starts on the header, so that the first record goes into the row below it.
    int row = kHeaderRow;
    for (const IQuantityRecord* record : project_.GetQuantityMgr({}, reportKey).Records()) {
        ++row;
        // The format is chosen once per record, so a highlight covers the whole row.
        spreadsheet::Format* format = LacksFullMatch(*record) ? formats_.highlight : formats_.plain;
        for (int col = 0; col < std::ssize(columns); ++col) {
            sheet.writeStr(row, col, record->GetValue(columns[col].fieldKey), format);
        }
    }
}

}  // namespace ledgerbridge

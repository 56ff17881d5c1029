/*
 * Builds the tender list as a project file: a package of report data, column settings and a
 * manifest. WriteTenderProjectFile passes one ProjectFileWriter to the helpers, which turn the
 * bill and the constants of costs.h into rows of text. AddReport stores those as a pair of files
 * in the writer's folder, and Save adds the manifest and packs the folder, so it has to come last.
 */
#include "host/sample/project_file.h"

#include <utility>

#include "host/sample/costs.h"
#include "platform/crateline/package.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/exception.h"
#include "reportdata/trpt_document.h"

namespace ledgerbridge::host::sample {
namespace {

using DataConvert::Float2Text;
using DataConvert::Long2Text;
using tablora::report::ColumnType;
using tablora::report::CReportColumn;

void AddItems(ProjectFileWriter& file, const Bill& list, ItemType trade) {
    std::vector<ProjectFileWriter::Row> rows;
    CString section;
    int serial = 0;
    for (const Item& item : list.items) {
        if (item.type != trade) continue;
        // std::exchange stores the new section and returns the one before, so a heading row goes
        // in wherever the section changes within the trade. Sections A, A, B, A give headings
        // before the first, third and fourth items. `serial` runs on across them, and a leading
        // item with an empty section gets no heading.
        if (std::exchange(section, item.section) != item.section) rows.push_back({L"", L"", section});
        rows.push_back(
            {Long2Text(++serial), item.code, item.name, item.feature, item.unit, Float2Text(item.quantity)});
    }
    file.AddReport(eProjectItemTypeToText(trade),
                   {{.caption = L"序号"},
                    {.caption = L"项目编码"},
                    {.caption = L"项目名称"},
                    {.caption = L"项目特征"},
                    {.caption = L"计量单位"},
                    {.caption = L"工程量", .type = ColumnType::Decimal},
                    {.caption = L"备注"}},
                   rows);
}

/// The measures by trade and the other items, as the tender workbook lists them.
void AddMeasuresAndOtherItems(ProjectFileWriter& file) {
    std::vector<ProjectFileWriter::Row> measures;
    int serial = 0;
    // `trade` is spelled out as CString because two plain literals cannot be joined with +. The
    // numbering runs on across the trades: with three measures each, the second trade starts at 4.
    for (const CString trade : {L"建筑", L"安装"}) {
        measures.push_back({L"", trade + L"措施项目"});
        for (const Charge& measure : kMeasures)
            measures.push_back({Long2Text(++serial), CString(measure.name)});
    }
    file.AddReport(L"措施项目清单（一）",
                   {{.caption = L"序号"}, {.caption = L"项目名称"}, {.caption = L"备注"}}, measures);
    std::vector<ProjectFileWriter::Row> others;
    serial = 0;
    for (const LumpSum& other : kOtherItems)
        others.push_back({Long2Text(++serial), CString(other.name), Float2Text(other.amount)});
    file.AddReport(L"其他项目清单",
                   {{.caption = L"序号"},
                    {.caption = L"项目名称"},
                    {.caption = L"金额", .type = ColumnType::Decimal},
                    {.caption = L"备注"}},
                   others);
}

void AddFees(ProjectFileWriter& file) {
    std::vector<ProjectFileWriter::Row> rows;
    int serial = 0;
    for (const CString trade : {L"建筑", L"安装"}) {
        rows.push_back({L"", trade + L"规费项目"});
        for (const Charge& fee : kFees) {
            rows.push_back({Long2Text(++serial), fee.name});
            // The report row shows only the fee's name; its percentage goes into the manifest,
            // once for each trade, which makes four rates from two fees.
            file.manifest().feeRates.push_back({trade, fee.name, Float2Text(fee.percent)});
        }
    }
    file.AddReport(L"规费、税金项目清单",
                   {{.caption = L"序号"}, {.caption = L"项目名称"}, {.caption = L"备注"}}, rows);
}

}  // namespace

ProjectFileWriter::ProjectFileWriter(Phase form, TextView projectName)
    : manifest_{.projectName = projectName, .form = form} {}

// Cells match columns by position, so a row may be shorter than `columns` but not longer. The name
// becomes that of a .trpt file with the data and an .xml file with the columns, so two reports of
// one project must not share it.
void ProjectFileWriter::AddReport(const CString& name, const Columns& columns, const std::vector<Row>& rows) {
    CTrptDocumentEx data;
    for (const CReportColumn& column : columns) {
        // A column without a field name of its own uses its caption as the field's name, as the
        // columns in this file do.
        data.AddFieldDefine(column.type == ColumnType::Decimal ? FieldType::Decimal : FieldType::Text,
                            column.field.IsEmpty() ? column.caption : column.field);
    }
    // A text takes the type of its field when the file is read.
    for (const Row& row : rows) {
        CTrptRecordEx& record = data.AddRecord();
        for (int i = 0; i < std::ssize(row); ++i) {
            // An empty cell leaves its field out of the record, so a section heading stores
            // nothing but the name in the third column.
            if (!row[i].IsEmpty()) record.AddField(data.GetFieldDefine(i).name, row[i]);
        }
    }
    data.SaveToFile(EntryPath(name + L".trpt"));

    tablora::report::CReportConfigFile config;
    config.getConfigColumns() = columns;
    if (!config.saveConfigFile(EntryPath(name + L".xml"))) throw CCoreException(L"cannot write " + name);
}

void ProjectFileWriter::Save(TextView path) const {
    // The manifest is saved first because the package takes whatever ReadDirectory then finds in
    // the folder. If saving it fails, no package is written.
    if (!manifest_.Save(EntryPath(ProjectManifest::kEntryName)) ||
        !Crateline::WritePackage(path, CFileToolkit::ReadDirectory(folder_.Path())))
        throw CCoreException(L"cannot write " + CString(path));
}

// ExportBills imports this file, exports it again and compares the bytes, so a change to the
// reports, their order or their texts has to survive that round trip.
void WriteTenderProjectFile(const Bill& list, TextView path) {
    ProjectFileWriter file(Phase::Tender);
    for (const ItemType trade : kTrades) AddItems(file, list, trade);
    AddMeasuresAndOtherItems(file);
    AddFees(file);
    file.Save(path);
}

}  // namespace ledgerbridge::host::sample

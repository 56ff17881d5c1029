/*
 * Loads a report data file into a table. The caption map for the report, style and form phase is
 * fetched first, the fields of the file are given their record names once, and then each record is
 * appended under those names. The import either completes or leaves the table empty.
 */
#include "host/services/report_data_importer.h"

#include <algorithm>

#include "platform/basewerk/toolkit.h"
#include "reportdata/trpt_document.h"

namespace ledgerbridge::host {
namespace {

/// By field index. Of two fields that ask for one record field, the first gets it.
std::vector<CString> RecordFieldNames(const CTrptDocumentBaseEx& report, const CaptionFieldMap& captions) {
    std::vector<CString> names;
    for (const tagFIELDDEF& field : report.GetFieldDefines()) {
        const CString mapped = ValueOrDefault(captions, field.name);
        // Names already given are compared too, so a mapping cannot take the name of an earlier
        // field. If "a" and "b" both map to "x", the result is "x", "b".
        const bool usable = !mapped.IsEmpty() && std::ranges::count(names, mapped) == 0;
        names.push_back(usable ? mapped : field.name);
    }
    return names;
}

void AppendRecords(TextView file, const CaptionFieldMap& captions, IQuantityMgr& table) {
    CTrptDocumentReaderEx report;
    report.LoadFromFile(file);
    const std::vector<CString> names = RecordFieldNames(report, captions);
    while (const CTrptRecordEx* source = report.getNextRecord()) {
        IQuantityRecord& record = table.AppendRecord();
        // names follows the order of the field definitions, so a value's fieldIndex finds its name
        // directly. Reordering or filtering names would put values under wrong fields.
        for (const RHandle value : source->GetFieldVals())
            record.SetValue(names.at(value->fieldIndex), value->ToText());
    }
}

}  // namespace

// The import kind and the converter play no part in the result, hence the unnamed parameters.
bool ReportDataImporter::ImportReportData(TextView file, IProject& project, IQuantityMgr& table, ImportKind,
                                          IProjectFileConverter*) {
    const IProjectInfo& info = project.GetProjectInfo();
    const CaptionFieldMap captions = Basewerk::GetTrptAnalysisCfgMgr().GetPhaseCaptionFieldMap(
        table.GetReportName(), info.GetStyle(), FormPhase(info.GetPhase()));
    table.Clear();
    try {
        AppendRecords(file, captions, table);
    } catch (const CCoreException&) {
        // Records appended before the failure must not remain as a partial import.
        table.Clear();
        return false;
    }
    // Runs after the last record, so that it sees the complete table.
    CCommToolkit::SetBillFlag(table);
    return true;
}

}  // namespace ledgerbridge::host

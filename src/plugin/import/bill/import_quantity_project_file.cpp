// A project file as the source: the host unpacks it, and its headers are checked.

#include "platform/basewerk/toolkit.h"
#include "platform/lattice/format.h"
#include "platform/tablora/report_config_file.h"
#include "plugin/import/bill/excel_import_book.h"
#include "plugin/import/bill/import_quantity.h"
#include "plugin/import/bill/report_header_check.h"

namespace ledgerbridge {
namespace {

/// The key of the values of the column with that caption; empty when the report has none.
CString FieldOf(const tablora::report::CReportConfigFile& columns, TextView caption) {
    for (const tablora::report::CReportColumn& column : columns.getConfigColumns()) {
        // A column without a field name of its own keeps its values under the caption. The first
        // column with the caption decides, and callers take an empty result to mean that the
        // report lacks the column.
        if (column.caption == caption) return column.field.IsEmpty() ? column.caption : column.field;
    }
    return {};
}

}  // namespace

// Gives remarks for the user, not a verdict. Outside a bid, or when the report list does not load,
// the result is empty and the import goes on.
CString CImportQuantity::NoteBidRecords() const {
    CReportList list(ListKey());
    if (FormPhase(Basewerk::CurrentPhase()) != Phase::Bid ||
        !list.Load(Basewerk::CurrentPhase(), *m_pProject, /*limitPrice=*/false))
        return {};
    CString notes = NoteUnpricedRecords(list);
    if (const CString repriced = NoteRepricedRecords(list); !repriced.IsEmpty()) {
        EndNote(notes);
        notes += repriced;
    }
    return notes;
}

CString CImportQuantity::NoteUnpricedRecords(const CReportList& list) const {
    // A code of this length marks a record as a bill item even without a description:
    // "010101001001" has 12 characters and qualifies, while "010101" needs a description, a unit
    // or a quantity beside it.
    constexpr int kItemCodeLength = 12;
    CString lines;
    for (const ReportListEntry& entry : list.GetEntries()) {
        const CString data = UnpackedFile(entry.data);
        tablora::report::CReportConfigFile columns;
        if (!IsItemBillName(entry.name) || CFileToolkit::LowerExtension(data) != L".trpt" ||
            !CFileToolkit::FileExist(data) || !columns.loadConfigFile(UnpackedFile(entry.format)))
            continue;
        const CString price = FieldOf(columns, L"综合单价");
        const CString name = FieldOf(columns, L"项目名称");
        // Without the price or the name column no record could be judged, so the whole report is
        // passed over instead of having its records listed as unpriced.
        if (price.IsEmpty() || name.IsEmpty()) continue;
        // A column that the report lacks reads as blank text. The conditions below therefore need
        // no separate test for missing columns.
        const auto text = [&](const CTrptRecordEx& record, TextView caption) {
            const CString field = FieldOf(columns, caption);
            return field.IsEmpty() ? CString() : CCommToolkit::FilterBlankChar(record.GetFieldOfStr(field));
        };
        CTrptDocumentEx document;
        document.LoadFromFile(data);
        int number = 0;
        for (const CTrptRecordEx& record : document.Records()) {
            // Counts before the record is judged, so skipped records count too. If the first two
            // are headings and the third has no price, the note says 第3条, its position in the
            // table.
            ++number;
            // The rule by which the host marks a loaded record as a bill item, as for a workbook's rows.
            const CString item = text(record, L"项目名称");
            const CString code = text(record, L"项目编码");
            const bool measured = !text(record, L"计量单位").IsEmpty() || !text(record, L"工程量").IsEmpty();
            const bool described =
                !text(record, L"项目特征").IsEmpty() || code.GetLength() >= kItemCodeLength;
            if (item.IsEmpty() || !(measured || described) || !NamesNoPrice(record.GetFieldOfStr(price)))
                continue;
            lines += Format(L"{} 第{}条（{} {}）\r\n", entry.name, number, code, item);
        }
    }
    // The label is added only when there are lines, so that the caller can tell by emptiness that
    // there is nothing to note.
    return lines.IsEmpty() ? lines : CString(kUnpricedItemsLabel) + lines;
}

// One collector takes the records of all the reports, and its note is asked for after the last of
// them, so a code that stands in two reports can be compared across both. Unlike the unpriced
// check, this one is not limited to item bills.
CString CImportQuantity::NoteRepricedRecords(const CReportList& list) const {
    RepricedCodes codes;
    for (const ReportListEntry& entry : list.GetEntries()) {
        const CString data = UnpackedFile(entry.data);
        tablora::report::CReportConfigFile columns;
        if (CFileToolkit::LowerExtension(data) != L".trpt" || !CFileToolkit::FileExist(data) ||
            !columns.loadConfigFile(UnpackedFile(entry.format)))
            continue;
        const CString code = FieldOf(columns, L"项目编码");
        const CString price = FieldOf(columns, L"综合单价");
        if (code.IsEmpty() || price.IsEmpty()) continue;
        CTrptDocumentEx document;
        document.LoadFromFile(data);
        int number = 0;
        for (const CTrptRecordEx& record : document.Records()) {
            codes.Add(entry.name, Format(L"第{}条", ++number),
                      CCommToolkit::FilterBlankChar(record.GetFieldOfStr(code)), record.GetFieldOfStr(price));
        }
    }
    return codes.Note();
}

// Converts the source, checks headers and required reports, then collects notes and stores the
// settings. `error` may hold notes although the result is true, so success is told by the result
// and not by an empty `error`.
bool CImportQuantity::ImportProjectFile(CString& error) {
    const bool distribution = CFileToolkit::LowerExtension(m_strSrcPath) == L".kdn17";
    const bool setsProjectRules = distribution && Basewerk::CurrentPhase() == Phase::Tender;
    // Read before the conversion, because this is the value put back when the headers fail. Read
    // later, it would be whatever the conversion had left there.
    const CString earlierRules = Info().Get(PrjInfo::PwDataType);
    if (!ConvertProjectFile(error, /*limitPrice=*/false)) return false;

    const CString failed =
        CReportHeaderCheck::Check(*m_pProject, m_nImportKind, m_strWorkDir, /*limitPrice=*/false);
    if (!failed.IsEmpty()) {
        EndNote(error);
        // The last character of the list is cut off so that the sentence can end with its own full
        // stop.
        error += Format(L"存在表头不规范的报表:{}。", failed.Left(failed.GetLength() - 1));
        if (setsProjectRules) Info().Set(PrjInfo::PwDataType, earlierRules);
        return false;
    }

    if (!RequireListedReport(error) || !RequireListReports(error)) return false;
    // Notes do not stop the import; they are appended to what `error` already holds.
    if (const CString notes = NoteBidRecords(); !notes.IsEmpty()) {
        EndNote(error);
        error += notes;
    }
    if (!distribution) {
        Info().Set(PrjInfo::BillSoftType, eBillSoftTypeEnumToText(BillSoftType::MainGrid));
        return true;
    }
    // The member is set for a .kdn17 source in whatever phase, but the project's own settings
    // change only in a tender. A .kdn17 file imported in a bid leaves the project's rules as they
    // are.
    m_strPwDataType = ePwDataTypeEnumToText(PwDataType::Rules2017);
    if (setsProjectRules) {
        Info().Set(PrjInfo::PwDataType, m_strPwDataType);
        Info().Set(PrjInfo::BillSoftType, eBillSoftTypeEnumToText(BillSoftType::Distribution2017));
    }
    return true;
}

}  // namespace ledgerbridge

/*
 * Puts the mark of one list on the matching rows of a project's tender reports, working on the
 * files in the tender folder. For each report, the data file is marked and saved first, then its
 * column configuration gets a flag column, and at last the host is asked to import the changed
 * file. Rows are matched by their item code with blanks filtered out, so the codes in the keys
 * must have none either. FindListed makes the same comparison without writing, and storing the zip
 * is a separate step that takes the files as they are on disk.
 */
#include "plugin/import/lists/report_flags.h"

#include "platform/basewerk/toolkit.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/exception.h"
#include "platform/lattice/files.h"
#include "platform/tablora/report_config_file.h"
#include "reportdata/trpt_document.h"

#include "plugin/import/lists/report_folder.h"

namespace ledgerbridge {
namespace {

constexpr TextView kFlagCaption = L"标记";

/// Makes the flag column the first of a column configuration, where there is one that has columns.
bool EnsureFlagColumn(const CString& file) {
    using tablora::report::CReportColumn;
    tablora::report::CReportConfigFile config;
    config.loadConfigFile(file);
    std::vector<CReportColumn>& columns = config.getConfigColumns();
    // A configuration without columns is left as it is and counts as success. The test of the
    // first column keeps a second run from adding the flag again.
    if (columns.empty() || columns.front().field == field::kFlag) return true;

    for (CReportColumn& column : columns) {
        ++column.position;
        // A negative secondary position is kept, since adding 1 would turn -1 into position 0.
        // Columns at 0, 1 and 2 move to 1, 2 and 3, which frees 0 for the flag.
        if (column.secondaryPosition >= 0) ++column.secondaryPosition;
    }
    columns.insert(columns.begin(),
                   CReportColumn{.field = field::kFlag, .caption = kFlagCaption, .width = 50, .position = 0});
    return config.saveConfigFile(file);
}

// Gives the number of listed rows, whether or not they had the mark before. Two rows with the same
// code count twice, and rows without a code keep their flags.
int MarkRecords(CTrptDocumentEx& document, const CodeSet& codes, TextView mark) {
    if (!document.FindFieldIndex(field::kFlag))
        document.AddFieldDefine(FieldType::Text, field::kFlag, kFlagCaption);

    int marked = 0;
    for (CTrptRecordEx& record : document.Records()) {
        const CString code = CCommToolkit::FilterBlankChar(record.GetFieldOfStr(L"项目编码"));
        if (code.IsEmpty()) continue;
        const CString flags = record.GetFieldOfStr(field::kFlag);
        const bool listed = codes.contains(code);
        record.SetField(field::kFlag, listed ? CCommToolkit::SortFlagCol(flags, mark)
                                             : CCommToolkit::RemoveFlagCol(flags, mark));
        if (listed) ++marked;
    }
    return marked;
}

}  // namespace

ReportFlagger::ReportFlagger(IProject& project, ListKind kind, ITrptService* trptService)
    : project_(project),
      kind_(kind),
      trptService_(trptService),
      folder_(CFileToolkit::FormatDirectory(project.GetDataFolder() + ePrjPhaseTypeToText(Phase::Tender))) {}

bool ReportFlagger::FlagReports(const ListKeys& keys, const std::vector<CString>& reports) const {
    int count = 0;
    for (const CString& report : reports) {
        const CString file = folder_ + report + L".trpt";
        if (!CFileToolkit::FileExist(file)) continue;
        // A report that the keys lack gets an empty set, which takes the mark off all its rows
        // that have a code.
        const std::optional<int> marked = FlagReportData(file, ValueOrDefault(keys, report));
        if (!marked || !EnsureFlagColumn(folder_ + report + L".xml") || !ReloadReportData(file, report))
            return false;
        count += *marked;
        // The total so far is noted after each report: with 3 and then 2 marked rows, the project
        // holds 3, then 5. When a later report fails, the earlier ones stay marked and counted.
        project_.GetProjectInfo().SetValue(ListCountKey(kind_), DataConvert::Long2Text(count));
    }
    return true;
}

std::optional<ListKeys> ReportFlagger::FindListed(const ListKeys& keys, const std::vector<CString>& reports,
                                                  CString& unreadable) const {
    ListKeys listed;
    for (const CString& report : reports) {
        const auto codes = keys.find(report);
        const CString file = folder_ + report + L".trpt";
        if (codes == keys.end() || !CFileToolkit::FileExist(file)) continue;
        try {
            CTrptDocumentEx document;
            document.LoadFromFile(file);
            for (const CTrptRecordEx& record : document.Records()) {
                const CString code = CCommToolkit::FilterBlankChar(record.GetFieldOfStr(L"项目编码"));
                // The entry for a report is made at its first match, so reports without a match
                // are absent from the result.
                if (!code.IsEmpty() && codes->second.contains(code)) listed[report].insert(code);
            }
        } catch (const CCoreException&) {
            unreadable = report;
            return std::nullopt;
        }
    }
    return listed;
}

CString ReportFlagger::GetListMark() const {
    return ListMark(kind_);
}

// A full field table also ends up as nothing here, since AddFieldDefine throws the same exception
// type. In that case the file has not been written.
std::optional<int> ReportFlagger::FlagReportData(const CString& file, const CodeSet& codes) const {
    try {
        CTrptDocumentEx document;
        document.LoadFromFile(file);
        const int marked = MarkRecords(document, codes, GetListMark());
        document.SaveToFile(file);
        return marked;
    } catch (const CCoreException&) {
        return std::nullopt;
    }
}

bool ReportFlagger::ReloadReportData(const CString& file, TextView report) const {
    // Without a service or an importer the reload counts as done, and the marks are in the files
    // alone.
    const auto importer = trptService_ ? trptService_->CreateReportDataImporter() : nullptr;
    if (!importer) return true;
    const ImportKind source = TextToBillWastType(project_.GetProjectInfo().Get(PrjInfo::ImportKind));
    return importer->ImportReportData(file, project_, project_.GetQuantityMgr({}, report), source, nullptr);
}

bool ReportFlagger::ZipReportAttachments() const {
    return StoreReportFolder(project_, ePrjPhaseTypeToText(Phase::Tender));
}

}  // namespace ledgerbridge

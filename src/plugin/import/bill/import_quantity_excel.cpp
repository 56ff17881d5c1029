// The source step for a workbook: check a copy of it, and have the host convert its sheets.

#include <algorithm>

#include "plugin/import/bill/excel_import_book.h"
#include "plugin/import/bill/import_quantity.h"

namespace ledgerbridge {
namespace {

/// Besides one per sheet: the check, the report data and the loading.
constexpr int kFixedProgressSteps = 3;

// A substring test, so the edition text may name more than one edition.
bool EditionTextNames(Edition edition) {
    return Basewerk::GetPathMgr().GetEditionText().Contains(eProviceSoftToText(edition));
}

/// Lets each first variant in the folder that `chosen` picks by its base name take its base report's place.
template <class Predicate>
void PromoteVariants(TextView folder, Predicate chosen) {
    // `chosen` sees the base name with the variant marker still in it. The variant is deleted only
    // after its copy stands under the base name with the same extension.
    for (const CString& file : CFileToolkit::ReadDirectory(folder)) {
        const CString name = CFileToolkit::GetFileBaseName(file);
        if (!name.Contains(kFirstVariant) || !chosen(name)) continue;
        CFileToolkit::CopyFileW(file, CFileToolkit::GetFileDirectory(file) + name.Without(kFirstVariant) +
                                          CFileToolkit::GetFileExtendName(file));
        CFileToolkit::DeleteFileW(file);
    }
}

// The data type decides before the style does: a maintenance project with the Vat2014 type gives
// Distribution2014, not Distribution2017.
BillSoftType SoftwareTypeOf(const IProjectInfo& info) {
    const CString dataType = info.Get(PrjInfo::PwDataType);
    if (IsRules2017(dataType)) return BillSoftType::Distribution2017;
    if (dataType == ePwDataTypeEnumToText(PwDataType::Vat2014)) return BillSoftType::Distribution2014;
    return info.GetStyle() == BillStyle::DistributionMaintenance ? BillSoftType::Distribution2017
                                                                 : BillSoftType::MainGrid;
}

}  // namespace

// Checks the required reports, then the sheets, then saves the book for the converter. `error`
// collects notes along the way, so text in it does not mean failure; only the result tells.
bool CImportQuantity::ImportExcel(CString& error, ExcelRun run) {
    // Everything below works on this copy. SaveSourceAttachment stores the file at `m_strSrcPath`.
    const CString copy = workingFolder_.CopyIn(m_strSrcPath);
    // Stays empty when the sheet check or the saving fails. The conversion is then skipped, but
    // the clean-up below still runs.
    std::optional<SheetReportMap> reports;
    {
        CExcelImportBook book(copy);
        BeginExcelProgress(book);
        CReportList list(ListKey());
        list.Load(Basewerk::CurrentPhase(), *m_pProject, /*limitPrice=*/false);
        if (!book.CheckRequiredReports(list, error)) return false;

        const bool passed = CheckHeaders(book, list, error);
        // A bid's item without a price counts as one that the bid lacks; the bidder should hear of it first.
        if (passed && FormPhase(Basewerk::CurrentPhase()) == Phase::Bid) {
            for (const CString& note : {book.NoteUnpricedItems(), book.NoteRepricedCodes()}) {
                if (note.IsEmpty()) continue;
                EndNote(error);
                error += note;
            }
        }
        // A check ends before the book is saved or converted. It clears the demolition kind, which
        // ApplyDemolitionReportVariants would otherwise read in a later import.
        if (run == ExcelRun::CheckOnly) {
            m_strDupCodeSheets = book.GetDupCodeSheets();
            Info().Set(PrjInfo::DemolitionKind, {});
            return passed;
        }
        if (passed) reports = SaveCheckedBook(book, error);
    }  // The converter loads the book anew; two of them need not be in memory at once.

    // The order matters: RequireListedReport looks for the data files that the conversion writes,
    // and the first step to fail ends the chain.
    bool ok = reports && ConvertWorkbook(copy, *reports, error) && RequireListedReport(error);
    CFileToolkit::DeleteFileW(copy);
    if (ok) {
        RecordSoftwareType();
        ok = ReadReportProjectName(m_strWorkDir);
    }
    if (!ok) Info().Set(PrjInfo::DemolitionKind, {});
    return ok;
}

// A type given through SetPwDataType wins over the project's own. The report list, header
// definitions, conversion and definition folder all take this key, so they must keep getting it
// from here to agree.
CString CImportQuantity::ListKey() const {
    return StyleUnderRules(Info().Get(PrjInfo::BillStyle),
                           m_strPwDataType.IsEmpty() ? Info().Get(PrjInfo::PwDataType) : m_strPwDataType);
}

// Needs the opened book for its sheet count: 12 sheets make 15 steps.
void CImportQuantity::BeginExcelProgress(const CExcelImportBook& book) const {
    if (m_pProgress) m_pProgress->Begin({}, book.GetSheetCount() + kFixedProgressSteps);
    ReportStep(L"开始校验报表...!");
}

// Adds to the note that CheckRequiredReports may have left in `error`. The sheets' findings go to
// a separate `message` first and are appended, so that both reach the user.
bool CImportQuantity::CheckHeaders(CExcelImportBook& book, const CReportList& list, CString& error) const {
    EndNote(error);
    // Without a progress sink the note stays whole in these editions too.
    if (m_pProgress && (EditionTextNames(Edition::Infrastructure) || EditionTextNames(Edition::Shaanxi))) {
        DropExtraReportsNote(error);
    }
    CReportHeaderDefs definitions;
    definitions.Load(*m_pProject, ListKey(), /*limitPrice=*/false, ImportKind::Excel);
    CString message;
    const bool passed = book.CheckSheets(*m_pProject, definitions, message, list, Strictness::Lenient);
    error += message;
    return passed;
}

// An empty or blank note stays empty, so the text that follows does not start with a blank line.
void CImportQuantity::EndNote(CString& note) {
    note = note.Trimmed();
    if (!note.IsEmpty()) note += L"\r\n";
}

// Cuts from the label to the end of the note, whatever follows it. CheckHeaders therefore calls it
// before the sheets' findings are added.
void CImportQuantity::DropExtraReportsNote(CString& note) {
    note = note.Left(note.Find(kExtraReportsLabel));
}

// A failure replaces the notes gathered so far in `error` instead of adding to them.
std::optional<SheetReportMap> CImportQuantity::SaveCheckedBook(CExcelImportBook& book, CString& error) {
    if (book.SaveBook()) return book.GetSheetReportMap();
    error = L"保存文件失败！";
    return std::nullopt;
}

// The definitions are copied in before the variants are applied, because PromoteVariants goes
// through the files then in the working folder and has to meet both data and definitions.
bool CImportQuantity::ConvertWorkbook(TextView copy, const SheetReportMap& reports, CString& error) const {
    const CReportDataConverter converter(m_strWorkDir, copy);
    if (!converter.ConvertReportLists(*m_pProject, error, m_pProgress, ListKey(), reports,
                                      /*limitPrice=*/false)) {
        return false;
    }
    // Any phase other than the tender takes the bid's definitions.
    const Phase form = Basewerk::CurrentPhase() == Phase::Tender ? Phase::Tender : Phase::Bid;
    CopyDefinitions(ExcelDefinitionFolder(*m_pProject, form, ListKey()));
    ApplyDemolitionReportVariants();
    ApplyProvinceReportVariants(reports);
    return true;
}

void CImportQuantity::CopyDefinitions(TextView folder) const {
    for (const CString& definition : CFileToolkit::ReadDirectory(folder)) workingFolder_.CopyIn(definition);
}

void CImportQuantity::ApplyDemolitionReportVariants() const {
    if (Info().GetStyle() == BillStyle::Distribution &&
        Info().Get(PrjInfo::DemolitionKind) == g_strSheetsDemolitionKind) {
        PromoteVariants(m_strWorkDir, [](const CString&) { return true; });
    }
}

// Promotes a variant only where a sheet matched it: the definition matched for a list entry must
// itself be a first variant, and the file name must contain it. If the list does not load, the
// variants stay under their own names.
void CImportQuantity::ApplyProvinceReportVariants(const SheetReportMap& reports) const {
    const CString key = ListKey();
    if (!EditionTextNames(Edition::Qinghai) ||
        key != kdBillPrjStyleEnumToText(BillStyle::IndustryDistribution)) {
        return;
    }
    CReportList list(key);
    if (!list.Load(Info().GetPhase(), *m_pProject, /*limitPrice=*/false)) return;
    PromoteVariants(m_strWorkDir, [&](const CString& fileName) {
        return std::ranges::any_of(list.GetEntries(), [&](const ReportListEntry& entry) {
            const CString matched = MatchedDefinition(reports, entry.name);
            return matched.Contains(kFirstVariant) && fileName.Contains(matched);
        });
    });
}

// Only a tender records the type; in other phases the stored value stays untouched.
void CImportQuantity::RecordSoftwareType() const {
    if (Basewerk::CurrentPhase() != Phase::Tender) return;
    Info().Set(PrjInfo::BillSoftType, eBillSoftTypeEnumToText(SoftwareTypeOf(Info())));
}

// The programme kind decides whether the name is split, the bill style which half applies. A
// ProductionOverhaul programme gives 总说明_配网线路 with style Distribution and 总说明_变电 with
// DistributionMaintenance; any other kind gives 总说明.
CString CImportQuantity::GetGeneralNotesReportName() const {
    constexpr ProgramKind kRenovations[] = {
        ProgramKind::ProductionRenovation, ProgramKind::ProductionOverhaul,
        ProgramKind::DistributionRenovation, ProgramKind::DistributionRepair};
    const CString programme = Info().Get(ProgramInfo::Kind);
    const auto isProgramme = [&programme](ProgramKind kind) {
        return programme == eBaoPrjTypeEnumToText(kind);
    };
    if (std::ranges::none_of(kRenovations, isProgramme)) return L"总说明";

    const BillStyle style = Info().GetStyle();
    const bool lines = style == BillStyle::Distribution || style == BillStyle::DistributionRenovation;
    return lines ? L"总说明_配网线路" : L"总说明_变电";
}

}  // namespace ledgerbridge

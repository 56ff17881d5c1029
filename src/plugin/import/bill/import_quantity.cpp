// The import object, the order of its steps and the runs that only check.

#include "plugin/import/bill/import_quantity.h"

#include <algorithm>

#include "platform/lattice/format.h"
#include "plugin/frame/activator.h"
#include "plugin/import/bill/excel_import_book.h"
#include "plugin/import/bill/report_header_check.h"
#include "plugin/import/bill/report_list.h"

namespace ledgerbridge {
namespace {

/// The tender and bid lists of the companion products.
constexpr TextView kListFileExtensions[] = {L".kvl9", L".rvl9z", L".kvl9z", L".rvl9t", L".kvl9t",
                                            L".rvl9", L".kxvl2", L".rxvl2", L".khvl2"};

// Spreadsheet types are tested first, then the list files. An extension that is in neither group
// is taken for a project file, so this never reports an unknown source.
ImportKind KindOfSource(TextView path) {
    const CString extension = CFileToolkit::LowerExtension(path);
    if (TextToRptDataType(extension) != RptDataType::Other) return ImportKind::Excel;
    return std::ranges::count(kListFileExtensions, TextView(extension)) > 0 ? ImportKind::ListFile
                                                                            : ImportKind::ProjectFile;
}

}  // namespace

// Members are initialised in the order of their declaration, so workingFolder_ must stay declared
// before m_strWorkDir, which takes its path. The converter and the data importer remain null when
// the host offers no service; ConvertProjectFile then reports failure.
CImportQuantity::CImportQuantity(TextView sourcePath, IProject& project, ConverterOption option)
    : m_strSrcPath(sourcePath),
      workingFolder_(Basewerk::GetPath(path_key::kTemp)),
      m_strWorkDir(workingFolder_.Path()),
      m_pProject(&project),
      m_bExcelSource(KindOfSource(sourcePath) == ImportKind::Excel),
      m_strSrcName(CFileToolkit::GetFileBaseName(sourcePath)),
      m_nImportKind(KindOfSource(sourcePath)) {
    ITrptService* service = GetActivator() ? GetActivator()->getTrptService() : nullptr;
    if (!service) return;
    m_pConverter = service->CreateProjectConverter();
    if (m_pConverter) m_pConverter->SetOption(option == ConverterOption::Convert);
    m_pDataImporter = service->CreateReportDataImporter();
}

// The kind is recorded after the steps have succeeded and before Save, so that it is saved with
// the project. With `save` false, saving is left to the caller.
bool CImportQuantity::Import(CString& error, bool save, IProgressSink* progress) {
    if (!RunSteps(error, progress)) return false;
    RecordImportKind();
    if (save) m_pProject->Save();
    return true;
}

// Runs the steps in order and carries the result along in `ok`. Once a step fails, the && chains
// skip those after it, while both progress steps are still reported.
bool CImportQuantity::RunSteps(CString& error, IProgressSink* progress) {
    m_pProgress = progress;
    bool ok = m_bExcelSource ? ImportExcel(error, ExcelRun::Import) : ImportProjectFile(error);
    // The target is prepared once the source has been read, so a source that cannot be read does
    // not get this far.
    if (ok) PrepareImportTarget();
    ok = ok && PackReportAttachment(error) && SaveSourceAttachment(error);
    // The display runs to its end even after a failure.
    ReportStep(L"完成报表数据生成");
    ok = ok && LoadQuantities(error);
    ReportStep(L"完成工程量数据解析");
    return ok;
}

void CImportQuantity::ReportStep(TextView text) const {
    if (m_pProgress) m_pProgress->Step(text);
}

// A tender keeps the kind in the project's information, a bid in the current bid. In other phases,
// or without a current bid, nothing is recorded.
void CImportQuantity::RecordImportKind() const {
    const Phase phase = Info().GetPhase();
    IItemValues* target = nullptr;
    if (phase == Phase::Tender) target = &Info();
    if (phase == Phase::Bid) target = m_pProject->GetBidList().GetCurrentBid();
    if (target) target->Set(PrjInfo::ImportKind, BillWastTypeToText(m_nImportKind));
}

// A source that is not a workbook passes unchecked and leaves `duplicateSheets` as it was. For a
// workbook the sheet names are handed over whatever the result, so the caller can name them after
// a failure.
bool CImportQuantity::CheckExcel(CString& error, CString& duplicateSheets) {
    if (!m_bExcelSource) return true;
    const bool ok = ImportExcel(error, ExcelRun::CheckOnly);
    duplicateSheets = m_strDupCodeSheets;
    return ok;
}

// Unpacks the file by converting it, then checks the headers, that at least one listed report is
// there, and that the list's reports are present. Notes on the bid records are added for a file
// that passed.
bool CImportQuantity::CheckProjectFile(CString& error) {
    const bool converted = ConvertProjectFile(error, /*limitPrice=*/false);
    const bool distribution = Info().GetStyle() == BillStyle::Distribution;
    const CString dataType = Info().Get(PrjInfo::PwDataType);
    if (distribution && !m_pProject->IsProgramProject()) {
        Info().Set(PrjInfo::PwDataType, ePwDataTypeEnumToText(PwDataType::Rules2017));
    }
    if (!converted) return false;

    error += CReportHeaderCheck::Check(*m_pProject, m_nImportKind, m_strWorkDir, /*limitPrice=*/false);
    // The return value is not needed, since a refusal leaves a message in `error` and the next
    // test looks at that. For the same reason, text left by the conversion or the header check
    // refuses the file.
    if (error.IsEmpty()) RequireListedReport(error);
    // A missing report may leave a note only; the check still passes then.
    const bool passed = error.IsEmpty() && RequireListReports(error);
    if (!passed && distribution) Info().Set(PrjInfo::PwDataType, dataType);
    // `error` may hold notes although the check passed, so EndNote closes them before more are
    // added.
    if (const CString notes = passed ? NoteBidRecords() : CString(); !notes.IsEmpty()) {
        EndNote(error);
        error += notes;
    }
    return passed;
}

bool CImportQuantity::RunConverterCheck(CString& message) {
    return ConvertProjectFile(message, /*limitPrice=*/false);
}

// Gives the path where a listed report lies after unpacking. It is the work folder and the listed
// file name, except for a programme's project file, where the display name is traced back to its
// key. The checks below must ask through this function, or a programme's reports would seem to be
// missing.
CString CImportQuantity::UnpackedFile(const CString& data) const {
    if (!m_pProject->IsProgramProject() || m_bExcelSource) return m_strWorkDir + data;
    // A programme's project file names its reports by the keys of its overview, as the header check reads
    // them.
    ReportDisplayNames displayNames;
    CAnalyInfo::LoadOverviewReports(m_strWorkDir, displayNames);
    const CString key = CReportHeaderCheck::FindKeyByValue(CFileToolkit::GetFileBaseName(data), displayNames);
    // A report without a key in the overview is looked for under its listed name.
    if (key.IsEmpty()) return m_strWorkDir + data;
    return m_strWorkDir + SafeFileName(key) + CFileToolkit::GetFileExtendName(data);
}

// One report found is enough, and the search stops there. Entries that are not .trpt files are not
// counted, and a list that has none passes, as there is nothing to miss.
bool CImportQuantity::RequireListedReport(CString& error) const {
    CReportList list(ListKey());
    // Without a list nothing tells what the file should hold; the conversion has reported that already.
    if (!list.Load(Basewerk::CurrentPhase(), *m_pProject, /*limitPrice=*/false)) return true;
    std::vector<CString> looked;
    for (const ReportListEntry& entry : list.GetEntries()) {
        if (CFileToolkit::LowerExtension(entry.data) != L".trpt") continue;
        if (CFileToolkit::FileExist(UnpackedFile(entry.data))) return true;
        looked.push_back(entry.name);
    }
    if (looked.empty()) return true;
    const CString form = ePrjPhaseTypeToText(FormPhase(Basewerk::CurrentPhase()));
    EndNote(error);
    error += Format(L"该文件不含{0}文件的任何报表（{1}），不能作为{0}文件导入！", form, Join(looked, L"、"));
    return false;
}

bool CImportQuantity::RequireListReports(CString& error) const {
    CReportList list(ListKey());
    if (!list.Load(Basewerk::CurrentPhase(), *m_pProject, /*limitPrice=*/false)) return true;
    return RequireListReports(list, error);
}

// The notes are gathered apart from `error`, so that text already there is not mistaken for a note
// of this check. If the essential reports refuse the file, the other missing reports are not
// looked for.
bool CImportQuantity::RequireListReports(const CReportList& list, CString& error) const {
    CString notes;
    const bool passed = RequireEssentialReports(list, notes) &&
                        NoteMissingReports(
                            list,
                            [this](const ReportListEntry& entry) {
                                return CFileToolkit::FileExist(UnpackedFile(entry.data));
                            },
                            notes);
    if (!notes.IsEmpty()) {
        EndNote(error);
        error += notes;
    }
    // A note alone can still refuse the file: with notes present, NotesRefuseSource has to be
    // false for the check to pass.
    return passed && (notes.IsEmpty() || !NotesRefuseSource());
}

// Counts the essential reports and collects the names of those not found;
// JudgeMissingEssentialReports decides from both.
bool CImportQuantity::RequireEssentialReports(const CReportList& list, CString& error) const {
    std::size_t essential = 0;
    std::vector<CString> missing;
    for (const ReportListEntry& entry : list.GetEntries()) {
        if (!entry.essential) continue;
        ++essential;
        if (!CFileToolkit::FileExist(UnpackedFile(entry.data))) missing.push_back(entry.name);
    }
    CString verdict;
    const bool passed = JudgeMissingEssentialReports(essential, missing, verdict);
    // The verdict is added whatever the result, because it may be a mere note on a file that
    // passes.
    if (!verdict.IsEmpty()) {
        EndNote(error);
        error += verdict;
    }
    return passed;
}

// Without a converter the result is false and `message` stays as it was, so callers cannot count
// on a text after a failure.
bool CImportQuantity::ConvertProjectFile(CString& message, bool limitPrice) {
    return m_pConverter &&
           m_pConverter->ConvertProject(m_strSrcPath, m_strWorkDir, *m_pProject, message, limitPrice);
}

}  // namespace ledgerbridge

#include "plugin/import/bill/import_xj_quantity.h"

#include "platform/basewerk/toolkit.h"
#include "platform/lattice/exception.h"
#include "platform/lattice/format.h"
#include "plugin/import/bill/excel_import_book.h"
#include "plugin/import/bill/prj_info_sheet_reader.h"

namespace ledgerbridge {
namespace {

constexpr AttachKind kLimitPriceSourceKind = AttachKind::Bid;

CString LimitPriceZipName() {
    return CImportXjQuantity::TargetName() + L"_" + kReportZipSuffix;
}

/// The limit price's source alone: a file of another kind may bear the same name.
void RemoveStoredSource(IAttachmentMgr& attachments) {
    const CString kind = eAttachFileTypeToText(kLimitPriceSourceKind);
    for (int i = 0; i < attachments.GetCount(); ++i) {
        const IItem& item = attachments.GetAt(i);
        const CString name = item.GetName();
        if (CFileToolkit::GetFileBaseName(name) != kLimitPriceId || item.GetKindText() != kind) continue;
        attachments.RemoveFile(name, kLimitPriceSourceKind);
        return;
    }
}

}  // namespace

CString CImportXjQuantity::TargetName() {
    return Format(L"{}_{}", kLimitPriceId, ePrjPhaseTypeToText(Phase::LimitPrice));
}

bool CImportXjQuantity::Import(CString& error, bool save, IProgressSink* progress) {
    if (!RunSteps(error, progress)) return false;
    if (!progress) Info().Set(PrjInfo::ProjectId, ReadProjectId());
    if (save) m_pProject->Save();
    return true;
}

CString CImportXjQuantity::ReadProjectId() const {
    CPrjInfoSheetReader reader;
    if (m_bExcelSource && reader.Load(m_strSrcPath)) {
        const std::optional<CString> id = reader.Lookup(ePrjInfoEnumToText(PrjInfo::ProjectId));
        if (id && !id->IsEmpty()) return *id;
    }
    return CCommToolkit::MakeNormalGuid();
}

bool CImportXjQuantity::ImportExcel(CString& error, ExcelRun run) {
    const CString copy = workingFolder_.CopyIn(m_strSrcPath);
    std::optional<SheetReportMap> reports;
    {
        CExcelImportBook book(copy);
        if (!CheckWorkbook(book, error)) return false;
        if (run == ExcelRun::CheckOnly) return true;
        reports = SaveCheckedBook(book, error);
    }
    const bool converted = reports && ConvertLimitPriceWorkbook(copy, *reports, error);
    CFileToolkit::DeleteFileW(copy);
    if (!converted) return false;
    Info().Set(PrjInfo::PwDataType, {});
    return ReadReportProjectName(m_strWorkDir);
}

bool CImportXjQuantity::CheckWorkbook(CExcelImportBook& book, CString& error) const {
    BeginExcelProgress(book);
    const CString key = Info().Get(PrjInfo::BillStyle);
    CReportList list(key);
    list.Load(Phase::Bid, *m_pProject, /*limitPrice=*/true);
    if (!book.CheckRequiredReports(list, error)) return false;

    EndNote(error);
    if (m_pProgress) DropExtraReportsNote(error);
    // A limit price that lacks a report would replace a whole one with less.
    const bool complete = !(error.Contains(kMissingReportsLabel) || error.Contains(kMissingEssentialLabel));

    CReportHeaderDefs definitions;
    definitions.Load(*m_pProject, key, /*limitPrice=*/true, ImportKind::Excel);
    CString message;
    if (book.CheckSheets(*m_pProject, definitions, message, list, Strictness::Strict) && complete) {
        // The limit price's unit prices bound the bids' as its first row of a code gives them.
        if (const CString repriced = book.NoteRepricedCodes(); !repriced.IsEmpty()) {
            EndNote(error);
            error += repriced;
        }
        return true;
    }
    error += message;
    return false;
}

bool CImportXjQuantity::ConvertLimitPriceWorkbook(TextView copy, const SheetReportMap& reports,
                                                  CString& error) const {
    RecordFileKind();
    const CString key = Info().Get(PrjInfo::BillStyle);
    const CReportDataConverter converter(m_strWorkDir, copy);
    if (!converter.ConvertReportLists(*m_pProject, error, m_pProgress, key, reports, /*limitPrice=*/true)) {
        return false;
    }
    CopyDefinitions(DefinitionFolder({kExcelDefinitions, ePrjPhaseTypeToText(Phase::LimitPrice), key}));
    return true;
}

bool CImportXjQuantity::ImportProjectFile(CString& error) {
    if (!CheckProjectFile(error)) return false;
    // For a limit price this is the one list file that counts as an ordinary project file.
    if (CFileToolkit::LowerExtension(m_strSrcPath) == L".khvl2") m_nImportKind = ImportKind::ProjectFile;
    RecordFileKind();
    Info().Set(PrjInfo::PwDataType, {});
    return true;
}

bool CImportXjQuantity::CheckProjectFile(CString& error) {
    if (!ConvertProjectFile(error, /*limitPrice=*/true)) return false;
    // As for a workbook: a limit price that lacks a report would replace a whole one with less.
    CReportList list(Info().Get(PrjInfo::BillStyle));
    if (list.Load(Phase::Bid, *m_pProject, /*limitPrice=*/true)) {
        CString note;
        const bool passed = RequireListReports(list, note);
        if (!note.IsEmpty()) {
            EndNote(error);
            error += note;
        }
        if (!passed || note.Contains(kMissingEssentialLabel) || note.Contains(kMissingReportsLabel))
            return false;
        // The limit price's unit prices bound the bids' as its first record of a code gives them.
        if (const CString repriced = NoteRepricedRecords(list); !repriced.IsEmpty()) {
            EndNote(error);
            error += repriced;
        }
    }
    return true;
}

void CImportXjQuantity::RecordFileKind() const {
    Info().SetValue(Info().Get(PrjInfo::Phase) + L"最高投标限价文件类型", BillWastTypeToText(m_nImportKind));
}

void CImportXjQuantity::PrepareImportTarget() {
    Info().Set(PrjInfo::LimitPriceStatus, eXjFileStatusToText(LimitPriceStatus::Imported));
    Info().Set(PrjInfo::LimitPriceSource, m_strSrcName);
    for (const ReportRelation& relation : Basewerk::GetRptRelMgr().GetLimitPriceRelations()) {
        const CString dataName = CString(kLimitPriceId) + relation.reportKey;
        m_pProject->RemoveDataFile(dataName + L".xmdx");
        m_pProject->RemoveDataFile(dataName + L"_ERRLIST.xmdx");
        m_pProject->GetQuantityMgr(kLimitPriceId, relation.reportKey).Clear();
    }
    m_pProject->RemoveDataFile(LimitPriceZipName());
    RemoveStoredSource(m_pProject->GetAttachmentMgr());
}

bool CImportXjQuantity::PackReportAttachment(CString& error) {
    return PackGuarded(LimitPriceZipName(), error, [&](CLiteZipWrapper& zip) {
        for (const CString& file : CFileToolkit::ReadDirectory(m_strWorkDir)) {
            if (IsReportFile(file)) zip.ZipFile(file);
        }
        CloseAndStoreZip(zip, LimitPriceZipName(), error);
    });
}

bool CImportXjQuantity::SaveSourceAttachment(CString& error) {
    return AttachGuarded(error, [this] {
        const CString stored = m_strWorkDir + kLimitPriceId + CFileToolkit::LowerExtension(m_strSrcPath);
        if (!CFileToolkit::CopyFileW(m_strSrcPath, stored))
            throw CCoreException(CLibToolkit::GetWin32LastError());
        m_pProject->GetAttachmentMgr().AddFile(kLimitPriceId, stored, kLimitPriceSourceKind);
    });
}

bool CImportXjQuantity::LoadQuantities(CString& error) {
    const CString style = Info().Get(PrjInfo::BillStyle);
    for (const ReportRelation& relation : Basewerk::GetRptRelMgr().GetReportRelations(style, Phase::Bid)) {
        IQuantityMgr& table = m_pProject->GetQuantityMgr(kLimitPriceId, relation.reportKey);
        if (!LoadReport(relation.dataFile, table, nullptr, error)) return false;
    }
    return true;
}

}  // namespace ledgerbridge

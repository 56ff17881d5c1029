// Storing the source with the project, and loading the reports into the project's tables.

#include "platform/basewerk/toolkit.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/exception.h"
#include "platform/lattice/format.h"
#include "plugin/import/bill/import_quantity.h"

namespace ledgerbridge {
namespace {

/// Why a report data file cannot be read, in the words of the report data layer; empty when it reads. The
/// host's importer only tells whether it loaded a file.
CString ReadFailure(TextView file) {
    try {
        CTrptDocumentReaderEx report;
        report.LoadFromFile(file);
        while (report.getNextRecord() != nullptr) {
        }
    } catch (const CCoreException& failure) {
        return failure.GetMessage();
    }
    return {};
}

/// The number in the field; nothing for a field that is missing, empty or a word.
std::optional<double> StatedAmount(const CTrptRecordEx& record, TextView field) {
    const auto value = record.FindFieldVal(field);
    if (!value) return std::nullopt;
    if (value->type != FieldType::Text) return record.GetFieldOfDouble(field);
    return CStringToolkit::ParseNumber(*value->text);
}

}  // namespace

bool CImportQuantity::SaveSourceAttachment(CString& error) {
    return AttachGuarded(error, [this] {
        const Phase phase = Info().GetPhase();
        const AttachKind kind = phase == Phase::Tender ? AttachKind::Tender : AttachKind::Bid;
        IAttachmentMgr& attachments = m_pProject->GetAttachmentMgr();
        // An evaluation keeps the files of the earlier bids.
        if (phase == Phase::Tender || phase == Phase::Bid) attachments.RemoveFilesOfKind(kind);
        attachments.AddFile(m_strSrcName, m_strSrcPath, kind);
    });
}

bool CImportQuantity::AttachGuarded(CString& error, const std::function<void()>& attach) {
    try {
        attach();
        return true;
    } catch (const std::exception&) {
        error = L"保存附件文件失败！";
        return false;
    }
}

bool CImportQuantity::LoadQuantities(CString& error) {
    const Phase phase = Info().GetPhase();
    const bool tender = phase == Phase::Tender;
    const std::vector<ReportRelation> relations =
        Basewerk::GetRptRelMgr().GetReportRelations(RelationKey(*m_pProject), phase);

    RecordTotalBidPrice();
    for (const ReportRelation& relation : relations) {
        IQuantityMgr& table =
            m_pProject->GetQuantityMgr(tender ? CString() : m_strSrcName, relation.reportKey);
        const CString& dataFile = tender ? relation.tenderDataFile : relation.dataFile;
        if (!LoadReport(dataFile, table, m_pConverter.get(), error)) return false;
    }
    for (const ReportRelation& relation : relations) {
        if (!relation.combinedKey.IsEmpty()) CreateQuantityMgrs(relation);
    }
    return true;
}

bool CImportQuantity::LoadReport(TextView dataFile, IQuantityMgr& table, IProjectFileConverter* converter,
                                 CString& error) const {
    const CString file = m_strWorkDir + dataFile;
    if (!m_pDataImporter || !CFileToolkit::FileExist(file)) return true;
    if (m_pDataImporter->ImportReportData(file, *m_pProject, table, m_nImportKind, converter)) return true;
    const CString reason = ReadFailure(file);
    error = Format(L"加载文件失败：{}{}", dataFile, reason.IsEmpty() ? CString() : CString(L"，") + reason);
    return false;
}

void CImportQuantity::RecordTotalBidPrice() const {
    IBidInfo* bid = m_pProject->GetBidList().FindBid(m_strSrcName);
    if (!bid) return;
    std::optional<double> total = ReadTotalBidPrice(m_strWorkDir + L"工程项目投标报价汇总表.trpt");
    if (total.value_or(0) == 0) {
        const std::optional<double> other = ReadTotalBidPrice(m_strWorkDir + L"工程项目投标总价汇总表.trpt");
        if (other) total = other;
    }
    // A bid without a summary that states its total has none that is known: an empty value, never 0, which
    // would pass every limit.
    bid->Set(PrjInfo::TotalBidPrice,
             total ? CStringToolkit::DblToStr(DataConvert::FloatRound2(*total, 0)) : CString());
}

std::optional<double> CImportQuantity::ReadTotalBidPrice(TextView file) const {
    if (!CFileToolkit::FileExist(file)) return std::nullopt;
    lattice::access::CTrptDocument summary;
    try {
        summary.LoadFromFile(file);
    } catch (const CCoreException&) {
        return std::nullopt;
    }
    const bool programme = m_pProject->IsProgramProject();
    const TextView nameField = programme ? L"名称" : L"项目名称";
    for (const CTrptRecordEx& record : summary.Records()) {
        const CString name =
            GetRecordText(record, record.FindFieldVal(nameField) ? nameField : L"项目或费用名称");
        // Forms space out the letters of their last line.
        const CString label = CCommToolkit::FilterBlankChar(name);
        if (label == L"投标报价" || label == L"投标总价")
            return StatedAmount(record, programme ? L"合价" : L"金额");
    }
    return std::nullopt;
}

void CImportQuantity::CreateQuantityMgrs(const ReportRelation& relation) const {
    IQuantityMgr& combined = m_pProject->GetQuantityMgr(m_strSrcName, relation.combinedKey);
    combined.Clear();
    for (const CString& dataFile : relation.dataFile.Split(L',')) {
        const CString report = dataFile.Without(L".trpt");
        combined.AppendRecord().SetValue(field::kName, ValueOrDefault(m_mapReportAlias, report));
        IQuantityMgr& table = m_pProject->GetQuantityMgr(m_strSrcName, report);
        CCommToolkit::SetBillFlag(table);
        combined.LinkAliasMgr(table);
    }
}

CString CImportQuantity::GetRecordText(const CTrptRecordEx& record, TextView field) {
    return record.GetFieldOfStr(field);
}

}  // namespace ledgerbridge

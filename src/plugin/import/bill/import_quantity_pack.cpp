// Post-processing the reports and packing them into the project's report attachment.

#include <stdexcept>

#include "platform/lattice/format.h"
#include "plugin/import/bill/import_quantity.h"
#include "plugin/import/bill/report_list.h"

namespace ledgerbridge {
namespace {

/// The folders above a file may be called anything, so only its own name is looked at.
bool FileNameContains(TextView path, TextView part) {
    return CFileToolkit::GetFileLogicName(path).Contains(part);
}

/// Without the template the source's own cover stays.
void ReplaceCover(TextView file) {
    CFileToolkit::CopyFileW(Basewerk::GetPath(path_key::kPhase) + L"技改工程/封面.xml", file);
}

}  // namespace

bool CImportQuantity::PackReportAttachment(CString& error) {
    const CString zipName = ReportZipName();
    return PackGuarded(zipName, error, [&](CLiteZipWrapper& zip) {
        const std::vector<CString> files = CFileToolkit::ReadDirectory(m_strWorkDir);
        PostProcessReports(files);
        if (m_pProject->IsProgramProject() && m_nImportKind != ImportKind::Excel) {
            ZipReportDirs(zip, files, zipName, error);
            return;
        }
        for (const CString& file : files) {
            if (!IsReportFile(file)) continue;
            if (IsRenovationSource()) PostProcessRenovationReport(file);
            zip.ZipFile(file);
        }
        CloseAndStoreZip(zip, zipName, error);
    });
}

CString CImportQuantity::ReportZipName() const {
    const Phase form = FormPhase(Info().GetPhase());
    const CString name = Format(L"{}_{}", ePrjPhaseTypeToText(form), kReportZipSuffix);
    if (form == Phase::Bid) return SafeFileName(m_strSrcName) + L"_" + name;
    return form == Phase::Tender ? name : CString();
}

bool CImportQuantity::IsRenovationSource() const {
    const BillStyle style = Info().GetStyle();
    const bool renovation = style == BillStyle::SubstationRenovation ||
                            style == BillStyle::OverheadLineRenovation ||
                            style == BillStyle::CableLineRenovation;
    return renovation && CFileToolkit::LowerExtension(m_strSrcPath).Contains(L".kmtr");
}

void CImportQuantity::PostProcessReports(const std::vector<CString>& /*files*/) {
    const Phase phase = Info().GetPhase();
    if (IsRenovationSource() && phase != Phase::Evaluation) {
        // TODO(core): CollectMaterialKeys and ReplaceRenovationSummary, file by file.
        throw std::logic_error("the renovation pass is not built yet");
    }
    if (phase == Phase::Tender && m_nImportKind != ImportKind::Excel) {
        // TODO(core): ProcessFeeTaxReport(files).
        throw std::logic_error("the fee remarks are not built yet");
    }
    if (IsTenderFromBid(Info(), phase)) {
        // TODO(core): ProcessPurchaseReport(files).
        throw std::logic_error("the purchase tables are not built yet");
    }
}

void CImportQuantity::PostProcessRenovationReport(const CString& file) {
    if (CFileToolkit::LowerExtension(file) == L".trpt") {
        // TODO(core): subtotal blocks and total rows, the pruning of "表三", the equipment freight.
        throw std::logic_error("the renovation tables are not built yet");
    }
    if (FileNameContains(file, L"封面")) ReplaceCover(file);
    if (FileNameContains(file, L"编制说明")) {
        // TODO(core): remove the two sections; a file that does not load as report cells is not saved over.
        throw std::logic_error("the renovation notes are not built yet");
    }
}

bool CImportQuantity::IsReportFile(TextView path) {
    const CString extension = CFileToolkit::LowerExtension(path);
    return extension == L".trpt" || extension == L".xml";
}

bool CImportQuantity::PackGuarded(TextView zipName, CString& error,
                                  const std::function<void(CLiteZipWrapper&)>& pack) const {
    try {
        CLiteZipWrapper zip(m_strWorkDir + zipName);
        zip.Create();
        pack(zip);
        return true;
    } catch (const std::exception&) {
        error = L"压入报表文件失败！";
        return false;
    }
}

void CImportQuantity::CloseAndStoreZip(CLiteZipWrapper& zip, TextView zipName, CString& error) const {
    if (!zip.Close()) error = L"压缩Zip报表文件失败！";
    m_pProject->StoreFolderZip(m_strWorkDir, zipName);
}

}  // namespace ledgerbridge

// A project file as the source: the host unpacks it, and its headers are checked.

#include "platform/lattice/format.h"
#include "plugin/import/bill/import_quantity.h"
#include "plugin/import/bill/report_header_check.h"

namespace ledgerbridge {

bool CImportQuantity::ImportProjectFile(CString& error) {
    const bool distribution = CFileToolkit::LowerExtension(m_strSrcPath) == L".kdn17";
    const bool setsProjectRules = distribution && Basewerk::CurrentPhase() == Phase::Tender;
    const CString earlierRules = Info().Get(PrjInfo::PwDataType);
    if (!ConvertProjectFile(error, /*limitPrice=*/false)) return false;

    const CString failed =
        CReportHeaderCheck::Check(*m_pProject, m_nImportKind, m_strWorkDir, /*limitPrice=*/false);
    if (!failed.IsEmpty()) {
        EndNote(error);
        error += Format(L"存在表头不规范的报表:{}。", failed.Left(failed.GetLength() - 1));
        if (setsProjectRules) Info().Set(PrjInfo::PwDataType, earlierRules);
        return false;
    }

    if (!RequireListedReport(error) || !RequireEssentialReports(error)) return false;
    if (!distribution) {
        Info().Set(PrjInfo::BillSoftType, eBillSoftTypeEnumToText(BillSoftType::MainGrid));
        return true;
    }
    m_strPwDataType = ePwDataTypeEnumToText(PwDataType::Rules2017);
    if (setsProjectRules) {
        Info().Set(PrjInfo::PwDataType, m_strPwDataType);
        Info().Set(PrjInfo::BillSoftType, eBillSoftTypeEnumToText(BillSoftType::Distribution2017));
    }
    return true;
}

}  // namespace ledgerbridge

#include "host/services/trpt_service.h"

#include "host/services/checks/comparison.h"
#include "host/services/checks/norm_check.h"
#include "host/services/evaluation/price_rows.h"
#include "host/services/project_file_converter.h"
#include "host/services/report_data_importer.h"

namespace ledgerbridge::host {

std::unique_ptr<IProjectFileConverter> TrptService::CreateProjectConverter() {
    return std::make_unique<ProjectFileConverter>();
}

std::unique_ptr<IReportDataImporter> TrptService::CreateReportDataImporter() {
    return std::make_unique<ReportDataImporter>();
}

void TrptService::FillCompareRows(IProject& project, ReportTreeNode& root, IAdapters& rows, TextView bidKey,
                                  TextView reportKey, CheckMode) {
    const NormCheck check(dynamic_cast<Project&>(project), bidKey, reportKey);
    check.FillFindings(root);
    check.FillRows(rows);
}

void TrptService::FillCompareDetailRows(IProject& project, ReportTreeNode& root, IAdapters& rows,
                                        TextView bidKey, TextView reportKey, bool horizontal,
                                        const CtrlConfig* columns) {
    if (horizontal && columns) {
        CompareBids(dynamic_cast<Project&>(project), reportKey, *columns, root, rows);
    } else {
        ComparePart(dynamic_cast<Project&>(project), bidKey, reportKey, root, rows);
    }
}

void TrptService::FillLimitPriceCompareRows(IProject& project, ReportTreeNode& root, IAdapters& rows,
                                            TextView bidKey, TextView reportKey, bool horizontal,
                                            const CtrlConfig* columns) {
    // The limit price is a part like any bid.
    FillCompareDetailRows(project, root, rows, bidKey, reportKey, horizontal, columns);
}

void TrptService::GetUnitPriceDeviation(IProject& project, IAdapters& rows, TextView /*projectKey*/,
                                        TextView reportKey, const CtrlConfig& columns) {
    FillPriceRows(project, AnalysisType::UnitPriceDeviation, reportKey, columns, rows);
}

void TrptService::GetTotalPriceShare(IProject& project, IAdapters& rows, TextView /*projectKey*/,
                                     TextView reportKey, const CtrlConfig& columns) {
    FillPriceRows(project, AnalysisType::TotalPriceShare, reportKey, columns, rows);
}

}  // namespace ledgerbridge::host

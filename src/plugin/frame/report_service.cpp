#include "plugin/frame/report_service.h"

#include "plugin/import/lists/import_clary_quan.h"

namespace ledgerbridge {

bool CReportService::CheckClaryBook(spreadsheet::Book* book, IProject* project, CString& error) {
    if (!book) return true;
    CImportClaryQuan worker({}, project, /*askReplace=*/false);
    return worker.CheckClaryBook(book, error, /*skipRequiredInfo=*/true);
}

}  // namespace ledgerbridge

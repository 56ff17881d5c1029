#include "plugin/frame/report_service.h"

#include "plugin/import/lists/import_clary_quan.h"

namespace ledgerbridge {

bool CReportService::CheckClaryBook(spreadsheet::Book* book, IProject* project, CString& error) {
    if (!book) return true;
    CImportClaryQuan worker({}, project, /*askReplace=*/false);
    // A check that passed a clarification that its import refuses would say success where none is.
    return worker.CheckClaryBook(book, error, /*skipRequiredInfo=*/true) &&
           worker.RequireRowsToImport(*book, error);
}

}  // namespace ledgerbridge

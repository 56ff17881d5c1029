#include "plugin/frame/report_service.h"

#include <stdexcept>

#include "plugin/import/lists/import_clary_quan.h"

namespace ledgerbridge {

const CaptionAliasMap* CReportService::GetCaptionAliasMap() {
    throw std::logic_error("not built yet");  // TODO(import): the alias map of the file-less import book.
}

bool CReportService::CheckClaryBook(spreadsheet::Book* book, IProject* project, CString& error) {
    if (!book) return true;
    CImportClaryQuan worker({}, project, /*askReplace=*/false);
    return worker.CheckClaryBook(book, error, /*skipRequiredInfo=*/true);
}

}  // namespace ledgerbridge

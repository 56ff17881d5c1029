#include "plugin/frame/report_service.h"

#include <stdexcept>

namespace ledgerbridge {

const CaptionAliasMap* CReportService::GetCaptionAliasMap() {
    throw std::logic_error("not built yet");  // TODO(import): the alias map of the file-less import book.
}

bool CReportService::CheckClaryBook(spreadsheet::Book* book, IProject* /*project*/, CString& /*error*/) {
    if (!book) return true;
    // TODO(lists): a CImportClaryQuan without source path and replace question checks the book, skipping
    // the required information.
    throw std::logic_error("not built yet");
}

}  // namespace ledgerbridge

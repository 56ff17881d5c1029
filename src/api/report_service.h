#pragma once

#include "api/report_export.h"
#include "api/report_import.h"
#include "platform/corvane/service.h"
#include "platform/lattice/text_map.h"

namespace ledgerbridge {

namespace spreadsheet {
class Book;
}

inline constexpr TextView kReportServiceName = L"qalvey.osgi.reportservice";

/// From a column caption as bill workbooks spell it to the caption of the report configuration.
using CaptionAliasMap = TextMap<CString>;

/// The plug-in's one service. It owns what it hands out.
class IReportService : public IService {
public:
    virtual IReportExport* GetReportExport() = 0;
    virtual IReportImport* GetReportImport() = 0;
    virtual const CaptionAliasMap* GetCaptionAliasMap() = 0;
    /// Checks a clarification workbook that the caller has opened, but for its required information. With a
    /// project, it also refuses a workbook of which the import would store no row.
    virtual bool CheckClaryBook(spreadsheet::Book* book, IProject* project, CString& error) = 0;
};

}  // namespace ledgerbridge

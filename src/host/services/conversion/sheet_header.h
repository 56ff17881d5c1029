#pragma once

#include <set>
#include <vector>

#include "api/report_service.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "platform/tablora/report_config_file.h"

// Finding the columns of a definition on a sheet, by their captions.

namespace ledgerbridge::host {

/// Says which spellings are one caption.
class CaptionSpelling {
public:
    explicit CaptionSpelling(const CaptionAliasMap& aliases);

    /// Without blanks, full-width forms, a closing colon or "(元)", and with an alias resolved. Any other
    /// unit stays: a column of "金额(万元)" is not one of "金额".
    CString Canonical(TextView caption) const;

private:
    CaptionAliasMap aliases_;
};

/// A column of the definition, and the columns of the sheet that its caption is written across.
struct TableColumn {
    const tablora::report::CReportColumn* definition = nullptr;
    int firstCol = 0;
    int lastCol = 0;
};

struct SheetHeader {
    int firstRow = 0;
    int lastRow = 0;
    /// In the order of the definition. A column that sheets need not show is here only if this one does.
    std::vector<TableColumn> columns;
    /// The definition's captions and groups, in their canonical spelling.
    std::set<CString> captions;
};

/// The rows near the top of a sheet, among which its header must be.
std::vector<int> HeaderCandidateRows(const spreadsheet::Sheet& sheet);

/// The result borrows from `definition`. Throws `CCoreException` when a column is missing, or could be more
/// than one of the sheet's.
SheetHeader LocateHeader(const spreadsheet::Sheet& sheet,
                         const tablora::report::CReportConfigFile& definition,
                         const CaptionSpelling& spelling);

}  // namespace ledgerbridge::host

#pragma once

#include <vector>

#include "platform/lattice/cstring.h"

namespace ledgerbridge::tablora::report {

/// The numbers are those of the file.
enum class ColumnType { Integer = 0, Decimal = 1, Text = 2, NotOnSheet = 3, TaxVariant = 4 };

/// One column of a report, with the defaults of an attribute that is left out.
struct CReportColumn {
    CString field;  ///< The key of its values in the report data; the caption when the file gives none.
    CString caption;
    CString group;  ///< The upper caption of a two-level header.
    ColumnType type = ColumnType::Text;
    int width = 100;
    int decimals = -1;  ///< The places shown; -1 shows them all.
    bool visible = true;
    int position = -1;           ///< Its place in the report; loaded as its place in the list when unset.
    int secondaryPosition = -1;  ///< Its place in the lower header row, where that differs.

    /// Whether a workbook's sheet must show it.
    bool IsOnSheet() const { return visible && type != ColumnType::NotOnSheet; }
};

/// The column configuration of one report:
///
///     <ReportConfig>
///       <Column field="综合单价" caption="综合单价" group="金额(元)" type="1" width="100" decimals="2"/>
///     </ReportConfig>
class CReportConfigFile {
public:
    /// False, with no columns, for a file that is missing or is no column configuration.
    bool loadConfigFile(TextView path);
    [[nodiscard]] bool saveConfigFile(TextView path) const;

    std::vector<CReportColumn>& getConfigColumns() { return columns_; }
    const std::vector<CReportColumn>& getConfigColumns() const { return columns_; }

private:
    std::vector<CReportColumn> columns_;
};

}  // namespace ledgerbridge::tablora::report

#pragma once

#include "plugin/import/bill/analy_info.h"
#include "plugin/import/bill/report_header_defs.h"

namespace ledgerbridge {

/// Compares the column configurations that came out of a project file with the host's definitions.
class CReportHeaderCheck {
public:
    /// The base name of each report in `folder` whose header does not match, each followed by "、".
    static CString Check(IProject& project, ImportKind kind, const CString& folder, bool limitPrice);

    /// Whether the configuration at `path` matches its definition, or that definition's "_1" variant. A
    /// report that is not there gives false without being named in `failed`; one without a definition passes.
    static bool CheckReport(const CReportHeaderDefs& definitions, CString& failed, TextView path);
    /// Whether every column of the definition is at its position. Further columns do no harm.
    static bool CompareColumns(const tablora::report::CReportConfigFile& extracted,
                               const tablora::report::CReportConfigFile& definition);
    /// The first key with that value; empty when there is none.
    static CString FindKeyByValue(TextView value, const ReportDisplayNames& names);

    // Repairs to a column configuration, for callers that want them. A missing file is left alone.
    /// Without blanks, and with brackets and colons narrowed.
    static CString NormalizeFullWidthPunctuation(const CString& text);
    /// Removes the hidden columns but the first. A missing file may be there under narrow brackets.
    static void DropHiddenColumns(const CString& path);
    /// Appends the column's variants without and with tax, in that order.
    static void AddTaxVariantColumns(const CString& caption, const tablora::report::CReportColumn& column,
                                     std::vector<tablora::report::CReportColumn>& columns);
    /// Replaces each column "单价" or "合价" by its two variants.
    static void RenameTaxColumns(TextView path);
};

}  // namespace ledgerbridge

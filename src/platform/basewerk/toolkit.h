#pragma once

#include <initializer_list>
#include <map>
#include <span>

#include "platform/basewerk/managers.h"
#include "platform/basewerk/project.h"
#include "platform/lattice/text_map.h"
#include "platform/tablora/report_config_file.h"

namespace ledgerbridge {

/// The mark that a list leaves in `field::kFlag`: "关", "随", or none for `ListKind::All`.
CString ListMark(ListKind kind);
/// The information key under which a project counts the items marked for a list; none for `ListKind::All`.
CString ListCountKey(ListKind kind);

/// The key under which a project's report relations are filed: its bill style, which for a programme
/// project follows the programme's kind and "_".
CString RelationKey(IProject& project);

/// Whether a tender list is being made from a bid, which only the Sichuan edition does.
bool IsTenderFromBid(const IProjectInfo& info, Phase phase);
/// Whether the source is a price-interval table rather than a bill.
bool IsPriceIntervalImport(const IProjectInfo& info);

/// The report list that an import into the project reads in `phase`, filed under `key` (the bill style, for
/// some callers with "2017" appended): the sheets of its source, their column definitions and data files.
CString ReportListFile(IProject& project, Phase phase, bool limitPrice, TextView key);

/// The top folder of the definitions for workbooks of ordinary projects.
inline constexpr TextView kExcelDefinitions = L"Excel工程量清单";
/// A folder below the host's column definitions, with a trailing separator.
CString DefinitionFolder(std::initializer_list<TextView> components);
/// The folder by whose definitions a project's workbook is converted. `form` is a phase or the limit price.
CString ExcelDefinitionFolder(IProject& project, Phase form, TextView key);
/// The key under which the captions of a project's sources are checked: the bill style, for distribution
/// networks with "2017" appended.
CString HeaderCheckKey(const IProjectInfo& info);
/// The folder of column definitions against which an import into the project checks the captions of a source
/// of this kind.
CString HeaderCheckFolder(IProject& project, TextView key, bool limitPrice, ImportKind kind);

/// The checks or comparisons of a report: those for the project's bill style, or else the general ones.
const IItemCCMgr* FindItemCCMgr(IProject& project, TextView reportKey, bool compare);

/// The trade ("建筑" or "安装") whose section a row of a measure or fee list opens; empty for other rows.
CString SectionOpenedBy(TextView itemName);

/// The form in which sheet names and report names are compared: trimmed, without round brackets, blanks and
/// invisible characters.
CString StripBracketsAndBlanks(TextView name);

/// Whether a cell holds what forms print around their tables: a page number, a date, or a label such as
/// "工程名称：" or "编制人：".
bool IsPageRemark(TextView text);

namespace CCommToolkit {

/// Whether a character shows nothing and takes no room, or reorders the text around it: zero-width spaces and
/// joiners, marks and overrides of writing direction, the soft hyphen, the byte-order mark, tags, and the
/// line and paragraph separators. Text copied from the web carries them.
bool IsInvisibleChar(wchar_t c);
/// The text with each invisible character written out as "<U+200B>", for a message that quotes it.
CString ShowInvisibleChars(TextView text);
/// Without blanks, tabs, line breaks, ideographic or no-break spaces and invisible characters.
CString FilterBlankChar(TextView text);
/// Full-width forms of ASCII characters become those characters.
CString CharacterSBC2DBC(TextView text);
/// The form in which item codes are compared: "（费）" reads "(费)". Despite the name it narrows, too.
inline CString DBCtoSBC(TextView text) {
    return CharacterSBC2DBC(text);
}

/// A new GUID without braces.
CString MakeNormalGuid();

/// The flag text with `mark` in it once; the marks are in a fixed order.
CString SortFlagCol(TextView flags, TextView mark);
CString RemoveFlagCol(TextView flags, TextView mark);

/// Gives each record that has no kind yet its kind: a bill item when it has a name and a unit, a quantity,
/// a feature text or a whole item code; otherwise a heading or a total.
void SetBillFlag(IQuantityMgr& table);

/// The columns of a configuration, from which it borrows.
struct ConfigColumnMaps {
    /// By group and field.
    TextMap<const tablora::report::CReportColumn*> columns;
    /// By position. A caption below a group reads "group.caption".
    std::map<int, CString> captions;
};
ConfigColumnMaps GetConfigColumnMap(const tablora::report::CReportConfigFile& config);

/// One row of a measure or fee list; callers keep their records in the same order.
struct RelJADataInfo {
    CString itemName;
    /// "建筑" or "安装", by the last section marker at or above the row; empty above the first.
    CString itemType;
};
void SetJAItemType(std::span<RelJADataInfo> rows);

}  // namespace CCommToolkit

}  // namespace ledgerbridge

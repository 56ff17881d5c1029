#pragma once

#include "platform/spreadsheet/workbooks.h"

// The named styles of the check and comparison workbooks.

namespace ledgerbridge {

/// The names that the writers look up.
namespace style_name {
inline constexpr TextView kTitle = L"标题格式";
inline constexpr TextView kHeading1 = L"一级标题格式";
inline constexpr TextView kHeading2 = L"二级标题格式";
inline constexpr TextView kText = L"普通文本格式";
inline constexpr TextView kColumnHeader = L"数据表列头格式";
inline constexpr TextView kSerialHeader = L"序号格式";
inline constexpr TextView kCodeHeader = L"项目编码格式";
inline constexpr TextView kSerialText = L"序号普通文本格式";
inline constexpr TextView kCodeText = L"项目编码普通文本格式";
// These three are the format cache's alone.
inline constexpr TextView kInfo = L"工程基本信息格式";
inline constexpr TextView kTableHeader = L"基本表列表表头格式";
inline constexpr TextView kTableText = L"基本表列表数据格式";
}  // namespace style_name

enum class StyleSet {
    /// The 19 styles of a check workbook; none wraps.
    Check,
    /// Those and 8 more for a comparison workbook; only the column header wraps.
    Compare,
    /// The same 27, all wrapping.
    WrappedCompare,
    /// The 8 heading and text styles of the format cache, all wrapping.
    Headings,
};

/// Adds the set's formats to the book, which owns them.
spreadsheet::NamedFormats AddNamedFormats(spreadsheet::Book& book, StyleSet set);

}  // namespace ledgerbridge

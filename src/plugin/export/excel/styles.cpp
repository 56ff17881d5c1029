/*
 * Describes the report cell styles in compile-time tables and adds to a book the tables that a
 * style set calls for. The small helpers take a style by value and return it with a trait changed,
 * so a table entry is a nest of them. The set decides both which tables are added and whether all
 * their formats wrap.
 */
#include "plugin/export/excel/styles.h"

namespace ledgerbridge {
namespace {

using spreadsheet::AlignH;
using spreadsheet::AlignV;
using spreadsheet::CellStyle;
using spreadsheet::NamedStyle;

// An Excel number format: 2.5 is displayed as 2.500, while the cell keeps its full value.
constexpr TextView kThreeDecimals = L"0.000";

constexpr CellStyle Text(int size, AlignH horizontal, AlignV vertical = AlignV::Bottom) {
    CellStyle style;
    style.size = size;
    style.horizontal = horizontal;
    style.vertical = vertical;
    return style;
}

constexpr CellStyle Bold(CellStyle style) {
    style.bold = true;
    return style;
}

constexpr CellStyle Boxed(CellStyle style) {
    style.border = true;
    return style;
}

// In the tables only the column header uses this; the sets that wrap throughout get it when their
// formats are added.
constexpr CellStyle Wrapped(CellStyle style) {
    style.wrap = true;
    return style;
}

constexpr CellStyle Data(AlignH horizontal, TextView numberFormat = {}) {
    CellStyle style = Boxed(Text(9, horizontal, AlignV::Center));
    style.numberFormat = numberFormat;
    return style;
}

// Taking the finished normal style as input keeps an error style equal to it in all but the yellow
// fill.
constexpr CellStyle Failed(CellStyle style) {
    style.fill = spreadsheet::Color::Yellow;
    return style;
}

constexpr NamedStyle kTextStyles[] = {
    {style_name::kHeading1, Bold(Text(16, AlignH::Left))},
    {style_name::kHeading2, Bold(Text(14, AlignH::Left))},
    {style_name::kText, Text(12, AlignH::Left)},
};

constexpr NamedStyle kTitleStyles[] = {
    {style_name::kTitle, Bold(Text(18, AlignH::Center, AlignV::Center))},
    {style_name::kColumnHeader, Wrapped(Boxed(Bold(Text(11, AlignH::Center, AlignV::Center))))},
};

constexpr NamedStyle kFindingStyles[] = {
    {style_name::kTableHeader, Boxed(Bold(Text(12, AlignH::Left)))},
    {style_name::kTableText, Boxed(Text(12, AlignH::Center))},
    {style_name::kInfo, Text(12, AlignH::Left)},
};

// After the four serial and code styles come pairs of a normal style and its error style. A change
// to one of a pair belongs in the other too.
constexpr NamedStyle kCheckStyles[] = {
    {style_name::kSerialHeader, Boxed(Bold(Text(12, AlignH::Center)))},
    {style_name::kCodeHeader, Boxed(Bold(Text(12, AlignH::Left)))},
    {style_name::kSerialText, Boxed(Text(12, AlignH::Center))},
    {style_name::kCodeText, Boxed(Text(12, AlignH::Left))},
    {L"清单普通文本格式", Data(AlignH::Justify)},
    {L"清单普通文本错误格式", Failed(Data(AlignH::Justify))},
    {L"工程量格式", Data(AlignH::Right, kThreeDecimals)},
    {L"工程量错误格式", Failed(Data(AlignH::Right, kThreeDecimals))},
    {L"单位格式", Data(AlignH::Center)},
    {L"错误单位格式", Failed(Data(AlignH::Center))},
    {L"备注格式", Data(AlignH::Justify)},
    {L"备注错误格式", Failed(Data(AlignH::Justify))},
    {L"单价.综合单价格式", Data(AlignH::Justify, kThreeDecimals)},
    {L"单价.综合单价错误格式", Failed(Data(AlignH::Justify, kThreeDecimals))},
    {L"合价.合计格式", Data(AlignH::Justify, kThreeDecimals)},
    {L"合价.合计错误格式", Failed(Data(AlignH::Justify, kThreeDecimals))},
};

constexpr NamedStyle kCompareStyles[] = {
    {L"工程量序号格式", Data(AlignH::Center)},
    {L"错误工程量序号格式", Failed(Data(AlignH::Center))},
    {L"新增清单格式", Data(AlignH::Justify)},
    {L"新增清单错误格式", Failed(Data(AlignH::Justify))},
    {L"金额格式", Data(AlignH::Justify, kThreeDecimals)},
    {L"金额错误格式", Failed(Data(AlignH::Justify, kThreeDecimals))},
};

}  // namespace

spreadsheet::NamedFormats AddNamedFormats(spreadsheet::Book& book, StyleSet set) {
    spreadsheet::NamedFormats formats;
    const auto add = [&](std::span<const NamedStyle> styles) { AddFormats(book, styles, formats); };

    add(kTextStyles);
    // The tables hold 3, 2, 3, 16 and 6 styles in file order. Check takes 3 + 16 = 19, the
    // comparison sets 3 + 2 + 16 + 6 = 27, and Headings 3 + 2 + 3 = 8.
    if (set != StyleSet::Check) add(kTitleStyles);
    if (set == StyleSet::Headings) {
        add(kFindingStyles);
    } else {
        add(kCheckStyles);
        if (set != StyleSet::Check) add(kCompareStyles);
    }
    if (set == StyleSet::WrappedCompare || set == StyleSet::Headings) {
        // Wrapping is set on the finished formats, so the same tables serve the wrapped and the
        // unwrapped comparison set.
        for (const auto& [name, format] : formats) format->setWrap();
    }
    return formats;
}

}  // namespace ledgerbridge

#pragma once

#include <initializer_list>

#include "platform/spreadsheet/workbooks.h"

// What the cells of the evaluation reports have in common.

namespace ledgerbridge {

/// The leading columns by which a printed page tells its items apart.
inline constexpr int kSerialAndCodeColumns = 2;

/// Wrapped text, centred vertically, in a thin border.
constexpr spreadsheet::CellStyle BoxedStyle(int size, spreadsheet::AlignH horizontal) {
    return {.size = size,
            .horizontal = horizontal,
            .vertical = spreadsheet::AlignV::Center,
            .wrap = true,
            .border = true};
}

constexpr spreadsheet::CellStyle Bold(spreadsheet::CellStyle style) {
    style.bold = true;
    return style;
}

constexpr spreadsheet::CellStyle Filled(spreadsheet::CellStyle style, spreadsheet::Color color) {
    style.fill = color;
    return style;
}

constexpr spreadsheet::CellStyle Unwrapped(spreadsheet::CellStyle style) {
    style.wrap = false;
    return style;
}

/// Merges the range and writes the text into it. Every cell gets the format, which closes the border.
void WriteMerged(spreadsheet::Sheet& sheet, const spreadsheet::Range& range, TextView text,
                 spreadsheet::Format* format);

/// Writes the texts side by side from `firstCol` on.
void WriteCells(spreadsheet::Sheet& sheet, int row, int firstCol, std::initializer_list<TextView> texts,
                spreadsheet::Format* format);

}  // namespace ledgerbridge

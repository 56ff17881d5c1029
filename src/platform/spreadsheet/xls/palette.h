#pragma once

#include <array>
#include <bitset>
#include <optional>

#include "platform/spreadsheet/xls/record_writer.h"

namespace ledgerbridge::spreadsheet::xls {

/// A book's 56 colours, at the indexes 8 to 63. A `Color` always means the standard palette, whatever the
/// book has made of that entry.
class Palette {
public:
    Palette();
    explicit Palette(const Record& record);

    /// Nothing for a system colour, and for one that the standard palette lacks.
    std::optional<Color> ColorAt(unsigned index) const;
    /// Marks an entry as used, so that it keeps its colour.
    void Reserve(unsigned index);
    /// An entry with this colour. Failing that, an unused one is redefined, or else the nearest is taken.
    unsigned IndexFor(Color color);

    /// The standard palette needs no record.
    void Write(RecordWriter& out) const;

private:
    static constexpr unsigned kFirstIndex = 8;
    static constexpr unsigned kSize = 56;

    unsigned ChooseEntry(Color color);

    std::array<u32, kSize> rgb_;
    std::bitset<kSize> used_;
};

}  // namespace ledgerbridge::spreadsheet::xls

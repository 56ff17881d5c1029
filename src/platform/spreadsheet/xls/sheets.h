#pragma once

#include <vector>

#include "platform/spreadsheet/xls/cells.h"
#include "platform/spreadsheet/xls/extras.h"

namespace ledgerbridge::spreadsheet::xls {

/// Links count sheets in 16 bits and reserve the highest numbers.
inline constexpr std::size_t kMostSheets = SheetSpan::kWholeBook;

/// Reads a sheet from its `Bof` to its `Eof` into the book, where it already has its place and name.
/// A damaged value throws; a damaged picture or rule is left out.
void ReadSheet(RecordReader& in, int sheet, const ReadContext& context);

/// Writes the sheets of a book, which follow its other records in the file but are written first: only
/// then are the texts and links known that they use.
class SheetWriter {
public:
    /// `drawings` is null for a book that has none.
    SheetWriter(const WriteContext& context, DrawingGroup* drawings, std::size_t windowCount);

    /// Gives the position of the sheet among the sheets' bytes.
    std::size_t Write(int index);
    /// The bytes of all sheets, for a stream in which they begin at `start`.
    std::string_view Finish(std::size_t start);

private:
    struct Source;

    void WriteChart(const Source& source);
    void WriteWorksheet(const Source& source);
    std::size_t WriteIndex(const Source& source);
    void WritePageSetup(const Source& source);
    void WriteViews(const Source& source);
    bool HasSoundFilter(const Source& source) const;

    const WriteContext& context_;
    DrawingGroup* drawings_;
    std::size_t windowCount_;
    RecordWriter out_;
    /// Fields that are to hold a position in the stream: where they are, and what they point at.
    std::vector<std::pair<std::size_t, std::size_t>> pointers_;
};

/// The extras of a loaded sheet, or else those of a new one.
const SheetExtras& ExtrasOf(const model::Worksheet& sheet);

}  // namespace ledgerbridge::spreadsheet::xls

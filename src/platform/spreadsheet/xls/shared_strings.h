#pragma once

#include <string_view>
#include <vector>

#include "platform/spreadsheet/model/strings.h"
#include "platform/spreadsheet/xls/record_writer.h"

// The book's table of texts. The model keeps a text's formatting runs as the file has them: each the
// position of a character and the number of the font from there on.

namespace ledgerbridge::spreadsheet::xls {

/// Adds the table's texts to `strings`, in order.
void ReadSharedStrings(const Record& record, std::size_t fontCount, model::StringTable& strings);

/// Reads `count` runs for a text, and leaves out those that Excel would refuse.
void ReadRuns(FieldReader& in, std::size_t count, std::size_t fontCount, model::TextId text,
              model::StringTable& strings);

/// Numbers the texts that cells use, and writes those.
class SharedStringWriter {
public:
    explicit SharedStringWriter(const model::StringTable& strings)
        : strings_(strings), indexes_(strings.size(), kUnused) {
        used_.reserve(strings.size());
    }

    u32 Use(model::TextId text);
    /// `out` must hold the stream from its beginning.
    void Write(RecordWriter& out) const;

private:
    static constexpr u32 kUnused = 0xFFFFFFFF;

    const model::StringTable& strings_;
    std::vector<u32> indexes_;
    std::vector<model::TextId> used_;
    u32 uses_ = 0;
};

}  // namespace ledgerbridge::spreadsheet::xls

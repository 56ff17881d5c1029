#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/spreadsheet/xls/record_reader.h"
#include "platform/spreadsheet/xls/record_writer.h"

namespace ledgerbridge::spreadsheet::xls {

/// A workbook that formulas refer to.
struct LinkedBook {
    enum class Kind { Own, AddIns, External };

    Kind kind = Kind::Own;
    std::vector<std::string> sheets;
    std::vector<std::string> names;
    /// The records that describe another book and cache its values.
    RecordWriter records;
};

/// Sheets of a linked book, bounds included.
struct SheetSpan {
    static constexpr u16 kWholeBook = 0xFFFE;
    static constexpr u16 kDeleted = 0xFFFF;

    u16 book = 0;
    u16 first = kWholeBook;
    u16 last = kWholeBook;

    friend auto operator<=>(const SheetSpan&, const SheetSpan&) = default;
};

/// The table through which formulas name sheets. Entries keep their indexes, so tokens that were loaded
/// stay valid.
class Links {
public:
    /// Takes the records that belong to the table and ignores all others.
    void Read(const Record& record);
    void Write(RecordWriter& out, std::size_t sheetCount) const;

    const std::vector<LinkedBook>& books() const { return books_; }
    /// Throws for an index that is out of range or leads to no book.
    const SheetSpan& Span(u16 index) const;

    // These add the entry when it is new.
    u16 OwnBook();
    u16 IndexOf(const SheetSpan& span);

    void DeleteSheet(int sheet);

private:
    void ReadBook(const Record& record);

    std::vector<LinkedBook> books_;
    std::optional<u16> ownBook_;
    std::vector<SheetSpan> spans_;
    std::map<SheetSpan, u16> indexes_;  // Of `spans_`; filled when first needed.
};

}  // namespace ledgerbridge::spreadsheet::xls

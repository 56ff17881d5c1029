/*
 * Keeps the numbered books and sheet spans through which formula tokens refer to sheets, and
 * carries them between records and memory. Read appends in the order of the file, and each name or
 * cache record goes to the book read last. Entries are not removed or moved, as tokens hold their
 * indexes. IndexOf searches a map of the spans that is filled on first use, so reading has to be
 * finished by then; DeleteSheet empties the map because it changes spans in place.
 */
#include "platform/spreadsheet/xls/links.h"

#include <algorithm>

namespace ledgerbridge::spreadsheet::xls {
namespace {

// These stand where another book has the length of its path.
constexpr u16 kOwnBookMark = 0x0401;
constexpr u16 kAddInsMark = 0x3A01;

constexpr std::size_t kExternNameTextAt = 6;
constexpr std::size_t kSpanSize = 6;
constexpr std::size_t kMostEntries = 0xFFFF;

}  // namespace

void Links::Read(const Record& record) {
    FieldReader in(record);
    switch (record.id) {
        case RecordId::SupBook:
            return ReadBook(record);
        case RecordId::ExternName:
            if (books_.empty()) return;
            // The slot is added before the text is read, so a damaged name still counts and later
            // names keep their numbers.
            ReadIfSound([&, &name = books_.back().names.emplace_back()] {
                in.Skip(kExternNameTextAt);
                name = in.ReadText<u8>();
            });
            return books_.back().records.PutCopy(record);
        case RecordId::ExternCacheSheet:
        case RecordId::ExternCacheRow:
            if (!books_.empty()) books_.back().records.PutCopy(record);
            return;
        case RecordId::ExternSheet:
            for (int count = in.Read<u16>(); count > 0 && !in.AtEnd(); --count) {
                // Braces fix the order of the three reads from left to right.
                spans_.push_back({in.Read<u16>(), in.Read<u16>(), in.Read<u16>()});
            }
            return Require(spans_.size() <= kMostEntries, "sheet references have 16-bit indexes");
        default:
            return;
    }
}

void Links::ReadBook(const Record& record) {
    Require(books_.size() < kMostEntries, "linked books have 16-bit indexes");
    LinkedBook& book = books_.emplace_back();
    FieldReader in(record);
    const u16 sheetCount = in.Read<u16>();
    const u16 pathLength = in.Read<u16>();
    if (pathLength == kOwnBookMark) {
        if (!ownBook_) ownBook_ = u16(books_.size() - 1);
        return;
    }

    book.records.PutCopy(record);
    book.kind = pathLength == kAddInsMark ? LinkedBook::Kind::AddIns : LinkedBook::Kind::External;
    if (book.kind == LinkedBook::Kind::AddIns) return;
    ReadIfSound([&] {
        in.ReadText(pathLength);
        while (book.sheets.size() < sheetCount) book.sheets.push_back(in.ReadText<u16>());
    });
}

void Links::Write(RecordWriter& out, std::size_t sheetCount) const {
    if (books_.empty()) return;
    for (const LinkedBook& book : books_) {
        // ReadBook does not keep this book's own record, so it is made anew with the present
        // number of sheets.
        if (book.kind == LinkedBook::Kind::Own) out.Put(RecordId::SupBook, u16(sheetCount), kOwnBookMark);
        out.PutRaw(book.records.bytes());
    }
    out.Put(RecordId::ExternSheet, u16(spans_.size()));
    for (const SheetSpan& span : spans_) out.AddDivisible(Bytes(span.book, span.first, span.last), kSpanSize);
}

const SheetSpan& Links::Span(u16 index) const {
    Require(index < spans_.size() && spans_[index].book < books_.size(), "a sheet reference is in the table");
    return spans_[index];
}

u16 Links::OwnBook() {
    if (!ownBook_) {
        ownBook_ = u16(books_.size());
        books_.emplace_back();
    }
    return *ownBook_;
}

u16 Links::IndexOf(const SheetSpan& span) {
    if (indexes_.empty()) {
        for (std::size_t i = 0; i < spans_.size(); ++i) indexes_.emplace(spans_[i], u16(i));
    }
    if (const auto found = indexes_.find(span); found != indexes_.end()) return found->second;
    Require(spans_.size() < kMostEntries, "sheet references have 16-bit indexes");
    spans_.push_back(span);
    return indexes_[span] = u16(spans_.size() - 1);
}

void Links::DeleteSheet(int sheet) {
    indexes_.clear();
    for (SheetSpan& span : spans_) {
        const bool own = span.book < books_.size() && books_[span.book].kind == LinkedBook::Kind::Own;
        // Both marks lie at the top of the range, so this leaves whole-book and deleted spans
        // alone.
        if (!own || std::max(span.first, span.last) >= SheetSpan::kWholeBook) continue;
        if (span.first == sheet && span.last == sheet) {
            span.first = span.last = SheetSpan::kDeleted;
        } else {
            // Deleting sheet 3 turns 1..3 into 1..2, 3..5 into 3..4 and 4..5 into 3..4. A span of
            // sheet 3 alone would become 3..2, hence the case above.
            span.first -= span.first > sheet;
            span.last -= span.last >= sheet;
        }
    }
}

}  // namespace ledgerbridge::spreadsheet::xls

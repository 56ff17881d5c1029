/*
 * Splits a stream into records and reads their fields across the cuts that continuations make.
 * TakeBody checks a header's size against the bytes left, and both readers advance through it by
 * shrinking string views, so nothing is copied until a field or text has to be assembled.
 * RecordReader::Next ties the Continue records to the record before them, and FieldReader opens
 * these one at a time as its current body runs out.
 */
#include "platform/spreadsheet/xls/record_reader.h"

#include <algorithm>

#include "platform/spreadsheet/model/shift.h"

namespace ledgerbridge::spreadsheet::xls {
namespace {

/// Removes the first record from `records` and gives its body.
std::string_view TakeBody(std::string_view& records) {
    const std::size_t size = Load<u16>(records, sizeof(RecordId));
    Require(kRecordHeaderSize + size <= records.size(), "a record lies within the stream");
    const std::string_view body = records.substr(kRecordHeaderSize, size);
    records.remove_prefix(kRecordHeaderSize + size);
    return body;
}

// `text` holds whole code points, so the second half of a pair is merged into the first: 0xD83D
// then 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A half without its partner stays as
// it is.
void AppendUtf16Unit(std::wstring& text, wchar_t unit) {
    // The mask on text.back() keeps the bits above 16, or a finished character such as 0x1D800
    // would pass for a first half.
    const bool endsPair = (unit & 0xFC00) == 0xDC00 && !text.empty() && (text.back() & ~0x3FF) == 0xD800;
    if (endsPair) {
        text.back() = 0x10000 + ((text.back() & 0x3FF) << 10) + (unit & 0x3FF);
    } else {
        text += unit;
    }
}

}  // namespace

std::vector<std::string_view> Record::ContinuedBodies() const {
    std::vector<std::string_view> bodies;
    for (std::string_view rest = continuation; !rest.empty();) bodies.push_back(TakeBody(rest));
    return bodies;
}

std::string Record::Joined() const {
    std::string joined(body);
    for (const std::string_view piece : ContinuedBodies()) joined += piece;
    return joined;
}

std::string Fitted(const Record& record, std::string fallback) {
    record.body.copy(fallback.data(), fallback.size());
    return fallback;
}

Record RecordReader::Next() {
    Record record{.id = Load<RecordId>(rest_)};
    record.body = TakeBody(rest_);
    if (record.id == RecordId::Eof) return record;  // What follows may be anything.
    const std::string_view after = rest_;
    while (rest_.size() >= kRecordHeaderSize && Load<RecordId>(rest_) == RecordId::Continue) TakeBody(rest_);
    record.continuation = after.substr(0, after.size() - rest_.size());
    return record;
}

std::string_view RecordReader::RestOfSubstream() {
    const std::string_view start = rest_;
    // The depth starts at 1 for the Bof already read. A nested substream raises it to 2, so its
    // Eof does not end the outer one.
    for (int depth = 1; depth > 0;) {
        const RecordId id = Next().id;
        depth += (id == RecordId::Bof) - (id == RecordId::Eof);
    }
    return start.substr(0, start.size() - rest_.size());
}

void FieldReader::Continue() {
    // Empty continuations are passed over, so Take has bytes to give and the loops around it make
    // progress. With none left, TakeBody throws.
    do {
        rest_ = TakeBody(continuation_);
    } while (rest_.empty());
}

std::string_view FieldReader::Take(std::size_t count) {
    if (rest_.empty()) Continue();
    const std::string_view piece = rest_.substr(0, count);
    rest_.remove_prefix(piece.size());
    return piece;
}

std::string FieldReader::ReadBytes(std::size_t count) {
    std::string bytes;
    while (bytes.size() < count) bytes += Take(count - bytes.size());
    return bytes;
}

void FieldReader::Skip(std::size_t count) {
    while (count > 0) count -= Take(count).size();
}

Range FieldReader::ReadRange() {
    // Braces evaluate the reads from left to right, which the order of the fields relies on.
    Range range{Read<u16>(), Read<u16>(), Read<u16>(), Read<u16>()};
    range.lastCol = std::min(range.lastCol, model::kXlsLimits.cols - 1);
    return range;
}

std::string FieldReader::ReadText(std::size_t length) {
    if (length == 0 && AtEnd()) return {};  // Some writers leave out the flags of an empty text.
    return ReadCharacters(length, Read<u8>() & kWideText);
}

std::string FieldReader::ReadCharacters(std::size_t length, bool wide) {
    characters_.clear();
    while (length > 0) {
        if (rest_.empty()) wide = Read<u8>() & kWideText;
        const std::size_t width = wide ? 2 : 1;
        const std::size_t count = std::min(length, rest_.size() / width);
        // One byte left over for a wide character would otherwise keep the loop going without
        // progress. An empty rest is fine: the next round opens another record.
        Require(count > 0 || rest_.empty(), "a record ends between characters");
        for (std::size_t i = 0; i < count; ++i) {
            AppendUtf16Unit(characters_, wide ? Load<u16>(rest_, 2 * i) : Load<u8>(rest_, i));
        }
        rest_.remove_prefix(count * width);
        length -= count;
    }
    return ToUtf8(characters_);
}

}  // namespace ledgerbridge::spreadsheet::xls

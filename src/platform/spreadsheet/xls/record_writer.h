#pragma once

#include <limits>
#include <string>
#include <string_view>

#include "platform/lattice/memory.h"
#include "platform/spreadsheet/xls/record_reader.h"

namespace ledgerbridge::spreadsheet::xls {

/// A text as the file holds it: UTF-16 units, of one byte each where all of them fit.
class EncodedText {
public:
    explicit EncodedText(std::string_view utf8);

    std::size_t length() const { return characters_.size() / width_; }
    std::size_t width() const { return width_; }
    u8 flags() const { return width_ > 1; }
    std::string_view characters() const { return characters_; }

private:
    std::string characters_;
    std::size_t width_ = 1;
};

/// A text's length as a field of type `Length`, its flags and its characters.
template <Field Length>
std::string TextBytes(std::string_view utf8) {
    const EncodedText text(utf8);
    Require(text.length() <= std::numeric_limits<Length>::max(), "a text fits its record");
    return Bytes(Length(text.length()), text.flags(), text.characters());
}

inline std::string RangeBytes(const Range& range) {
    return Bytes(u16(range.firstRow), u16(range.lastRow), u16(range.firstCol), u16(range.lastCol));
}

/// Builds a stream of records, none of them longer than Excel accepts.
class RecordWriter {
public:
    /// A record of these fields and runs of bytes. What is too long is continued, cut at any byte.
    template <class... Parts>
    void Put(RecordId id, const Parts&... parts) {
        if constexpr ((Field<Parts> && ...)) {
            open_ = bytes_.size();
            Append(bytes_, id, u16((sizeof(Parts) + ... + 0)), parts...);
        } else {
            Put(id);
            AddDivisible(Bytes(parts...), 1);
        }
    }
    void PutBof(Substream kind);
    /// A record that was read, continued where it was.
    void PutCopy(const Record& record);
    /// Records that already have their headers.
    void PutRaw(std::string_view records) { bytes_ += records; }

    // These extend the record that was put last.

    /// Starts a continuation unless `size` more bytes fit.
    void KeepTogether(std::size_t size);
    /// Continues between items of `itemSize` bytes.
    void AddDivisible(std::string_view items, std::size_t itemSize);
    /// Continues between characters, never inside a surrogate pair, and repeats the flags when it does.
    void AddCharacters(const EncodedText& text);

    /// Makes room for so many more bytes, which spares a large stream from being moved as it grows.
    void Expect(std::size_t size) { ReserveMore(bytes_, size); }

    std::size_t position() const { return bytes_.size(); }
    /// Where the next byte lies in its record, counted from the header.
    std::size_t positionInRecord() const { return bytes_.size() - open_; }
    /// Fills in a stream position that was not known when its record was put.
    void Patch(std::size_t at, std::size_t position) { Store(bytes_, at, u32(position)); }
    std::string_view bytes() const { return bytes_; }

private:
    std::size_t Room() const { return kRecordHeaderSize + kMaxRecordBody - positionInRecord(); }
    void Add(std::string_view bytes);

    std::string bytes_;
    std::size_t open_ = 0;
};

}  // namespace ledgerbridge::spreadsheet::xls

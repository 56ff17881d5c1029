/*
 * Reads the book's table of texts into the model and writes back the texts that cells refer to. On
 * the way out, Use hands out numbers in the order of first use while cells are written, and Write
 * then puts the texts in that same order, so it has to come after the last Use. Formatting runs
 * pass through as bytes, once ReadRuns has sifted them.
 */
#include "platform/spreadsheet/xls/shared_strings.h"

#include <algorithm>

#include "platform/spreadsheet/xls/style_records.h"

namespace ledgerbridge::spreadsheet::xls {
namespace {

constexpr u8 kHasPhonetics = 0x04;
constexpr u8 kHasRuns = 0x08;
constexpr std::size_t kPlainHeaderSize = 3;
constexpr std::size_t kRunSize = 4;
/// The widest character: a surrogate pair.
constexpr std::size_t kLongestCharacter = 4;

// The table is followed by an index that tells where each bucket of texts begins.
constexpr std::size_t kMostBuckets = 128;
constexpr std::size_t kSmallestBucket = 8;

}  // namespace

void ReadSharedStrings(const Record& record, std::size_t fontCount, model::StringTable& strings) {
    FieldReader in(record);
    // Writers miscount, so the texts are read to the end of the record, and the count only tells a damaged
    // text from padding.
    in.Skip(sizeof(u32));
    const u32 stated = in.Read<u32>();
    for (u32 count = 0; !in.AtEnd(); ++count) {
        try {
            const std::size_t length = in.Read<u16>();
            const u8 flags = in.Read<u8>();
            // The sizes of the runs and phonetics stand before the characters, in this order, and
            // their data after them in the same order.
            const std::size_t runs = flags & kHasRuns ? in.Read<u16>() : 0;
            const std::size_t phonetics = flags & kHasPhonetics ? in.Read<u32>() : 0;
            const model::TextId text = strings.Add(in.ReadCharacters(length, flags & kWideText));
            if (runs > 0) ReadRuns(in, runs, fontCount, text, strings);
            in.Skip(phonetics);
        } catch (const FormatError&) {
            if (count < stated) throw;
            return;
        }
    }
}

void ReadRuns(FieldReader& in, std::size_t count, std::size_t fontCount, model::TextId text,
              model::StringTable& strings) {
    // Positions count UTF-16 units, not the bytes of the stored UTF-8.
    const std::size_t length = model::Utf16Length(strings[text]);
    std::string runs;
    for (std::size_t next = 0; count > 0; --count) {
        const u16 position = in.Read<u16>();
        const u16 font = in.Read<u16>();
        // Positions must rise and lie within the text: of 0, 3, 3 and 7 in a text of 5 units, the
        // first two stay. A font number may equal `fontCount`, because one number is skipped in
        // the counting. A rejected run has already been read, so `in` still ends up behind the
        // last one.
        if (position < next || position >= length || font == kSkippedFontNumber || font > fontCount) continue;
        Append(runs, position, font);
        next = position + 1;
    }
    if (!runs.empty()) strings.SetRuns(text, std::move(runs));
}

u32 SharedStringWriter::Use(model::TextId text) {
    ++uses_;
    if (indexes_[text] == kUnused) {
        indexes_[text] = u32(used_.size());
        used_.push_back(text);
    }
    return indexes_[text];
}

void SharedStringWriter::Write(RecordWriter& out) const {
    // 10000 texts give 10000 / 128 + 1 = 79 to a bucket, and so 127 buckets. The upper bound keeps
    // the size within its 16-bit field.
    const std::size_t bucketSize =
        std::clamp<std::size_t>(used_.size() / kMostBuckets + 1, kSmallestBucket, 0xFFFF);
    std::string buckets;
    // An estimate for reserving memory: runs and continuation headers are not counted, and the
    // stream can still grow past it.
    std::size_t atMost = kMaxRecordBody;
    for (const model::TextId text : used_) atMost += kPlainHeaderSize + 2 * strings_[text].size();
    out.Expect(atMost);
    out.Put(RecordId::Sst, uses_, u32(used_.size()));
    for (std::size_t i = 0; i < used_.size(); ++i) {
        const EncodedText text(strings_[used_[i]]);
        const std::string_view runs = strings_.Runs(used_[i]);
        std::string header = Bytes(u16(text.length()), u8(text.flags() | (runs.empty() ? 0 : kHasRuns)));
        if (!runs.empty()) Append(header, u16(runs.size() / kRunSize));

        // A header is never cut, nor parted from the first character.
        out.KeepTogether(header.size() + kLongestCharacter);
        // Taken after KeepTogether, which may have started a new record, and before the header is
        // added, so that the entry points at the text's first byte.
        if (i % bucketSize == 0) Append(buckets, u32(out.position()), u16(out.positionInRecord()), u16{0});
        out.AddDivisible(header, header.size());
        out.AddCharacters(text);
        out.AddDivisible(runs, kRunSize);
    }
    out.Put(RecordId::ExtSst, u16(bucketSize), buckets);
}

}  // namespace ledgerbridge::spreadsheet::xls

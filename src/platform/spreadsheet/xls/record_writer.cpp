/*
 * Encodes texts and appends records to a growing byte string, starting Continue records where a
 * body would grow too long. Put opens a record and notes where its header lies; Add extends that
 * record and rewrites its size, so the header is right after each piece. The methods built on Add
 * choose cuts that a reader can join again.
 */
#include "platform/spreadsheet/xls/record_writer.h"

#include <algorithm>
#include <utility>

namespace ledgerbridge::spreadsheet::xls {
namespace {

bool EndsInsidePair(std::string_view wideCharacters) {
    return (Load<u16>(wideCharacters, wideCharacters.size() - 2) & 0xFC00) == 0xD800;
}

}  // namespace

EncodedText::EncodedText(std::string_view utf8) {
    // ASCII alone takes the narrow form; a single é gives two bytes to each unit of the text.
    if (std::ranges::all_of(utf8, [](unsigned char byte) { return byte < 0x80; })) {
        characters_ = utf8;
        return;
    }
    width_ = 2;
    characters_.resize(utf8.size() * width_);  // No character has more units than bytes.
    std::size_t size = 0;
    const auto add = [&](unsigned unit) {
        Store(characters_, std::exchange(size, size + sizeof(u16)), u16(unit));
    };
    for (const wchar_t character : CString::FromUtf8(utf8)) {
        if (character < 0x10000) {
            add(character);
        } else {
            // 0x1F600 becomes 0xD83D and 0xDE00. The lower half needs no subtraction, since
            // 0x10000 has no bits among the lowest ten.
            add(0xD800 | (character - 0x10000) >> 10);
            add(0xDC00 | (character & 0x3FF));
        }
    }
    characters_.resize(size);
}

void RecordWriter::PutBof(Substream kind) {
    // Readers expect the build and year of a program that wrote this version of the format.
    constexpr u16 kBuild = 0x0DBB;
    constexpr u16 kYear = 1996;
    constexpr u32 kHistory = 0x41;
    constexpr u32 kLowestVersion = 6;
    Put(RecordId::Bof, kBiff8, kind, kBuild, kYear, kHistory, kLowestVersion);
}

void RecordWriter::PutCopy(const Record& record) {
    Put(record.id, record.body);
    // Afterwards `open_` still marks the first header, so a copy with a continuation must not be
    // extended.
    PutRaw(record.continuation);
}

void RecordWriter::Add(std::string_view bytes) {
    bytes_ += bytes;
    Store(bytes_, open_ + sizeof(RecordId), u16(positionInRecord() - kRecordHeaderSize));
}

void RecordWriter::KeepTogether(std::size_t size) {
    if (size > Room()) Put(RecordId::Continue);
}

void RecordWriter::AddDivisible(std::string_view items, std::size_t itemSize) {
    while (!items.empty()) {
        KeepTogether(itemSize);
        // With room for 10 bytes and items of 4, the piece is 8 bytes long.
        const std::string_view piece =
            items.size() <= Room() ? items : items.substr(0, Room() / itemSize * itemSize);
        Add(piece);
        items.remove_prefix(piece.size());
    }
}

void RecordWriter::AddCharacters(const EncodedText& text) {
    std::string_view rest = text.characters();
    while (rest.size() > Room()) {
        std::string_view piece = rest.substr(0, Room() / text.width() * text.width());
        // A first half at the cut moves to the next record with its partner. The piece is empty
        // when no character fits, and the text then goes on in the continuation.
        if (text.width() > 1 && !piece.empty() && EndsInsidePair(piece)) piece.remove_suffix(text.width());
        Add(piece);
        rest.remove_prefix(piece.size());
        Put(RecordId::Continue, text.flags());
    }
    Add(rest);
}

}  // namespace ledgerbridge::spreadsheet::xls

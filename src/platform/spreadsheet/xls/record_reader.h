#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/spreadsheet/spreadsheet.h"
#include "platform/spreadsheet/xls/biff.h"

// Reading records. Everything borrows the stream, and throws `FormatError` rather than read past an end.

namespace ledgerbridge::spreadsheet::xls {

struct Record {
    RecordId id{};
    std::string_view body;
    /// The `Continue` records that follow, with their headers.
    std::string_view continuation;

    /// The bodies of the `Continue` records.
    std::vector<std::string_view> ContinuedBodies() const;
    /// All bodies as one.
    std::string Joined() const;
};

class RecordReader {
public:
    explicit RecordReader(std::string_view stream) : rest_(stream) {}

    Record Next();
    /// The records after a `Bof` that was just read, up to and including its `Eof`.
    std::string_view RestOfSubstream();
    bool AtEnd() const { return rest_.empty(); }
    std::size_t remaining() const { return rest_.size(); }

private:
    std::string_view rest_;
};

/// Reads the fields of a record in order, on through its continuation.
class FieldReader {
public:
    explicit FieldReader(const Record& record) : rest_(record.body), continuation_(record.continuation) {}
    explicit FieldReader(std::string_view body) : rest_(body) {}

    template <Field T>
    T Read() {
        if (rest_.size() < sizeof(T)) return Load<T>(ReadBytes(sizeof(T)));
        const T value = Load<T>(rest_);
        rest_.remove_prefix(sizeof(T));
        return value;
    }
    std::string ReadBytes(std::size_t count);
    void Skip(std::size_t count);
    /// Two rows and two columns, cut to the width of a sheet. The bounds may be the wrong way round.
    Range ReadRange();

    /// A text in UTF-8 whose length is a field of type `Length`.
    template <Field Length>
    std::string ReadText() {
        return ReadText(Read<Length>());
    }
    /// The flags and characters of a text whose length stood elsewhere.
    std::string ReadText(std::size_t length);
    /// The characters alone. Each continuation says anew whether they take one byte or two.
    std::string ReadCharacters(std::size_t length, bool wide);

    bool AtEnd() const { return rest_.empty() && continuation_.size() <= kRecordHeaderSize; }
    /// What is left of the current record.
    std::string_view rest() const { return rest_; }

private:
    void Continue();
    /// Up to `count` bytes that lie together.
    std::string_view Take(std::size_t count);

    std::string_view rest_;
    std::string_view continuation_;
    std::wstring characters_;  // Kept for its capacity.
};

/// Calls `read` for something that a book is worth having without. False when that was damaged.
bool ReadIfSound(const std::invocable auto& read) {
    try {
        read();
        return true;
    } catch (const FormatError&) {
        return false;
    }
}

/// The body of `record`, cut or filled up from `fallback` to the size of that.
std::string Fitted(const Record& record, std::string fallback);

/// In the flags before a text's characters: they take two bytes each.
inline constexpr u8 kWideText = 0x01;

}  // namespace ledgerbridge::spreadsheet::xls

#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/lattice/cstring.h"

// Data streams hold two kinds of items. An integer is four bytes, least significant first; a text is its
// UTF-8 byte count as an integer, then those bytes. Every failure is a `CCoreException`.

namespace ledgerbridge {

class CWriteStream {
public:
    /// Borrows `out`.
    explicit CWriteStream(std::ostream& out) : out_(out) {}

    /// Has `write` produce the file at `path`. A failure leaves the old file as it was.
    static void WriteFile(TextView path, const std::function<void(CWriteStream&)>& write);

    void WriteLong(std::int32_t value);
    void WriteString(TextView text);

private:
    void Write(const char* bytes, std::size_t size);

    std::ostream& out_;
};

/// Owns its source, and closes it when it goes.
class CReadStream {
public:
    static CReadStream FromFile(TextView path);
    static CReadStream FromBytes(std::string bytes);
    CReadStream(CReadStream&&) noexcept;
    CReadStream& operator=(CReadStream&&) noexcept;
    ~CReadStream();

    std::int32_t ReadLong();
    CString ReadString();
    /// Reads a count of entries that take at least `itemsEach` items each, and refuses one that the rest
    /// of the stream cannot hold. It is safe to allocate from the result.
    int ReadCount(int itemsEach);

    /// Ends a read whose items make no sense.
    [[noreturn]] static void ThrowDamaged();

private:
    explicit CReadStream(std::unique_ptr<std::streambuf> source);
    int ReadBoundedCount(std::int64_t bytesEach);
    void Read(char* bytes, std::int64_t size);

    std::unique_ptr<std::streambuf> source_;
    std::int64_t remaining_;
    std::string scratch_;
};

}  // namespace ledgerbridge

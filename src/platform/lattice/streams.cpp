/*
 * Writes and reads integers and length-prefixed texts, and turns stream failures into exceptions.
 * The writer goes straight to the stream's buffer and checks how much was taken. The reader
 * measures its source once, then keeps the number of bytes left, so that a count from damaged data
 * is refused before memory is allocated for it. Items carry no type, so they must be read in the
 * order in which they were written.
 */
#include "platform/lattice/streams.h"

#include <fstream>
#include <sstream>

#include "platform/lattice/exception.h"
#include "platform/lattice/files.h"

namespace ledgerbridge {
namespace {

constexpr int kLongBytes = 4;

[[noreturn]] void ThrowSystemError() {
    throw CCoreException(CLibToolkit::GetWin32LastError());
}

}  // namespace

void CWriteStream::WriteFile(TextView path, const std::function<void(CWriteStream&)>& write) {
    // The callback can report success without a test, since `CWriteStream` signals its own
    // failures by throwing.
    const bool replaced = WriteFileStream(path, [&write](std::ostream& out) {
        CWriteStream stream(out);
        write(stream);
        return true;
    });
    if (!replaced) ThrowSystemError();
}

void CWriteStream::WriteLong(std::int32_t value) {
    char bytes[kLongBytes];
    // Shifts fix the byte order whatever the machine's: 258 is written as 2, 1, 0, 0.
    for (int i = 0; i < kLongBytes; ++i) bytes[i] = static_cast<char>(value >> (8 * i));
    Write(bytes, kLongBytes);
}

void CWriteStream::WriteString(TextView text) {
    const std::string utf8 = ToUtf8(text);
    WriteLong(static_cast<std::int32_t>(utf8.size()));
    Write(utf8.data(), utf8.size());
}

void CWriteStream::Write(const char* bytes, std::size_t size) {
    const auto count = static_cast<std::streamsize>(size);
    if (out_.rdbuf()->sputn(bytes, count) != count) ThrowSystemError();
}

// `source_` must stay declared before `remaining_`, whose value comes from seeking the stored
// source to its end.
CReadStream::CReadStream(std::unique_ptr<std::streambuf> source)
    : source_(std::move(source)), remaining_(source_->pubseekoff(0, std::ios::end, std::ios::in)) {
    source_->pubseekpos(0, std::ios::in);
}

// Defined here because the header only forward-declares `std::streambuf`, which `source_` needs
// complete to destroy it.
CReadStream::CReadStream(CReadStream&&) noexcept = default;
CReadStream& CReadStream::operator=(CReadStream&&) noexcept = default;
CReadStream::~CReadStream() = default;

CReadStream CReadStream::FromFile(TextView path) {
    auto file = std::make_unique<std::filebuf>();
    if (!file->open(NativePath(path), std::ios::in | std::ios::binary)) ThrowSystemError();
    if (!CFileToolkit::FileExist(path)) ThrowDamaged();  // A folder opens, but cannot be read.
    return CReadStream(std::move(file));
}

CReadStream CReadStream::FromBytes(std::string bytes) {
    return CReadStream(std::make_unique<std::stringbuf>(std::move(bytes), std::ios::in));
}

std::int32_t CReadStream::ReadLong() {
    char bytes[kLongBytes];
    Read(bytes, kLongBytes);
    std::uint32_t value = 0;
    // Without the cast, a byte of 0x80 or more could be sign-extended over the bytes already
    // gathered.
    for (int i = kLongBytes - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return static_cast<std::int32_t>(value);
}

CString CReadStream::ReadString() {
    // The buffer is kept between calls, so that a run of texts rarely allocates.
    scratch_.resize(ReadBoundedCount(1));
    Read(scratch_.data(), std::ssize(scratch_));
    return CString::FromUtf8(scratch_);
}

int CReadStream::ReadCount(int itemsEach) {
    return ReadBoundedCount(std::int64_t{itemsEach} * kLongBytes);
}

void CReadStream::ThrowDamaged() {
    throw CCoreException(L"数据文件已损坏，请重新生成报表。");
}

int CReadStream::ReadBoundedCount(std::int64_t bytesEach) {
    const std::int32_t count = ReadLong();
    // `remaining_` no longer includes the count itself. With 40 bytes left and entries of 8 bytes,
    // a count of 5 passes and 6 throws.
    if (count < 0 || count * bytesEach > remaining_) ThrowDamaged();
    return count;
}

void CReadStream::Read(char* bytes, std::int64_t size) {
    if (source_->sgetn(bytes, size) != size) ThrowDamaged();
    remaining_ -= size;
}

}  // namespace ledgerbridge

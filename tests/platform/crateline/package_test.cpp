/*
 * Checks that project packages, which are tar files, can be written, read and extracted, and that
 * bad ones are refused whole. Header and Entry build raw tar blocks for the inputs, and the
 * fixture supplies the paths and a visitor. Open must come before ExtractAll, and after a refused
 * Open extraction fails as well.
 */
#include "platform/crateline/package.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "platform/lattice/files.h"

namespace ledgerbridge {
namespace {

using CFileToolkit::Depth;
using CFileToolkit::ReadDirectory;
using testing::ElementsAre;

constexpr std::size_t kBlock = 512;
const std::string kEndMarker(2 * kBlock, '\0');

/// A tar header made by hand, to say what no honest writer would.
std::string Header(std::string_view name, char type, std::size_t size, std::string_view link = "") {
    std::string header(kBlock, '\0');
    const auto put = [&header](std::size_t at, std::string_view text) {
        header.replace(at, text.size(), text);
    };
    put(0, name);
    put(100, "0000644");
    put(124, fmt::format("{:011o}", size));
    // The checksum is defined over the header with its own field read as eight spaces, so they
    // must be in place before the sum is taken.
    put(148, "        ");
    header[156] = type;
    put(157, link);
    put(257, "ustar");
    put(263, "00");
    unsigned sum = 0;
    // Bytes are added as unsigned values. With a signed char, the UTF-8 bytes of a Chinese name
    // would lower the sum.
    for (const char byte : header) sum += static_cast<unsigned char>(byte);
    put(148, fmt::format("{:06o}", sum) + '\0');
    return header;
}

std::string Entry(std::string_view name, std::string bytes = "data", char type = '0') {
    // Taken before the padding, so that the header states the real length. The data must fit in
    // one block, since resize would cut off the rest.
    const std::size_t size = bytes.size();
    bytes.resize(kBlock);
    return Header(name, type, size) + bytes;
}

class Packages : public testing::Test {
protected:
    WorkingFolder folder_;
    CString path_ = folder_.Path() + L"工程.kvl9";
    CString out_ = folder_.Path() + L"out/";
    std::unique_ptr<IPwProjectFileVisitor> visitor_ = Crateline::CreateFileVisitor();
};

TEST_F(Packages, AWrittenPackageGivesItsEntriesBack) {
    // Sixty characters of three bytes and the extension make 185 bytes, more than the 100 that a
    // tar header has for a name.
    const CString longName = CString(std::wstring(60, L'表')) + L".trpt";
    const std::string bytes(200'000, 'x');
    ASSERT_TRUE(WriteFileBytes(folder_.Path() + longName, bytes));
    ASSERT_TRUE(WriteFileBytes(folder_.Path() + L"空.xml", ""));
    ASSERT_TRUE(Crateline::WritePackage(path_, {folder_.Path() + L"空.xml", folder_.Path() + longName}));
    // The failed write goes to the same path, so the reads below also show that the earlier
    // package survived it.
    EXPECT_FALSE(Crateline::WritePackage(path_, {folder_.Path() + L"missing"}));

    const auto package = Package::PACKAGEAPI_NewTarFilePackage();
    ASSERT_TRUE(package->AttachFile(path_));
    EXPECT_EQ(package->ReadEntry(longName), bytes);
    EXPECT_EQ(package->ReadEntry(L"空.xml"), "");
    EXPECT_EQ(package->ReadEntry(L"missing"), std::nullopt);
}

TEST_F(Packages, ExtractsWhatOtherTarProgramsWrite) {
    // The leading 18 is the length of the whole record in bytes, with its own digits, the space
    // and the newline. The record renames the entry that follows, so "short" is extracted as
    // 乙.xml.
    const std::string paxName = Entry("PaxHeader", "18 path=./乙.xml\n", 'x');
    ASSERT_TRUE(WriteFileBytes(
        path_, Header("./", '5', 0) + Entry("./目录/甲.trpt") + paxName + Entry("short") + kEndMarker));
    ASSERT_TRUE(visitor_->Open(path_)) << visitor_->GetErrorText();
    ASSERT_TRUE(visitor_->ExtractAll(out_));
    EXPECT_THAT(ReadDirectory(out_, Depth::Recursive), ElementsAre(out_ + L"乙.xml", out_ + L"目录/甲.trpt"));
    EXPECT_EQ(ReadFileBytes(out_ + L"乙.xml"), "data");
}

TEST_F(Packages, ABadPackageIsRefusedBeforeAnythingIsWritten) {
    const std::pair<std::string, TextView> cases[] = {
        {Entry("../stray") + kEndMarker, L"不安全"},
        {Entry("a\\..\\..\\stray") + kEndMarker, L"不安全"},
        {Entry((folder_.Path() + L"stray").ToUtf8()) + kEndMarker, L"不安全"},
        {Header("link", '2', 0, "..") + Entry("link/stray") + kEndMarker, L"不安全"},
        {Header("link", '1', 0, "good") + kEndMarker, L"不安全"},
        {Header("pipe", '6', 0) + kEndMarker, L"不安全"},
        {Header("huge", '0', std::size_t{3} << 30), L"过大"},
        {Header("cut", '0', 500'000) + kEndMarker, L"损坏"},
        {"", L"损坏"},
        {std::string(kBlock, 'x') + kEndMarker, L"损坏"},
    };
    for (const auto& [tail, reason] : cases) {
        SCOPED_TRACE(tail.substr(0, 20));
        // A good entry comes first in each package, so a reader that extracted while it was still
        // checking would leave a file behind.
        ASSERT_TRUE(WriteFileBytes(path_, Entry("good") + tail));
        EXPECT_FALSE(visitor_->Open(path_));
        EXPECT_TRUE(visitor_->GetErrorText().Contains(reason)) << visitor_->GetErrorText();
        EXPECT_FALSE(visitor_->ExtractAll(out_));
        EXPECT_THAT(ReadDirectory(folder_.Path(), Depth::Recursive), ElementsAre(path_));
    }
}

}  // namespace
}  // namespace ledgerbridge

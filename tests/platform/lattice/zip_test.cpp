/*
 * Checks the zip writer and reader through round trips and through archives damaged on purpose.
 * WriteZip makes an archive of one compressible file under several names; tests then patch its
 * bytes or reopen it. Errors in adding a file come out at Close, which leaves the previous archive
 * in place when it fails.
 */
#include "platform/lattice/zip.h"

#include <gmock/gmock.h>

#include "platform/lattice/files.h"

namespace ledgerbridge {
namespace {

using CFileToolkit::Depth;
using CFileToolkit::ReadDirectory;
using testing::ElementsAre;

class Zip : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(WriteFileBytes(file_, std::string(100'000, 'x'))); }

    /// A zip with the test file under each name.
    void WriteZip(std::initializer_list<TextView> names) {
        CLiteZipWrapper writer(zip_);
        ASSERT_TRUE(writer.Create());
        for (const TextView name : names) writer.ZipFile(name, file_);
        ASSERT_TRUE(writer.Close());
    }

    /// Gives an entry a name that the writer never would.
    void Rename(std::string_view from, std::string_view to) {
        std::string bytes = ReadFileBytes(zip_).value();
        // A name stands both at its entry and in the central directory, so both places are
        // changed. The new name must be as long as the old one, because lengths and offsets are
        // not adjusted, and must not contain it, or the loop would not end.
        for (auto at = bytes.find(from); at != bytes.npos; at = bytes.find(from))
            bytes.replace(at, from.size(), to);
        ASSERT_TRUE(WriteFileBytes(zip_, bytes));
    }

    WorkingFolder folder_;
    CString file_ = folder_.Path() + L"file";
    CString zip_ = folder_.Path() + L"附件.zip";
    CString out_ = folder_.Path() + L"out/";
};

TEST_F(Zip, RoundTripsChineseNamesMarkedAsUtf8) {
    WriteZip({L"包1\\评分表.xlsx"});
    const std::string bytes = ReadFileBytes(zip_).value();
    // The flags take up bytes 6 and 7, low byte first, so bit 11 is bit 3 of byte 7. It marks the
    // name as UTF-8.
    EXPECT_TRUE(bytes[7] & 0x08) << "bit 11 of the entry's flags";
    EXPECT_THAT(bytes, testing::HasSubstr("包1/评分表.xlsx"));
    EXPECT_LT(bytes.size(), 2000u);

    ASSERT_TRUE(CLiteUnzipWrapper(zip_, out_).UnzipAll());
    EXPECT_EQ(ReadFileBytes(out_ + L"包1/评分表.xlsx"), ReadFileBytes(file_));
}

TEST_F(Zip, AnEmptyArchiveOpensButATruncatedOneDoesNot) {
    WriteZip({});
    EXPECT_TRUE(CLiteUnzipWrapper(zip_, out_).UnzipAll());

    WriteZip({L"a"});
    const std::string bytes = ReadFileBytes(zip_).value();
    for (const std::size_t size : {bytes.size() - 1, std::size_t{0}}) {
        ASSERT_TRUE(WriteFileBytes(zip_, bytes.substr(0, size)));
        CLiteUnzipWrapper reader(zip_, out_);
        EXPECT_FALSE(reader.IsOpen()) << size;
        EXPECT_FALSE(reader.UnzipAll());
    }
}

TEST_F(Zip, AFailedCloseLeavesTheOldArchive) {
    WriteZip({L"old"});
    const std::pair<CString, CString> faults[] = {
        {L"b", folder_.Path() + L"missing"}, {L"../b", file_}, {L"a", zip_}};
    // The faults are a source that does not exist, a name that leads out of the folder, and the
    // archive itself added under a name already used.
    for (const auto& [name, path] : faults) {
        CLiteZipWrapper writer(zip_);
        writer.ZipFile(L"a", file_);
        writer.ZipFile(name, path);
        EXPECT_FALSE(writer.Close()) << name;
        EXPECT_EQ(CLiteUnzipWrapper(zip_, out_).GetZipName(0), L"old");
    }
    EXPECT_THAT(ReadDirectory(folder_.Path()), ElementsAre(file_, zip_));
}

TEST_F(Zip, EntriesCannotLeaveTheFolder) {
    WriteZip({L"up_up_up", L"windows_", L"absolute", L"good"});
    Rename("up_up_up", "../stray");
    Rename("windows_", "..\\stray");
    Rename("absolute", "/t/stray");
    // The three strays make the call fail, yet the good entry behind them is still extracted.
    EXPECT_FALSE(CLiteUnzipWrapper(zip_, out_).UnzipAll());
    EXPECT_THAT(ReadDirectory(folder_.Path(), Depth::Recursive), ElementsAre(file_, out_ + L"good", zip_));
}

TEST_F(Zip, DecodesNamesFromChineseWindows) {
    WriteZip({L"name__.xls"});
    Rename("name__", "\xC7\xE5\xB5\xA5\xB1\x5C");  // The last character's second byte is a backslash.
    // The name has to be decoded before backslashes are treated as separators, or the last
    // character would be split.
    EXPECT_EQ(CLiteUnzipWrapper(zip_, out_).GetZipName(0), L"清单盶.xls");
}

TEST_F(Zip, StopsAtTheSizeLimitAndAtDamagedData) {
    WriteZip({L"a", L"b"});
    // Each file has 100,000 bytes. The first fits under the limit, and the second would bring the
    // total to 200,000.
    EXPECT_FALSE(CLiteUnzipWrapper(zip_, out_, 150'000).UnzipAll());
    EXPECT_THAT(ReadDirectory(out_), ElementsAre(out_ + L"a"));

    std::string bytes = ReadFileBytes(zip_).value();
    // This byte lies behind the first entry's 30-byte header and one-byte name, so the header's
    // signature and sizes stay intact.
    bytes[60] ^= 0x55;
    ASSERT_TRUE(WriteFileBytes(zip_, bytes));
    EXPECT_FALSE(CLiteUnzipWrapper(zip_, out_).UnzipFileAt(0, L"c"));
    EXPECT_FALSE(CFileToolkit::FileExist(out_ + L"c"));
}

}  // namespace
}  // namespace ledgerbridge

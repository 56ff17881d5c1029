/*
 * Checks path handling, replacement of files, copies, moves and working folders on the real file
 * system. Tests that touch the disk use a fixture with a temporary folder of their own, and list
 * that folder afterwards to show that no stray file remains. Paths may mix both kinds of
 * separator.
 */
#include "platform/lattice/files.h"

#include <gmock/gmock.h>

#include <ostream>
#include <stdexcept>

namespace ledgerbridge {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using namespace CFileToolkit;

class Files : public testing::Test {
protected:
    CString In(TextView name) const { return folder_.Path() + name; }

    WorkingFolder folder_;
};

TEST(Paths, TakeBothSeparators) {
    EXPECT_EQ(NativePath(L"/a/\\报表\\\\b.xml").native(), "/a/报表/b.xml");
    EXPECT_EQ(FormatDirectory(L"a\\/"), L"a/");
    EXPECT_EQ(FormatDirectory(L"/"), L"/");
    EXPECT_EQ(GetFileDirectory(L"a/b\\c.xls"), L"a/b\\");
    // The backslash ends the folder part, so the dot in a.d is not taken for the start of an
    // extension.
    EXPECT_EQ(GetFileBaseName(L"a.d\\b.c.XLS"), L"b.c");
    EXPECT_EQ(LowerExtension(L"a.d\\b.c.XLS"), L".xls");
    EXPECT_EQ(GetFileExtendName(L"a.d/b"), L"");
}

TEST_F(Files, SafeNamesStayInTheirFolderAndFitTheFileSystem) {
    EXPECT_EQ(SafeFileName(L"甲公司（集团）..A"), L"甲公司（集团）..A");
    EXPECT_EQ(SafeFileName(L"../a\\b\n"), L".._a_b_");
    EXPECT_EQ(SafeFileName(L".."), L"_");
    // The 300 characters would take 900 bytes in UTF-8, while common Linux file systems allow 255
    // for a name. The cut must also leave room for the suffix that is added afterwards.
    EXPECT_TRUE(WriteFileBytes(In(SafeFileName(std::wstring(300, L'长')) + L"_投标_报表附件.zip"), "x"));
}

TEST_F(Files, AFailedReplacementLeavesTheOldFileAndNothingElse) {
    ASSERT_TRUE(WriteFileBytes(In(L"a"), "old"));
    // The callback has already written when it reports failure, so the new text must not have gone
    // into the old file.
    EXPECT_FALSE(WriteFileStream(In(L"a"), [](std::ostream& out) { return !(out << "new"); }));
    const auto throws = [](std::ostream&) -> bool { throw std::runtime_error("failed"); };
    EXPECT_THROW(std::ignore = WriteFileStream(In(L"a"), throws), std::runtime_error);
    EXPECT_FALSE(CopyFileW(In(L"missing"), In(L"a")));
    EXPECT_FALSE(CopyFileW(folder_.Path(), In(L"a")));

    EXPECT_EQ(ReadFileBytes(In(L"a")), "old");
    EXPECT_THAT(ReadDirectory(folder_.Path()), ElementsAre(In(L"a")));
}

TEST_F(Files, AReplacementKeepsPermissionsAndLinksAndRefusesAFolder) {
    const fs::perms shared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_write;
    ASSERT_TRUE(WriteFileBytes(In(L"a"), "old"));
    fs::permissions(NativePath(In(L"a")), shared);
    // The target is relative, so the link leads to a in the same folder. Writing through it must
    // change a and not put a file in the link's place.
    fs::create_symlink("a", NativePath(In(L"link")));

    ASSERT_TRUE(WriteFileBytes(In(L"link"), "new"));
    EXPECT_EQ(ReadFileBytes(In(L"a")), "new");
    EXPECT_EQ(fs::status(NativePath(In(L"a"))).permissions(), shared);

    ASSERT_TRUE(CreateDirectoryW(In(L"sub")));
    EXPECT_FALSE(WriteFileBytes(In(L"sub"), "x"));
    EXPECT_TRUE(DirectoryExist(In(L"sub")));
}

TEST_F(Files, CopiesAreWritableAndMovesReplaceNothing) {
    const std::string bytes(200'000, 'x');
    ASSERT_TRUE(WriteFileBytes(In(L"模板"), bytes));
    fs::permissions(NativePath(In(L"模板")), fs::perms::owner_read);

    // The source is read-only. A copy that took over its permissions could not be edited.
    ASSERT_TRUE(CopyFileW(In(L"模板"), In(L"b")));
    EXPECT_EQ(ReadFileBytes(In(L"b")), bytes);
    EXPECT_NE(fs::status(NativePath(In(L"b"))).permissions() & fs::perms::owner_write, fs::perms::none);

    // Refused because the target exists. The source must stay, since the next move uses it.
    EXPECT_FALSE(MoveFileW(In(L"b"), In(L"模板")));
    ASSERT_TRUE(CreateDirectoryW(In(L"a\\深")));
    EXPECT_TRUE(MoveFileW(In(L"b"), In(L"a\\深\\c")));
    EXPECT_THAT(ReadDirectory(folder_.Path()), ElementsAre(In(L"模板")));
    EXPECT_THAT(ReadDirectory(folder_.Path(), Depth::Recursive), ElementsAre(In(L"a/深/c"), In(L"模板")));
}

TEST_F(Files, AWorkingFolderIsPrivateAndGoesWithItsOwner) {
    CString path;
    {
        const WorkingFolder inner(In(L"new root"));
        path = inner.Path();
        EXPECT_EQ(fs::status(NativePath(path)).permissions() & fs::perms::all, fs::perms::owner_all);
        ASSERT_TRUE(WriteFileBytes(In(L"a.xls"), "x"));
        EXPECT_EQ(ReadFileBytes(inner.CopyIn(In(L"a.xls"))), "x");
    }
    EXPECT_FALSE(DirectoryExist(path));
    // A file stands where the root folder should be. The constructor does not throw, so a caller
    // has to ask Exists().
    EXPECT_FALSE(WorkingFolder(In(L"a.xls")).Exists());
    EXPECT_TRUE(FileExist(In(L"a.xls")));
}

}  // namespace
}  // namespace ledgerbridge

// The command of the check reports says that it succeeded only when every report was written, and names each
// file that it wrote.

#include "detect_fixture.h"

namespace ledgerbridge::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A tender list with a limit price, whose two reports go into a folder.
class DetectFolderCommand : public DetectTest {
protected:
    // The limit price is compared with the tender list, so the list goes in first. Saving comes
    // last and covers both imports.
    void SetUp() override {
        ImportList();
        Import(tender.limitPrice, Phase::LimitPrice);
        project().Save();
    }

    // Puts the name of the command before the options. A run that has to answer questions calls
    // Command itself, with the answers as its second argument.
    Outcome Checks(std::vector<CString> words) {
        words.insert(words.begin(), L"export-checks");
        return Command(words);
    }

    /// The files that the export folder holds: the project's folder in the one that -o names.
    std::vector<CString> Written() const {
        std::vector<CString> files;
        for (const CString& folder : {Path(L"reports/")}) {
            const auto inside = CFileToolkit::ReadDirectory(folder, CFileToolkit::Depth::Recursive);
            files.insert(files.end(), inside.begin(), inside.end());
        }
        return files;
    }

    // The line break is part of the match, so a path that merely begins like the one printed does
    // not count.
    static bool Names(const Outcome& outcome, const CString& file) {
        return outcome.out.Contains(L"[导出结果] " + file + L"\n");
    }
};

TEST_F(DetectFolderCommand, NamesEachReportThatItWroteAndFailsForOneThatItKept) {
    const Outcome written = Checks({L"-o", Path(L"reports/")});
    ASSERT_EQ(written.status, 0) << written.err;
    const std::vector<CString> files = Written();
    // The tests pick the second report by index, which needs exactly two files here.
    ASSERT_EQ(files.size(), 2u);
    for (const CString& file : files) EXPECT_TRUE(Names(written, file)) << written.out;
    EXPECT_TRUE(written.out.EndsWith(L"[导出检测报告] 导出检测报告成功！\n")) << written.out;

    // No to the first question keeps that report: the other is written, and the command fails.
    const auto norm = std::ranges::find_if(
        files, [](const CString& file) { return file.EndsWith(L"_招标工程量清单规范性检测报告.xls"); });
    ASSERT_NE(norm, files.end());
    // With two files, the one that is not norm is the limit price's: index 1 if norm is at 0,
    // otherwise index 0.
    const CString& limit = files[norm == files.begin() ? 1 : 0];
    // The marker text replaces both reports, so a file that still holds it afterwards was not
    // written again.
    ASSERT_TRUE(WriteFileBytes(*norm, "mine") && WriteFileBytes(limit, "mine"));
    // The answers are used up in the order of the questions, and the norm report is asked about
    // first: it gets the n, the limit price's report the y.
    const Outcome kept = Command({L"export-checks", L"-o", Path(L"reports/")}, "n\ny\n");
    EXPECT_EQ(kept.status, 1);
    EXPECT_FALSE(Names(kept, *norm)) << kept.out;
    EXPECT_TRUE(Names(kept, limit)) << kept.out;
    EXPECT_TRUE(ReadFileBytes(*norm) == "mine");
    const CString name = CFileToolkit::GetFileLogicName(*norm);
    EXPECT_EQ(kept.err, L"ledgerbridge: not everything was written:\n" + name +
                            L" was kept as it was, as the answer to replacing it was No\n");

    // Both files still exist from the runs above, so --no declines both. With no report left to
    // write, the message opens with "nothing was written" instead of "not everything was written".
    const Outcome declined = Checks({L"--no", L"-o", Path(L"reports/")});
    EXPECT_EQ(declined.status, 1);
    EXPECT_TRUE(declined.err.StartsWith(L"ledgerbridge: nothing was written:\n")) << declined.err;
    EXPECT_FALSE(declined.out.Contains(L"[导出结果]")) << declined.out;
}

TEST_F(DetectFolderCommand, AReportWithoutItsTemplateIsNamedAndTheCommandFails) {
    // Without this template the comparison report cannot be made, but the norm report does not
    // depend on it and is still expected in the folder.
    ASSERT_TRUE(CFileToolkit::DeleteFileW(Template(L"招标工程量清单-最高投标限价对比检测报告.xls")));
    const Outcome outcome = Checks({L"-o", Path(L"reports/")});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err,
              L"ledgerbridge: not everything was written:\n导出检测报告所需的 "
              L"\"招标工程量清单-最高投标限价对比检测报告\" 配置文件不存在，请检查！\n");
    const std::vector<CString> files = Written();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0].EndsWith(L"_招标工程量清单规范性检测报告.xls"));
    EXPECT_TRUE(Names(outcome, files[0])) << outcome.out;

    // The template's name differs from the ending of the report's file name, and the message
    // quotes the template's.
    ASSERT_TRUE(CFileToolkit::DeleteFileW(Template(L"招标规范性检测报告.xls")));
    // A fresh folder keeps the report written above out of this run. Both reasons are listed, the
    // norm report's first, under a heading that tells that no report came about.
    const Outcome neither = Checks({L"-o", Path(L"elsewhere/")});
    EXPECT_EQ(neither.status, 1);
    EXPECT_EQ(neither.err,
              L"ledgerbridge: the work was not done:\n导出检测报告所需的 \"招标规范性检测报告\" "
              L"配置文件不存在，请检查！\n"
              L"导出检测报告所需的 \"招标工程量清单-最高投标限价对比检测报告\" 配置文件不存在，请检查！\n");
}

TEST_F(DetectFolderCommand, AReportThatCouldNotBeSavedIsNamedBesideTheOneThatWas) {
    // This run is there to learn the paths of the reports, which the next steps block one after
    // the other.
    ASSERT_EQ(Checks({L"-o", Path(L"reports/")}).status, 0);
    const std::vector<CString> files = Written();
    const auto limit = std::ranges::find_if(
        files, [](const CString& file) { return file.EndsWith(L"-最高投标限价对比检测报告.xls"); });
    ASSERT_NE(limit, files.end());
    const CString& norm = files[limit == files.begin() ? 1 : 0];
    // A folder in the place of the limit price's report takes no file.
    ASSERT_TRUE(CFileToolkit::DeleteFileW(*limit) && CFileToolkit::CreateDirectoryW(*limit));

    // The norm report exists already, so --yes is needed to replace it without a question.
    const Outcome outcome = Checks({L"--yes", L"-o", Path(L"reports/")});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(Names(outcome, norm)) << outcome.out;
    EXPECT_EQ(outcome.err,
              L"ledgerbridge: not everything was written:\n保存检测报告 "
              L"\"招标工程量清单-最高投标限价对比检测报告\" 失败，可能文件被占用！\n");

    // Neither written: the command tells why of each.
    ASSERT_TRUE(CFileToolkit::DeleteFileW(norm) && CFileToolkit::CreateDirectoryW(norm));
    // With both paths blocked, a general line about the failed saving follows the two reasons; it
    // is absent above, where one report was saved.
    const Outcome neither = Checks({L"--yes", L"-o", Path(L"reports/")});
    EXPECT_EQ(neither.status, 1);
    EXPECT_EQ(neither.err,
              L"ledgerbridge: the work was not done:\n保存检测报告 \"招标规范性检测报告\" "
              L"失败，可能文件被占用！\n保存检测报告 \"招标工程量清单-最高投标限价对比检测报告\" "
              L"失败，可能文件被占用！\n保存检测报告失败，可能文件被占用！\n");
}

TEST_F(DetectFolderCommand, AnOutputThatNamesAFileIsRefusedWhereSeveralReportsAreWritten) {
    // The first name does not exist on disk and is known as a file by its extension alone; the
    // second is a file that is already there. Both have to be refused.
    for (const TextView name : {L"check.xlsx", L"existing.xls"}) {
        if (name == L"existing.xls") {
            ASSERT_TRUE(WriteFileBytes(Path(name), "mine"));
        }
        const Outcome outcome = Checks({L"-o", Path(name)});
        EXPECT_EQ(outcome.status, 1);
        EXPECT_TRUE(outcome.err.Contains(Path(name) +
                                         L" names a file, but this export writes several reports "
                                         L"into a folder"))
            << outcome.err;
        // Taking the name for a folder would have created a directory called check.xlsx.
        EXPECT_FALSE(CFileToolkit::DirectoryExist(Path(name)));
    }
    EXPECT_EQ(ReadFileBytes(Path(L"existing.xls")), "mine");
}

}  // namespace
}  // namespace ledgerbridge::test

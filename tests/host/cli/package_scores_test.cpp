// A package (标包类型 and 包号) spans programmes and projects, and every project's scores rest on all of it:
// no change of one project may leave a score of the earlier run in another.

#include <gmock/gmock.h>

#include "api/scores.h"
#include "host/sample/lists.h"
#include "host/sample/tender.h"
#include "platform/lattice/format.h"
#include "support/test_host.h"

namespace ledgerbridge::test {
namespace {

namespace sample = host::sample;

/// What a run stores, as `show --json` names it.
constexpr TextView kStored[] = {L"\"比例得分\"", L"\"所有清单_得分\"", L"\"所有清单_基准合价\"",
                                L"\"基准价\"",   L"\"清单权重\"",      L"\"得分\"",
                                L"\"评分方法\""};

/// One package over two programmes, with one project each, both of the sample's tender list. 华源, 东岭
/// and 恒通 bid in both, 明川 in the first project alone.
class PackageScores : public testing::Test, protected TestHost {
protected:
    PackageScores() {
        AddProgrammeOfThePackage(L"乙工程");
        ImportTender(first_, 0);
        ImportTender(second_, 1);
        for (host::Project* each : workspace().Projects()) each->Save();
    }

    Outcome In(std::size_t project, std::vector<CString> words) {
        words.insert(words.begin(), {L"-p", Format(L"{}", project + 1)});
        return Command(words);
    }

    /// The stored scores that `show` gives of the project.
    std::vector<CString> StoredScores(std::size_t project) {
        const CString shown = In(project, {L"show", L"--json"}).out;
        std::vector<CString> found;
        for (const TextView key : kStored) {
            if (shown.Contains(key)) found.emplace_back(key);
        }
        return found;
    }

    void Score() {
        const Outcome outcome = Command({L"export-scores", L"-o", Path(), L"--yes"});
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        for (std::size_t project : {0, 1}) ASSERT_EQ(StoredScores(project).size(), std::size(kStored));
    }

    const sample::Tender first_ = sample::MakeTender(6, 4);
    const sample::Tender second_ = sample::MakeTender(6, 3);
};

TEST_F(PackageScores, EveryChangeThatTheScoresRestOnClearsThoseOfEveryProjectOfThePackage) {
    const CString onlyFirst = first_.bids[3].bidder;
    const CString bidder = second_.bids[1].bidder;
    sample::WriteBill(second_.list, Phase::Tender, Path(L"list.xlsx"));
    sample::WriteBill(first_.bids[0], Phase::Bid, Path(L"第一工程投标.xlsx"));
    sample::WriteList(first_.list, ListKind::Key, Path(L"key.xlsx"));
    const struct {
        const char* change;
        std::size_t project;
        std::vector<CString> words;
    } changes[] = {
        {"a bidder listed", 1, {L"add-bidder", onlyFirst}},
        {"a bidder removed", 1, {L"remove-bidder", onlyFirst}},
        {"a bidder rejected", 1, {L"set", L"--bidder", bidder, L"是否否决=1"}},
        {"a bidder let in again", 1, {L"set", L"--bidder", bidder, L"是否否决=0"}},
        {"a bid and its bidder removed", 1, {L"remove-bidder", bidder}},
        {"a bid imported",
         0,
         {L"import", Path(L"第一工程投标.xlsx"), L"--bidder", first_.bids[0].bidder, L"--yes"}},
        {"a key list", 0, {L"import-list", Path(L"key.xlsx")}},
        {"the programme moved to another package", 1, {L"set", L"--programme", L"2", L"包号=包2"}},
        {"the programme moved back", 1, {L"set", L"--programme", L"2", L"包号=包1"}},
        {"another kind of package", 1, {L"set", L"--programme", L"2", L"标包类型=线路施工"}},
        {"the kind set back",
         1,
         {L"set", L"--programme", L"2", CString(L"标包类型=") + sample::kPackageType}},
        {"a project added", 1, {L"add-project", L"新增工程", L"--programme", L"2"}},
        {"a programme added",
         1,
         {L"add-programme", CString(L"标包类型=") + sample::kPackageType,
          CString(L"包号=") + sample::kPackageNumber, L"工程名称=丙工程"}},
        // The package takes a bidder's bids together by name, so a renamed bidder is another bidder.
        {"a bidder renamed", 1, {L"set", L"--bidder", second_.bids[0].bidder, L"投标单位=新名称有限公司"}},
    };
    for (const auto& [change, project, words] : changes) {
        SCOPED_TRACE(change);
        Score();
        const Outcome outcome = In(project, words);
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_THAT(StoredScores(1 - project), testing::IsEmpty()) << "the other project";
        EXPECT_THAT(StoredScores(project), testing::IsEmpty()) << "the changed project";
    }

    // The tender list imported anew in one project: the other's shares rest on its base totals.
    Score();
    ASSERT_EQ(Command({L"phase", L"招标"}).status, 0);
    const Outcome imported = In(1, {L"import", Path(L"list.xlsx"), L"--yes"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_THAT(StoredScores(0), testing::IsEmpty());
}

TEST_F(PackageScores, AChangeThatIsNotKeptClearsNoStoredScore) {
    Score();
    // A check runs the import and keeps nothing; a refused import changes nothing.
    sample::WriteBill(first_.bids[0], Phase::Bid, Path(L"check.xlsx"));
    ASSERT_EQ(In(1, {L"check", Path(L"check.xlsx"), L"--bidder", L"新单位"}).status, 0);
    ASSERT_TRUE(WriteFileBytes(Path(L"broken.xlsx"), "no workbook"));
    ASSERT_NE(In(1, {L"import", Path(L"broken.xlsx"), L"--bidder", L"新单位"}).status, 0);
    // A bidder renamed to another bidder's name would hold two bids, of which a score takes one.
    const CString renamed = second_.bids[0].bidder;
    for (const CString& name : {CString(second_.bids[1].bidder) + L" ", CString()}) {
        const Outcome outcome = In(1, {L"set", L"--bidder", renamed, L"投标单位=" + name});
        EXPECT_NE(outcome.status, 0) << name.ToUtf8();
        EXPECT_THAT(outcome.err.ToUtf8(), testing::HasSubstr(name.IsEmpty() ? "cannot be empty" : "already"));
    }
    for (std::size_t project : {0, 1}) EXPECT_EQ(StoredScores(project).size(), std::size(kStored)) << project;
}

TEST_F(PackageScores, ShowSaysWhoTheScoringLeavesOutAndWhyAndByWhichMethod) {
    const CString onlyFirst = first_.bids[3].bidder;
    const CString rejected = second_.bids[1].bidder;
    ASSERT_EQ(In(1, {L"add-bidder", onlyFirst}).status, 0);
    ASSERT_EQ(In(1, {L"set", L"--bidder", rejected, L"是否否决=1", L"备注=资质不符"}).status, 0);
    EXPECT_THAT(In(0, {L"show"}).out.ToUtf8(), testing::HasSubstr("  Scores: none stored\n"));

    ASSERT_EQ(Command({L"export-scores", L"--method", L"最低价法", L"-o", Path()}).status, 0);
    const struct {
        std::size_t project;
        CString lines;
    } cases[] = {
        {0, Format(L"  Scores: stored by 最低价法\n    left out: {} (rejected in project 2: 资质不符)\n    "
                   L"left out: {} "
                   L"(no bid in project 2)\n",
                   rejected, onlyFirst)},
        {1, Format(L"  Scores: stored by 最低价法\n    left out: {} (rejected here: 资质不符)\n    left out: "
                   L"{} (no "
                   L"bid here)\n",
                   rejected, onlyFirst)},
    };
    for (const auto& [project, lines] : cases) {
        const CString shown = In(project, {L"show"}).out;
        EXPECT_THAT(shown.ToUtf8(), testing::HasSubstr(lines.ToUtf8())) << project;
        // Neither project has a key or a random list, so neither has a score of one.
        for (const TextView list : {L"关键清单", L"随机清单"}) EXPECT_FALSE(shown.Contains(list)) << project;
        EXPECT_TRUE(shown.Contains(L"所有清单_得分")) << project;
    }
}

// A project of the package that has no bid yet is scored in no list: it shows no base total of 0 beside the
// scores of the others.
TEST_F(PackageScores, AProjectWithoutABidShowsNoFigureOfTheRun) {
    ASSERT_EQ(Command({L"add-project", L"新增工程", L"--programme", L"2"}).status, 0);
    Score();
    const CString shown = In(2, {L"show", L"--json"}).out;
    EXPECT_FALSE(shown.Contains(L"基准合价")) << shown.ToUtf8();
    EXPECT_FALSE(shown.Contains(L"评分方法"));
}

// A 包号 spelt with a blank or a full-width digit names the same package, for the scores and their clearing.
TEST_F(PackageScores, AnotherSpellingOfThePackageNumberIsTheSamePackage) {
    ASSERT_EQ(Command({L"set", L"--programme", L"2", L"包号=包 １"}).status, 0);
    EXPECT_EQ(project(1).GetProgramInfo().Get(ProgramInfo::PackageNumber), L"包 １");
    Score();
    ASSERT_EQ(In(1, {L"add-bidder", first_.bids[3].bidder}).status, 0);
    EXPECT_THAT(StoredScores(0), testing::IsEmpty());

    // Spelt back, the programme stays in its package, and the scores stay.
    Score();
    ASSERT_EQ(Command({L"set", L"--programme", L"2", L"包号=包1"}).status, 0);
    EXPECT_EQ(StoredScores(0).size(), std::size(kStored));
    EXPECT_EQ(StoredScores(1).size(), std::size(kStored));
}

// Blanks around a programme's items show in no listing: typed there, they must not split the package.
TEST_F(PackageScores, BlanksAroundAProgrammesItemsKeepItInThePackage) {
    ASSERT_EQ(Command({L"set", L"--programme", L"2", L" 包号 = 包1 ", L"标包类型=变电施工\u3000"}).status, 0);
    ASSERT_EQ(Command({L"add-programme", L"标包类型= 变电施工", L"包号=包1\t", L"工程名称=丙工程"}).status,
              0);
    ASSERT_EQ(Command({L"add-project", L"丙单项", L"--programme", L"3"}).status, 0);
    EXPECT_EQ(workspace().PackageOf(PackageKey(project(0))).size(), 3u);
    EXPECT_EQ(project(1).GetProgramInfo().Get(ProgramInfo::PackageNumber), L"包1");
}

}  // namespace
}  // namespace ledgerbridge::test

// The key and random lists mark the items of a tender list: a new tender list takes them with it, and a
// package whose projects do not all have a list shares out its score among those that do.

#include <gmock/gmock.h>

#include "host/sample/lists.h"
#include "host/sample/tender.h"
#include "platform/lattice/format.h"
#include "plugin/import/lists/text_book.h"
#include "support/test_host.h"

namespace ledgerbridge::test {
namespace {

namespace sample = host::sample;
using testing::HasSubstr;
using testing::Not;

class TenderLists : public testing::Test, protected TestHost {
protected:
    Outcome In(std::size_t project, std::vector<CString> words) {
        words.insert(words.begin(), {L"-p", Format(L"{}", project + 1)});
        return Command(words);
    }

    /// Marks the project's items with both lists of the sample, as the sample's tender does.
    void MarkBothLists() {
        sample::WriteList(tender_.list, ListKind::Key, Path(L"key.xlsx"));
        ASSERT_EQ(Command({L"import-list", Path(L"key.xlsx")}).status, 0);
        sample::WriteRandomListPackage(tender_.list, Path(L"package"));
        ASSERT_EQ(Command({L"import-list", Path(L"package")}).status, 0);
    }

    const sample::Tender tender_ = sample::MakeTender(10, 3);
};

TEST_F(TenderLists, ANewTenderListNamesTheListsThatGoWithTheOldOneAndAsksFirst) {
    ImportTender(tender_);
    MarkBothLists();
    SetPhase(Phase::Tender);
    project().Save();
    const CString list = Path(L"list.xlsx");
    sample::WriteBill(tender_.list, Phase::Tender, list);
    const CString lists = L"the 关键清单 (3 rows, 3 items marked) and the 随机清单 (2 rows, 2 items marked)";
    const CString before = Command({L"show", L"--json"}).out;

    const Outcome checked = Command({L"check", list});
    EXPECT_EQ(checked.status, 0) << checked.err;
    EXPECT_THAT(checked.err.ToUtf8(),
                HasSubstr((L"an import replaces the tender list, and only on Yes, for it "
                           L"removes " +
                           lists +
                           L", which mark the items of the old one; \"import-list\" "
                           L"marks them again")
                              .ToUtf8()));

    // A file that is refused asks nothing.
    const Outcome wrong = Command({L"import", Path(L"key.xlsx"), L"--yes"});
    EXPECT_NE(wrong.status, 0);
    EXPECT_THAT(wrong.out.ToUtf8(), Not(HasSubstr("Importing the tender list again")));

    // Nobody answers, which is No.
    const Outcome refused = Command({L"import", list});
    EXPECT_NE(refused.status, 0);
    EXPECT_THAT(refused.out.ToUtf8(),
                HasSubstr((L"Importing the tender list again removes " + lists).ToUtf8()));
    EXPECT_THAT(refused.err.ToUtf8(),
                HasSubstr((L"the tender list stays as it was, with " + lists).ToUtf8()));
    EXPECT_EQ(Command({L"show", L"--json"}).out, before);

    const Outcome imported = Command({L"import", list, L"--yes"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_THAT(imported.out.ToUtf8(), HasSubstr("Imported the tender list"));
    EXPECT_THAT(
        imported.err.ToUtf8(),
        HasSubstr((lists + L" went with the old tender list, and the scores lose them; \"import-list\" "
                           L"marks them again")
                      .ToUtf8()));
    EXPECT_EQ(project().GetFlagList(ListKind::Key, L"分部分项工程量清单").GetCount(), 0);

    // Without lists there is nothing to ask.
    const Outcome again = Command({L"import", list});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_THAT(again.err.ToUtf8(), Not(HasSubstr("went with the old tender list")));
}

// One package of two programmes with one project each; the key list is imported as the case says.
TEST_F(TenderLists, APackageScoredOnAListThatSomeOfItsProjectsLackSaysWhich) {
    AddProgrammeOfThePackage(L"乙工程");
    ImportTender(tender_, 0);
    ImportTender(tender_, 1);
    for (host::Project* each : workspace().Projects()) each->Save();

    const std::string lacking =
        "package 变电施工+包1: the scores of its 关键清单 rest on project 1, 青禾110kV变电站新建工程 alone, "
        "for project 2, 青禾110kV变电站新建工程 has no 关键清单 marked; \"import-list\" marks one";
    // Each run replaces the package of the run before.
    const auto score = [&] {
        const Outcome outcome = Command({L"--yes", L"export-scores", L"-o", Path()});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        return outcome.err.ToUtf8();
    };
    // Neither project has a list, so the package is scored on none.
    EXPECT_THAT(score(), Not(HasSubstr("rest on")));

    sample::WriteList(tender_.list, ListKind::Key, Path(L"key.xlsx"));
    ASSERT_EQ(Command({L"import-list", Path(L"key.xlsx")}).status, 0);
    const std::string warned = score();
    EXPECT_THAT(warned, HasSubstr(lacking));
    EXPECT_THAT(warned, Not(HasSubstr("its 随机清单")));

    // The second project's list names its programme.
    const sample::Item& item = tender_.list.items.front();
    const CString secondKey = lists::WriteTextBook(
        Path(L"乙.xlsx"),
        {{L"关键清单",
          {L"关键清单", L"标包类型||" + CString(sample::kPackageType),
           L"包号||" + CString(sample::kPackageNumber), L"工程名称||乙工程",
           L"单项工程名称||" + CString(sample::kProjectName), L"序号|项目编码|项目名称|所属报表",
           L"1|" + item.code + L"|" + item.name + L"|" + eProjectItemTypeToText(item.type)}}});
    ASSERT_EQ(Command({L"import-list", secondKey}).status, 0);
    EXPECT_THAT(score(), Not(HasSubstr("rest on")));
}

}  // namespace
}  // namespace ledgerbridge::test

#include <gmock/gmock.h>

#include "host/sample/lists.h"
#include "support/test_host.h"

namespace ledgerbridge::test {
namespace {

namespace sample = host::sample;
using testing::HasSubstr;

class ListCommands : public testing::Test, protected TestHost {
protected:
    /// What a command that must succeed prints.
    std::string Done(const std::vector<CString>& words) {
        const Outcome outcome = Command(words);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        return outcome.out.ToUtf8();
    }

    const sample::Tender tender = sample::MakeTender(30, 0);
    const CString book = Path(L"book.xlsx");
};

TEST_F(ListCommands, WhatTheyImportIsThereForTheNextCommand) {
    sample::WriteKeyBillLibrary(tender.list, book);
    Done({L"import-library", book});
    sample::WriteOwnerMaterials(book);
    Done({L"import-materials", book});
    sample::WritePriceIntervals(tender.limitPrice, book);
    Done({L"import-intervals", book});

    EXPECT_THAT(Done({L"show-library"}), HasSubstr("变电类型工程: 28 rows"));
    EXPECT_THAT(Done({L"show-library", L"--materials"}), HasSubstr("WZ-0204\t组合电器\tZF12-126\t间隔"));
    EXPECT_EQ(project().GetQuantityMgr(L"价格区间", L"安装分部分项工程量清单").GetCount(), 15);
}

TEST_F(ListCommands, AClarificationIsReplacedOnlyWhenSomebodySaysSo) {
    sample::WriteClarification(tender.list, book);
    Done({L"check-clarification", book});
    Done({L"import-clarification", book});
    Done({L"import-clarification", book});
    EXPECT_EQ(project().GetClarificationMgr().items().size(), 2u);
    Done({L"import-clarification", book, L"--no"});
    EXPECT_EQ(project().GetClarificationMgr().items().size(), 2u);
}

TEST_F(ListCommands, AListThatReachesNoProjectIsAFailure) {
    Import(tender.list, Phase::Tender);
    sample::WriteList(tender.list, ListKind::Key, book);
    for (int round = 0; round < 2; ++round)
        EXPECT_THAT(
            Done({L"import-list", book}),
            HasSubstr("Marked project 1, 青禾110kV变电站新建工程, of programme 1: 关键清单 of 8 rows, 8 "
                      "items marked"));
    sample::WriteRandomListPackage(tender.list, Path(L"package"));
    EXPECT_THAT(Done({L"import-list", Path(L"package")}), HasSubstr("随机清单 of 6 rows, 6 items marked"));

    sample::WriteList(tender.list, ListKind::Key, book, L"别的工程");
    const Outcome outcome = Command({L"import-list", book});
    EXPECT_NE(outcome.status, 0);
    EXPECT_THAT(outcome.err.ToUtf8(), HasSubstr("no items for a project of this workspace"));
}

}  // namespace
}  // namespace ledgerbridge::test

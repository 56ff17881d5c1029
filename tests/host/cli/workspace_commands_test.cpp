// The commands that change the workspace say what they changed, and refuse, with the cause, what would
// show as another name or could not be told apart.

#include <gmock/gmock.h>

#include <filesystem>

#include "support/test_host.h"

namespace ledgerbridge::test {
namespace {

namespace sample = host::sample;
using testing::HasSubstr;
using testing::Not;

// Runs the commands that edit projects, programmes, bidders and limits, and compares their output
// with the text expected. Accepted commands go through one helper that demands status 0 and
// returns the output, refused ones through another that demands status 1, a reason and an
// unchanged workspace. Tests usually alternate the two: they prepare a state, try what must be
// refused, then show that a near neighbour of it passes. The last test works on the configuration
// folder instead, adding and withdrawing parts of it between imports.
class WorkspaceCommands : public testing::Test, protected TestHost {
protected:
    std::string Shown() { return Command({L"show", L"--json"}).out.ToUtf8(); }

    /// What a command that must succeed prints.
    std::string Done(const std::vector<CString>& words) {
        // A failure is recorded without ending the test, and the message joins the words again so
        // that the command at fault can be told.
        const Outcome outcome = Command(words);
        EXPECT_EQ(outcome.status, 0) << Join(words, L" ") << ": " << outcome.err;
        return outcome.out.ToUtf8();
    }

    /// Runs each command, which must fail with its reason and change nothing.
    void ExpectRefused(const std::vector<std::pair<std::vector<CString>, std::string>>& cases) {
        // One snapshot covers the whole list and is compared once at the end. The cases therefore
        // run on the same state, and what a test prepares must be done before the call.
        const std::string before = Shown();
        for (const auto& [words, reason] : cases) {
            const Outcome outcome = Command(words);
            EXPECT_EQ(outcome.status, 1) << Join(words, L" ");
            // The reason may be any part of the error text, so a case can quote just the piece
            // that matters to it.
            EXPECT_THAT(outcome.err.ToUtf8(), HasSubstr(reason)) << Join(words, L" ");
        }
        EXPECT_EQ(Shown(), before);
    }

    // This is how messages refer to the first project. It holds only as long as a test leaves that
    // project its sample name.
    const CString title = L"project 1: " + CString(sample::kProjectName);
};

TEST_F(WorkspaceCommands, NamesWithInvisibleOrControlCharactersAreRefusedWhereverTheyEnter) {
    // The bidder has to exist before the cases run, for one of them renames it.
    Done({L"add-bidder", L"甲"});
    // Positions in the reasons count from 1: in 甲 followed by U+200B the second character is at
    // fault, and in 变电 followed by U+E0041 the third. A tab is told apart as a control character.
    ExpectRefused({
        {{L"add-bidder", L"甲\u200b"},
         "a bidder's name cannot hold invisible format characters: U+200B at "
         "character 2"},
        {{L"set", L"--bidder", L"甲", L"投标单位=\u202e甲"}, "a bidder's name cannot hold invisible format"},
        {{L"add-project", L"乙\u200d工程"},
         "a project's name cannot hold invisible format characters: U+200D"},
        {{L"add-project", L"乙\t工程"}, "a project's name cannot hold control characters: U+0009"},
        {{L"add-project", L"乙工程", L"单项工程名称=乙\u2066工程"}, "a project's name cannot hold invisible"},
        {{L"set", L"单项工程名称=\ufeff青禾"},
         "a project's name cannot hold invisible format characters: U+FEFF"},
        {{L"add-programme", L"工程名称=丙\u2028工程"}, "a programme's name cannot hold invisible format"},
        {{L"set", L"--programme", L"1", L"包号=包\u00ad1"},
         "a programme's 包号 cannot hold invisible format"},
        {{L"set", L"--programme", L"1", L"标包类型=变电\U000E0041施工"}, "U+E0041 at character 3"},
    });
    // The same names without those characters are taken.
    EXPECT_THAT(Done({L"add-project", L"乙工程"}), HasSubstr("Added project 2: 乙工程"));
    // A bidder may be set to the name it has already. The project is given because a second one
    // was just added, and 甲 belongs to the first.
    EXPECT_THAT(Done({L"-p", L"1", L"set", L"--bidder", L"甲", L"投标单位=甲"}),
                HasSubstr("Set 投标单位 = 甲"));
}

// Without a name a project shows as nothing in warnings and gives the check workbook the name "_.xls".
TEST_F(WorkspaceCommands, AnEmptyProjectOrProgrammeNameIsRefusedWhereverItEnters) {
    // Blanks count as empty, the full-width space and the tab among them, so a name of blanks is
    // not reported for its tab. A zero-width space is no blank: a name made of it alone gets the
    // reason for invisible characters.
    ExpectRefused({
        {{L"set", L"单项工程名称="}, "a project's name cannot be empty; give 单项工程名称=NAME"},
        {{L"set", L"单项工程名称= \u3000\t"}, "a project's name cannot be empty"},
        {{L"set", L"单项工程名称=\u200b"}, "a project's name cannot hold invisible format characters"},
        {{L"add-project", L"乙工程", L"单项工程名称="}, "a project's name cannot be empty"},
        {{L"add-project", L"\u3000"}, "a project's name cannot be empty; give it: add-project NAME"},
        {{L"set", L"--programme", L"1", L"工程名称="},
         "a programme's name cannot be empty; give 工程名称=NAME"},
        {{L"set", L"--programme", L"1", L"工程名称=\u00a0"}, "a programme's name cannot be empty"},
        {{L"add-programme", L"包号=包2", L"工程名称="}, "a programme's name cannot be empty"},
        {{L"add-programme", L"包号=包2", L"工程名称=\u2060"}, "a programme's name cannot hold invisible"},
    });
    // Other items may still be cleared, and names set.
    EXPECT_THAT(Done({L"set", L"--programme", L"1", L"工程性质="}),
                HasSubstr("Cleared 工程性质 of programme 1"));
    EXPECT_THAT(Done({L"set", L"单项工程名称=乙站"}), HasSubstr("Set 单项工程名称 = 乙站"));
    // The stored name is read back, since the printed line alone would not prove the change.
    EXPECT_EQ(project().GetProjectName(), L"乙站");
}

TEST_F(WorkspaceCommands, AProgrammeThatRepeatsAnothersPackageAndNameIsRefused) {
    const CString type = L"标包类型=" + CString(sample::kPackageType);
    const CString name = L"工程名称=" + CString(sample::kProgramName);
    // The message quotes the values in their plain form, so the same text is expected even where
    // the command was given a blank and a full-width digit.
    const std::string taken =
        "programme 1 has the same 标包类型, 包号 and 工程名称 already: 标包类型 \"变电施工\", "
        "包号 \"包1\", 工程名称 \"青禾110kV输变电工程\"";
    ExpectRefused({
        {{L"add-programme", type, L"包号=包1", name}, taken},
        // Blanks and full-width digits tell no programme apart.
        {{L"add-programme", type, L"包号= 包１", name, L"工程性质=输变电工程"}, taken},
    });
    // A difference in one of the three items is enough for a new programme; here it is 包号.
    EXPECT_THAT(Done({L"add-programme", type, L"包号=包2", name}), HasSubstr("Added programme 2"));
    // The rule holds for a change as well: with 包1 the second programme would equal the first in
    // all three items.
    ExpectRefused({{{L"set", L"--programme", L"2", L"包号=包1"}, taken}});
    // Items that leave the identity as it is pass, on either programme.
    Done({L"set", L"--programme", L"2", L"工程性质=输变电工程", L"包号=包2"});
    // A programme must not be compared with itself, or setting the value it already has would be
    // refused.
    Done({L"set", L"--programme", L"1", L"包号=包1"});
    // Neither the refused change nor the repeated one may have altered the number of the second
    // programme.
    EXPECT_EQ(workspace().programs().back().Get(ProgramInfo::PackageNumber), L"包2");
    EXPECT_THAT(Done({L"set", L"--programme", L"2", L"包号=包3"}),
                HasSubstr("Set 包号 = 包3 for programme 2"));
}

TEST_F(WorkspaceCommands, ALimitAtOrBelowZeroIsRefusedAndAnEmptyOneClears) {
    // The limits are given values first, so that a refused command that cleared or replaced one
    // would show in the comparison.
    Done({L"set", L"单项工程限价=885.93", L"行限价=900"});
    Done({L"set", L"--programme", L"1", L"标包限价=1200"});
    // Zero is recognised by its value, also as -0 or 0.00, while the message repeats the text as
    // it was typed. The last case must not leave a project behind without its limit.
    ExpectRefused({
        {{L"set", L"单项工程限价=0"},
         "单项工程限价 takes a number of 万元 above 0, not 0; an empty value clears it"},
        {{L"set", L"行限价=-12.5"}, "行限价 takes a number of 万元 above 0, not -12.5"},
        {{L"set", L"单项工程限价=-0"}, "above 0, not -0"},
        {{L"set", L"--programme", L"1", L"标包限价=0.00"},
         "标包限价 takes a number of 万元 above 0, not 0.00"},
        {{L"add-project", L"乙工程", L"单项工程限价=0"}, "above 0"},
    });
    EXPECT_THAT(Done({L"set", L"单项工程限价="}), HasSubstr("Cleared 单项工程限价 of " + title.ToUtf8()));
    EXPECT_EQ(info().Get(PrjInfo::ProjectLimit), L"");
    // Clearing one limit leaves the other as it was set.
    EXPECT_EQ(info().Get(PrjInfo::LineLimit), L"900");
    // The bound is zero itself, so a small positive number passes.
    EXPECT_THAT(Done({L"set", L"行限价=0.01"}), HasSubstr("Set 行限价 = 0.01"));
}

TEST_F(WorkspaceCommands, EachChangeIsToldWithWhatItChangedAndWhere) {
    const sample::Tender tender = sample::MakeTender(6, 1);
    Import(tender.list, Phase::Tender);
    const std::string t = title.ToUtf8();
    // Whole outputs are compared here, line end included, so an additional line would fail the
    // test too.
    EXPECT_EQ(Done({L"phase", L"评标"}), "Phase: 评标 (was 招标)\n");
    // Without an argument the command only reports the phase and has no former one to name.
    EXPECT_EQ(Done({L"phase"}), "Phase: 评标\n");
    EXPECT_THAT(Done({L"edition", L"澜岳四川"}), HasSubstr("Edition: 澜岳四川 (was "));

    // The blanks around the name are dropped before it is stored and printed, which is why the
    // next command meets the same bidder.
    EXPECT_EQ(Done({L"add-bidder", L" 甲 "}), "Added the bidder 甲 to " + t + "\n");
    // Adding a bidder twice succeeds and says so, and the count below shows that no second entry
    // arose.
    EXPECT_EQ(Done({L"add-bidder", L"甲"}), "甲 is a bidder of " + t + " already\n");
    EXPECT_EQ(project().GetBidders().GetCount(), 1);
    EXPECT_EQ(Done({L"remove-bidder", L"甲"}), "Removed the bidder 甲, who had no bid, from " + t + "\n");

    const CString bidder = tender.bids.front().bidder;
    Import(tender.bids.front(), Phase::Bid);
    EXPECT_EQ(
        Done({L"choose-bid", bidder}),
        "The bid of " + bidder.ToUtf8() + " is the one that the bid phase checks and exports in " + t + "\n");
    // Unlike the removal above, this one takes a bid along and has to say so; both lists must be
    // empty afterwards.
    EXPECT_EQ(Done({L"remove-bidder", bidder}),
              "Removed the bidder " + bidder.ToUtf8() + ", and its bid, from " + t + "\n");
    EXPECT_EQ(project().GetBidList().GetCount(), 0);
    EXPECT_EQ(project().GetBidders().GetCount(), 0);
}

/// A bill style that the configuration has nothing for, and then each part of it in turn.
TEST_F(WorkspaceCommands, AnImportNamesTheConfigurationThatItsStyleLacks) {
    namespace fs = std::filesystem;
    const sample::Tender tender = sample::MakeTender(6, 0);
    const CString file = Path(L"招标.xlsx");
    sample::WriteBill(tender.list, Phase::Tender, file);
    // The new project gets a style that the configuration does not know, while the file stays an
    // ordinary tender list.
    Done({L"add-project", L"线路", L"--style", L"架空线路工程"});
    const std::vector<CString> import = {L"-p", L"线路", L"import", file};

    // The message gives the resolved path of the folder, so the expected text is built from the
    // resolved path too.
    const CString folder =
        CFileToolkit::FormatDirectory(PathText(fs::weakly_canonical(NativePath(ConfigPath()))));
    const std::string list =
        "报表列表/架空线路工程/招标_报表列表.xmdx is missing: it lists the sheets of a tender "
        "list of the bill style 架空线路工程";
    const std::string columns =
        "报表列头定义/Excel工程量清单/招标/架空线路工程/ is missing: it holds the column "
        "definitions by which the captions of a tender list";
    const std::string relations = "relations/: no file there has a <Style name=\"架空线路工程\">";
    const std::string lacks =
        "configuration folder " + folder.ToUtf8() + " lacks what this import needs:\n  ";
    // The same import runs three times, each time for another part of the message. Only the list
    // follows the introduction directly, so only that case includes it.
    ExpectRefused({{import, "the " + lacks + list}, {import, columns}, {import, relations}});

    // With its lists and relations but no column definitions, the plug-in's own refusal comes first.
    fs::copy(NativePath(ConfigPath(L"报表列表/变电工程")), NativePath(ConfigPath(L"报表列表/架空线路工程")));
    const CString relationsFile = ConfigPath(L"relations/substation.xml");
    // The original text is kept, because the relations are withdrawn again further down.
    const CString substation = CString::FromUtf8(ReadFileBytes(relationsFile).value());
    // A style name may list several styles separated by a comma, so the new style shares the
    // relations of the existing one.
    WriteConfig(L"relations/substation.xml",
                substation.Replaced(L"<Style name=\"变电工程\">", L"<Style name=\"变电工程,架空线路工程\">"));
    const Outcome headers = Command(import);
    EXPECT_EQ(headers.status, 1);
    // Here the plug-in refuses first and the hint follows on a line of its own. Only the columns
    // are lacking by now, so the two other parts must not be named.
    EXPECT_THAT(headers.err.ToUtf8(), HasSubstr("不允许导入!!\nThe " + lacks + columns));
    EXPECT_THAT(headers.err.ToUtf8(), Not(HasSubstr(list)));
    EXPECT_THAT(headers.err.ToUtf8(), Not(HasSubstr(relations)));

    // Without relations the import would store no row and report success.
    fs::copy(NativePath(ConfigPath(L"报表列头定义/Excel工程量清单/招标/变电工程")),
             NativePath(ConfigPath(L"报表列头定义/Excel工程量清单/招标/架空线路工程")));
    // Writing the original back removes the new style from the relations, which are now the only
    // part that is lacking.
    WriteConfig(L"relations/substation.xml", substation);
    ExpectRefused({{import, "the " + lacks + relations}});

    WriteConfig(L"relations/substation.xml",
                substation.Replaced(L"<Style name=\"变电工程\">", L"<Style name=\"变电工程,架空线路工程\">"));
    const Outcome imported = Command(import);
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_THAT(imported.err.ToUtf8(), Not(HasSubstr("configuration folder")));
    // Projects count from 0 here, so this is the second one, 线路. Its rows are counted because a
    // status of 0 would not show that any were stored.
    EXPECT_GT(project(1).GetQuantityMgr(L"", eProjectItemTypeToText(ItemType::Building)).GetCount(), 0);
}

}  // namespace
}  // namespace ledgerbridge::test

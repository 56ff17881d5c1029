// Which report list and which column definitions fit a project.

#include "plugin/import/bill/report_header_check.h"
#include "plugin/import/bill/report_header_defs.h"
#include "plugin/import/bill/report_list.h"
#include "plugin/import/bill_fixture.h"

namespace ledgerbridge::test {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

// Finds out which configuration file a project leads to by writing that file and seeing whether
// the loader picks it up. Describe blanks four project items, sets those of the case and then
// enters the Sichuan edition in the given phase, so a table row fully describes a project. The
// tables pair such a description with the path expected for it. The last test goes one step
// further and runs the header check over a folder of unpacked reports.
class BillConfiguration : public BillImportFixture {
protected:
    using Items = std::vector<std::pair<TextView, TextView>>;
    static constexpr std::pair<TextView, TextView> kFullCost = {L"计价方式", L"全费用综合单价"};
    static constexpr std::pair<TextView, TextView> kProgramme = {host::kProgramProjectKey, L"是"};
    static constexpr std::pair<TextView, TextView> kIntervals = {info_key::kPriceIntervalImport, L"是"};
    static constexpr std::pair<TextView, TextView> kFromBid = {info_key::kTenderFromBid, L"1"};

    /// A project of the Sichuan edition with just these items set.
    void Describe(Phase phase, const Items& items) {
        // The cases of a table share one project, so an item from the row before would still count
        // unless it is blanked first.
        for (const auto& item : {kFullCost, kProgramme, kIntervals, kFromBid})
            info().SetValue(item.first, L"");
        for (const auto& [key, text] : items) info().SetValue(key, text);
        Enter(Edition::Sichuan, phase);
    }
};

// The rows also fix which item wins: full cost beats taken from a bid, the programme beats full
// cost, and price intervals drop the form from the name. A limit price overrides even that, with
// the same items.
TEST_F(BillConfiguration, ChoosesTheReportList) {
    const struct {
        Phase phase;
        Items items;
        bool limitPrice;
        TextView prefix;
    } cases[] = {
        {Phase::Tender, {}, false, L"招标"},
        {Phase::Evaluation, {kFromBid}, false, L"投标"},
        {Phase::Tender, {kFromBid}, false, L"投标转招标"},
        {Phase::Tender, {kFromBid, kFullCost}, false, L"招标全费用综合单价"},
        {Phase::Bid, {kFullCost, kProgramme}, false, L"投标输变电工程"},
        {Phase::Bid, {kProgramme, kIntervals}, false, L"价格区间表"},
        {Phase::Bid, {kProgramme, kIntervals}, true, L"最高投标限价"},
    };
    for (const auto& c : cases) {
        Describe(c.phase, c.items);
        CReportList list(L"K");
        // The lists of earlier rows already exist here, so falling back to one of them fails at
        // once. This needs a prefix of its own in each row.
        EXPECT_FALSE(list.Load(c.phase, project(), c.limitPrice)) << CString(c.prefix);
        WriteConfig(Format(L"报表列表/K/{}_报表列表.xmdx", c.prefix), L"<List/>");
        EXPECT_TRUE(list.Load(c.phase, project(), c.limitPrice)) << CString(c.prefix);
    }
}

// The two flags are spelt differently: exist holds for "true" but not "True", essential for "True"
// but not "true". B has both the wrong way round and gets false twice. A has neither and gets true
// for exist, false for essential.
TEST_F(BillConfiguration, ReadsTheFlagsOfAListAsTheyAreSpelt) {
    WriteConfig(L"报表列表/K/招标_报表列表.xmdx",
                LR"(<Any><A/><B exist="True" essential="true"/>
        <C name=" 甲 " format=" f.xml" data="d.trpt " exist="true" essential="True" compaName=" 乙"/></Any>)");
    CReportList list(L"K");
    ASSERT_TRUE(list.Load(Phase::Tender, project(), false));
    EXPECT_THAT(list.GetEntries(), ElementsAre(FieldsAre(L"", L"", L"", true, false, L""),
                                               FieldsAre(L"", L"", L"", false, false, L""),
                                               FieldsAre(L"甲", L"f.xml", L"d.trpt", true, true, L"乙")));
}

// Full cost adds a subfolder, except for a plain Excel tender list and for a list file, which
// ignores the programme as well.
TEST_F(BillConfiguration, ChoosesTheColumnDefinitions) {
    const struct {
        ImportKind kind;
        Phase phase;
        Items items;
        bool limitPrice;
        TextView folder;
    } cases[] = {
        {ImportKind::Excel, Phase::Tender, {kFullCost}, false, L"Excel工程量清单/招标/K"},
        {ImportKind::Excel,
         Phase::Tender,
         {kFullCost, kFromBid},
         false,
         L"Excel工程量清单/投标/K/全费用综合单价"},
        {ImportKind::Excel,
         Phase::Tender,
         {kFullCost},
         true,
         L"Excel工程量清单/最高投标限价/K/全费用综合单价"},
        {ImportKind::Excel, Phase::Tender, {kProgramme}, false, L"技改检修Excel/招标/输变电工程/K"},
        {ImportKind::Excel, Phase::Bid, {kProgramme, kIntervals}, false, L"价格区间表/K"},
        {ImportKind::ProjectFile, Phase::Tender, {kFullCost}, false, L"工程文件/招标/K/全费用综合单价"},
        {ImportKind::ProjectFile, Phase::Evaluation, {kProgramme}, false, L"技改检修工程/投标/输变电工程/K"},
        {ImportKind::ListFile, Phase::Bid, {kProgramme, kFullCost}, false, L"清单软件2016/投标/K"},
    };
    // One object serves all rows, so a count of 1 also shows that Load drops the definitions of
    // the row before and passes over readme.txt.
    CReportHeaderDefs definitions;
    for (const auto& c : cases) {
        const CString name = SafeFileName(c.folder);
        WriteConfig(Format(L"报表列头定义/{}/{}.xml", c.folder, name), sketch::Definition(kColumns));
        WriteConfig(Format(L"报表列头定义/{}/readme.txt", c.folder), L"no definition");
        Describe(c.phase, c.items);
        definitions.Load(project(), L"K", c.limitPrice, c.kind);
        EXPECT_NE(definitions.FindConfig(name), nullptr) << name;
        EXPECT_EQ(definitions.GetCount(), 1) << name;
    }
}

TEST_F(BillConfiguration, FindsAProgrammesColumnFilesByTheirDisplayNames) {
    Describe(Phase::Bid, {kProgramme});
    WriteConfig(L"报表列表/变电工程/投标输变电工程_报表列表.xmdx",
                LR"(<List><R format="表一.xml" data="表一.trpt"/><R format="表二.xml" data="表二.trpt"/>
                          <R format="表三.xml" data="表三.trpt"/></List>)");
    WriteConfig(L"unpacked/报表生成配置.xml",
                LR"(<Config><ReportList><Page 显示名称="总览"><Group 显示名称="规范报表">
                    <R 文件名称="r1" 显示名称="表一"/><R 文件名称="r2" 显示名称="表二"/>
                    </Group></Page></ReportList></Config>)");
    for (const CString file : {L"r1.xml", L"r2.xml", L"表三.xml"}) {
        WriteConfig(L"报表列头定义/技改检修工程/投标/输变电工程/变电工程/" + file,
                    sketch::Definition(kColumns));
        // Both r2 and 表三 get their columns in the wrong order. The expected answer has r2 alone,
        // by its file name and not as 表二; 表三 has no entry in the generated configuration.
        WriteConfig(L"unpacked/" + file,
                    sketch::Definition(file == L"r1.xml" ? kColumns : L"#数量|项目名称"));
    }
    EXPECT_EQ(CReportHeaderCheck::Check(project(), ImportKind::ProjectFile, ConfigPath(L"unpacked/"), false),
              L"r2、");
}

}  // namespace
}  // namespace ledgerbridge::test

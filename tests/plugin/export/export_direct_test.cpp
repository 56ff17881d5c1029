/*
 * Checks in which order the export tasks drive a builder, when a comparison runs at all, and how
 * the column configuration of the editor is loaded and kept. A single recorder plays both the
 * builder and the progress display, so the calls to either end up in one sequence that can be
 * compared as text.
 */
#include "plugin/export/excel/export_direct.h"

#include <gtest/gtest.h>

#include "platform/lattice/format.h"
#include "plugin/export/excel/editor_columns.h"
#include "support/test_host.h"

namespace ledgerbridge::Export {
namespace {

/// Writes down the calls to builder and progress display alike.
class Recorder final : public IExcelBuilder, public IProgressSink {
public:
    void Build() override { Note(L"Build"); }
    void Save() override { Note(L"Save"); }
    void BuildStep3() override { Note(L"3"); }
    void BuildStep4() override { Note(L"4"); }
    void BuildStep5() override { Note(L"5"); }
    void BuildStep6() override { Note(L"6"); }
    void BuildStep7() override { Note(L"7"); }
    // The number is part of the note, since it differs between the styles: 3 for the first group,
    // 2 for the second.
    void BuildStep8(int number) override { Note(Format(L"8({})", number)); }
    void BuildStep9() override { Note(L"9"); }
    void BuildStep10() override { Note(L"10"); }
    void BuildStep11() override { Note(L"11"); }
    void SetUnitKey(TextView unit) override { Note(unit); }
    void Begin(TextView caption, int steps) override { Note(Format(L"<{} {}>", caption, steps)); }
    void Step(TextView text) override { Note(Format(L"<{}>", text)); }

    // The exchange empties the list, so each expectation sees only the calls made since the last
    // one.
    CString Take() { return Join(std::exchange(calls_, {}), L" "); }

private:
    void Note(TextView call) { calls_.emplace_back(call); }

    std::vector<CString> calls_;
};

class ExportDirect : public testing::Test {
protected:
    test::TestHost host_;
    Recorder recorder_;
    // Declared last because it is built from the host's project and the recorder.
    CExportDirect task_{host_.project(), recorder_};
};

TEST_F(ExportDirect, EachStyleHasItsOrderOfCalls) {
    // The check ends with the numbered step 8, while the comparison puts it before the closing
    // step 3 or 4. The styles 0 and 9 match no order, so not even Build is called.
    const struct {
        std::vector<int> styles;
        TextView check;
        TextView compare;
    } cases[] = {
        {{1, 2, 3, 4, 5},
         L"Build 5 6 10 9 11 3 8(3) Save",
         L"<正在导出 1> <正在导出甲> 甲 Build 5 6 10 9 11 8(3) 3 Save"},
        {{6, 7}, L"Build 7 10 9 11 4 8(2) Save", L"<正在导出 1> <正在导出甲> 甲 Build 7 10 9 11 8(2) 4 Save"},
        {{0, 9}, L"", L""},
    };
    host_.SetPhase(Phase::Bid);
    host_.project().GetBidList().AddBid(L"甲");
    for (const auto& [styles, check, compare] : cases) {
        for (const int style : styles) {
            // The tasks read the style from the project as text, so it is set there and not passed
            // in.
            host_.info().Set(PrjInfo::BillStyle, kdBillPrjStyleEnumToText(static_cast<BillStyle>(style)));
            task_.StartCheck();
            EXPECT_EQ(recorder_.Take(), CString(check)) << style;
            task_.Start({.sink = &recorder_});
            EXPECT_EQ(recorder_.Take(), CString(compare)) << style;
        }
    }
}

TEST_F(ExportDirect, AComparisonNeedsABidPhaseAndOnlyTheTaskNeedsASink) {
    task_.Start({.sink = &recorder_});
    EXPECT_EQ(recorder_.Take(), L"");

    host_.SetPhase(Phase::Evaluation);
    // With no bids the display still begins, with zero steps, but no unit is built.
    task_.Start({.sink = &recorder_});
    EXPECT_EQ(recorder_.Take(), L"<正在导出 0>");

    host_.project().GetBidList().AddBid(L"甲");
    host_.project().GetBidList().AddBid(L"乙");
    // Without a sink, Start does nothing and Run reports false. The export beneath them accepts a
    // null sink and still goes through both bids in order.
    task_.Start({});
    EXPECT_FALSE(task_.Run(nullptr, &recorder_));
    EXPECT_EQ(recorder_.Take(), L"");

    CompareExportDirect(host_.project(), recorder_).Direct(BillStyle::CableLine, nullptr);
    EXPECT_EQ(recorder_.Take(), L"甲 Build 7 10 9 11 8(2) 4 Save 乙 Build 7 10 9 11 8(2) 4 Save");
}

TEST(EditorColumnConfig, IsReadUntilItHasATableAndThenKept) {
    test::TestHost host;
    const TextView file = L"工程阶段/编辑器配置.xml";
    EXPECT_TRUE(GetEditorColumnConfig().empty());
    host.WriteConfig(file, L"<配置><表");
    // A file that cannot be parsed gives an empty result that is not kept, so the next call tries
    // again.
    EXPECT_TRUE(GetEditorColumnConfig().empty());

    host.WriteConfig(file,
                     LR"(<配置>
        <表 名称="清单"><列 名称="旧列"/></表>
        <任意 名称="清单">
            <列 名称="编码" 字段="code" 宽度="08" 显示="是" 编辑="否" 列对齐方式="居中" 数据类型="文本"/>
            <列 字段="unnamed"/>
            <列 名称="备注"/>
        </任意>
        <表><列 名称=""/></表>
    </配置>)");
    // This call is the one that loads the tables; emptying the file afterwards must change
    // nothing. The first expectation of the test therefore relies on no earlier load in the same
    // process.
    GetEditorColumnConfig();
    host.WriteConfig(file, L"<配置/>");

    const EditorColumnConfig& tables = GetEditorColumnConfig();
    std::vector<CString> columns;
    // The later of two tables with one name replaces the earlier, so 旧列 is gone. Columns without a
    // name are skipped, missing attributes stay empty, and the width remains text with its leading
    // zero.
    for (const EditorColumnDef& c : tables.at(L"清单")) {
        columns.push_back(
            Join({c.name, c.field, c.width, c.shown, c.editable, c.alignment, c.dataType}, L","));
    }
    EXPECT_EQ(Join(columns, L" "), L"编码,code,08,是,否,居中,文本 备注,,,,,,");
    EXPECT_TRUE(tables.at(L"").empty());
    EXPECT_EQ(tables.size(), 2u);
}

}  // namespace
}  // namespace ledgerbridge::Export

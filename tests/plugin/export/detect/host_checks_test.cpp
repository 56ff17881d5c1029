// The host's checks and comparisons, on untidy records and as they arrive in the plug-in's rows.

#include <gmock/gmock.h>

#include "host/services/checks/alignment.h"
#include "host/services/checks/comparison.h"
#include "host/services/checks/items.h"
#include "host/services/checks/norm_check.h"
#include "platform/basewerk/toolkit.h"
#include "plugin/export/excel/simple_info_adapters.h"
#include "support/test_host.h"

namespace ledgerbridge::host {
namespace {

using testing::ElementsAre;

constexpr TextView kBuilding = L"建筑分部分项工程量清单";
constexpr TextView kInstallation = L"安装分部分项工程量清单";

/// Appends a record for each "code|name|feature|unit|quantity".
Table& Fill(Table& table, std::initializer_list<CString> lines) {
    // The order is that of the parts in a line. A line may have at most five parts, because the
    // pointer below walks this array without a check. A shorter line leaves the later fields
    // unset.
    constexpr TextView kFields[] = {field::kCode, field::kName, field::kFeature, field::kUnit,
                                    field::kQuantity};
    for (const CString& line : lines) {
        IQuantityRecord& record = table.AppendRecord();
        const TextView* name = kFields;
        for (const CString& value : line.Split(L'|')) record.SetValue(*name++, value);
    }
    // Runs once the fields of the whole table are filled.
    CCommToolkit::SetBillFlag(table);
    return table;
}

class Checks : public testing::Test, public test::TestHost {
protected:
    Table& TableOf(TextView part, TextView report = kBuilding) {
        return project().GetQuantityMgr(part, report);
    }

    // Reads one column over the rows that a check or comparison has put into the shared adapter,
    // an empty text standing for no finding.
    std::vector<CString> Column(TextView key) const {
        std::vector<CString> texts;
        for (int row = 0; row < rows.GetRowCount(); ++row) texts.push_back(rows.GetCellText(row, key));
        return texts;
    }

    CSimpleInfoAdapters rows;
};

TEST_F(Checks, NormativeRulesSeeThroughBlanksAndLookAcrossBothBills) {
    Fill(TableOf({}), {
                          L"|土石方工程",
                          L" 010101001001 |甲|特征|m|1",
                          L"010101001002|乙|\u3000\n|m|0.000",
                          L"010101001003||特征|m|详见图纸",
                          L"|丙|特征|m|-2",
                          L"|丁|特征||0.0004",
                      });
    // The first digit is a full-width zero. It still duplicates the building bill's code, which
    // has blanks around it, so folding, trimming and the search across both bills are tested at
    // once.
    Fill(TableOf({}, kInstallation), {L"０10101001001|戊|特征|m|1"});

    NormCheck(project(), {}, kBuilding).FillRows(rows);
    // The heading gets no finding. -2 and 0.0004 pass as quantities because they are numbers other
    // than 0, whereas 0.000 and 详见图纸 do not.
    EXPECT_THAT(Column(kResultField),
                ElementsAre(L"", L"项目编码重复", L"项目特征为空；工程量为0或不是数值",
                            L"工程量为0或不是数值", L"项目编码不是12位", L"项目编码不是12位；计量单位为空"));
    // Quantities are shown with three decimals unless that would lose digits: 1 becomes 1.000 but
    // 0.0004 stays. A text is left as it is.
    EXPECT_THAT(Column(field::kQuantity),
                ElementsAre(L"", L"1.000", L"0.000", L"详见图纸", L"-2.000", L"0.0004"));
}

TEST_F(Checks, AComparisonForgivesTypingButNoChangeOfSubstance) {
    Fill(TableOf({}), {L"1|柱（C30）|500×500\n现浇|m3|12.5", L"2|乙|特征|m|0.3", L"3|丙|特征|m|100",
                       L"4|丁|特征|m|0", L"5|戊|特征|m|1"});
    // Row 1 differs in brackets, case, width, multiplication sign and line break, and row 2 by
    // binary rounding; both are equal. A quantity off by 0.0004 is a change, and so is an empty
    // one against 0.
    Fill(TableOf(L"bid"), {L"1|柱(c30)|500*500 现浇|ｍ3|12.500", L"2|乙|特征|m|0.30000000000000004",
                           L"3|丙|特征|m|100.0004", L"4|丁|特征|m|", L"5||特征|m|1"});

    ReportTreeNode root;
    ComparePart(project(), L"bid", kBuilding, root, rows);
    EXPECT_THAT(Column(L"投标1.result"),
                ElementsAre(L"", L"", L"工程量不一致", L"工程量不一致", L"项目名称不一致"));
    EXPECT_THAT(Column(L"投标1.quantity"), ElementsAre(L"12.500", L"0.300", L"100.0004", L"", L"1.000"));
}

TEST_F(Checks, RowsKeepTheTendersOrderAndNewOnesTheirNeighbour) {
    // The tender comes first, as its order rules the result: a, b and c stay in sequence.
    Table* const tables[] = {&Fill(TableOf({}), {L"a", L"b", L"c"}),
                             &Fill(TableOf(L"one"), {L"x", L"c", L"a", L"y", L"a"}),
                             &Fill(TableOf(L"two"), {L"b", L"y", L"z"})};
    std::vector<CString> lines;
    for (const AlignedRow& row : AlignRows(tables)) {
        CString& line = lines.emplace_back();
        for (const Record* record : row) line += record ? record->GetCode() : L"-";
    }
    // x precedes a because it opens its own table. The two y share a row, the second a gets its
    // own since the tender has one, and z stays behind b.
    EXPECT_THAT(lines, ElementsAre(L"-x-", L"aa-", L"-yy", L"-a-", L"b-b", L"--z", L"cc-"));
}

TEST_F(Checks, AMistypedCheckIsRefusedRatherThanPassed) {
    // One rule name is misspelt, and the other check lacks its field. Both must throw while the
    // configuration is being read.
    for (const TextView check :
         {L"rule='uniqe' field='code' name='a' remark='b'", L"rule='unique' name='a' remark='b'"}) {
        WriteConfig(L"checks/z.xml",
                    CString(L"<Checks><Normative reports='x'><Check ") + check + L"/></Normative></Checks>");
        EXPECT_THROW(CheckManagers(ConfigPath(L"checks")), CCoreException);
    }
}

}  // namespace
}  // namespace ledgerbridge::host

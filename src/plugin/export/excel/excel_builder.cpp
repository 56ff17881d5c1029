/*
 * Lays out the sections of the normative check sheets: a numbered title, then a heading per check
 * with its findings below. The section writers hand a table of checks to `WriteSection`, which
 * moves `row` down the sheet and pairs each check with a child of the report's findings by a
 * running `checkIndex`. The section number comes from a counter in the builder, so the order in
 * which the writers are called decides the numbering.
 */
#include "plugin/export/excel/excel_builder.h"

#include "plugin/export/excel/chinese_numeral.h"

namespace ledgerbridge::Export {

using spreadsheet::Sheet;

namespace {

constexpr int kNumberedSections = 10;

// The position of a check is the index of its findings, so the two orders must agree. The first
// check has no message because `WriteItemFindings` reports it.
constexpr NormCheck kDemolitionChecks[] = {
    {L"1. 项目编码唯一性检测"},
    {L"2. 清单编码规范性检测", L"以下清单编码非12位项目编码，请检查！"},
    {L"3. 清单项目特征规范性检测", L"以下清单项目特征为空，请检查！"},
    {L"4. 清单计量单位规范性检测", L"以下清单计量单位为空，请检查！"},
    {L"5. 清单工程量规范性检测", L"以下清单工程量为0或空，请检查！"},
};

// These follow the five checks above under the same report key, so their findings have the indexes
// 5 and 6.
constexpr NormCheck kDemolitionPriceChecks[] = {
    {L"1. 清单综合单价规范性检测", L"以下清单综合单价为0或空，请检查！"},
    {L"2. 清单合价规范性检测", L"以下清单合价为0或空，请检查！"},
};

constexpr NormCheck kPurchaseChecks[] = {
    {L"1. 材料/设备唯一性检测"},
    {L"2. 材料/设备计量单位规范性检测", L"以下清单计量单位为空，请检查！"},
    {L"3. 材料/设备数量规范性检测", L"以下材料/设备数量为0或为空，请检查！"},
    {L"4. 材料/设备单价规范性检测", L"以下材料/设备单价为0或为空，请检查！"},
    {L"5.材料/设备合价规范性检测", L"以下材料/设备合价为0或为空，请检查！！"},
};

}  // namespace

void CExcelBuilder::Build() {
    const CString report = L"评标工程量对比检测报告";
    OpenWorkbook(report + L".xls", unitKey() + report);
}

CString CExcelBuilder::ToChineseNumeral() {
    // The count goes on even when no numeral is returned, and `Build` does not reset it.
    const int index = sectionCount_++;
    return index < kNumberedSections ? ledgerbridge::ToChineseNumeral(false, index) : CString();
}

void CExcelBuilder::WriteBasicInfo(Sheet& sheet, int& row) {
    WriteInfoBlock(sheet, row, ToChineseNumeral());
}

void CExcelBuilder::WriteDemolitionCheck(Sheet& sheet, int& row, TextView reportKey) {
    int checkIndex = 0;
    WriteSection(sheet, row, checkIndex, L". 拆除工程项目清单规范性检测", kDemolitionChecks, reportKey);
    // `checkIndex` is passed on without a reset; from 0 the price section would start with the
    // uniqueness findings.
    if (phase() == Phase::Bid) {
        WriteSection(sheet, row, checkIndex, L". 拆除工程项工程量清单计价表额外警示项",
                     kDemolitionPriceChecks, reportKey);
    }
}

void CExcelBuilder::WritePurchaseMaterialCheck(Sheet& sheet, int& row, TextView reportKey) {
    int checkIndex = 0;
    WriteSection(sheet, row, checkIndex, L". 招标人采购材料（设备）表规范性检测", kPurchaseChecks, reportKey);
}

void CExcelBuilder::WriteSection(Sheet& sheet, int& row, int& checkIndex, TextView title,
                                 std::span<const NormCheck> checks, TextView reportKey) {
    // Leaves one blank row between the previous content and the title.
    row += 2;
    WriteHeading(sheet, row, ToChineseNumeral() + title, style_name::kHeading1);
    for (const NormCheck& check : checks) {
        WriteHeading(sheet, ++row, check.heading, style_name::kHeading2);
        // Index 0 is the uniqueness check, which has its own writer. That writer does not receive
        // the index, so it is advanced here.
        if (checkIndex == 0) {
            WriteItemFindings(sheet, row, reportKey);
            ++checkIndex;
        } else {
            WriteCheckItemList(sheet, row, checkIndex, check.message, reportKey);
        }
    }
}

void CExcelBuilder::WriteCheckItemList(Sheet& sheet, int& row, int& checkIndex, TextView message,
                                       TextView reportKey) {
    // The index advances here whether or not there are findings, which keeps the next check on its
    // own child.
    const auto findings = FindingsOf(FindCheckItem(reportKey), checkIndex++);
    if (findings.empty()) WritePassed(sheet, row);
    spreadsheet::Format* format = NamedFormat(style_name::kText);
    for (const auto& finding : findings) {
        sheet.writeStr(++row, 0, message, format);
        sheet.writeStr(row, 1, L"项目名称", format);
        sheet.writeStr(row, 2, finding->caption, format);
    }
}

TemplateBuilder::ReportKind CExcelBuilder::KindOf(TextView reportName) const {
    if (reportName == L"建筑分部分项工程量清单计价") return ReportKind::Building;
    if (reportName == L"安装分部分项工程量清单计价") return ReportKind::Installation;
    return ReportKind::Other;
}

}  // namespace ledgerbridge::Export

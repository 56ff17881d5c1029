/*
 * Answers the questions that come before an import, from the workbook opened in the constructor
 * or, for other files, from the project's data alone. Confirm branches on the file's extension and
 * the phase. In the tender phase the pricing rules are read from the workbook and stored in the
 * project; in other phases they are compared with the stored tender type. Doubts go to the user
 * through UserGoesOn, which agrees unasked under Questions::Skip. CheckProjectName stands apart
 * and asks its own question.
 */
#include "plugin/import/bill/import_precheck_book.h"

#include "api/report_import.h"
#include "platform/basewerk/managers.h"
#include "platform/corvane/ui/window_system.h"
#include "platform/lattice/files.h"
#include "platform/spreadsheet/workbooks.h"

namespace ledgerbridge {
namespace {

using spreadsheet::Book;
using spreadsheet::Sheet;

constexpr TextView kOtherQuotaQuestion =
    L"当前导入报价使用定额、报表模板与招标工程量清单存在差异，是否继续导入？";
constexpr TextView kOldRulesQuestion = L"当前导入配网版本为配电网工程造价2014（增值税版），是否继续导入!";
constexpr int kHeaderRows = 4;

CString Normalised(const CString& text) {
    return text.WithoutAnyOf(L" \r\n");
}

bool IsVat2014(const CString& dataType) {
    return dataType == ePwDataTypeEnumToText(PwDataType::Vat2014);
}

bool UserGoesOn(TextView question, Questions questions) {
    return questions == Questions::Skip || AskYesNo(question, L"确认导入");
}

// A project with a combined table is looked up under that name alone. Otherwise the building sheet
// comes first and the installation sheet is the fallback; null when neither exists.
const Sheet* FindBillSheet(const Book& book, IProject& project) {
    const auto find = [&book](ItemType type) {
        return CImportPrecheckBook::FindSheet(book, eProjectItemTypeToText(type));
    };
    if (project.HasCombinedSubItemTable()) return find(ItemType::Combined);
    const Sheet* building = find(ItemType::Building);
    return building ? building : find(ItemType::Installation);
}

// The header of the other-items sheet decides if there is one. Without it, the names of the
// purchase tables have to tell.
CString TenderDataType(const Book& book) {
    const auto find = [&book](TextView name) { return CImportPrecheckBook::FindSheet(book, name); };
    if (const Sheet* otherItems = find(L"其他项目清单")) {
        return CImportPrecheckBook::DetectPwDataType(CImportPrecheckBook::SheetKind::OtherItems, *otherItems);
    }
    // The 2017 rules split the one purchase table into two.
    const bool onePurchaseTable =
        find(L"投标人采购设备材料表") && !find(L"投标人采购材料表") && !find(L"投标人采购设备表");
    return ePwDataTypeEnumToText(onePurchaseTable ? PwDataType::Vat2014 : PwDataType::Rules2017);
}

}  // namespace

CImportPrecheckBook::CImportPrecheckBook(TextView path)
    : book_(spreadsheet::OpenBook(path, spreadsheet::Retry::OtherFormat)) {
    // Taken from the path and not from book_, so that Confirm can tell a workbook that failed to
    // open, which it refuses, from a project file.
    const CString extension = CFileToolkit::LowerExtension(path);
    isExcel_ = extension == L".xls" || extension == L".xlsx";
}

const Sheet* CImportPrecheckBook::FindSheet(const Book& book, TextView name) {
    for (const Sheet* sheet : spreadsheet::Sheets(book)) {
        // The blanks are removed from the sheet's name alone, so `name` must be passed without
        // blanks or line breaks.
        if (Normalised(sheet->name()) == name) return sheet;
    }
    return nullptr;
}

// Looks in the first four rows for a caption whose text before the bracket is the wanted one, as
// in "单价（元）". One hit means the 2017 rules; the 2014 type is the answer when the rows hold none.
CString CImportPrecheckBook::DetectPwDataType(SheetKind kind, const Sheet& sheet) {
    const TextView wanted = kind == SheetKind::OtherItems ? L"金额" : L"单价";
    for (int row = sheet.firstRow(); row < sheet.firstRow() + kHeaderRows; ++row) {
        for (const int col : sheet.usedCols(row)) {
            const CString text = spreadsheet::CellString(sheet, row, col).Replaced(L"（", L"(");
            if (text.Left(text.Find(L"(")) == wanted) return ePwDataTypeEnumToText(PwDataType::Rules2017);
        }
    }
    return ePwDataTypeEnumToText(PwDataType::Vat2014);
}

bool CImportPrecheckBook::CheckProjectName(IProject& project, CString& message) const {
    const Sheet* bill = book_ ? FindBillSheet(*book_, project) : nullptr;
    if (!bill) return false;

    // Both sides get the same colons, or a name that holds one could never match.
    const auto comparable = [](const CString& text) { return Normalised(text.Replaced(L"：", L":")); };
    // The name is expected in the second row of the first column. The label is removed after the
    // colons are made equal, so "工程名称：甲站" and "工程名称:甲站" both leave "甲站".
    const CString shown = comparable(spreadsheet::CellString(*bill, 1, 0)).Without(L"工程名称:");
    if (shown == comparable(project.GetProjectInfo().Get(PrjInfo::Name))) return true;
    if (AskYesNo(L"当前导入招标工程量清单与该单项工程名称存在差异，是否继续导入？", L"提示")) return true;
    message = kNameMismatchMessage;
    return false;
}

bool CImportPrecheckBook::Confirm(IProject& project, Phase phase, Questions questions) {
    IProjectInfo& info = project.GetProjectInfo();
    if (isExcel_) {
        if (!book_) return false;
        return phase == Phase::Tender ? ConfirmPhase1(info, questions) : ConfirmOtherPhase(info, questions);
    }
    // Project files follow the 2017 rules.
    if (phase == Phase::Tender || !IsVat2014(info.GetValue(info_key::kTenderPwDataType))) return true;
    return UserGoesOn(kOtherQuotaQuestion, questions);
}

bool CImportPrecheckBook::ConfirmPhase1(IProjectInfo& info, Questions questions) const {
    const CString dataType = TenderDataType(*book_);
    // The question comes before the project is changed, so declining leaves its data type as it
    // was.
    if (IsVat2014(dataType) && !UserGoesOn(kOldRulesQuestion, questions)) return false;
    info.Set(PrjInfo::PwDataType, dataType);
    return true;
}

bool CImportPrecheckBook::ConfirmOtherPhase(IProjectInfo& info, Questions questions) {
    CString tenderType = info.GetValue(info_key::kTenderPwDataType);
    // The first run keeps the project's type as that of the tender. Later runs compare with this
    // stored value, even if PwDataType has changed since.
    if (tenderType.IsEmpty()) {
        tenderType = info.Get(PrjInfo::PwDataType);
        info.SetValue(info_key::kTenderPwDataType, tenderType);
    }
    if (const Sheet* bill = FindSheet(*book_, L"建筑分部分项工程量清单计价表")) {
        dataType_ = DetectPwDataType(SheetKind::PricedBill, *bill);
    }
    // In the Sichuan edition a difference is accepted without a question. Elsewhere a workbook
    // without the priced building sheet leaves dataType_ unset on a first run, which differs from
    // any tender type that is set.
    if (Basewerk::CurrentEdition() == Edition::Sichuan || dataType_ == tenderType) return true;
    return UserGoesOn(kOtherQuotaQuestion, questions);
}

}  // namespace ledgerbridge

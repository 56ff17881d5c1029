/*
 * Exports the over-limit list by filling a copy of a template. Export picks the template, adds the
 * formats to the copy, has the trees built from the model, fills the sheets and saves under the
 * chosen name. A sheet is matched to a tree by its name, and its columns to values by the keys in
 * its key row. The trees count rows from 0, and keyRow_ turns those counts into sheet rows.
 */
#include "plugin/export/evaluation/over_limit_list.h"

#include "platform/basewerk/managers.h"
#include "plugin/export/evaluation/cells.h"
#include "plugin/frame/activator.h"

namespace ledgerbridge {

using spreadsheet::Sheet;

CExportXJSitu::CExportXJSitu()
    : edition_(Basewerk::CurrentEdition()), keyRow_(edition_ == Edition::Sichuan ? 1 : 2) {}

void CExportXJSitu::Export() {
    const std::optional<CString> target = ChooseTargetFile(L"超限一览表", TargetFormats::Xlsx);
    if (!target) return;

    const bool industryNetwork =
        edition_ == Edition::Shandong && Basewerk::GetNewConfigMgr().GetNetworkKind() == L"行业配网";
    WorkingCopy copy = CopyTemplate(industryNetwork);
    IModelRoot* model = GetModelRoot();
    if (!copy.book() || !model) return;

    CreateFormats(*copy.book());
    if (industryNetwork) {
        FillIndustryNetworkSheets(*copy.book(), *model);
    } else {
        FillSheets(*copy.book(), *model);
    }
    ShowSaveResult(copy.SaveAs(*target));
}

void CExportXJSitu::CollectItems(AnalyInfoItem& root, IModelRoot& model, ProgramFamily family) const {
    CollectOrdinaryItems(root, model, family, edition_);
}

WorkingCopy CExportXJSitu::CopyTemplate(bool industryNetwork) {
    return {path_key::kEvaluationTemplates,
            industryNetwork ? L"超限一览表导出_行业配网.xlsx" : L"超限一览表导出.xlsx"};
}

void CExportXJSitu::CreateFormats(spreadsheet::Book& book) {
    using spreadsheet::AlignH;
    using spreadsheet::Color;
    constexpr int kSize = 11;
    spreadsheet::CellStyle redText = BoxedStyle(kSize, AlignH::Center);
    redText.fontColor = Color::Red;
    formats_ = {.plain = AddFormat(book, BoxedStyle(kSize, AlignH::Center)),
                .amount = AddFormat(book, BoxedStyle(kSize, AlignH::Right)),
                .notInBidderList = AddFormat(book, Filled(BoxedStyle(kSize, AlignH::General), Color::Yellow)),
                .notImported = AddFormat(book, Filled(BoxedStyle(kSize, AlignH::General), Color::Red)),
                .overLimit = AddFormat(book, redText)};
}

CExportXJSitu::Trees CExportXJSitu::BuildTrees(IModelRoot& model, ProgramFamily family) const {
    Trees trees;
    // This call is virtual, so a subclass can reshape the ordinary tree; the tree of lines is
    // built the same way for all variants.
    CollectItems(trees.ordinary, model, family);
    CollectOverLimitItems(trees.lines, model, family, edition_);
    return trees;
}

void CExportXJSitu::FillSheets(spreadsheet::Book& book, IModelRoot& model) const {
    // A sheet whose name holds neither phrase has no family and equals none in the loop below. It
    // stays as the template has it, key row included.
    const auto familyOf = [](const Sheet& sheet) -> std::optional<ProgramFamily> {
        if (sheet.name().Contains(L"输变电工程")) return ProgramFamily::Transmission;
        if (sheet.name().Contains(L"技改检修工程")) return ProgramFamily::RenovationAndRepair;
        return std::nullopt;
    };
    // A programme without a kind is in the trees of both families, and building a tree stores its totals in
    // the bids; so each family's sheets are filled before the next family's trees are built.
    for (const ProgramFamily family : {ProgramFamily::Transmission, ProgramFamily::RenovationAndRepair}) {
        const Trees trees = BuildTrees(model, family);
        for (Sheet* sheet : Sheets(book)) {
            if (familyOf(*sheet) == family) FillFromTrees(*sheet, trees);
        }
    }
}

void CExportXJSitu::FillIndustryNetworkSheets(spreadsheet::Book& book, IModelRoot& model) const {
    const Trees trees = BuildTrees(model, ProgramFamily::RenovationAndRepair);
    // The sheets of this template are not sorted by family: all of them are filled from the same
    // pair of trees.
    for (Sheet* sheet : Sheets(book)) FillFromTrees(*sheet, trees);
}

void CExportXJSitu::FillFromTrees(Sheet& sheet, const Trees& trees) const {
    // Reading the columns also removes the key row, so it may happen just once per sheet, and
    // before any data is written.
    const std::vector<Column> columns = ReadHeaderColumns(sheet);
    if (sheet.name().Contains(L"行超限")) {
        FillOverLimitSheet(trees.lines, columns);
    } else {
        FillSheet(trees.ordinary, columns);
    }
}

std::vector<CExportXJSitu::Column> CExportXJSitu::ReadHeaderColumns(Sheet& sheet) const {
    std::vector<Column> columns;
    for (const int col : sheet.usedCols(keyRow_))
        columns.push_back({sheet, col, CellText(sheet, keyRow_, col)});
    // The keys are already held in the columns here. Removing the row moves the rows below it up,
    // so with a key row of 2 the tree's row 0 is sheet row 2.
    sheet.removeRow(keyRow_, keyRow_);
    return columns;
}

}  // namespace ledgerbridge

/*
 * Reads column sets and hidden page items from a configuration folder and finds the grid that
 * suits a report or a table of findings. Both choices try a more special name first and fall back
 * to a general one. The pointers handed out lead into grids_, so they last no longer than this
 * object.
 */
#include "host/services/grids.h"

#include "host/services/config_files.h"

namespace ledgerbridge::host {
namespace {

constexpr TextView kFindingsGrid = L"检测结果表";

int AlignCode(const CString& word) {
    constexpr int kLeft = 1;
    constexpr int kCentre = 2;
    constexpr int kRight = 3;
    // Any other word, and a missing one, means left.
    return word == L"right" ? kRight : word == L"centre" || word == L"center" ? kCentre : kLeft;
}

CtrlColumnConfig ReadColumn(const CXmlElement& element) {
    // An absent decimals or width attribute takes the value that the struct itself starts with.
    const CtrlColumnConfig defaults;
    return {
        .fieldKey = element.GetAttrValue(L"key"),
        .caption = element.GetAttrValue(L"caption"),
        .group = element.GetAttrValue(L"group"),
        .decimals = element.GetIntAttr(L"decimals", defaults.decimals),
        .width = element.GetIntAttr(L"width", defaults.width),
        .align = AlignCode(element.GetAttrValue(L"align")),
    };
}

}  // namespace

Grids::Grids(TextView folder) {
    ReadConfigFolder(folder, [&](const CXmlElement& element) {
        if (element.GetElementName() == L"Hidden") {
            hidden_.emplace(element.GetAttrValue(L"page"), element.GetAttrValue(L"item"));
            return;
        }
        std::vector<CtrlColumnConfig> columns;
        for (const CXmlElement& column : element.GetChildElements()) columns.push_back(ReadColumn(column));
        // Each listed name gets its own copy of the columns, and a later element replaces an
        // earlier one of the same name.
        for (const CString& name : ListAttribute(element, L"name")) grids_[name] = {name, columns};
    });
}

const CtrlConfig* Grids::GetGridConfig(TextView name) const {
    const auto found = grids_.find(name);
    return found == grids_.end() ? nullptr : &found->second;
}

CString Grids::GetReportGridName(TextView style, TextView reportKey, CheckMode mode) const {
    const TextView use = mode == CheckMode::TenderNorm ? L"_招标检测"
                         : mode == CheckMode::BidNorm  ? L"_投标检测"
                                                       : L"_对比检测";
    const CString general = CString(reportKey) + use;
    const CString special = CString(style) + L"_" + general;
    // Only the special name is checked. The general one is returned even if there is no such grid,
    // and GetGridConfig then gives null for it.
    return grids_.contains(special) ? special : general;
}

const CtrlConfig* Grids::GetTableListConfig(TextView, CheckMode, int, bool newBook, TextView typeKey) const {
    // For a new workbook the type key is ignored.
    const CtrlConfig* special =
        GetGridConfig(CString(kFindingsGrid) + L"_" + (newBook ? L"横向对比" : typeKey));
    return special ? special : GetGridConfig(kFindingsGrid);
}

}  // namespace ledgerbridge::host

/*
 * Reads the caption maps of a folder into memory on construction and answers queries from them. A
 * query merges the maps whose reports, styles and phases all fit, in the order they were read, so
 * that order decides which field a caption gets.
 */
#include "host/services/captions.h"

#include <algorithm>

#include "host/services/config_files.h"

namespace ledgerbridge::host {
namespace {

// A "*" anywhere in the list has the same effect as an empty list.
bool Fits(const std::vector<CString>& wanted, TextView text) {
    return wanted.empty() ||
           std::ranges::any_of(wanted, [&](const CString& word) { return word == text || word == L"*"; });
}

}  // namespace

Captions::Captions(TextView folder) {
    ReadConfigFolder(folder, [&](const CXmlElement& element) {
        Map map{ListAttribute(element, L"reports"), ListAttribute(element, L"style"),
                ListAttribute(element, L"phase")};
        for (const CXmlElement& field : element.GetChildElements()) {
            // A caption repeated within one element keeps its last field.
            map.fields[field.GetAttrValue(L"caption")] = field.GetAttrValue(L"name");
        }
        maps_.push_back(std::move(map));
    });
}

CaptionFieldMap Captions::GetPhaseCaptionFieldMap(TextView reportName, BillStyle style, Phase phase) const {
    CaptionFieldMap merged;
    for (const Map& map : maps_) {
        if (!Fits(map.reports, reportName) || !Fits(map.styles, kdBillPrjStyleEnumToText(style)) ||
            !Fits(map.phases, ePrjPhaseTypeToText(phase))) {
            continue;
        }
        for (const auto& [caption, field] : map.fields) merged[caption] = field;
    }
    return merged;
}

}  // namespace ledgerbridge::host

/*
 * Answers which sheets and captions are expected for a key, and which report a sheet belongs to,
 * from two maps that the constructor fills out of a configuration folder.
 */
#include "host/services/excel_checks.h"

#include "host/services/config_files.h"

namespace ledgerbridge::host {
namespace {

std::set<CString> SetAttribute(const CXmlElement& element, TextView name) {
    const std::vector<CString> words = ListAttribute(element, name);
    return {words.begin(), words.end()};
}

}  // namespace

ExcelChecks::ExcelChecks(TextView folder) {
    ReadConfigFolder(folder, [&](const CXmlElement& element) {
        if (element.GetElementName() == L"Sheet") {
            const CString name = element.GetAttrValue(L"name");
            // A sheet without a report attribute stands for the report of its own name.
            reportsBySheet_[name] = element.GetAttrValue(L"report", name);
            return;
        }
        // One element may serve several keys; each gets its own copy of the sets.
        for (const CString& key : ListAttribute(element, L"key"))
            checks_[key] = {SetAttribute(element, L"sheets"), SetAttribute(element, L"captions")};
    });
}

std::set<CString> ExcelChecks::GetExpectedSheets(TextView key) const {
    return ValueOrDefault(checks_, key).sheets;
}

// Nothing for an unknown key, so that a caller can tell it from a check that lists no captions.
std::optional<std::set<CString>> ExcelChecks::GetExpectedCaptions(TextView key) const {
    const auto found = checks_.find(key);
    if (found == checks_.end()) return std::nullopt;
    return found->second.captions;
}

CString ExcelChecks::GetReportOfSheet(TextView sheetName) const {
    return ValueOrDefault(reportsBySheet_, sheetName);
}

}  // namespace ledgerbridge::host

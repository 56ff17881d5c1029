/*
 * Reads and writes the XML entry that describes a project file. Parse and Save are mirror images
 * that share their element and attribute names, so a name changed in one must be changed in the
 * other, or saved manifests no longer load.
 */
#include "host/services/project_manifest.h"

#include "platform/lattice/xml.h"

namespace ledgerbridge::host {
namespace {

constexpr TextView kRootName = L"Project";
constexpr TextView kFeeRateName = L"FeeRate";

}  // namespace

std::optional<ProjectManifest> ProjectManifest::Parse(std::string_view bytes) {
    CXmlDocument document;
    if (!document.LoadBytes(bytes)) return std::nullopt;
    const CXmlElement root = document.GetElementRoot();
    ProjectManifest manifest{.projectName = root.GetAttrValue(L"name"),
                             .form = FormPhase(TextToePrjPhaseType(root.GetAttrValue(L"form")))};
    // The root's name and a known form are what make a document a manifest. The project name is
    // not checked here; ConvertProject may compare it later.
    if (root.GetElementName() != kRootName || manifest.form == Phase::None) return std::nullopt;

    for (const CXmlElement& fee : root.GetChildElements()) {
        // Other child elements are passed over, so an additional element does not make the
        // manifest invalid.
        if (fee.GetElementName() != kFeeRateName) continue;
        manifest.feeRates.push_back(
            {fee.GetAttrValue(L"trade"), fee.GetAttrValue(L"item"), fee.GetAttrValue(L"rate")});
    }
    return manifest;
}

bool ProjectManifest::Save(TextView path) const {
    CXmlDocument document;
    CXmlElement root = document.GetElementRoot();
    root.SetElementName(kRootName);
    root.AddAttrValue(L"name", projectName);
    root.AddAttrValue(L"form", ePrjPhaseTypeToText(form));
    for (const FeeRate& fee : feeRates) {
        CXmlElement element = root.AddChildElement(kFeeRateName);
        element.AddAttrValue(L"trade", fee.trade);
        element.AddAttrValue(L"item", fee.item);
        element.AddAttrValue(L"rate", fee.rate);
    }
    // The result of the write is handed on; a caller must look at it to learn of a failure.
    return document.SaveFile(path);
}

}  // namespace ledgerbridge::host

/*
 * Reads configuration from XML, passing elements to a callback one at a time and splitting list
 * attributes.
 */
#include "host/services/config_files.h"

#include "platform/lattice/exception.h"
#include "platform/lattice/files.h"

namespace ledgerbridge::host {

void ReadConfigFolder(TextView folder, const std::function<void(const CXmlElement&)>& read) {
    for (const CString& file : CFileToolkit::ReadDirectory(folder)) {
        if (CFileToolkit::LowerExtension(file) != L".xml") continue;
        CXmlDocument document;
        // Files before the faulty one have already been handed to `read`, so a caller that catches
        // this holds part of the configuration.
        if (!document.LoadFile(file)) throw CCoreException(file + L" is not well-formed XML");
        for (const CXmlElement& element : document.GetElementRoot().GetChildElements()) read(element);
    }
}

std::vector<CString> ListAttribute(const CXmlElement& element, TextView name) {
    std::vector<CString> words = element.GetAttrValue(name).Split(L',');
    // "a, b" yields "a" and "b".
    for (CString& word : words) word = word.Trimmed();
    return words;
}

}  // namespace ledgerbridge::host

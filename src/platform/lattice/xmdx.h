#pragma once

#include <string_view>
#include <vector>

#include "platform/lattice/xml.h"

// XMDX is the platform's format for lists of records: elements with typed attributes, stored as UTF-8 XML.

namespace ledgerbridge {

/// One element, valid as long as its `CXmdxDocumentReader`.
class CXmdxElmReader {
public:
    explicit CXmdxElmReader(CXmlElement element) : element_(element) {}

    CString GetName() const { return element_.GetElementName(); }
    CString GetTextAttr(TextView name, TextView fallback = {}) const {
        return element_.GetAttrValue(name, fallback);
    }
    int GetIntAttr(TextView name, int fallback = 0) const { return element_.GetIntAttr(name, fallback); }
    double GetDoubleAttr(TextView name, double fallback = 0) const;

    /// In document order.
    std::vector<CXmdxElmReader> GetChildElements() const;

private:
    CXmlElement element_;
};

class CXmdxDocumentReader {
public:
    /// False for a document that is missing or cannot be read; its root then has no children.
    [[nodiscard]] bool LoadFile(TextView path) { return document_.LoadFile(path); }
    [[nodiscard]] bool LoadBytes(std::string_view bytes) { return document_.LoadBytes(bytes); }

    CXmdxElmReader rootNode() const { return CXmdxElmReader(document_.GetElementRoot()); }

private:
    CXmlDocument document_;
};

}  // namespace ledgerbridge

#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/lattice/cstring.h"

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

namespace ledgerbridge {

/// A handle to an element of a `CXmlDocument`, valid until the document is reloaded or destroyed.
class CXmlElement {
public:
    CString GetElementName() const;
    void SetElementName(TextView name);

    CString GetAttrValue(TextView name, TextView fallback = {}) const;
    /// The attribute's leading whole number; `fallback` when the attribute is missing or empty.
    int GetIntAttr(TextView name, int fallback = 0) const;
    /// Appends an attribute: attributes are written in the order they were added.
    void AddAttrValue(TextView name, TextView value);

    CString GetText() const;
    void SetText(TextView text);

    /// In document order.
    std::vector<CXmlElement> GetChildElements() const;
    CXmlElement AddChildElement(TextView name);

private:
    friend class CXmlDocument;
    explicit CXmlElement(pugi::xml_node_struct* node) : node_(node) {}

    pugi::xml_node_struct* node_;
};

/// A small XML document kept whole. It is always written as UTF-8.
class CXmlDocument {
public:
    CXmlDocument();
    ~CXmlDocument();

    /// A document that is missing or not well-formed gives false and leaves this one empty.
    [[nodiscard]] bool LoadFile(TextView path);
    [[nodiscard]] bool LoadBytes(std::string_view bytes);
    /// A failed save leaves the old file as it was.
    [[nodiscard]] bool SaveFile(TextView path) const;

    /// The markup without a declaration, entities as they are in a file; empty for an empty document.
    CString GetXmlString() const;
    /// An empty document gets a root here, to be named with `SetElementName`.
    CXmlElement GetElementRoot() const;

private:
    std::unique_ptr<pugi::xml_document> document_;
};

/// The text that a piece of markup stands for: "A&amp;B&#10;" gives "A&B\n". Unknown entities stay.
CString DecodeXmlEntities(TextView markup);

}  // namespace ledgerbridge

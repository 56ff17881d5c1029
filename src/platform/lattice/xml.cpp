/*
 * Wraps pugixml behind handles that hold a bare node pointer, which keeps pugixml out of the
 * header. Each method of an element rebuilds a `pugi::xml_node` from that pointer and converts
 * between the platform's strings and UTF-8. Files are loaded through `LoadBytes`, while `SaveFile`
 * and `GetXmlString` share `Markup`.
 */
#include "platform/lattice/xml.h"

#include <pugixml.hpp>
#include <sstream>

#include "platform/lattice/convert.h"
#include "platform/lattice/files.h"

namespace ledgerbridge {
namespace {

using Node = pugi::xml_node;

/// An element that holds only blanks keeps them.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

std::string Markup(const pugi::xml_document& document) {
    std::ostringstream out;
    // The declaration is left out here because `SaveFile` puts its own in front.
    document.save(out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return std::move(out).str();
}

}  // namespace

CString CXmlElement::GetElementName() const {
    return CString::FromUtf8(Node(node_).name());
}

void CXmlElement::SetElementName(TextView name) {
    Node(node_).set_name(ToUtf8(name).c_str());
}

CString CXmlElement::GetAttrValue(TextView name, TextView fallback) const {
    const pugi::xml_attribute attribute = Node(node_).attribute(ToUtf8(name).c_str());
    // An attribute that is present but empty gives the empty text, not the fallback.
    return attribute ? CString::FromUtf8(attribute.value()) : CString(fallback);
}

int CXmlElement::GetIntAttr(TextView name, int fallback) const {
    const CString text = GetAttrValue(name);
    return text.IsEmpty() ? fallback : CStringToolkit::StrToIntW(text);
}

void CXmlElement::AddAttrValue(TextView name, TextView value) {
    Node(node_).append_attribute(ToUtf8(name).c_str()).set_value(ToUtf8(value).c_str());
}

CString CXmlElement::GetText() const {
    // Takes the first text or CDATA child only; text that follows a child element is not included.
    return CString::FromUtf8(Node(node_).text().get());
}

void CXmlElement::SetText(TextView text) {
    Node(node_).text().set(ToUtf8(text).c_str());
}

std::vector<CXmlElement> CXmlElement::GetChildElements() const {
    std::vector<CXmlElement> elements;
    for (const Node child : Node(node_).children()) {
        // Text is a node of its own in pugixml, so it has to be passed over here.
        if (child.type() == pugi::node_element) elements.push_back(CXmlElement(child.internal_object()));
    }
    return elements;
}

CXmlElement CXmlElement::AddChildElement(TextView name) {
    return CXmlElement(Node(node_).append_child(ToUtf8(name).c_str()).internal_object());
}

CXmlDocument::CXmlDocument() : document_(std::make_unique<pugi::xml_document>()) {}

// The destructor needs `pugi::xml_document` complete, which it is only here.
CXmlDocument::~CXmlDocument() = default;

bool CXmlDocument::LoadFile(TextView path) {
    // A missing file becomes empty input, which the parser refuses for want of a root element.
    return LoadBytes(ReadFileBytes(path).value_or(""));
}

bool CXmlDocument::LoadBytes(std::string_view bytes) {
    if (document_->load_buffer(bytes.data(), bytes.size(), kParseOptions)) return true;
    // A failed parse can leave the nodes it had read up to the error.
    document_->reset();
    return false;
}

bool CXmlDocument::SaveFile(TextView path) const {
    return WriteFileBytes(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + Markup(*document_));
}

CString CXmlDocument::GetXmlString() const {
    return CString::FromUtf8(Markup(*document_));
}

CXmlElement CXmlDocument::GetElementRoot() const {
    const Node root = document_->document_element();
    // The added root stays in the document, so a second call finds it instead of adding another.
    // `const` does not reach through the pointer, which is why this compiles.
    return CXmlElement((root ? root : document_->append_child("root")).internal_object());
}

CString DecodeXmlEntities(TextView markup) {
    CXmlDocument document;
    // Escaping "<" keeps tags in the markup as plain text, and the wrapper gives the parser its
    // one root: "a<b&amp;c" comes out as "a<b&c".
    const CString wrapped = L"<text>" + CString(markup).Replaced(L"<", L"&lt;").str() + L"</text>";
    return document.LoadBytes(wrapped.ToUtf8()) ? document.GetElementRoot().GetText() : CString(markup);
}

}  // namespace ledgerbridge

/*
 * Adds number parsing and child lists to XML elements, with the fallback standing in for a missing
 * or empty attribute.
 */
#include "platform/lattice/xmdx.h"

#include "platform/lattice/convert.h"

namespace ledgerbridge {

double CXmdxElmReader::GetDoubleAttr(TextView name, double fallback) const {
    const CString text = GetTextAttr(name);
    return text.IsEmpty() ? fallback : CStringToolkit::StrToDouble(text);
}

std::vector<CXmdxElmReader> CXmdxElmReader::GetChildElements() const {
    const std::vector<CXmlElement> children = element_.GetChildElements();
    // The range constructor converts each element explicitly, as the `explicit` constructor of
    // `CXmdxElmReader` demands.
    return std::vector<CXmdxElmReader>(children.begin(), children.end());
}

}  // namespace ledgerbridge

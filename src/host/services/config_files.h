#pragma once

#include <functional>
#include <vector>

#include "platform/lattice/xml.h"

namespace ledgerbridge::host {

/// Hands `read` each child of the root of each .xml file in the folder, files in the order of their names.
/// Throws for a file that is not well-formed: a mistyped configuration must not pass for an empty one.
void ReadConfigFolder(TextView folder, const std::function<void(const CXmlElement&)>& read);

/// The trimmed words of an attribute, separated by commas.
std::vector<CString> ListAttribute(const CXmlElement& element, TextView name);

}  // namespace ledgerbridge::host

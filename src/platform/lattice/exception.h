#pragma once

#include <stdexcept>

#include "platform/lattice/cstring.h"

namespace ledgerbridge {

/// The core library's exception: a failure with a text for the user.
class CCoreException : public std::runtime_error {
public:
    explicit CCoreException(TextView message) : std::runtime_error(ToUtf8(message)) {}

    CString GetMessage() const { return CString::FromUtf8(what()); }
};

}  // namespace ledgerbridge

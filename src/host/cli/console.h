#pragma once

#include <iosfwd>

namespace ledgerbridge::host {

/// The streams of one run of the program, borrowed.
struct Console {
    std::ostream& out;
    std::ostream& err;
    /// Null when there is no terminal to ask.
    std::istream* prompt = nullptr;
};

}  // namespace ledgerbridge::host

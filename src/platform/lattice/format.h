/*
 * Lets {fmt} print the platform's strings by handing a `CString` to the wide string-view
 * formatter, so that width and precision specs work on it too.
 */
#pragma once

#include <fmt/xchar.h>

#include "platform/lattice/cstring.h"

template <>
struct fmt::formatter<ledgerbridge::CString, wchar_t> : fmt::formatter<fmt::wstring_view, wchar_t> {
    template <class Context>
    auto format(const ledgerbridge::CString& text, Context& context) const {
        return fmt::formatter<fmt::wstring_view, wchar_t>::format(text.str(), context);
    }
};

namespace ledgerbridge {

/// Fills the `{}` placeholders of `pattern`.
template <class... Args>
CString Format(TextView pattern, const Args&... args) {
    // The pattern is parsed at run time: one that does not fit its arguments throws
    // `fmt::format_error`.
    return fmt::vformat(fmt::wstring_view(pattern), fmt::make_wformat_args(args...));
}

}  // namespace ledgerbridge

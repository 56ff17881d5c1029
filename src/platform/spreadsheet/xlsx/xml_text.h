#pragma once

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// Values as XML spells them.

namespace ledgerbridge::spreadsheet::xlsx {

std::string_view Trimmed(std::string_view text);

/// Nothing unless the whole text, white space aside, is a finite number of that type.
template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    if (!text.empty() && (text.front() <= '+' || text.back() <= ' ')) {
        text = Trimmed(text);
        if (text.starts_with('+')) text.remove_prefix(1);
    }
    Number number{};
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc() || stop != end) return std::nullopt;
    if constexpr (std::is_floating_point_v<Number>) {
        if (!std::isfinite(number)) return std::nullopt;
    }
    return number;
}

inline bool IsTrue(std::string_view text) {
    return text == "1" || text == "true";
}

/// The serial number of an ISO 8601 date, time or both.
std::optional<double> ParseDate(std::string_view text, bool countsFrom1904);

/// The shortest digits that read back.
template <class Number>
void AppendNumber(std::string& out, Number number) {
    char digits[32];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
}

template <class Number>
std::string NumberText(Number number) {
    std::string text;
    AppendNumber(text, number);
    return text;
}

/// Appends the text with XML's own escapes.
void AppendEscaped(std::string& out, std::string_view text);
/// Appends ` name="value"`.
void AppendAttribute(std::string& out, std::string_view name, std::string_view value);

// What XML cannot carry, a workbook spells as "_x0007_". That holds for cell texts, formulas and names.

std::string DecodeText(std::string text);
std::string EncodeText(std::string_view text);
/// `EncodeText`, then `AppendEscaped`.
void AppendText(std::string& out, std::string_view text);

}  // namespace ledgerbridge::spreadsheet::xlsx

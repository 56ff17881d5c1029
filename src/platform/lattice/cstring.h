#pragma once

#include <compare>
#include <concepts>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ledgerbridge {

/// Borrowed text: what a function takes when it only reads. Literals and `CString`s convert to it.
using TextView = std::wstring_view;

/// The text type for every caption, key and path: a value type over `std::wstring`, one element per code
/// point. Comparisons are exact and nothing depends on the locale.
class CString {
public:
    static constexpr std::size_t npos = std::wstring::npos;

    CString() = default;
    CString(const wchar_t* text) : text_(text ? text : L"") {}
    CString(TextView text) : text_(text) {}
    CString(std::wstring text) : text_(std::move(text)) {}

    /// Malformed bytes become U+FFFD.
    static CString FromUtf8(std::string_view utf8);
    std::string ToUtf8() const;

    operator TextView() const noexcept { return text_; }
    const std::wstring& str() const noexcept { return text_; }
    const wchar_t* c_str() const noexcept { return text_.c_str(); }
    auto begin() const noexcept { return text_.begin(); }
    auto end() const noexcept { return text_.end(); }
    wchar_t operator[](std::size_t index) const { return text_[index]; }
    wchar_t& operator[](std::size_t index) { return text_[index]; }

    bool IsEmpty() const noexcept { return text_.empty(); }
    std::size_t GetLength() const noexcept { return text_.size(); }
    void Clear() noexcept { text_.clear(); }

    /// Position of the first `part` at or after `from`, or `npos`.
    std::size_t Find(TextView part, std::size_t from = 0) const noexcept { return text_.find(part, from); }
    bool Contains(TextView part) const noexcept { return Find(part) != npos; }
    bool StartsWith(TextView part) const noexcept { return text_.starts_with(part); }
    bool EndsWith(TextView part) const noexcept { return text_.ends_with(part); }
    /// Equality that ignores the case of ASCII letters.
    bool EqualsNoCase(TextView other) const noexcept;

    // Changed copies. Positions and counts beyond the end are clamped.
    [[nodiscard]] CString Left(std::size_t count) const;
    [[nodiscard]] CString Mid(std::size_t from, std::size_t count = npos) const;
    /// Every `from` replaced by `to`, left to right.
    [[nodiscard]] CString Replaced(TextView from, TextView to) const;
    /// Every `part` removed.
    [[nodiscard]] CString Without(TextView part) const { return Replaced(part, {}); }
    /// Every character that is in `characters` removed.
    [[nodiscard]] CString WithoutAnyOf(TextView characters) const;
    /// White space (the ideographic and the no-break space included) removed from both ends.
    [[nodiscard]] CString Trimmed() const;
    /// Characters that are in `characters` removed from both ends.
    [[nodiscard]] CString Trimmed(TextView characters) const;
    /// ASCII letters in lower case.
    [[nodiscard]] CString Lower() const;
    /// The pieces between separators, empty ones included; an empty text has none.
    [[nodiscard]] std::vector<CString> Split(wchar_t separator) const;

    CString& operator+=(TextView tail) {
        text_ += tail;
        return *this;
    }
    CString& operator+=(wchar_t tail) {
        text_ += tail;
        return *this;
    }

    friend CString operator+(CString head, TextView tail) { return std::move(head += tail); }
    friend bool operator==(const CString& a, TextView b) noexcept { return TextView(a) == b; }
    friend std::strong_ordering operator<=>(const CString& a, TextView b) noexcept {
        return TextView(a) <=> b;
    }
    // Exact matches keep `a == b` from being ambiguous with its own reversal.
    template <std::same_as<CString> T>
    friend bool operator==(const CString& a, const T& b) noexcept {
        return a.text_ == b.text_;
    }
    template <std::same_as<CString> T>
    friend std::strong_ordering operator<=>(const CString& a, const T& b) noexcept {
        return a.text_ <=> b.text_;
    }

private:
    std::wstring text_;
};

/// Writes the text as UTF-8.
std::ostream& operator<<(std::ostream& out, const CString& text);

std::string ToUtf8(TextView text);

CString Join(const std::vector<CString>& pieces, TextView separator);

/// Lets unordered containers with `CString` keys be searched with a `TextView`.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(TextView text) const noexcept { return std::hash<TextView>{}(text); }
};

}  // namespace ledgerbridge

template <>
struct std::hash<ledgerbridge::CString> : ledgerbridge::TextHash {};

#include "platform/lattice/cstring.h"

#include <algorithm>
#include <ostream>

namespace ledgerbridge {
namespace {

static_assert(sizeof(wchar_t) == 4, "a text element holds a whole code point");

constexpr char32_t kReplacement = 0xFFFD;
constexpr TextView kWhiteSpace = L" \t\r\n\v\f\u00A0\u3000";

bool IsAscii(wchar_t element) {
    return static_cast<char32_t>(element) < 0x80;
}

bool IsScalarValue(char32_t code) {
    return code < 0xD800 || (code > 0xDFFF && code <= 0x10FFFF);
}

wchar_t LowerAscii(wchar_t letter) {
    return letter >= L'A' && letter <= L'Z' ? letter + (L'a' - L'A') : letter;
}

/// Decodes the sequence that `lead` opened and moves `next` past it. A byte that does not continue the
/// sequence is left for the next character.
char32_t DecodeSequence(unsigned char lead, const char*& next, const char* end) {
    if (lead < 0xC2 || lead > 0xF4) return kReplacement;
    const int tail = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t code = lead & (0x3F >> tail);
    for (int i = 0; i < tail; ++i) {
        if (next == end || (*next & 0xC0) != 0x80) return kReplacement;
        code = code << 6 | (*next++ & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    return code >= kSmallest[tail] && IsScalarValue(code) ? code : kReplacement;
}

char32_t ScalarOf(wchar_t element) {
    const auto code = static_cast<char32_t>(element);
    return IsScalarValue(code) ? code : kReplacement;
}

int TailBytes(char32_t code) {
    return (code >= 0x80) + (code >= 0x800) + (code >= 0x10000);
}

}  // namespace

CString CString::FromUtf8(std::string_view utf8) {
    // Exact for well-formed input, so that Chinese text does not hold three times the room it needs.
    std::wstring text(std::ranges::count_if(utf8, [](char byte) { return (byte & 0xC0) != 0x80; }), L'\0');
    std::size_t length = 0;
    const char* const end = utf8.data() + utf8.size();
    for (const char* next = utf8.data(); next != end;) {
        const auto lead = static_cast<unsigned char>(*next++);
        if (length == text.size()) text += L'\0';  // Stray continuation bytes were not counted.
        text[length++] = static_cast<wchar_t>(lead < 0x80 ? lead : DecodeSequence(lead, next, end));
    }
    return text;
}

std::string ToUtf8(TextView text) {
    std::size_t size = text.size();
    for (const wchar_t element : text) {
        if (!IsAscii(element)) size += TailBytes(ScalarOf(element));
    }

    std::string utf8(size, '\0');
    char* out = utf8.data();
    for (const wchar_t element : text) {
        if (IsAscii(element)) {
            *out++ = static_cast<char>(element);
            continue;
        }
        static constexpr char32_t kLeadMarks[] = {0, 0xC0, 0xE0, 0xF0};
        const char32_t code = ScalarOf(element);
        const int tail = TailBytes(code);
        *out++ = static_cast<char>(kLeadMarks[tail] | code >> (6 * tail));
        for (int i = tail - 1; i >= 0; --i) *out++ = static_cast<char>(0x80 | (code >> (6 * i) & 0x3F));
    }
    return utf8;
}

std::string CString::ToUtf8() const {
    return ledgerbridge::ToUtf8(text_);
}

bool CString::EqualsNoCase(TextView other) const noexcept {
    return std::ranges::equal(text_, other, {}, LowerAscii, LowerAscii);
}

CString CString::Left(std::size_t count) const {
    return text_.substr(0, count);
}

CString CString::Mid(std::size_t from, std::size_t count) const {
    return text_.substr(std::min(from, text_.size()), count);
}

CString CString::Replaced(TextView from, TextView to) const {
    if (from.empty()) return *this;
    std::wstring result;
    std::size_t done = 0;
    for (std::size_t hit = Find(from); hit != npos; hit = Find(from, done)) {
        result.append(text_, done, hit - done).append(to);
        done = hit + from.size();
    }
    return std::move(result.append(text_, done));
}

CString CString::WithoutAnyOf(TextView characters) const {
    std::wstring result = text_;
    std::erase_if(result, [characters](wchar_t element) { return characters.find(element) != npos; });
    return result;
}

CString CString::Trimmed() const {
    return Trimmed(kWhiteSpace);
}

CString CString::Trimmed(TextView characters) const {
    const std::size_t first = text_.find_first_not_of(characters);
    if (first == npos) return {};
    return text_.substr(first, text_.find_last_not_of(characters) - first + 1);
}

CString CString::Lower() const {
    std::wstring result = text_;
    std::ranges::transform(result, result.begin(), LowerAscii);
    return result;
}

std::vector<CString> CString::Split(wchar_t separator) const {
    std::vector<CString> pieces;
    if (IsEmpty()) return pieces;
    for (std::size_t from = 0; from <= text_.size();) {
        const std::size_t end = std::min(text_.find(separator, from), text_.size());
        pieces.emplace_back(text_.substr(from, end - from));
        from = end + 1;
    }
    return pieces;
}

std::ostream& operator<<(std::ostream& out, const CString& text) {
    return out << text.ToUtf8();
}

CString Join(const std::vector<CString>& pieces, TextView separator) {
    CString joined;
    for (const CString& piece : pieces) {
        if (&piece != &pieces.front()) joined += separator;
        joined += piece;
    }
    return joined;
}

}  // namespace ledgerbridge

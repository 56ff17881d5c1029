#include "platform/lattice/convert.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string_view>

namespace ledgerbridge {
namespace {

/// Room for any double written out in full.
constexpr std::size_t kNumberRoom = 400;
/// The decimal digits that survive a trip through a double.
constexpr int kReliableDigits = 15;
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

std::wstring Widen(const char* first, const char* last) {
    return {first, last};
}

bool IsDigit(wchar_t element) {
    return element >= L'0' && element <= L'9';
}

/// The text from its first digit or minus sign on, when only white space and a plus sign come before.
TextView FromNumberStart(TextView text) {
    text.remove_prefix(std::min(text.find_first_not_of(L" \t\r\n\v\f\u00A0\u3000"), text.size()));
    if (text.starts_with(L'+') && !text.starts_with(L"+-")) text.remove_prefix(1);
    return text;
}

/// The value cut to the digits a spreadsheet shows, which drops the error of binary arithmetic.
double AsRead(double value) {
    char digits[kNumberRoom];
    const char* end =
        std::to_chars(digits, std::end(digits), value, std::chars_format::scientific, kReliableDigits - 1)
            .ptr;
    std::from_chars(digits, end, value);
    return value;
}

}  // namespace

namespace DataConvert {

CString Float2Text(double value, int places, bool padZeros) {
    if (!std::isfinite(value)) value = 0;
    if (places >= 0) value = FloatRound2(value, places);
    if (value == 0) value = 0;  // Drops the sign of a negative zero.

    char digits[kNumberRoom];
    std::wstring text =
        Widen(digits, std::to_chars(digits, std::end(digits), value, std::chars_format::fixed).ptr);
    if (padZeros && places > 0) {
        if (text.find(L'.') == text.npos) text += L'.';
        text.resize(text.find(L'.') + 1 + places, L'0');
    }
    return text;
}

CString Long2Text(long long value) {
    char digits[kNumberRoom];
    return Widen(digits, std::to_chars(digits, std::end(digits), value).ptr);
}

CString Bool2Text(bool value) {
    return value ? L"true" : L"false";
}

double FloatRound2(double value, int places) {
    if (places < 0 || places > kReliableDigits) return value;
    const double scale = kPowersOfTen[places];
    double scaled = std::abs(value) * scale;
    if (!(scaled < 0x1p53)) return value;  // No digits are left to round, or it is not a number.

    // Only next to a half can the error of binary arithmetic decide the direction.
    const double offHalf = std::abs(scaled - std::floor(scaled) - 0.5);
    if (offHalf < scaled * 1e-14 && scaled < 1e14) scaled = AsRead(scaled);
    const double rounded = std::round(scaled) / scale;
    return value < 0 && rounded != 0 ? -rounded : rounded;
}

double Settled(double value, double size) {
    constexpr int kKeptDigits = 13;
    int places = kKeptDigits;
    while (places > 0 && std::abs(size) > kPowersOfTen[kKeptDigits - places]) --places;
    return FloatRound2(value, places);
}

bool FloatEqual(double a, double b, int places) {
    const double tolerance = places < 0 ? 1e-9 : 0.5 / kPowersOfTen[std::min(places, kReliableDigits)];
    return std::abs(a - b) < tolerance;
}

}  // namespace DataConvert

namespace CStringToolkit {

double StrToDouble(TextView text) {
    char digits[kNumberRoom];
    char* end = digits;
    for (const wchar_t element : FromNumberStart(text).substr(0, kNumberRoom)) {
        if (!IsDigit(element) && TextView(L".-+eE").find(element) == TextView::npos) break;
        *end++ = static_cast<char>(element);
    }
    double value = 0;  // Stays when there is no number, or one beyond the range of a double.
    std::from_chars(digits, end, value);
    return value;
}

std::optional<double> ParseNumber(TextView text) {
    const std::string digits = CString(FromNumberStart(text)).Trimmed().ToUtf8();
    const char* last = digits.data() + digits.size();
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), last, value);
    if (error != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

CString DblToStr(double value) {
    return DataConvert::Float2Text(AsRead(value));
}

int StrToIntW(TextView text) {
    text = FromNumberStart(text);
    const bool negative = text.starts_with(L'-');
    long long magnitude = 0;
    for (const wchar_t element : text.substr(negative ? 1 : 0)) {
        if (!IsDigit(element) || magnitude > INT_MAX) break;
        magnitude = magnitude * 10 + (element - L'0');
    }
    return static_cast<int>(std::clamp<long long>(negative ? -magnitude : magnitude, INT_MIN, INT_MAX));
}

}  // namespace CStringToolkit

}  // namespace ledgerbridge

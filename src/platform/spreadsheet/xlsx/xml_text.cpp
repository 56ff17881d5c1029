/*
 * Converts between the text in a workbook's XML and plain values: dates and times to serial
 * numbers, and strings to and from their escaped form. Two layers of escaping meet here.
 * DecodeText and EncodeText handle the workbook's own "_xHHHH_" form, both by way of
 * LeadingEscape, while AppendEscaped writes XML's entities; AppendText applies the first and then
 * the second. The functions share no state, and the date parsers answer malformed input with
 * nothing instead of throwing.
 */
#include "platform/spreadsheet/xlsx/xml_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "platform/lattice/cstring.h"

namespace ledgerbridge::spreadsheet::xlsx {
namespace {

constexpr std::size_t kEscapeLength = std::string_view("_x0000_").size();

/// The UTF-16 unit of the escape with which `text` begins.
std::optional<wchar_t> LeadingEscape(std::string_view text) {
    // The checks on length and both ends leave exactly four characters for the number. In
    // "_x00G1_" the conversion stops at "G", short of `end`, so that is plain text.
    if (text.size() < kEscapeLength || !text.starts_with("_x") || text[kEscapeLength - 1] != '_')
        return std::nullopt;
    unsigned unit = 0;
    const char* const end = text.data() + kEscapeLength - 1;
    if (std::from_chars(text.data() + 2, end, unit, 16).ptr != end) return std::nullopt;
    return static_cast<wchar_t>(unit);
}

/// Days since the epoch of "2024-02-29".
std::optional<double> ParseDay(std::string_view text, bool countsFrom1904) {
    using namespace std::chrono;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto field = [&](std::size_t at, std::size_t size) {
        return ParseNumber<unsigned>(text.substr(at, size)).value_or(0);
    };
    const year_month_day date{year(static_cast<int>(field(0, 4))), month(field(5, 2)), day(field(8, 2))};
    // Turns down days that the calendar lacks, such as 30 February.
    if (!date.ok()) return std::nullopt;
    // Counting from 30 December 1899 makes 1 March 1900 day 61. The day before it, 28 February,
    // comes to 60 and is lowered to 59, which leaves 60 for the day that never was. In the 1904
    // system, 1 January 1904 is 0.
    const auto serial = (sys_days(date) - sys_days(countsFrom1904 ? 1904y / 1 / 1 : 1899y / 12 / 30)).count();
    // Excel counts a 29 February 1900 that never was.
    const bool beforeLeapDay = !countsFrom1904 && serial > 0 && date < 1900y / 3 / 1;
    return static_cast<double>(serial - beforeLeapDay);
}

/// The fraction of a day of "13:05" or "13:05:09.5".
std::optional<double> ParseTime(std::string_view text) {
    if (text.size() < 5 || text[2] != ':') return std::nullopt;
    const auto hours = ParseNumber<unsigned>(text.substr(0, 2));
    const auto minutes = ParseNumber<unsigned>(text.substr(3, 2));
    const auto seconds = text.size() > 5 ? ParseNumber<double>(text.substr(6)) : 0.0;
    if (!hours || !minutes || !seconds) return std::nullopt;
    // "13:05:09.5" gives (785 * 60 + 9.5) / 86400, about 0.5452.
    return ((*hours * 60 + *minutes) * 60 + *seconds) / 86'400;
}

}  // namespace

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kWhiteSpace = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    // A blank text has to leave here, since the subtraction below needs a first character that is
    // not white space.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

// Takes a day, a time or both around a "T": "2024-02-29T12:00" gives 45351.5 in the 1900 system,
// and "T12:00" gives 0.5. A final "Z" is dropped without any shift of the hour.
std::optional<double> ParseDate(std::string_view text, bool countsFrom1904) {
    if (text.ends_with('Z')) text.remove_suffix(1);
    const std::size_t mark = text.find('T');
    if (mark == std::string_view::npos) {
        return text.find(':') == std::string_view::npos ? ParseDay(text, countsFrom1904) : ParseTime(text);
    }
    const auto day = mark == 0 ? 0.0 : ParseDay(text.substr(0, mark), countsFrom1904);
    const auto time = ParseTime(text.substr(mark + 1));
    if (!day || !time) return std::nullopt;
    return *day + *time;
}

void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\r':
                // An XML parser turns a bare carriage return into a line feed; a character
                // reference comes through intact.
                out += "&#13;";
                break;
            default:
                out += c;
        }
    }
}

void AppendAttribute(std::string& out, std::string_view name, std::string_view value) {
    out.append(" ").append(name).append("=\"");
    AppendEscaped(out, value);
    out += '"';
}

std::string DecodeText(std::string text) {
    if (text.find("_x") == std::string::npos) return text;
    std::string decoded;
    for (std::string_view rest = text; !rest.empty();) {
        auto code = LeadingEscape(rest);
        if (!code) {
            decoded += rest.front();
            // Moves on by one byte only, so that in "__x0041_" the second underscore can still
            // open an escape.
            rest.remove_prefix(1);
            continue;
        }
        rest.remove_prefix(kEscapeLength);
        const wchar_t low = LeadingEscape(rest).value_or(0);
        if ((*code & 0xFC00) == 0xD800 && (low & 0xFC00) == 0xDC00) {
            // Characters beyond U+FFFF are spelled as two escapes. For "_xD83D__xDE00_" this adds
            // 0x3D << 10 and 0x200 to 0x10000, which is U+1F600. Without a second escape `low` is
            // 0, and the first unit is decoded alone.
            code = 0x10000 + ((*code & 0x3FF) << 10 | (low & 0x3FF));
            rest.remove_prefix(kEscapeLength);
        }
        decoded += ToUtf8({&*code, 1});
    }
    return decoded;
}

// Escapes an underscore that would seem to open an escape, so "_x0041_" becomes "_x005F_x0041_".
// DecodeText turns the first seven characters back into "_" and does not look at its own output
// again, which restores the text.
std::string EncodeText(std::string_view text) {
    std::string encoded;
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.front());
        const bool isControl = byte < ' ' && byte != '\t' && byte != '\n' && byte != '\r';
        // "_x0041" and an escape would read as an escape too, so the closing "_" is not waited for.
        const bool mimicsEscape =
            byte == '_' && LeadingEscape(std::string(text.substr(0, kEscapeLength - 1)) + '_');
        if (text.starts_with("\uFFFE") || text.starts_with("\uFFFF")) {
            encoded += text.starts_with("\uFFFE") ? "_xFFFE_" : "_xFFFF_";
            // Both characters take three bytes in UTF-8; the third goes with the common step at
            // the end of the loop.
            text.remove_prefix(2);
        } else if (isControl || mimicsEscape) {
            encoded += fmt::format("_x{:04X}_", byte);
        } else {
            encoded += text.front();
        }
        text.remove_prefix(1);
    }
    return encoded;
}

void AppendText(std::string& out, std::string_view text) {
    // 0xBF is the middle byte of U+FFFE and U+FFFF. Other characters contain it too, which merely
    // sends the text through EncodeText to come back unchanged.
    const auto mayNeedEncoding = [](unsigned char byte) { return byte < ' ' || byte == '_' || byte == 0xBF; };
    if (std::ranges::any_of(text, mayNeedEncoding)) return AppendEscaped(out, EncodeText(text));
    AppendEscaped(out, text);
}

}  // namespace ledgerbridge::spreadsheet::xlsx

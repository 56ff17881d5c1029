#include "host/cli/command.h"

#include <algorithm>
#include <cstdint>

#include "platform/basewerk/enums.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/exception.h"
#include "platform/lattice/files.h"
#include "platform/lattice/format.h"
#include "platform/spreadsheet/workbooks.h"

namespace ledgerbridge::host {

bool IsWorkbook(TextView path) {
    return TextToRptDataType(CFileToolkit::LowerExtension(path)) != RptDataType::Other;
}

namespace {

struct CharacterRange {
    char32_t first;
    char32_t last;
};

/// The format characters of Unicode (zero-width spaces and joiners, bidirectional marks and overrides, the
/// byte-order mark, tags), and the line and paragraph separators: none shows, or it reorders the text around
/// it.
constexpr CharacterRange kInvisible[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

bool IsControl(char32_t element) {
    return element < U' ' || (element >= U'\x7F' && element <= U'\x9F');
}

bool IsInvisible(char32_t element) {
    return std::ranges::any_of(kInvisible, [element](const CharacterRange& range) {
        return element >= range.first && element <= range.last;
    });
}

}  // namespace

void RefuseHiddenCharacters(const CString& name, TextView what) {
    for (std::size_t at = 0; at < name.GetLength(); ++at) {
        const auto element = static_cast<char32_t>(name[at]);
        const bool control = IsControl(element);
        if (!control && !IsInvisible(element)) continue;
        throw CCoreException(Format(L"{} cannot hold {} characters: U+{:04X} at character {}", what,
                                    control ? L"control" : L"invisible format",
                                    static_cast<std::uint32_t>(element), at + 1));
    }
}

CString BidderName(const CString& typed) {
    const CString name = typed.Trimmed();
    if (name.IsEmpty()) throw CCoreException(L"a bidder's name cannot be empty");
    if (name == L"." || name == L"..") throw CCoreException(L"\"" + name + L"\" is no bidder's name");
    RefuseHiddenCharacters(name, L"a bidder's name");
    return name;
}

void RequireRoomForColumns(const CString& target, std::size_t columns, TextView report) {
    const auto room = static_cast<std::size_t>(spreadsheet::MostColumnsFor(target));
    if (columns <= room) return;
    throw CCoreException(
        Format(L"{} needs {} columns for these bids, and a sheet of an {} file holds {}: "
               L"write it to an .xlsx file",
               report, columns, CFileToolkit::LowerExtension(target), room));
}

CString Arguments::File(std::string_view name) const {
    const CString path = Get(name);
    if (!CFileToolkit::FileExist(path)) throw CCoreException(L"there is no file " + path);
    return path;
}

int Arguments::Count(std::string_view name, int fallback, int most) const {
    if (!Has(name)) return fallback;
    const int count = CStringToolkit::StrToIntW(Get(name));
    if (count < 1 || count > most || DataConvert::Long2Text(count) != Get(name)) {
        throw CCoreException(CString::FromUtf8(name) + L" takes a whole number from 1 to " +
                             DataConvert::Long2Text(most));
    }
    return count;
}

}  // namespace ledgerbridge::host

/*
 * Holds the checks that commands run on user input before any work starts: the kind of a file, the
 * characters of a name, the width of a sheet, and arguments that must be an existing file or a
 * whole number. The workbook test only answers; the others throw `CCoreException` with a message
 * meant for the user, so a command can call them in sequence and let the first failure end it.
 */
#include "host/cli/command.h"

#include <algorithm>
#include <cstdint>

#include "platform/basewerk/enums.h"
#include "platform/basewerk/toolkit.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/exception.h"
#include "platform/lattice/files.h"
#include "platform/lattice/format.h"
#include "platform/spreadsheet/workbooks.h"

namespace ledgerbridge::host {

// Only the path's text counts and nothing is opened, so this also serves for a target that does
// not exist yet.
bool IsWorkbook(TextView path) {
    return TextToRptDataType(CFileToolkit::LowerExtension(path)) != RptDataType::Other;
}

namespace {

// Covers the range below the space, and U+007F to U+009F; the space itself passes.
bool IsControl(char32_t element) {
    return element < U' ' || (element >= U'\x7F' && element <= U'\x9F');
}

}  // namespace

void RefuseHiddenCharacters(const CString& name, TextView what) {
    for (std::size_t at = 0; at < name.GetLength(); ++at) {
        const auto element = static_cast<char32_t>(name[at]);
        const bool control = IsControl(element);
        if (!control && !CCommToolkit::IsInvisibleChar(name[at])) continue;
        // Positions count from 1 for the reader: a tab as the second character is reported as
        // U+0009 at character 2.
        throw CCoreException(Format(L"{} cannot hold {} characters: U+{:04X} at character {}", what,
                                    control ? L"control" : L"invisible format",
                                    static_cast<std::uint32_t>(element), at + 1));
    }
}

CString BidderName(const CString& typed) {
    // Trimming comes first, so that a name of blanks alone is caught as empty below.
    const CString name = typed.Trimmed();
    if (name.IsEmpty()) throw CCoreException(L"a bidder's name cannot be empty");
    if (name == L"." || name == L"..") throw CCoreException(L"\"" + name + L"\" is no bidder's name");
    RefuseHiddenCharacters(name, L"a bidder's name");
    return name;
}

void RequireRoomForColumns(const CString& target, std::size_t columns, TextView report) {
    // The limit follows from the target's extension. Exactly `room` columns still pass.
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
    // The fallback is returned as it is, without a check against `most`.
    if (!Has(name)) return fallback;
    const int count = CStringToolkit::StrToIntW(Get(name));
    // Turning the number back into text and comparing refuses any other spelling: "007" gives 7,
    // whose text "7" differs.
    if (count < 1 || count > most || DataConvert::Long2Text(count) != Get(name)) {
        throw CCoreException(CString::FromUtf8(name) + L" takes a whole number from 1 to " +
                             DataConvert::Long2Text(most));
    }
    return count;
}

}  // namespace ledgerbridge::host

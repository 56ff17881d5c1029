#include "host/cli/command.h"

#include <algorithm>

#include "platform/basewerk/enums.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/exception.h"
#include "platform/lattice/files.h"

namespace ledgerbridge::host {

bool IsWorkbook(TextView path) {
    return TextToRptDataType(CFileToolkit::LowerExtension(path)) != RptDataType::Other;
}

CString BidderName(const CString& typed) {
    const CString name = typed.Trimmed();
    if (name.IsEmpty()) throw CCoreException(L"a bidder's name cannot be empty");
    if (name == L"." || name == L"..") throw CCoreException(L"\"" + name + L"\" is no bidder's name");
    const bool control = std::ranges::any_of(
        name, [](wchar_t element) { return element < L' ' || (element >= L'\x7F' && element <= L'\x9F'); });
    if (control) throw CCoreException(L"a bidder's name cannot hold control characters");
    return name;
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

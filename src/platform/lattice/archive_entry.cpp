#include "platform/lattice/archive_entry.h"

#include <iconv.h>

#include <string>
#include <vector>

namespace ledgerbridge {
namespace {

std::optional<std::string> GbkToUtf8(std::string gbk) {
    const iconv_t converter = iconv_open("UTF-8", "GB18030");
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;

    std::string utf8(gbk.size() * 2, '\0');
    char* in = gbk.data();
    char* out = utf8.data();
    std::size_t inLeft = gbk.size();
    std::size_t outLeft = utf8.size();
    iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    if (inLeft != 0) return std::nullopt;
    return utf8.substr(0, utf8.size() - outLeft);
}

}  // namespace

CString DecodeEntryName(std::string_view bytes) {
    CString name = CString::FromUtf8(bytes);
    if (name.ToUtf8() == bytes) return name;
    const std::optional<std::string> utf8 = GbkToUtf8(std::string(bytes));
    return utf8 ? CString::FromUtf8(*utf8) : name;
}

std::optional<CString> ContainedPath(TextView entryName) {
    const CString name = CString(entryName).Replaced(L"\\", L"/");
    const bool hasDrive = name.Find(L":/") == 1 && name[0] <= L'z';
    if (name.StartsWith(L"/") || hasDrive) return std::nullopt;

    std::vector<CString> parts;
    for (CString& part : name.Split(L'/')) {
        if (part == L"..") return std::nullopt;
        if (!part.IsEmpty() && part != L".") parts.push_back(std::move(part));
    }
    return Join(parts, L"/");
}

}  // namespace ledgerbridge

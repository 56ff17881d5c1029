/*
 * Makes cell formats on demand and keeps them under a text key, so that equal requests share one
 * format. The named formats enter the same map that GetFormat searches, so they have to be entered
 * first; a name asked for earlier would get a plain data format.
 */
#include "plugin/export/excel/format_cache.h"

#include "platform/lattice/format.h"
#include "plugin/export/excel/styles.h"

namespace ledgerbridge {
namespace {

using spreadsheet::AlignH;

CString KeyText(const CellFormatKey& key) {
    // The default key with the name "A" gives "A201": alignment 2, no yellow fill, and 1 because
    // the font is not red.
    return Format(L"{}{}{:d}{:d}", key.name, key.align, !key.noFill, !key.redFont);
}

AlignH Alignment(int code) {
    constexpr AlignH kByCode[] = {AlignH::Left, AlignH::Left, AlignH::Center, AlignH::Right};
    return code >= 0 && code < std::ssize(kByCode) ? kByCode[code] : AlignH::General;
}

}  // namespace

void CFormatCache::InitNamedFormats() {
    for (const auto& [name, format] : AddNamedFormats(book_, StyleSet::Headings)) {
        formats_[KeyText({name})] = format;
    }
}

spreadsheet::Format* CFormatCache::GetFormat(const CellFormatKey& key) {
    spreadsheet::Format*& format = formats_[KeyText(key)];
    if (!format) format = CreateDataFormat(key);
    return format;
}

spreadsheet::Format* CFormatCache::CreateDataFormat(const CellFormatKey& key) {
    spreadsheet::CellStyle style;
    style.size = kDataFontSize;
    style.horizontal = Alignment(key.align);
    style.vertical = spreadsheet::AlignV::Center;
    style.border = true;
    if (!key.noFill) style.fill = spreadsheet::Color::Yellow;
    if (key.redFont) style.fontColor = spreadsheet::Color::Red;
    return AddFormat(book_, style);
}

}  // namespace ledgerbridge

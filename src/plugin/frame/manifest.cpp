#include "platform/corvane/manifest.h"

#include <algorithm>
#include <array>
#include <bit>

namespace ledgerbridge {

namespace {

static_assert(std::endian::native == std::endian::little, "the manifest is UTF-16LE");

template <std::size_t Size>
constexpr std::array<char16_t, Size - 1> WithoutTerminator(const char16_t (&text)[Size]) {
    std::array<char16_t, Size - 1> units{};
    std::copy_n(text, units.size(), units.begin());
    return units;
}

/// The host reads this from the library's file, to learn which activator to ask `createObject` for.
[[gnu::used, gnu::section(CORVANE_MANIFEST_SECTION)]] constexpr auto kManifest = WithoutTerminator(
    u"\uFEFF<corvane>  \r\n"
    u"  <Manifest>\r\n"
    u"    <Bundle-Name>qalvey osgi ledgerbridge</Bundle-Name>\r\n"
    u"    <Bundle-SymbolicName>qalvey.osgi.plugin.ledgerbridge</Bundle-SymbolicName>\r\n"
    u"    <Bundle-Version>1.0.0.1</Bundle-Version>\r\n"
    u"    <Bundle-Activator>qalvey.osgi.ledgerbridge.cledgerbridgebundleactivator</Bundle-Activator>\r\n"
    u"  </Manifest>\r\n"
    u"</corvane>\r\n");

}  // namespace

}  // namespace ledgerbridge

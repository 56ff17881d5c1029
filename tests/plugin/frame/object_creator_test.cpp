/*
 * Checks in which order an ObjectCreator tries its two sources: the factories registered in this
 * program and a library loader, whose place OtherLibrary takes here. A Thing carries its origin as
 * text, so the result tells which source made it. Factories are added through a static call and
 * serve the creators built afterwards.
 */
#include "plugin/frame/object_creator.h"

#include <gtest/gtest.h>

namespace ledgerbridge {
namespace {

struct Thing {
    virtual ~Thing() = default;
    CString origin = L"local";
};

struct Unmakeable : Thing {
    Unmakeable() { throw FrameworkException(L"refused"); }
};

template <class Base>
struct OtherLibrary {
    static Base* createObject(const CString& path, const CString& dllName, const CString& /*key*/) {
        auto* made = new Base;
        made->origin = path + dllName;
        return made;
    }
};

using Creator = ObjectCreator<Thing, OtherLibrary>;

CString OriginOf(const Creator& creator, const CString& key) {
    const std::unique_ptr<Thing> thing(creator.createObject(key));
    return thing ? thing->origin : L"nothing";
}

TEST(ObjectCreator, TurnsToAnotherLibraryOnlyWhenOneIsNamed) {
    // Replaced by the next line: if the first factory for a key were kept, "good" would throw.
    Creator::addFactory(L"good", std::make_unique<Factory<Thing, Unmakeable>>());
    Creator::addFactory(L"good", std::make_unique<Factory<Thing, Thing>>());
    Creator::addFactory(L"failing", std::make_unique<Factory<Thing, Unmakeable>>());
    Creator::addFactory(L"empty", nullptr);

    const Creator localOnly;
    EXPECT_EQ(OriginOf(localOnly, L"good"), L"local");
    EXPECT_EQ(OriginOf(localOnly, L"empty"), L"nothing");
    EXPECT_THROW(OriginOf(localOnly, L"failing"), FrameworkException);

    const Creator localFirst(true, L"lib/", L"other");
    EXPECT_EQ(OriginOf(localFirst, L"good"), L"local");
    EXPECT_EQ(OriginOf(localFirst, L"unknown"), L"lib/other");
    // The local factory throws here too, but with a library named the creator turns to it instead
    // of letting the exception out.
    EXPECT_EQ(OriginOf(localFirst, L"failing"), L"lib/other");

    // False leaves out the local factories, although "good" has a working one.
    EXPECT_EQ(OriginOf(Creator(false, L"lib/", L"other"), L"good"), L"lib/other");
}

}  // namespace
}  // namespace ledgerbridge

/*
 * Loads the built plugin library and checks it from outside: its manifest bytes, its start under a
 * framework, its log output and its exported factory function. The fixture gathers log lines in
 * log_ through a static sink, which also receives what the library logs while it is being loaded
 * and unloaded. Whether the library is mapped is asked of the system's loader, so a real unload
 * can be told from a mere release.
 */
#include <dlfcn.h>
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "api/report_service.h"
#include "host/installation.h"
#include "platform/corvane/framework.h"
#include "platform/corvane/logging.h"
#include "platform/corvane/manifest.h"
#include "platform/corvane/shared_library.h"
#include "platform/lattice/files.h"
#include "platform/lattice/format.h"

// The built library, as a host sees it.

namespace ledgerbridge {
namespace {

using host::PluginPath;
using testing::Contains;
using testing::ElementsAre;
using testing::Pair;
using testing::UnorderedElementsAre;

constexpr wchar_t kActivatorKey[] = L"qalvey.osgi.ledgerbridge.cledgerbridgebundleactivator";

bool IsMapped() {
    // RTLD_NOLOAD yields a handle only if the library is already resident, but that handle still
    // counts as a reference. Without the dlclose this probe would itself keep the library mapped.
    void* handle = dlopen(NativePath(PluginPath()).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

class Bundle : public testing::Test {
protected:
    Bundle() {
        LoggerFactory::setSink([this](TextView logger, LogLevel level, TextView message) {
            log_.push_back(Format(L"{} {} {}", logger, static_cast<int>(level), message).ToUtf8());
        });
    }
    // The sink captures this, so it has to be replaced before log_ is destroyed.
    ~Bundle() override { LoggerFactory::setSink({}); }

    std::vector<std::string> log_;
};

TEST_F(Bundle, CarriesItsManifestAsUtf16WithoutTerminator) {
    const std::string text =
        "<corvane>  \r\n  <Manifest>\r\n"
        "    <Bundle-Name>qalvey osgi ledgerbridge</Bundle-Name>\r\n"
        "    <Bundle-SymbolicName>qalvey.osgi.plugin.ledgerbridge</Bundle-SymbolicName>\r\n"
        "    <Bundle-Version>1.0.0.1</Bundle-Version>\r\n"
        "    <Bundle-Activator>qalvey.osgi.ledgerbridge.cledgerbridgebundleactivator</Bundle-Activator>\r\n"
        "  </Manifest>\r\n</corvane>\r\n";
    std::string bytes = "\xFF\xFE";
    // The text is pure ASCII, so its UTF-16LE form is each character followed by a zero byte: 'c'
    // becomes 63 00. The initializer list appends both bytes, where a C string would end at the
    // zero.
    for (const char letter : text) bytes += {letter, '\0'};

    EXPECT_EQ(corvane::ReadManifestBytes(PluginPath()), bytes);
    EXPECT_EQ(corvane::ReadManifest(PluginPath()).activator, kActivatorKey);
    EXPECT_FALSE(IsMapped());
}

TEST_F(Bundle, StartsOffersTheReportServiceAndIsReallyUnloadedAgainAndAgain) {
    for (int round = 0; round < 2; ++round) {
        {
            // Lives in a block of its own so that the service and then the framework are gone
            // before the mapping is checked again.
            corvane::Framework framework;
            framework.startBundle(PluginPath());
            EXPECT_TRUE(IsMapped());

            const auto service =
                framework.context().getService(L"qalvey.osgi.reportservice").cast<IReportService>();
            ASSERT_TRUE(service);
            EXPECT_NE(service->GetReportImport(), nullptr);
            EXPECT_NE(service->GetReportExport(), nullptr);
            EXPECT_THAT(*service->GetCaptionAliasMap(),
                        UnorderedElementsAre(Pair(CString(L"数量(含损耗)"), CString(L"数量")),
                                             Pair(CString(L"单价(含运杂费)"), CString(L"单价"))));
            // Filled beforehand to show that a successful check leaves the caller's text alone.
            CString error = L"earlier";
            EXPECT_TRUE(service->CheckClaryBook(nullptr, nullptr, error));
            EXPECT_EQ(error, L"earlier");
        }
        EXPECT_FALSE(IsMapped());
    }
}

TEST_F(Bundle, RegistersItsFactoryAtLoadAndTracesAttachAndDetach) {
    { const corvane::SharedLibrary library(PluginPath()); }

    const std::string key = ToUtf8(kActivatorKey);
    // The block above has already loaded and unloaded the library. ElementsAre fixes both the
    // order and the number of lines: the factory is registered before the attach message, and one
    // additional log line would fail the test.
    EXPECT_THAT(
        log_,
        ElementsAre(
            "ObjectCreation 3 [ObjectCreator#addFactory] Called, key: '" + key + "'",
            "ObjectCreation 3 [ObjectCreator#getInstanceMap] Called.",
            "ObjectCreation 3 [ObjectCreator#getInstanceMap] Instance ObjectFactoryMap is NULL, create it.",
            "ObjectCreation 3 [ObjectCreator#getInstanceMap] Return instance ObjectFactoryMap.",
            "ObjectCreation 3 [ObjectCreator#addFactory] Factory for key '" + key + "' added.",
            "Test 3 [LedgerBridge_dll#DllMain] Called, dll process attach.",
            "Test 3 [LedgerBridge_dll#DllMain] Left.",
            "Test 3 [LedgerBridge_dll#DllMain] Called, dll process detach.",
            "Test 3 [LedgerBridge_dll#DllMain] Left."));
}

TEST_F(Bundle, CreatesANewActivatorForItsExactKeyAndNothingElse) {
    // Declared first so that it is unloaded last: the destructors of first and second run code
    // that lies in the library.
    const corvane::SharedLibrary library(PluginPath());
    auto& createObject = library.Get<IObject*(const wchar_t*)>("createObject");

    const share_ptr<IObject> first(createObject(kActivatorKey));
    const share_ptr<IObject> second(createObject(kActivatorKey));
    EXPECT_TRUE(first.cast<IBundleActivator>());
    EXPECT_TRUE(second.cast<IBundleActivator>());
    EXPECT_NE(first, second);

    EXPECT_EQ(createObject(L"QALVEY.OSGI.LEDGERBRIDGE.CLEDGERBRIDGEBUNDLEACTIVATOR"), nullptr);
    EXPECT_EQ(createObject(nullptr), nullptr);
    EXPECT_EQ(createObject(L""), nullptr);
    EXPECT_THAT(log_, Contains("ObjectCreation 1 [ObjectCreator#createLocalObject] Called, key: "));
    // This is the mangled name of ledgerbridge::GetActivator(). Asking for it throws, so a host
    // cannot reach that function by its symbol.
    EXPECT_THROW(library.Get<void()>("_ZN12ledgerbridge12GetActivatorEv"), FrameworkException);
}

}  // namespace
}  // namespace ledgerbridge

#include "plugin/frame/entry_point.h"

#include "platform/corvane/logging.h"
#include "plugin/frame/activator.h"
#include "plugin/frame/object_creator.h"

namespace ledgerbridge {

namespace {

using Creator = ObjectCreator<IObject, NullCreator>;

/// The manifest's Bundle-Activator.
constexpr TextView kActivatorKey = L"qalvey.osgi.ledgerbridge.cledgerbridgebundleactivator";

void Log(TextView format, TextView argument = {}) {
    LoggerFactory::getLogger(L"Test").log(LogLevel::Info, format, argument);
}

struct FactoryRegistrar {
    FactoryRegistrar() {
        Creator::addFactory(kActivatorKey,
                            std::make_unique<Factory<IObject, CLedgerBridgeBundleActivator>>());
    }
};

struct EntryHook {
    EntryHook() { DllMain(DllReason::ProcessAttach); }
    ~EntryHook() { DllMain(DllReason::ProcessDetach); }
};

// In this order, so that the factories are there from before attach until after detach.
const FactoryRegistrar registrar;
const EntryHook entryHook;

}  // namespace

IObject* createObject(const wchar_t* classKey) {
    const Creator creator;
    const CString key = classKey;
    Log(L"[LedgerBridge_dll#createObject] Loading instance of class '%1'.", key);
    return creator.createObject(key);
}

bool DllMain(DllReason reason) {
    switch (reason) {
        case DllReason::ProcessAttach:
            Log(L"[LedgerBridge_dll#DllMain] Called, dll process attach.");
            break;
        case DllReason::ProcessDetach:
            Log(L"[LedgerBridge_dll#DllMain] Called, dll process detach.");
            break;
        case DllReason::ThreadAttach:
            Log(L"[LedgerBridge_dll#DllMain] Called, dll thread attach.");
            break;
        case DllReason::ThreadDetach:
            Log(L"[LedgerBridge_dll#DllMain] Called, dll thread detach.");
            break;
    }
    Log(L"[LedgerBridge_dll#DllMain] Left.");
    return true;
}

}  // namespace ledgerbridge

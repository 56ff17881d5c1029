#include "platform/corvane/framework.h"

#include <list>
#include <optional>
#include <utility>

#include "platform/corvane/manifest.h"
#include "platform/corvane/shared_library.h"
#include "platform/corvane/workbench.h"
#include "platform/lattice/format.h"

namespace ledgerbridge::corvane {

namespace {

class SystemServiceManager final : public ISystemServiceManager {
public:
    explicit SystemServiceManager(IBundleContext& context) : context_(context) {}

    IService* GetService(TextView name) override { return context_.getService(name).get(); }

private:
    IBundleContext& context_;
};

}  // namespace

/// The services of all contexts, newest first.
class Framework::Registry {
public:
    struct Entry {
        const Context* owner;
        CString name;
        share_ptr<IService> service;
        Properties properties;
    };

    void Add(Entry entry) { entries_.push_front(std::move(entry)); }

    share_ptr<IService> Find(TextView name) const {
        for (const Entry& entry : entries_) {
            if (entry.name == name) return entry.service;
        }
        return nullptr;
    }

    void RemoveAllOf(const Context& owner) {
        for (auto entry = entries_.begin(); entry != entries_.end();) {
            if (entry->owner != &owner) {
                ++entry;
                continue;
            }
            // Released after the entry has gone, as a service's destructor may look others up.
            const share_ptr<IService> service = std::move(entry->service);
            entry = entries_.erase(entry);
        }
    }

private:
    std::list<Entry> entries_;
};

/// One party's view of the registry; what it registered goes with it.
class Framework::Context final : public IBundleContext {
public:
    explicit Context(Registry& registry) : registry_(registry) {}
    ~Context() override { releaseServices(); }

    void registerService(TextView name, share_ptr<IService> service, Properties properties) override {
        registry_.Add({this, name, std::move(service), std::move(properties)});
    }
    share_ptr<IService> getService(TextView name) override { return registry_.Find(name); }

    void releaseServices() { registry_.RemoveAllOf(*this); }

private:
    Registry& registry_;
};

/// Goes in the order services, activator, context, library: the first two run the library's code.
struct Framework::Bundle {
    explicit Bundle(Registry& registry) : context(registry) {}
    ~Bundle() { context.releaseServices(); }

    std::optional<SharedLibrary> library;
    Context context;
    share_ptr<IBundleActivator> activator;
};

Framework::Framework()
    : registry_(std::make_unique<Registry>()), context_(std::make_unique<Context>(*registry_)) {
    WorkbenchPlugin& workbench = WorkbenchPlugin::getDefault();
    if (workbench.getBundleContext()) throw FrameworkException(L"Another framework is already running.");
    context_->registerService(ISystemServiceManager::kServiceName,
                              make_share<SystemServiceManager>(*context_), {});
    workbench.setBundleContext(context_.get());
}

Framework::~Framework() {
    while (!bundles_.empty()) {
        Bundle& bundle = *bundles_.back();
        bundle.activator->stop(&bundle.context);
        bundles_.pop_back();
    }
    context_->releaseServices();
    WorkbenchPlugin::getDefault().setBundleContext(nullptr);
}

IBundleContext& Framework::context() {
    return *context_;
}

void Framework::startBundle(TextView libraryPath) {
    const Manifest manifest = ReadManifest(libraryPath);
    auto bundle = std::make_unique<Bundle>(*registry_);
    auto& createObject = bundle->library.emplace(libraryPath).Get<IObject*(const wchar_t*)>("createObject");
    bundle->activator = share_ptr<IObject>(createObject(manifest.activator.c_str())).cast<IBundleActivator>();
    if (!bundle->activator) {
        throw FrameworkException(Format(L"{} has no activator {}.", libraryPath, manifest.activator));
    }
    start(std::move(bundle));
}

void Framework::startBundle(share_ptr<IBundleActivator> activator) {
    auto bundle = std::make_unique<Bundle>(*registry_);
    bundle->activator = std::move(activator);
    start(std::move(bundle));
}

void Framework::start(std::unique_ptr<Bundle> bundle) {
    try {
        bundle->activator->start(&bundle->context);
    } catch (const std::exception& failure) {
        // The exception's own type may belong to the library that is about to be unloaded.
        throw FrameworkException(Format(L"A bundle failed to start: {}", CString::FromUtf8(failure.what())));
    }
    bundles_.push_back(std::move(bundle));
}

}  // namespace ledgerbridge::corvane

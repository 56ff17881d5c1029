#pragma once

#include <memory>
#include <vector>

#include "platform/corvane/service.h"

namespace ledgerbridge::corvane {

/// The service registry and the bundles that run on it. The host owns it, one at a time; while it lives,
/// its context is that of `WorkbenchPlugin::getDefault()`. It offers the `ISystemServiceManager` itself.
class Framework {
public:
    Framework();
    /// Stops the bundles, last first, releases their services and activators and unloads their libraries;
    /// the host's services go after that. Nobody may still hold an object that a bundle made.
    ~Framework();
    Framework(const Framework&) = delete;
    Framework& operator=(const Framework&) = delete;

    /// The host's own context.
    IBundleContext& context();

    /// Loads a library, creates the activator that its manifest names and starts it. Throws
    /// `FrameworkException` when that is not possible, and leaves nothing of the bundle behind.
    void startBundle(TextView libraryPath);
    /// Starts a bundle that is linked into the program.
    void startBundle(share_ptr<IBundleActivator> activator);

private:
    class Registry;
    class Context;
    struct Bundle;

    void start(std::unique_ptr<Bundle> bundle);

    std::unique_ptr<Registry> registry_;
    std::unique_ptr<Context> context_;
    std::vector<std::unique_ptr<Bundle>> bundles_;
};

}  // namespace ledgerbridge::corvane

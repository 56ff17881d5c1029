#pragma once

#include "platform/corvane/service.h"
#include "platform/corvane/ui/graphics.h"

namespace ledgerbridge {

/// The host application as bundles see it.
class WorkbenchPlugin {
public:
    static WorkbenchPlugin& getDefault();

    /// Null while no framework is running.
    IBundleContext* getBundleContext() const { return context_; }
    void setBundleContext(IBundleContext* context) { context_ = context; }

    /// One of the application's pictures, by its resource path.
    static ImageDescriptor getImageDescriptor(TextView path) { return ImageDescriptor(path); }

private:
    IBundleContext* context_ = nullptr;
};

}  // namespace ledgerbridge

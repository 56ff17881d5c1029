#pragma once

#include <map>

#include "platform/corvane/object.h"
#include "platform/lattice/cstring.h"
#include "platform/lattice/exception.h"

namespace ledgerbridge {

/// A failure of the framework itself, such as a bundle that cannot be loaded.
class FrameworkException : public CCoreException {
public:
    using CCoreException::CCoreException;
};

/// What bundles offer each other by name.
class IService : public virtual IObject {};

/// Finds services for callers that have no bundle context at hand.
class ISystemServiceManager : public IService {
public:
    static constexpr TextView kServiceName = L"SystemServiceManager";

    /// Borrowed from the registry; null for an unknown name.
    virtual IService* GetService(TextView name) = 0;
};

/// What a bundle says about a service that it registers.
using Properties = std::map<CString, CString>;

/// A bundle's way into the service registry.
class IBundleContext {
public:
    virtual ~IBundleContext() = default;

    /// The registry keeps the service alive until its bundle is unloaded. Of several services under one
    /// name, the last is found.
    virtual void registerService(TextView name, share_ptr<IService> service, Properties properties) = 0;
    /// Null for an unknown name.
    virtual share_ptr<IService> getService(TextView name) = 0;
};

/// The object through which the framework starts and stops a bundle. The context outlives it.
class IBundleActivator : public virtual IObject {
public:
    virtual void start(IBundleContext* context) = 0;
    virtual void stop(IBundleContext* context) = 0;
};

}  // namespace ledgerbridge

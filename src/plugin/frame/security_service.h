#pragma once

#include <mutex>

#include "platform/corvane/service.h"
#include "platform/lattice/text_map.h"

namespace ledgerbridge {

/// The services found so far, by exact name. They are borrowed, and never forgotten.
class CServiceCache {
public:
    /// Null for a name that was not added.
    IService* Find(const CString& name) const;
    void Add(const CString& name, IService& service);

private:
    mutable std::mutex lock_;
    TextMap<IService*> services_;
};

/// Looks host services up by name, each once.
class CSecurityService {
public:
    /// Borrowed. Null when the service is not a `T`, or is missing; a missing one is looked up again at the
    /// next call.
    template <class T = IService>
    T* GetService(const CString& name) {
        return dynamic_cast<T*>(FindService(name));
    }

private:
    IService* FindService(const CString& name);
    IService* AskHost(const CString& name);

    std::mutex lock_;
    CServiceCache cache_;
    ISystemServiceManager* manager_ = nullptr;
    bool managerLookedUp_ = false;
};

}  // namespace ledgerbridge

#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/corvane/service.h"

namespace ledgerbridge {

/// The services found so far, by exact name. They are borrowed, and never forgotten.
class CServiceCache {
public:
    /// The position of the name, in order of addition.
    std::optional<std::size_t> Find(const CString& name) const;
    IService& GetValueAt(std::size_t index) const;
    void Add(const CString& name, IService& service);

private:
    mutable std::mutex lock_;
    std::vector<std::pair<CString, IService*>> services_;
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

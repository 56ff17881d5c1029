#include "plugin/frame/security_service.h"

#include <utility>

#include "platform/corvane/workbench.h"

namespace ledgerbridge {

namespace {

/// The registry's own reference keeps the service alive.
IService* AskWorkbench(TextView name) {
    IBundleContext* context = WorkbenchPlugin::getDefault().getBundleContext();
    return context ? context->getService(name).get() : nullptr;
}

}  // namespace

std::optional<std::size_t> CServiceCache::Find(const CString& name) const {
    const std::lock_guard guard(lock_);
    for (std::size_t index = 0; index < services_.size(); ++index) {
        if (services_[index].first == name) return index;
    }
    return std::nullopt;
}

IService& CServiceCache::GetValueAt(std::size_t index) const {
    const std::lock_guard guard(lock_);
    return *services_.at(index).second;
}

void CServiceCache::Add(const CString& name, IService& service) {
    const std::lock_guard guard(lock_);
    services_.emplace_back(name, &service);
}

IService* CSecurityService::FindService(const CString& name) {
    const std::lock_guard guard(lock_);
    if (const auto index = cache_.Find(name)) return &cache_.GetValueAt(*index);
    IService* service = AskHost(name);
    if (service) cache_.Add(name, *service);
    return service;
}

IService* CSecurityService::AskHost(const CString& name) {
    if (!std::exchange(managerLookedUp_, true)) {
        manager_ = dynamic_cast<ISystemServiceManager*>(AskWorkbench(ISystemServiceManager::kServiceName));
    }
    return manager_ ? manager_->GetService(name) : AskWorkbench(name);
}

}  // namespace ledgerbridge

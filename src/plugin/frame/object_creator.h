#pragma once

#include <map>
#include <memory>
#include <utility>

#include "platform/corvane/logging.h"
#include "platform/corvane/service.h"

// Creates objects by class key. Being templates, the factory map and its factories belong to the library
// that uses them and go when it is unloaded.

namespace ledgerbridge {

template <class Base>
class BaseFactory {
public:
    virtual ~BaseFactory() = default;

    /// The caller owns the result.
    virtual Base* create() = 0;
};

template <class Base, class Concrete>
class Factory final : public BaseFactory<Base> {
public:
    Base* create() override { return new Concrete; }
};

namespace corvane::framework {

/// Factories by their exact class key.
template <class Base>
using ObjectFactoryMap = std::map<CString, std::unique_ptr<BaseFactory<Base>>>;

}  // namespace corvane::framework

/// The route to other libraries for a bundle that loads none.
template <class Base>
struct NullCreator {
    static Base* createObject(const CString& /*path*/, const CString& /*dllName*/, const CString& /*key*/) {
        return nullptr;
    }
};

/// Made for one creation: looks for the key among the library's own factories, then asks `DllCreator`.
/// The caller owns what is created; an unknown key gives null.
template <class Base, template <class> class DllCreator>
class ObjectCreator {
public:
    using FactoryMap = corvane::framework::ObjectFactoryMap<Base>;

    explicit ObjectCreator(bool localSearch = true, CString path = {}, CString dllName = {})
        : localSearch_(localSearch), path_(std::move(path)), dllName_(std::move(dllName)) {
        Info(L"[ObjectCreator#ctor] Called");
    }

    /// For static initialisation only: the map has no lock. Replaces an earlier factory of the key.
    static void addFactory(const CString& key, std::unique_ptr<BaseFactory<Base>> factory) {
        Info(L"[ObjectCreator#addFactory] Called, key: '%1'", key);
        getInstanceMap()[key] = std::move(factory);
        Info(L"[ObjectCreator#addFactory] Factory for key '%1' added.", key);
    }

    static FactoryMap& getInstanceMap() {
        Info(L"[ObjectCreator#getInstanceMap] Called.");
        static FactoryMap factories = [] {
            Info(L"[ObjectCreator#getInstanceMap] Instance ObjectFactoryMap is NULL, create it.");
            return FactoryMap();
        }();
        Info(L"[ObjectCreator#getInstanceMap] Return instance ObjectFactoryMap.");
        return factories;
    }

    Base* createObject(const CString& key) const {
        if (!localSearch_) {
            Info(L"[ObjectCreator#createObject] Do NOT local search, but load directly from DLL.");
            return createObjectFromDll(path_, dllName_, key);
        }
        Info(L"[ObjectCreator#createObject] Do local search, path='%1', key='%2'", path_, key);
        if (path_.IsEmpty() && dllName_.IsEmpty()) {
            Info(L"[ObjectCreator#createObject] Do ONLY local search.");
            return createLocalObject(key);
        }
        try {
            if (Base* object = createLocalObject(key)) return object;
        } catch (const FrameworkException&) {
            Info(L"[ObjectCreator#createObject] Local search failed, load from DLL.");
        }
        return createObjectFromDll(path_, dllName_, key);
    }

    static Base* createLocalObject(const CString& key) {
        Trace(L"[ObjectCreator#createLocalObject] Called, key: %1", key);
        const FactoryMap& factories = getInstanceMap();
        const auto found = factories.find(key);
        if (found == factories.end()) return nullptr;
        if (!found->second) {
            Trace(L"[ObjectCreator#createLocalObject] No intantiator for class CORVANE_API available.");
            return nullptr;
        }
        return found->second->create();
    }

    static Base* createObjectFromDll(const CString& path, const CString& dllName, const CString& key) {
        Trace(L"[ObjectCreator#createObjectFromDll] Called, DLL name: %1, class CORVANE_API name: %2",
              dllName, key);
        return DllCreator<Base>::createObject(path, dllName, key);
    }

private:
    static const Logger& logger() {
        static const Logger instance = LoggerFactory::getLogger(L"ObjectCreation");
        return instance;
    }
    static void Info(TextView format, TextView first = {}, TextView second = {}) {
        logger().log(LogLevel::Info, format, first, second);
    }
    static void Trace(TextView format, TextView first = {}, TextView second = {}) {
        logger().log(LogLevel::Trace, format, first, second);
    }

    bool localSearch_;
    CString path_;
    CString dllName_;
};

}  // namespace ledgerbridge

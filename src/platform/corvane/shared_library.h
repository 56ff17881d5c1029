#pragma once

#include "platform/lattice/cstring.h"

namespace ledgerbridge::corvane {

/// A loaded library, unloaded when the object goes. Failures are `FrameworkException`s.
class SharedLibrary {
public:
    /// `Resident` is for a library that leaves handlers behind in the process and must never be unmapped.
    enum class Lifetime { Scoped, Resident };

    explicit SharedLibrary(TextView path, Lifetime lifetime = Lifetime::Scoped);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    /// An exported function, which must have this type.
    template <class Function>
    Function& Get(const char* name) const {
        return *reinterpret_cast<Function*>(Address(name));
    }

private:
    void* Address(const char* name) const;

    void* handle_;
};

}  // namespace ledgerbridge::corvane

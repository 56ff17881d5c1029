#include "platform/corvane/shared_library.h"

#include <dlfcn.h>

#include "platform/corvane/service.h"
#include "platform/lattice/files.h"

namespace ledgerbridge::corvane {

namespace {

[[noreturn]] void ThrowLoaderError() {
    const char* reason = dlerror();
    throw FrameworkException(CString(L"Cannot load a library: ") + CString::FromUtf8(reason ? reason : ""));
}

}  // namespace

SharedLibrary::SharedLibrary(TextView path, Lifetime lifetime) {
    // Given a bare name, the loader would search its own folders and might find another file.
    const std::filesystem::path file = "." / NativePath(path);
    handle_ =
        dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | (lifetime == Lifetime::Resident ? RTLD_NODELETE : 0));
    if (!handle_) ThrowLoaderError();
}

SharedLibrary::~SharedLibrary() {
    dlclose(handle_);
}

void* SharedLibrary::Address(const char* name) const {
    void* address = dlsym(handle_, name);
    if (!address) ThrowLoaderError();
    return address;
}

}  // namespace ledgerbridge::corvane

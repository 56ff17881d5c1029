#pragma once

#include "platform/corvane/object.h"

namespace ledgerbridge {

/// The library's only export: a new object of the class with this key, owned by the caller, or null.
extern "C" [[gnu::visibility("default")]] IObject* createObject(const wchar_t* classKey);

enum class DllReason { ProcessDetach, ProcessAttach, ThreadAttach, ThreadDetach };

/// The library's entry hook. The loader of this platform reports loading and unloading, but not threads.
bool DllMain(DllReason reason);

}  // namespace ledgerbridge

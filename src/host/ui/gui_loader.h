#pragma once

#include <memory>

#include "platform/corvane/ui/window_system.h"

namespace ledgerbridge::host {

/// Loads the Qt module, which is a library of its own so that the terminal needs neither Qt nor a display.
/// Throws `CCoreException` when the module or a display is missing. One at a time.
std::unique_ptr<IWindowSystem> LoadQtWindows();

}  // namespace ledgerbridge::host

#include "host/ui/gui_loader.h"

#include "host/installation.h"
#include "platform/corvane/shared_library.h"
#include "platform/lattice/exception.h"
#include "platform/lattice/files.h"
#include "platform/lattice/format.h"

namespace ledgerbridge::host {

std::unique_ptr<IWindowSystem> LoadQtWindows() {
    using corvane::SharedLibrary;
    const CString path = InstalledPath(L"lib/libledgerbridge-qt.so");
    if (!CFileToolkit::FileExist(path))
        throw CCoreException(Format(L"--gui needs {}, which is missing.", path));

    const SharedLibrary module(path, SharedLibrary::Lifetime::Resident);
    std::unique_ptr<IWindowSystem> windows(module.Get<IWindowSystem*()>("createWindowSystem")());
    if (!windows) throw CCoreException(L"--gui needs a display, and none can be opened.");
    return windows;
}

}  // namespace ledgerbridge::host

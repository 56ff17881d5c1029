#include "platform/corvane/ui/dialog.h"

#include "platform/corvane/ui/window_system.h"

namespace ledgerbridge {

void Window::open() {
    shell_ = make_share<AppShell>();
    createContents(shell_);
    shell_->setSize(getInitialSize());
    RunModal(*shell_);
    shell_->close();
}

void SWTDialog::close() {
    if (getShell()) getShell()->close();
}

}  // namespace ledgerbridge

#pragma once

#include "platform/corvane/ui/widgets.h"

namespace ledgerbridge {

/// The controller of a shell. A subclass says what the shell holds and how large it is.
class Window : public virtual IObject {
public:
    /// `parentShell` may be null.
    explicit Window(share_ptr<AppShell> parentShell) : parentShell_(std::move(parentShell)) {}

    /// Builds a new shell and shows it modally; returns when it has closed.
    void open();

    /// Null before `open`.
    const share_ptr<AppShell>& getShell() const { return shell_; }

protected:
    /// Creates the widgets on `parent` and gives the topmost of them.
    virtual share_ptr<Control> createContents(share_ptr<Composite> parent) = 0;
    virtual WindowSize getInitialSize() = 0;

private:
    share_ptr<AppShell> parentShell_;
    share_ptr<AppShell> shell_;
};

/// A window that its own buttons close.
class SWTDialog : public Window {
public:
    using Window::Window;

    void close();
};

}  // namespace ledgerbridge

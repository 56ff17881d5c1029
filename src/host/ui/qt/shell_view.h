#pragma once

#include <QDialog>
#include <utility>
#include <vector>

#include "platform/corvane/ui/widgets.h"

class QLineEdit;

namespace ledgerbridge::host {

/// Draws a shell's widgets as a Qt dialog and passes the user's input to them. It borrows the shell.
class ShellView final : public QDialog {
public:
    explicit ShellView(AppShell& shell);

private:
    // Each gives a new widget, which Qt owns from the moment it is put into a layout.
    QWidget* Draw(Control& control);
    QWidget* DrawField(Text& text);
    QWidget* DrawButton(Button& button);

    void Arrange(const Composite& composite, QWidget& pane);
    void ArrangeTrim(const TrimLayout& trim, QWidget& pane);
    void ArrangeGrid(const Composite& composite, const GridLayout& grid, QWidget& pane);

    /// Shows what a listener has done: changed fields, or closed the shell.
    void Refresh();

    AppShell& shell_;
    std::vector<std::pair<const Text*, QLineEdit*>> fields_;
};

}  // namespace ledgerbridge::host

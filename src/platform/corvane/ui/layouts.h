#pragma once

#include <vector>

// Layouts say how controls are arranged; the window system works out the pixels.

namespace ledgerbridge {

class Control;

/// Style bits of widgets, and the sides of a trim layout.
namespace SWT {
enum Style : int {
    NONE = 0,
    LEFT = 1 << 0,
    TOP = 1 << 1,
    BOTTOM = 1 << 2,
    FLAT = 1 << 3,
    BORDER = 1 << 4,
    SEPARATOR = 1 << 5,
    HORIZONTAL = 1 << 6,
    READ_ONLY = 1 << 7,
};
}  // namespace SWT

/// A control's place in its cell of a `GridLayout`.
struct GridData {
    enum Alignment { BEGINNING, HORIZONTAL_ALIGN_END, HORIZONTAL_ALIGN_FILL };
    static constexpr int kNoHint = -1;

    Alignment horizontalAlignment = BEGINNING;
    /// The size wanted for the control's content, in place of its natural one.
    int widthHint = kNoHint;
    int heightHint = kNoHint;
    /// A span beyond the last column ends there.
    int horizontalSpan = 1;
    bool grabExcessHorizontalSpace = false;
};

/// Fills rows of `numColumns` cells with the children in order. A column is as wide as its widest control.
struct GridLayout {
    int numColumns = 1;
    /// On both sides; the single margins are added to them.
    int marginWidth = 0;
    int marginHeight = 0;
    int marginLeft = 0;
    int marginTop = 0;
    int marginRight = 0;
    int horizontalSpacing = 5;
    int verticalSpacing = 5;
};

/// A centre control that takes the room left by the strips above and below it. It borrows the controls
/// from the composite that it arranges.
class TrimLayout {
public:
    /// `side` is `SWT::TOP` or `SWT::BOTTOM`.
    void addTrim(Control& control, SWT::Style side) {
        (side == SWT::TOP ? top_ : bottom_).push_back(&control);
    }
    void setCenterControl(Control& control) { center_ = &control; }

    const std::vector<Control*>& getTrim(SWT::Style side) const { return side == SWT::TOP ? top_ : bottom_; }
    Control* getCenterControl() const { return center_; }

private:
    std::vector<Control*> top_;
    std::vector<Control*> bottom_;
    Control* center_ = nullptr;
};

}  // namespace ledgerbridge

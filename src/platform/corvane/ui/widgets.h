#pragma once

#include <utility>
#include <variant>
#include <vector>

#include "platform/corvane/object.h"
#include "platform/corvane/ui/graphics.h"
#include "platform/corvane/ui/layouts.h"
#include "platform/lattice/cstring.h"

// Widgets are a model of a window. A window system draws them, writes the user's input into them and
// clicks their buttons.

namespace ledgerbridge {

class Control : public virtual IObject {
public:
    explicit Control(int style = SWT::NONE) : style_(style) {}

    bool hasStyle(SWT::Style style) const { return (style_ & style) != 0; }

    /// What the control reads: a caption, a field's content or a title.
    const CString& getText() const { return text_; }
    void setText(TextView text) { text_ = text; }

    const GridData& getLayoutData() const { return layoutData_; }
    void setLayoutData(const GridData& data) { layoutData_ = data; }

private:
    int style_;
    CString text_;
    GridData layoutData_;
};

/// A caption or, with `SWT::SEPARATOR`, a line.
class Label : public Control {
public:
    using Control::Control;
};

/// A field of one line. With `SWT::READ_ONLY` the user cannot type into it.
class Text : public Control {
public:
    using Control::Control;

    bool getEditable() const { return !hasStyle(SWT::READ_ONLY); }
};

/// A dialog's banner: its text as a title, a description below it and a picture.
class ImageTitle : public Control {
public:
    using Control::Control;

    const CString& getDescription() const { return description_; }
    void setDescription(TextView description) { description_ = description; }
    const Image& getImage() const { return image_; }
    void setImage(Image image) { image_ = std::move(image); }
    RGB getBackground() const { return background_; }
    void setBackground(RGB colour) { background_ = colour; }

private:
    CString description_;
    Image image_;
    RGB background_{240, 240, 240};
};

struct SelectionEvent {
    /// The control that the user acted on.
    const Control* widget = nullptr;
};

class SelectionListener : public virtual IObject {
public:
    virtual void widgetSelected(const SelectionEvent& event) = 0;
    virtual void widgetDefaultSelected(const SelectionEvent& event) = 0;
};

/// A push button; it owns its listeners.
class Button : public Control {
public:
    using Control::Control;

    void addSelectionListener(share_ptr<SelectionListener> listener) {
        listeners_.push_back(std::move(listener));
    }
    /// Tells the listeners that the user pressed the button.
    void click();

private:
    std::vector<share_ptr<SelectionListener>> listeners_;
};

/// A control that owns others and arranges them.
class Composite : public Control {
public:
    using Layout = std::variant<GridLayout, TrimLayout>;

    using Control::Control;

    /// Makes a widget on this composite, after its other children.
    template <class Widget>
    share_ptr<Widget> create(int style) {
        auto child = make_share<Widget>(style);
        children_.push_back(child);
        return child;
    }
    const std::vector<share_ptr<Control>>& getChildren() const { return children_; }

    const Layout& getLayout() const { return layout_; }
    void setLayout(Layout layout) { layout_ = std::move(layout); }

    /// Every widget of a kind below this composite, depth first in the order of creation.
    template <class Widget>
    std::vector<Widget*> findAll() const {
        std::vector<Widget*> found;
        for (Control* control : descendants()) {
            if (auto* widget = dynamic_cast<Widget*>(control)) found.push_back(widget);
        }
        return found;
    }
    /// Null when no button below this composite reads `text`.
    Button* findButton(TextView text) const;

private:
    std::vector<Control*> descendants() const;

    std::vector<share_ptr<Control>> children_;
    Layout layout_;
};

/// A top-level window; its text is its title.
class AppShell : public Composite {
public:
    WindowSize getSize() const { return size_; }
    void setSize(WindowSize size) { size_ = size; }

    /// The button that the Enter key presses; may be null.
    Button* getDefaultButton() const { return defaultButton_; }
    void setDefaultButton(Button& button) { defaultButton_ = &button; }

    /// Asks the window system to end the shell's modal run.
    void close() { closed_ = true; }
    bool isClosed() const { return closed_; }

private:
    WindowSize size_;
    Button* defaultButton_ = nullptr;
    bool closed_ = false;
};

}  // namespace ledgerbridge

#include "platform/corvane/ui/widgets.h"

namespace ledgerbridge {

void Button::click() {
    for (const auto& listener : listeners_) listener->widgetSelected({.widget = this});
}

Button* Composite::findButton(TextView text) const {
    for (Button* button : findAll<Button>()) {
        if (button->getText() == text) return button;
    }
    return nullptr;
}

std::vector<Control*> Composite::descendants() const {
    std::vector<Control*> found;
    for (const auto& child : children_) {
        found.push_back(child.get());
        if (const auto composite = child.cast<Composite>()) {
            const std::vector<Control*> below = composite->descendants();
            found.insert(found.end(), below.begin(), below.end());
        }
    }
    return found;
}

}  // namespace ledgerbridge

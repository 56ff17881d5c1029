/*
 * Keeps named, typed values in a vector: a setter claims the item of a name and then fills the one
 * member that fits the type. A reader has to ask with the type that was set last.
 */
#include "api/property_set.h"

#include <algorithm>

namespace ledgerbridge {

void CPropertySet::SetDouble(TextView name, double value) {
    if (PropertyItem* item = Claim(name, PropertyType::Double)) item->decimal = value;
}

void CPropertySet::SetString(TextView name, TextView value) {
    if (PropertyItem* item = Claim(name, PropertyType::Text)) item->text = value;
}

void CPropertySet::SetInt(TextView name, std::intptr_t value) {
    if (PropertyItem* item = Claim(name, PropertyType::Integer)) item->integer = value;
}

int CPropertySet::Find(TextView name) const {
    const auto found = std::ranges::find_if(items_, [name](const auto& item) { return item.name == name; });
    return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

// The pointer leads into the vector, so setting a new name may invalidate it.
const PropertyItem* CPropertySet::Get(TextView name, PropertyType type) const {
    const int position = Find(name);
    return position >= 0 && items_[position].type == type ? &items_[position] : nullptr;
}

// Finds the item or appends it, and gives null only for an empty name. Members of a former type
// keep their old values, which is why `Get` compares the type.
PropertyItem* CPropertySet::Claim(TextView name, PropertyType type) {
    if (name.empty()) return nullptr;
    const int position = Find(name);
    PropertyItem& item = position >= 0 ? items_[position] : items_.emplace_back(PropertyItem{.name = name});
    item.type = type;
    return &item;
}

}  // namespace ledgerbridge

#pragma once

#include <map>

#include "platform/lattice/cstring.h"

namespace ledgerbridge::host {

/// Information items by key. An empty text is the same as no item.
class Values {
public:
    CString Get(TextView key) const {
        const auto found = items_.find(key);
        return found == items_.end() ? CString() : found->second;
    }

    void Set(TextView key, TextView text) {
        if (text.empty()) {
            items_.erase(key);
        } else {
            items_[key] = text;
        }
    }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::map<CString, CString> items_;
};

}  // namespace ledgerbridge::host

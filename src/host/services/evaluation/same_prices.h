#pragma once

#include "platform/basewerk/managers.h"
#include "platform/basewerk/project.h"

namespace ledgerbridge::host {

/// How many of each bid's unit prices equal the benchmark's or lie within the project's range around them:
/// a sign that bids were not priced independently. Not stored; it is counted before each export.
class SamePrices final : public ISamePriceShowConfig {
public:
    /// Replaces the items by those of this project.
    void Count(IProject& project);

    const std::vector<SamePriceItem>& GetItems() const override { return items_; }

private:
    std::vector<SamePriceItem> items_;
};

}  // namespace ledgerbridge::host

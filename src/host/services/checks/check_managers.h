#pragma once

#include <memory>
#include <vector>

#include "platform/basewerk/managers.h"
#include "platform/lattice/text_map.h"

namespace ledgerbridge::host {

/// What a normative check asks of one field of every item.
enum class NormRule { Unique, Length, Present, NotZero };
/// What a comparison asks of an item and its counterpart in the tender list.
enum class CompareRule { SameText, SameNumber, NotNew, NotMissing };

template <class Rule>
struct ConfiguredCheck {
    Rule rule;
    CString field;
    /// For `NormRule::Length`.
    std::size_t length = 0;
    /// What a row that fails is told.
    CString remark;
};

/// The normative checks of some reports. `checks()` and `GetItems()` run in step.
class NormChecks final : public INormItemCCMgr {
public:
    explicit NormChecks(std::vector<CString> reports) : reports_(std::move(reports)) {}

    void Add(ConfiguredCheck<NormRule> check, const CString& name);

    const std::vector<NormCheckItem>& GetItems() const override { return items_; }
    const std::vector<ConfiguredCheck<NormRule>>& checks() const { return checks_; }
    /// The reports across which a value has to be unique.
    const std::vector<CString>& reports() const { return reports_; }

private:
    std::vector<CString> reports_;
    std::vector<ConfiguredCheck<NormRule>> checks_;
    std::vector<NormCheckItem> items_;
};

/// The comparisons of some reports. `checks()` and `GetItems()` run in step.
class CompareChecks final : public IBillItemCCMgr {
public:
    void Add(ConfiguredCheck<CompareRule> check, BillCompareItem item);

    const std::vector<BillCompareItem>& GetItems() const override { return items_; }
    const std::vector<ConfiguredCheck<CompareRule>>& checks() const { return checks_; }

private:
    std::vector<ConfiguredCheck<CompareRule>> checks_;
    std::vector<BillCompareItem> items_;
};

/// The checks of config/checks.
class CheckManagers final : public IRptChkCmpMgr {
public:
    /// Throws for a check that it does not know, which would otherwise seem to have passed.
    explicit CheckManagers(TextView folder);

    const IItemCCMgr* GetItemCCMgr(TextView key, bool compare) const override;

private:
    TextMap<std::shared_ptr<const IItemCCMgr>> normative_;
    TextMap<std::shared_ptr<const IItemCCMgr>> comparing_;
};

}  // namespace ledgerbridge::host

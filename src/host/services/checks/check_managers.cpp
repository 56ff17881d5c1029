/*
 * Turns a folder of configured checks into managers that are looked up by report and style, with
 * comparisons and norm checks in separate maps. A group of checks becomes one manager, shared by
 * all the reports it lists. A check with a missing attribute or an unknown rule throws and is not
 * skipped.
 */
#include "host/services/checks/check_managers.h"

#include <span>
#include <utility>

#include "host/services/config_files.h"
#include "platform/lattice/exception.h"
#include "platform/lattice/format.h"

namespace ledgerbridge::host {
namespace {

// The words a configuration may use for a rule. A new rule needs an entry here before a check can
// name it.
constexpr std::pair<TextView, NormRule> kNormRules[] = {
    {L"unique", NormRule::Unique},
    {L"length", NormRule::Length},
    {L"present", NormRule::Present},
    {L"not-zero", NormRule::NotZero},
};

constexpr std::pair<TextView, CompareRule> kCompareRules[] = {
    {L"same-text", CompareRule::SameText},
    {L"same-number", CompareRule::SameNumber},
    {L"not-new", CompareRule::NotNew},
    {L"not-missing", CompareRule::NotMissing},
};

template <class Rule>
ConfiguredCheck<Rule> ReadCheck(const CXmlElement& element,
                                std::span<const std::pair<TextView, Rule>> rules) {
    // The rule is not tested here, because an empty word matches no entry below and is reported as
    // unknown.
    for (const TextView attribute : {L"name", L"field", L"remark"}) {
        if (element.GetAttrValue(attribute).IsEmpty()) {
            throw CCoreException(Format(L"a configured check has no \"{}\"", attribute));
        }
    }
    const CString word = element.GetAttrValue(L"rule");
    for (const auto& [name, rule] : rules) {
        if (word != name) continue;
        return {.rule = rule,
                .field = element.GetAttrValue(L"field"),
                .length = static_cast<std::size_t>(element.GetIntAttr(L"length")),
                .remark = element.GetAttrValue(L"remark")};
    }
    throw CCoreException(
        Format(L"the check {} has the unknown rule \"{}\"", element.GetAttrValue(L"name"), word));
}

std::shared_ptr<const IItemCCMgr> ReadNormChecks(const CXmlElement& group) {
    auto checks = std::make_shared<NormChecks>(ListAttribute(group, L"reports"));
    for (const CXmlElement& element : group.GetChildElements()) {
        // The rule type is spelled out because it cannot be deduced from an array passed as a
        // span.
        checks->Add(ReadCheck<NormRule>(element, kNormRules), element.GetAttrValue(L"name"));
    }
    return checks;
}

std::shared_ptr<const IItemCCMgr> ReadCompareChecks(const CXmlElement& group) {
    auto checks = std::make_shared<CompareChecks>();
    for (const CXmlElement& element : group.GetChildElements()) {
        checks->Add(ReadCheck<CompareRule>(element, kCompareRules),
                    {.name = element.GetAttrValue(L"name"), .findingText = element.GetAttrValue(L"finding")});
    }
    return checks;
}

}  // namespace

void NormChecks::Add(ConfiguredCheck<NormRule> check, const CString& name) {
    // Both lists grow together, so a check and its item have the same index.
    checks_.push_back(std::move(check));
    items_.push_back({.name = name, .key = name});
}

void CompareChecks::Add(ConfiguredCheck<CompareRule> check, BillCompareItem item) {
    checks_.push_back(std::move(check));
    items_.push_back(std::move(item));
}

CheckManagers::CheckManagers(TextView folder) {
    ReadConfigFolder(folder, [&](const CXmlElement& group) {
        // A group with any other element name is read as norm checks.
        const bool compare = group.GetElementName() == L"Comparison";
        const auto checks = compare ? ReadCompareChecks(group) : ReadNormChecks(group);
        // The key is the report followed directly by the style, and lookups must join them the
        // same way. A later group with the same key replaces the earlier one.
        for (const CString& report : ListAttribute(group, L"reports")) {
            (compare ? comparing_ : normative_)[report + group.GetAttrValue(L"style")] = checks;
        }
    });
}

// The maps keep ownership, so the pointer must not outlive this object.
const IItemCCMgr* CheckManagers::GetItemCCMgr(TextView key, bool compare) const {
    return ValueOrDefault(compare ? comparing_ : normative_, key).get();
}

}  // namespace ledgerbridge::host

/*
 * Compares the bill items of a tender with a library and records how well each one fits.
 * LibraryIndex files the library's bill items once under four keys, and Find tries these from the
 * strictest to the loosest, then words the verdict. MatchAgainstLibrary writes that verdict to the
 * item and counts it. Both sides go through ComparableText before they are compared, so a key
 * built without it would miss.
 */
#include "host/services/evaluation/library_match.h"

#include "host/services/evaluation/offers.h"

namespace ledgerbridge::host {
namespace {

constexpr std::size_t kStandardCodeLength = 9;

CString StandardCode(const CString& code) {
    // The mark goes before the cut, or it would use up some of the nine places: `(费)010101001003`
    // gives `010101001`.
    return code.Without(L"(费)").Left(kStandardCodeLength);
}

struct Match {
    /// Null when the library has nothing like the item.
    const IQuantityRecord* entry = nullptr;
    CString verdict;
};

// Holds pointers to the library's records, so the library must outlive the index and keep its
// records in place.
class LibraryIndex {
public:
    explicit LibraryIndex(IQuantityMgr& library) {
        for (const IQuantityRecord* entry : BillItems(library)) {
            const CString code = ComparableText(entry->GetCode());
            const CString name = ComparableText(entry->GetItemName());
            byName_.emplace(name, entry);
            // An entry without a code is filed by name alone.
            if (code.IsEmpty()) continue;
            byCode_.emplace(code, entry);
            byStandardCodeAndName_.emplace(StandardCode(code) + name, entry);
            byStandardCode_.emplace(StandardCode(code), entry);
        }
    }

    Match Find(const IQuantityRecord& item) const {
        const CString code = ComparableText(item.GetCode());
        const CString name = ComparableText(item.GetItemName());
        const IQuantityRecord* entry = ValueOrDefault(byCode_, code);
        // Several entries may share the nine characters, so the one that also has the item's name
        // is preferred to one that merely has the code.
        if (!entry) entry = ValueOrDefault(byStandardCodeAndName_, StandardCode(code) + name);
        if (!entry) entry = ValueOrDefault(byStandardCode_, StandardCode(code));
        if (!entry) {
            entry = ValueOrDefault(byName_, name);
            // Here the codes are known to differ, so the unit is not looked at.
            return {entry, entry ? L"编码不一致" : L"库中无此项"};
        }
        std::vector<CString> differences;
        if (ComparableText(entry->GetItemName()) != name) differences.push_back(L"名称");
        if (ComparableText(entry->GetUnit()) != ComparableText(item.GetUnit()))
            differences.push_back(L"单位");
        // An item found by its code that differs in both respects gets `名称、单位不一致`.
        return {entry,
                differences.empty() ? CString(kFullLibraryMatch) : Join(differences, L"、") + L"不一致"};
    }

private:
    using Entries = TextMap<const IQuantityRecord*>;
    Entries byCode_;
    Entries byStandardCodeAndName_;
    Entries byStandardCode_;
    Entries byName_;
};

}  // namespace

LibraryKind LibraryKindOf(BillStyle style) {
    switch (style) {
        case BillStyle::OverheadLine:
        case BillStyle::CableLine:
            return LibraryKind::OverheadTransmissionLine;
        case BillStyle::OverheadLineRenovation:
        case BillStyle::CableLineRenovation:
            return LibraryKind::OverheadLine;
        case BillStyle::Distribution:
        case BillStyle::DistributionMaintenance:
        case BillStyle::DistributionRenovation:
        case BillStyle::IndustryDistribution:
            return LibraryKind::Distribution;
        // Any style not named above falls here, so a new line or distribution style needs a case
        // of its own.
        default:
            return LibraryKind::Substation;
    }
}

MatchCounts MatchAgainstLibrary(Project& project, IQuantityMgr& library) {
    const LibraryIndex index(library);
    MatchCounts counts;
    for (const ItemType type : kItemTypes) {
        Table& table = project.GetQuantityMgr({}, eProjectItemTypeToText(type));
        for (int position = 0; position < table.GetCount(); ++position) {
            Record& item = table.GetAt(position);
            if (item.GetKind() != RecordKind::BillItem) continue;
            const auto [entry, verdict] = index.Find(item);
            item.SetMatchResult({verdict});
            item.SetValue(L"match", verdict);
            // Without an entry both fields are emptied, so nothing stays from an earlier match.
            item.SetValue(L"library_name", entry ? entry->GetItemName() : CString());
            item.SetValue(L"library_unit", entry ? entry->GetUnit() : CString());
            ++counts.items;
            if (verdict == kFullLibraryMatch) ++counts.fullMatches;
        }
    }
    return counts;
}

}  // namespace ledgerbridge::host

#include "host/cli/information_items.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "host/cli/command.h"
#include "host/model/project.h"
#include "platform/basewerk/info.h"
#include "platform/basewerk/toolkit.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/exception.h"
#include "platform/lattice/format.h"

namespace ledgerbridge::host {
namespace {

/// The highest numbers of the two enumerations; the texts of the numbers up to them are the known keys.
constexpr PrjInfo kLastPrjInfo = PrjInfo::IndustryNetworkType;
constexpr ProgramInfo kLastProgramInfo = ProgramInfo::Limit;
/// Items that reports and imports read beside those of the enumerations.
constexpr TextView kMoreProgrammeKeys[] = {L"招标年份", L"所属批次", kProgramProjectKey};
constexpr TextView kMoreProjectKeys[] = {L"招标工程量清单编制单位", kProgramProjectKey,
                                         info_key::kTenderFromBid, info_key::kPriceIntervalImport};
constexpr PrjInfo kNumberItems[] = {
    PrjInfo::ProjectLimit,
    PrjInfo::LineLimit,
    PrjInfo::PackageTotal,
    PrjInfo::LineTotal,
    PrjInfo::TotalBidPrice,
    PrjInfo::DeviationRange,
    PrjInfo::ShareRange,
    PrjInfo::SamePriceRange,
    PrjInfo::DeviationWeightThreshold,
    PrjInfo::ShareWeightThreshold,
};
/// Over-limit lists compare bids with these in 万元. They are read from the project alone.
constexpr PrjInfo kLimitItems[] = {PrjInfo::ProjectLimit, PrjInfo::LineLimit};
/// Read from a bidder alone: set on a project, it would reject nobody.
constexpr PrjInfo kBidderItems[] = {PrjInfo::Rejected};
constexpr std::size_t kNearestShown = 3;
/// Names that reports show and by which lists find their programme, project or bidder.
constexpr std::pair<ProgramInfo, TextView> kProgrammeNames[] = {
    {ProgramInfo::PackageType, L"a programme's 标包类型"},
    {ProgramInfo::PackageNumber, L"a programme's 包号"},
    {ProgramInfo::Name, L"a programme's name"},
};
constexpr std::pair<PrjInfo, TextView> kProjectNames[] = {
    {PrjInfo::Name, L"a project's name"},
    {PrjInfo::BidderName, L"a bidder's name"},
};

bool IsKeyOf(const CString& key, PrjInfo item) {
    return key == ePrjInfoEnumToText(item);
}

template <class Item>
std::vector<CString> TextsUpTo(CString (*toText)(Item), Item last) {
    std::vector<CString> texts;
    for (int number = 0; number <= static_cast<int>(last); ++number) {
        if (CString text = toText(static_cast<Item>(number)); !text.IsEmpty())
            texts.push_back(std::move(text));
    }
    return texts;
}

std::vector<CString> KeysOf(ItemHolder holder) {
    if (holder == ItemHolder::Programme) {
        std::vector<CString> keys = TextsUpTo(eProgramEnumToText, kLastProgramInfo);
        keys.insert(keys.end(), std::begin(kMoreProgrammeKeys), std::end(kMoreProgrammeKeys));
        return keys;
    }
    std::vector<CString> keys = TextsUpTo(ePrjInfoEnumToText, kLastPrjInfo);
    if (holder == ItemHolder::Project)
        keys.insert(keys.end(), std::begin(kMoreProjectKeys), std::end(kMoreProjectKeys));
    return keys;
}

CString HolderName(ItemHolder holder) {
    switch (holder) {
        case ItemHolder::Programme:
            return L"a programme";
        case ItemHolder::Project:
            return L"a project";
        case ItemHolder::Bidder:
            return L"a bidder";
    }
    return {};
}

/// How many characters must be inserted, removed or replaced to make one text the other.
std::size_t EditDistance(TextView from, TextView to) {
    std::vector<std::size_t> previous(to.size() + 1);
    std::vector<std::size_t> current(to.size() + 1);
    for (std::size_t j = 0; j <= to.size(); ++j) previous[j] = j;
    for (std::size_t i = 1; i <= from.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= to.size(); ++j) {
            const std::size_t replace = previous[j - 1] + (from[i - 1] == to[j - 1] ? 0 : 1);
            current[j] = std::min({replace, previous[j] + 1, current[j - 1] + 1});
        }
        std::swap(previous, current);
    }
    return previous[to.size()];
}

std::vector<CString> Nearest(std::vector<CString> keys, const CString& key) {
    std::ranges::stable_sort(keys, {}, [&key](const CString& known) { return EditDistance(key, known); });
    keys.resize(std::min(keys.size(), kNearestShown));
    return keys;
}

bool Holds(const std::vector<CString>& keys, const CString& key) {
    return std::ranges::find(keys, key) != keys.end();
}

void CheckKey(ItemHolder holder, const CString& key) {
    const auto isKey = [&key](PrjInfo item) { return IsKeyOf(key, item); };
    if (holder != ItemHolder::Bidder && std::ranges::any_of(kBidderItems, isKey)) {
        throw CCoreException(key + L" is an item of a bidder; give --bidder NAME");
    }
    if (holder == ItemHolder::Bidder && std::ranges::any_of(kLimitItems, isKey)) {
        throw CCoreException(key + L" is an item of a project; leave out --bidder");
    }
    const std::vector<CString> keys = KeysOf(holder);
    if (Holds(keys, key)) return;
    if (holder == ItemHolder::Project && Holds(KeysOf(ItemHolder::Programme), key)) {
        throw CCoreException(key +
                             L" is an item of the programme, which its projects share; give --programme");
    }
    if (holder == ItemHolder::Programme && Holds(KeysOf(ItemHolder::Project), key)) {
        throw CCoreException(key + L" is an item of a project; leave out --programme");
    }
    throw CCoreException(Format(L"{} is no information item of {}; the nearest are {}", key,
                                HolderName(holder), Join(Nearest(keys, key), L", ")));
}

/// A project or programme without a name shows as nothing in every warning, report and file name, and no
/// `-p` or list can find it. Blanks are trimmed before, and invisible characters are refused with their own
/// reason.
void RefuseEmptyName(ItemHolder holder, const CString& key, const CString& value) {
    if (!CCommToolkit::FilterBlankChar(value).IsEmpty()) return;
    const bool name = (holder == ItemHolder::Project && IsKeyOf(key, PrjInfo::Name)) ||
                      (holder == ItemHolder::Programme && key == eProgramEnumToText(ProgramInfo::Name));
    if (!name) return;
    const TextView what = holder == ItemHolder::Project ? L"a project's name" : L"a programme's name";
    RefuseHiddenCharacters(value, what);
    throw CCoreException(Format(L"{} cannot be empty; give {}=NAME", what, key));
}

}  // namespace

void CheckInformationItem(ItemHolder holder, const CString& key, const CString& value) {
    CheckKey(holder, key);
    RefuseEmptyName(holder, key, value);
    if (value.IsEmpty()) return;

    if (IsKeyOf(key, PrjInfo::Rejected) && value != L"1" && value != L"0") {
        throw CCoreException(Format(L"{} takes 1 (rejected) or 0, not {}", key, value));
    }
    for (const auto& [item, what] : kProgrammeNames) {
        if (key == eProgramEnumToText(item)) RefuseHiddenCharacters(value, what);
    }
    for (const auto& [item, what] : kProjectNames) {
        if (IsKeyOf(key, item)) RefuseHiddenCharacters(value, what);
    }
    const auto isKey = [&key](PrjInfo item) { return IsKeyOf(key, item); };
    const bool limit =
        key == eProgramEnumToText(ProgramInfo::Limit) || std::ranges::any_of(kLimitItems, isKey);
    const std::optional<double> number = CStringToolkit::ParseNumber(value);
    if ((limit || std::ranges::any_of(kNumberItems, isKey)) && !number) {
        throw CCoreException(Format(L"{} takes a number{}, not {}", key, limit ? L" of 万元" : L"", value));
    }
    // Every bid would exceed a limit of 0; the over-limit list reads an empty one as not set.
    if (limit && *number <= 0) {
        throw CCoreException(
            Format(L"{} takes a number of 万元 above 0, not {}; an empty value clears it", key, value));
    }
}

}  // namespace ledgerbridge::host

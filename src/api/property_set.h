#pragma once

#include <cstdint>
#include <vector>

#include "platform/lattice/cstring.h"

namespace ledgerbridge {

enum class PropertyType { Double = 2, Text = 3, Integer = 4 };

/// A named value. Only the member of its type means anything.
struct PropertyItem {
    CString name;
    PropertyType type = PropertyType::Text;
    CString text;
    /// Wide enough for an address.
    std::intptr_t integer = 0;
    double decimal = 0;
};

/// The names of the properties of a `SpeDealRequest`.
namespace property {
inline constexpr TextView kSheet = L"Sheet";
inline constexpr TextView kColName = L"ColName";
inline constexpr TextView kColIndex = L"ColIndex";
inline constexpr TextView kError = L"strError";
inline constexpr TextView kBook = L"pBook";
inline constexpr TextView kPrjStyle = L"strPrjStyle";
}  // namespace property

/// The arguments of a request to the special-deal service, in the order they were first set.
class CPropertySet {
public:
    // An empty name changes nothing. A name that is already there keeps its place and takes the new type.
    void SetDouble(TextView name, double value);
    void SetString(TextView name, TextView value);
    void SetInt(TextView name, std::intptr_t value);

    /// The position of the item of that name, or -1.
    int Find(TextView name) const;
    /// Null when there is no such item, or it has another type.
    const PropertyItem* Get(TextView name, PropertyType type) const;
    const std::vector<PropertyItem>& GetItems() const { return items_; }

private:
    PropertyItem* Claim(TextView name, PropertyType type);

    std::vector<PropertyItem> items_;
};

}  // namespace ledgerbridge

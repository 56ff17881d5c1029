/*
 * Pools texts and field values so that records can hold plain pointers. Texts are unique, which
 * lets values compare them by address, and both pools sit in deques because appending there leaves
 * earlier elements in place.
 */
#include "reportdata/trpt_values.h"

#include <bit>

#include "platform/lattice/convert.h"

namespace ledgerbridge {
namespace {

std::uint64_t PayloadBits(const tagFIELDVAL& value) {
    // The unsigned cast keeps the upper half zero for negative numbers.
    if (value.type == FieldType::Integer) return static_cast<std::uint32_t>(value.integer);
    if (value.type == FieldType::Decimal) return std::bit_cast<std::uint64_t>(value.decimal);
    return reinterpret_cast<std::uintptr_t>(value.text);
}

std::uint64_t Hash(const tagFIELDVAL& value) {
    // The shift binds before the exclusive or: integer 5 in field 2 gives 5 * 257 + 2 = 1287.
    const std::uint64_t bits = PayloadBits(value);
    // Round decimals differ in their upper half only.
    return (bits ^ bits >> 32) * 257 + value.fieldIndex;
}

}  // namespace

CString tagFIELDVAL::ToText() const {
    if (type == FieldType::Integer) return DataConvert::Long2Text(integer);
    if (type == FieldType::Decimal) return DataConvert::Float2Text(decimal);
    return *text;
}

const TextView* CStringShareControl::MapData(TextView text) {
    const std::size_t position =
        index_.FindOrAdd(TextHash{}(text), texts_.size(), [&](std::size_t at) { return texts_[at] == text; });
    // The size was offered as the position for a new text, so getting it back means that no equal
    // one was found.
    if (position == texts_.size()) {
        wchar_t* copy = std::pmr::polymorphic_allocator<wchar_t>(&characters_).allocate(text.size());
        texts_.emplace_back(copy, text.copy(copy, text.size()));
    }
    return &texts_[position];
}

void CStringShareControl::DeleteAll() {
    index_.Clear();
    // The views go before the characters they point to.
    texts_.clear();
    characters_.release();
}

RHandle CFieldValShareControl::MapData(const tagFIELDVAL& value, Sharing sharing) {
    const std::lock_guard guard(lock_);
    // Without sharing the value stays out of the index, so later look-ups never return it.
    if (sharing == Sharing::WithEqualValue) {
        const std::size_t position = index_.FindOrAdd(
            Hash(value), values_.size(), [&](std::size_t at) { return IsEqual(values_[at], value); });
        if (position != values_.size()) return &values_[position];
    }
    return &values_.emplace_back(value);
}

void CFieldValShareControl::DeleteAll() {
    index_.Clear();
    values_.clear();
}

bool CFieldValShareControl::IsEqual(const tagFIELDVAL& a, const tagFIELDVAL& b) {
    // Comparing types keeps integer 0 and decimal 0.0 apart, whose bits are both zero.
    return a.fieldIndex == b.fieldIndex && a.type == b.type && PayloadBits(a) == PayloadBits(b);
}

}  // namespace ledgerbridge

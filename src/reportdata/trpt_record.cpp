/*
 * Stores a row as a list of handles into its document's pools and converts the values when they
 * are read. Names are resolved through the document's definitions, and new values pass through
 * `Pool`, which pools a text before the value that points to it. A stored value is never altered
 * in place, because other records may hold the same handle; setting a field swaps the handle
 * instead.
 */
#include "reportdata/trpt_record.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/lattice/convert.h"
#include "reportdata/trpt_document.h"

namespace ledgerbridge {
namespace {

using Sharing = CFieldValShareControl::Sharing;

/// Decimals nearer to zero than this are left out of a record.
constexpr double kSmallestStoredDecimal = 0.0001;

tagFIELDVAL MakeValue(int fieldIndex, const int& value) {
    return {
        .fieldIndex = static_cast<std::uint8_t>(fieldIndex), .type = FieldType::Integer, .integer = value};
}

tagFIELDVAL MakeValue(int fieldIndex, const double& value) {
    return {
        .fieldIndex = static_cast<std::uint8_t>(fieldIndex), .type = FieldType::Decimal, .decimal = value};
}

/// Borrows `value` until the result is pooled.
tagFIELDVAL MakeValue(int fieldIndex, const TextView& value) {
    return {.fieldIndex = static_cast<std::uint8_t>(fieldIndex), .type = FieldType::Text, .text = &value};
}

double AsDouble(const tagFIELDVAL& value) {
    if (value.type == FieldType::Integer) return value.integer;
    if (value.type == FieldType::Decimal) return value.decimal;
    return CStringToolkit::StrToDouble(*value.text);
}

}  // namespace

// Compares the name behind each value, so it also finds a value under a later definition of the
// same name. `FindFieldSlot` looks only for the first definition's index.
RHandle CTrptRecordEx::FindFieldVal(TextView name) const {
    const std::vector<tagFIELDDEF>& fields = owner_.GetFieldDefines();
    const auto found = std::ranges::find_if(values_, [&](RHandle value) {
        // The definitions can be cleared while records keep their values, so the index is checked
        // first.
        return value->fieldIndex < fields.size() && fields[value->fieldIndex].name.EqualsNoCase(name);
    });
    return found == values_.end() ? nullptr : *found;
}

int CTrptRecordEx::FindFieldSlot(TextView name) const {
    const std::optional<int> index = owner_.FindFieldIndex(name);
    if (!index) return -1;
    const auto found = std::ranges::find(values_, *index, &tagFIELDVAL::fieldIndex);
    return found == values_.end() ? -1 : static_cast<int>(found - values_.begin());
}

CString CTrptRecordEx::GetFieldOfStr(TextView name) const {
    const RHandle value = FindFieldVal(name);
    // Only numbers are blanked: an integer 0 reads as empty, but the text "0" stays "0".
    if (!value || (value->type != FieldType::Text && DataConvert::FloatEqual(AsDouble(*value), 0))) return {};
    return value->ToText();
}

double CTrptRecordEx::GetFieldOfDouble(TextView name) const {
    const RHandle value = FindFieldVal(name);
    return value ? AsDouble(*value) : 0;
}

int CTrptRecordEx::GetFieldOfLong(TextView name) const {
    const RHandle value = FindFieldVal(name);
    if (!value) return 0;
    if (value->type == FieldType::Text) return CStringToolkit::StrToIntW(*value->text);
    const double number = AsDouble(*value);
    // Converting a double outside the range of `int` is undefined, so it is clamped first: 3e9
    // gives 2147483647 and -2.7 gives -2. NaN would pass through the clamp and is caught
    // separately.
    return std::isnan(number) ? 0 : static_cast<int>(std::clamp<double>(number, INT_MIN, INT_MAX));
}

template <class T>
bool CTrptRecordEx::Append(TextView name, T value) {
    const std::optional<int> index = owner_.FindFieldIndex(name);
    if (!index) return false;
    if (values_.empty()) values_.reserve(owner_.GetFieldDefineCount());
    // A text value points at the parameter `value`, which lives until `Pool` has replaced the
    // pointer.
    values_.push_back(Pool(MakeValue(*index, value), Sharing::None));
    return true;
}

bool CTrptRecordEx::AddField(TextView name, double value) {
    // A decimal that is too small counts as success, even for an unknown field: 0.00005 returns
    // true and stores nothing, while 0.0001 is appended. An integer 0 is stored.
    return std::abs(value) < kSmallestStoredDecimal || Append(name, value);
}

bool CTrptRecordEx::AddField(TextView name, int value) {
    return Append(name, value);
}

bool CTrptRecordEx::AddField(TextView name, TextView value) {
    return Append(name, value);
}

template <class T>
void CTrptRecordEx::Set(TextView name, T value) {
    const int slot = FindFieldSlot(name);
    if (slot < 0) {
        AddField(name, value);
    } else {
        // The smallest-decimal rule does not apply here, so setting an existing value to 0.0
        // stores the zero.
        values_[slot] = Pool(MakeValue(values_[slot]->fieldIndex, value), Sharing::None);
    }
}

void CTrptRecordEx::SetField(TextView name, double value) {
    Set(name, value);
}

void CTrptRecordEx::SetField(TextView name, int value) {
    Set(name, value);
}

void CTrptRecordEx::SetField(TextView name, TextView value) {
    Set(name, value);
}

void CTrptRecordEx::AddFieldVal(tagFIELDVAL value) {
    values_.push_back(Pool(value, Sharing::WithEqualValue));
}

// Values keep their field index, so index 3 of the source means definition 3 of this record's
// document. `count` is taken before the loop; otherwise a record copied onto itself would grow
// without end.
CTrptRecordEx& CTrptRecordEx::CopyFrom(const CTrptRecordEx& source) {
    flag_ = source.flag_;
    // By position, since the source may be this record.
    for (int i = 0, count = source.GetFieldCount(); i < count; ++i) AddFieldVal(*source.values_[i]);
    return *this;
}

RHandle CTrptRecordEx::Pool(tagFIELDVAL value, Sharing sharing) {
    // The text goes first because values are compared by the address of their text. Unpooled, two
    // equal texts would count as different.
    if (value.type == FieldType::Text) value.text = owner_.strings_.MapData(*value.text);
    return owner_.values_.MapData(value, sharing);
}

}  // namespace ledgerbridge

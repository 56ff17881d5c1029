#pragma once

#include <cstdint>
#include <deque>
#include <memory_resource>
#include <mutex>

#include "platform/lattice/cstring.h"
#include "reportdata/pool_index.h"

namespace ledgerbridge {

/// The numbers are those of the file.
enum class FieldType : std::uint8_t { Integer = 0, Decimal = 1, Text = 2 };

/// One value of a record. Its field's name is that of the definition at `fieldIndex`.
struct tagFIELDVAL {
    std::uint8_t fieldIndex = 0;
    FieldType type = FieldType::Integer;
    union {
        std::int32_t integer = 0;
        double decimal;
        const TextView* text;  ///< In the document's string pool.
    };

    /// The value in its own type as text; a zero is "0".
    CString ToText() const;
};

/// A pooled value: immutable, and valid until its document is cleared or destroyed.
using RHandle = const tagFIELDVAL*;

/// Keeps one copy of each distinct text, so that equal texts have equal addresses.
class CStringShareControl {
public:
    const TextView* MapData(TextView text);
    void DeleteAll();

private:
    std::pmr::monotonic_buffer_resource characters_;
    std::deque<TextView> texts_;
    PoolIndex index_;
};

/// Owns the values of a document's records.
class CFieldValShareControl {
public:
    enum class Sharing { WithEqualValue, None };

    /// A pooled copy of `value`.
    RHandle MapData(const tagFIELDVAL& value, Sharing sharing);
    void DeleteAll();

    /// The same field, type and value; decimals are equal only when they are exactly so.
    static bool IsEqual(const tagFIELDVAL& a, const tagFIELDVAL& b);

private:
    std::mutex lock_;
    std::deque<tagFIELDVAL> values_;
    PoolIndex index_;
};

}  // namespace ledgerbridge

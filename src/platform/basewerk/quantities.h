#pragma once

#include <vector>

#include "platform/lattice/cstring.h"

// The rows of a project's reports, as the host keeps them.

namespace ledgerbridge {

/// Names of record fields. A record may hold any other field too.
namespace field {
inline constexpr TextView kSerial = L"serial";
inline constexpr TextView kCode = L"code";
inline constexpr TextView kName = L"name";
inline constexpr TextView kFeature = L"feature";
inline constexpr TextView kModel = L"model";
inline constexpr TextView kUnit = L"unit";
inline constexpr TextView kQuantity = L"quantity";
inline constexpr TextView kUnitPrice = L"price";
inline constexpr TextView kTotal = L"total";
/// The marks of the key list and the random list.
inline constexpr TextView kFlag = L"claryflag";
}  // namespace field

/// The verdict on an item that agrees with the standard library in everything.
inline constexpr TextView kFullLibraryMatch = L"清单全匹配";

enum class RecordKind { None, BillItem, Other };

class IRecordOwner {
public:
    /// The report key.
    virtual CString GetReportName() const = 0;

protected:
    ~IRecordOwner() = default;
};

/// One row. Every value is a text; a field that was never set reads as an empty one.
class IQuantityRecord {
public:
    virtual CString GetValue(TextView field) const = 0;
    virtual void SetValue(TextView field, TextView text) = 0;
    virtual RecordKind GetKind() const = 0;
    virtual void SetKind(RecordKind kind) = 0;
    /// Unique in its table, and the same for an item in the tender and in every bid.
    virtual CString GetKey() const = 0;
    virtual const IRecordOwner& GetOwner() const = 0;
    /// How the item matched the standard library; the first text is the verdict.
    virtual std::vector<CString> GetMatchResult() const = 0;

    CString GetSerial() const { return GetValue(field::kSerial); }
    CString GetCode() const { return GetValue(field::kCode); }
    CString GetItemName() const { return GetValue(field::kName); }
    CString GetFeature() const { return GetValue(field::kFeature); }
    CString GetUnit() const { return GetValue(field::kUnit); }
    CString GetQuantity() const { return GetValue(field::kQuantity); }
    CString GetUnitPrice() const { return GetValue(field::kUnitPrice); }

protected:
    ~IQuantityRecord() = default;
};

/// One normative check and what it found.
struct NormCheckItem {
    CString name;
    bool extraWarning = false;
    CString key;
    std::vector<CString> lines;
    std::vector<NormCheckItem> subEntries;
};

/// The records of one report. It owns them; a record stays where it is until it is removed.
class IQuantityMgr : public IRecordOwner {
public:
    virtual int GetCount() const = 0;
    virtual IQuantityRecord& GetAt(int index) = 0;
    virtual IQuantityRecord& InsertRecord(int index) = 0;
    /// Ends every use of that record.
    virtual void RemoveAt(int index) = 0;
    virtual void Clear() = 0;

    /// Readies the table for many searches.
    virtual void Prepare() = 0;
    /// The record whose `GetKey` is `key`, or null.
    virtual IQuantityRecord* FindRecord(TextView key) = 0;

    /// The results of the host's last check of this table.
    virtual std::vector<NormCheckItem> GetCheckItems(bool normativeOnly) const = 0;
    virtual int GetCompareKind() const = 0;
    /// Makes the last record of this combined report stand for `table`.
    virtual void LinkAliasMgr(IQuantityMgr& table) = 0;

    IQuantityRecord& AppendRecord() { return InsertRecord(GetCount()); }
    /// The records as they are now, in order.
    std::vector<IQuantityRecord*> Records() {
        std::vector<IQuantityRecord*> records;
        for (int i = 0, count = GetCount(); i < count; ++i) records.push_back(&GetAt(i));
        return records;
    }

protected:
    ~IQuantityMgr() = default;
};

}  // namespace ledgerbridge

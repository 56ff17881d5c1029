#pragma once

#include <vector>

#include "platform/lattice/cstring.h"
#include "reportdata/trpt_values.h"

namespace ledgerbridge {

class CTrptDocumentBaseEx;

/// One row of a report. Field names are matched without regard to case; a field without a value reads as
/// empty or zero.
class CTrptRecordEx {
public:
    /// The values live in the pools of `owner`, which outlives the record.
    CTrptRecordEx(CTrptDocumentBaseEx& owner, bool flag) : owner_(owner), flag_(flag) {}
    CTrptRecordEx(const CTrptRecordEx&) = delete;

    bool GetFlag() const { return flag_; }
    void SetFlag(bool flag) { flag_ = flag; }

    /// The values in the order they were added.
    const std::vector<RHandle>& GetFieldVals() const { return values_; }
    int GetFieldCount() const { return static_cast<int>(values_.size()); }
    RHandle GetFieldValAt(int position) const { return values_.at(position); }
    void RemoveAllFieldVals() { values_.clear(); }

    /// The field's first value, or null.
    RHandle FindFieldVal(TextView name) const;
    /// The position of the field's first value, or -1.
    int FindFieldSlot(TextView name) const;

    /// A number that is zero reads as empty.
    CString GetFieldOfStr(TextView name) const;
    double GetFieldOfDouble(TextView name) const;
    /// A decimal is cut toward zero and saturates.
    int GetFieldOfLong(TextView name) const;

    /// Appends a value, even when the field has one; false for an unknown field. A decimal nearer to zero
    /// than 0.0001 is not stored.
    bool AddField(TextView name, double value);
    bool AddField(TextView name, int value);
    bool AddField(TextView name, TextView value);

    /// Replaces the field's value in this record alone; without one, does what `AddField` does.
    void SetField(TextView name, double value);
    void SetField(TextView name, int value);
    void SetField(TextView name, TextView value);

    /// Appends a value of any document, shared with an equal one of this record's document.
    void AddFieldVal(tagFIELDVAL value);
    /// Takes the flag of `source` and appends its values.
    CTrptRecordEx& CopyFrom(const CTrptRecordEx& source);

private:
    friend class CTrptDocumentBaseEx;

    template <class T>
    bool Append(TextView name, T value);
    template <class T>
    void Set(TextView name, T value);
    RHandle Pool(tagFIELDVAL value, CFieldValShareControl::Sharing sharing);

    CTrptDocumentBaseEx& owner_;
    std::vector<RHandle> values_;
    bool flag_;
};

}  // namespace ledgerbridge

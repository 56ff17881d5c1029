#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/lattice/cstring.h"
#include "platform/lattice/streams.h"
#include "reportdata/trpt_record.h"
#include "reportdata/trpt_values.h"

// Report data (.trpt): the rows of one report. Loading and saving fail with a `CCoreException`.

namespace ledgerbridge {

/// A field definition. The last four members are kept for the report's viewer.
struct tagFIELDDEF {
    int index = 0;  ///< Its position in the document, set by `AddFieldDefine`.
    FieldType type = FieldType::Text;
    CString name;
    CString caption;
    CString extraText;
    int firstNumber = 100;
    int secondNumber = 0;
    bool flag = true;
};

/// Names a record by its position.
struct tagRECORDTAG {
    CString firstKey;
    CString secondKey;
    int position = 0;
};

/// What the whole document and the streaming reader share: field definitions, tags and the value pools.
class CTrptDocumentBaseEx {
public:
    /// A value names its field in one byte.
    static constexpr int kMaxFields = 256;

    CTrptDocumentBaseEx() = default;
    CTrptDocumentBaseEx(const CTrptDocumentBaseEx&) = delete;
    virtual ~CTrptDocumentBaseEx() = default;

    virtual int GetRecordCount() const = 0;
    /// The record at the current index, which then moves on; null past the end.
    virtual CTrptRecordEx* getNextRecord() = 0;
    virtual int getCurrentIndex() const = 0;

    /// Appends a definition; a missing caption becomes the name. Throws beyond `kMaxFields`.
    void AddFieldDefine(FieldType type, TextView name, std::optional<TextView> caption = {},
                        TextView extraText = {}, int firstNumber = 100, int secondNumber = 0,
                        bool flag = true);
    const std::vector<tagFIELDDEF>& GetFieldDefines() const { return fields_; }
    int GetFieldDefineCount() const { return static_cast<int>(fields_.size()); }
    const tagFIELDDEF& GetFieldDefine(int index) const { return fields_.at(index); }
    /// The first definition of that name, whatever its case.
    std::optional<int> FindFieldIndex(TextView name) const;
    void ClearFieldDefines() { fields_.clear(); }
    static CString FieldTypeToText(FieldType type);

    // Tags are found without regard to case, but removed by their exact keys. The first match counts.
    /// A position beyond the records becomes the record count.
    void AddRecordTag(TextView firstKey, TextView secondKey, unsigned position);
    std::optional<int> FindRecordTag(TextView firstKey, TextView secondKey) const;
    const tagRECORDTAG* FindRecordTagByIndex(int position) const;
    const tagRECORDTAG* FindRecordTagByIndexAndKey(int position, TextView firstKey) const;
    bool RemoveRecordTagByIndex(int position);
    bool RemoveRecordTag(TextView firstKey, TextView secondKey);
    void ClearRecordTags() { tags_.clear(); }

protected:
    void WriteHeader(CWriteStream& stream) const;
    static void WriteRecordsHeader(CWriteStream& stream, int count);
    void ReadHeader(CReadStream& stream);
    /// Gives the record count.
    static int ReadRecordsHeader(CReadStream& stream);
    void ReadRecord(CTrptRecordEx& record, CReadStream& stream) const;

    void CopyHeaderFrom(const CTrptDocumentBaseEx& source);
    /// No record may hold a value afterwards.
    void EmptyPools();

private:
    friend class CTrptRecordEx;

    std::vector<tagFIELDDEF> fields_;
    std::vector<tagRECORDTAG> tags_;
    CStringShareControl strings_;
    CFieldValShareControl values_;
};

using OwnedRecords = std::vector<std::unique_ptr<CTrptRecordEx>>;

/// Lets a `for` loop walk owned records as references. (Clang 14, which builds the fuzzers, cannot compile
/// the standard views.)
template <class Record>
struct RecordRange {
    struct Iterator {
        Record& operator*() const { return **at; }
        void operator++() { ++at; }
        bool operator==(const Iterator&) const = default;

        OwnedRecords::const_iterator at;
    };
    Iterator begin() const { return {records.begin()}; }
    Iterator end() const { return {records.end()}; }

    const OwnedRecords& records;
};

/// A report held whole. It owns its records, which stay where they are when others come and go.
class CTrptDocumentEx : public CTrptDocumentBaseEx {
public:
    int GetRecordCount() const override { return static_cast<int>(records_.size()); }
    CTrptRecordEx* getNextRecord() override;
    int getCurrentIndex() const override { return currentIndex_; }

    CTrptRecordEx& GetRecordItem(int index) { return *records_.at(index); }
    const CTrptRecordEx& GetRecordItem(int index) const { return *records_.at(index); }
    RecordRange<CTrptRecordEx> Records() { return {records_}; }
    RecordRange<const CTrptRecordEx> Records() const { return {records_}; }

    CTrptRecordEx& AddRecord(bool flag = false) { return InsertRecord(GetRecordCount(), flag); }
    CTrptRecordEx& InsertRecord(int index, bool flag = false);
    void DeleteRecord(int index);
    void DeleteLastRecord();
    /// Deletes in one pass the records that `doomed` picks. It sees each record once, in order.
    template <class Predicate>
    void DeleteRecordsIf(Predicate doomed) {
        std::erase_if(records_, [&doomed](const auto& record) { return doomed(std::as_const(*record)); });
    }

    /// Drops records, tags and values; the field definitions and the current index stay.
    void Clear();
    CTrptDocumentEx& CopyFrom(const CTrptDocumentEx& source);

    /// A failure leaves the old file whole.
    void SaveToFile(TextView path) const;
    void SaveToStream(CWriteStream& stream) const;
    /// A file that opens but cannot be read leaves the document empty.
    void LoadFromFile(TextView path);
    void LoadFromStream(CReadStream& stream);

private:
    OwnedRecords records_;
    int currentIndex_ = 0;
};

/// Reads a report record by record, holding one at a time.
class CTrptDocumentReaderEx : public CTrptDocumentBaseEx {
public:
    /// After a failure the reader holds nothing: no file, no definitions and no records.
    void LoadFromFile(TextView path);
    void AttachStream(CReadStream stream);
    void CloseStream() { stream_.reset(); }

    int GetRecordCount() const override { return recordCount_; }
    /// Always the same object: the next call overwrites it and ends the life of its values.
    CTrptRecordEx* getNextRecord() override;
    int getCurrentIndex() const override { return currentIndex_; }

private:
    /// Drops the file and everything read from it.
    void Forget();

    int recordCount_ = 0;
    int currentIndex_ = 0;
    std::optional<CReadStream> stream_;
    CTrptRecordEx record_{*this, false};
};

namespace lattice::access {
using CTrptDocument = CTrptDocumentEx;
using CTrptRecord = CTrptRecordEx;
}  // namespace lattice::access

}  // namespace ledgerbridge

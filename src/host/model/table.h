#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/basewerk/quantities.h"
#include "platform/lattice/text_map.h"

namespace ledgerbridge::host {

class Table;

/// People retype texts with other blanks and other widths of brackets; that makes no other item.
CString ComparableText(TextView text);

class Record final : public IQuantityRecord {
public:
    explicit Record(Table& table) : table_(table) {}

    CString GetValue(TextView field) const override;
    void SetValue(TextView field, TextView text) override;
    RecordKind GetKind() const override { return kind_; }
    void SetKind(RecordKind kind) override;
    /// The item code, or without one the name and model; a repeated key gets "#2", "#3" and so on.
    CString GetKey() const override;
    const IRecordOwner& GetOwner() const override;
    std::vector<CString> GetMatchResult() const override { return matchResult_; }

    /// Not stored: it is worked out anew for each report.
    void SetMatchResult(std::vector<CString> result) { matchResult_ = std::move(result); }

private:
    friend class Table;

    Table& table_;
    /// By the table's field numbers. UTF-8 takes less than half the memory of `CString`s.
    std::vector<std::string> values_;
    std::vector<CString> matchResult_;
    /// This record's entry in the table's index, while that is up to date.
    const std::string* key_ = nullptr;
    RecordKind kind_ = RecordKind::None;
};

/// The records of one report of one part.
class Table final : public IQuantityMgr {
public:
    explicit Table(CString reportName);
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    CString GetReportName() const override { return reportName_; }
    int GetCount() const override { return static_cast<int>(records_.size()); }
    Record& GetAt(int index) override { return *records_.at(index); }
    Record& InsertRecord(int index) override;
    void RemoveAt(int index) override;
    void Clear() override;
    void Prepare() override;
    Record* FindRecord(TextView key) override;
    std::vector<NormCheckItem> GetCheckItems(bool normativeOnly) const override;
    int GetCompareKind() const override;
    void LinkAliasMgr(IQuantityMgr& table) override;

    /// Not stored: checks run before each report.
    void SetCheckItems(std::vector<NormCheckItem> items) { checkItems_ = std::move(items); }
    /// Every field that a record may have a value in.
    const std::vector<CString>& Fields() const { return fields_; }

    bool Changed() const { return changed_; }
    void MarkSaved() { changed_ = false; }
    std::string Serialize() const;
    /// Fills a new table from what `Serialize` gave. Throws when the bytes are damaged.
    void Deserialize(std::string_view bytes);

private:
    friend class Record;

    std::size_t FieldNumber(TextView field);
    void KeysChanged();

    CString reportName_;
    std::vector<CString> fields_;
    TextMap<std::size_t> fieldNumbers_;
    std::vector<std::unique_ptr<Record>> records_;
    /// Empty until a search needs it, and again after a change that can move a key.
    std::unordered_map<std::string, Record*> index_;
    std::vector<NormCheckItem> checkItems_;
    bool changed_ = false;
};

}  // namespace ledgerbridge::host

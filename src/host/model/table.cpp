/*
 * Keeps the records of a report in memory, finds them by key and packs them into bytes. A record
 * holds its texts by field number, and the table gives out these numbers in the order in which
 * fields first turn up. Keys live in an index that `Prepare` builds on demand and `KeysChanged`
 * drops when a record comes or goes or a key field gets another text. A record's key points into
 * that index, so it may be read just after `Prepare`.
 */
#include "host/model/table.h"

#include <algorithm>

#include "platform/basewerk/managers.h"
#include "platform/basewerk/toolkit.h"
#include "platform/lattice/exception.h"

namespace ledgerbridge::host {
namespace {

/// In a combined report, the report that a record stands for.
constexpr TextView kLinkedReportField = L"alias";

// Has to cover the fields that `BaseKey` builds on; a change to one left out here would keep an
// outdated index in use.
bool IsKeyField(TextView name) {
    return name == field::kCode || name == field::kName || name == field::kModel;
}

std::string BaseKey(const Record& record) {
    // The comparable form is tested, so a code of which that form leaves nothing counts as no
    // code.
    if (std::string code = ComparableText(record.GetCode()).ToUtf8(); !code.empty()) return code;
    return ComparableText(record.GetItemName() + L"|" + record.GetValue(field::kModel)).ToUtf8();
}

// The stored form: counts and lengths in seven-bit groups, low group first, and texts as UTF-8.
constexpr unsigned kGroupBits = 7;
constexpr unsigned kMoreGroups = 1u << kGroupBits;

// A set top bit says that another group follows. 300 becomes the bytes AC 02: its low seven bits,
// 44, with the mark, and then 300 >> 7 = 2. A number below 128 takes one byte.
void PutNumber(std::string& out, std::size_t number) {
    for (; number >= kMoreGroups; number >>= kGroupBits) out += static_cast<char>(number | kMoreGroups);
    out += static_cast<char>(number);
}

void PutText(std::string& out, std::string_view text) {
    PutNumber(out, text.size());
    out += text;
}

class Unpacker {
public:
    explicit Unpacker(std::string_view bytes) : rest_(bytes) {}

    std::size_t Number() {
        std::size_t number = 0;
        // Ends after ten groups, at shifts 0 to 63, since a shift by 64 or more is undefined.
        // Bytes that run out, or a tenth group that still announces another, lead to `Fail`.
        for (unsigned shift = 0; shift < 64 && !rest_.empty(); shift += kGroupBits) {
            const auto group = static_cast<unsigned char>(rest_.front());
            rest_.remove_prefix(1);
            number |= static_cast<std::size_t>(group & (kMoreGroups - 1)) << shift;
            if (group < kMoreGroups) return number;
        }
        Fail();
    }

    /// A number of things that take at least a byte each.
    std::size_t Count() {
        const std::size_t count = Number();
        // Refuses a damaged count before memory is set aside for it: 1000 values cannot follow
        // when 20 bytes are left.
        if (count > rest_.size()) Fail();
        return count;
    }

    // The view points into the bytes given to the constructor, so a caller copies what it wants to
    // keep.
    std::string_view Text() {
        const std::size_t length = Count();
        const std::string_view text = rest_.substr(0, length);
        rest_.remove_prefix(length);
        return text;
    }

private:
    [[noreturn]] static void Fail() { throw CCoreException(L"the workspace holds a damaged table"); }

    std::string_view rest_;
};

}  // namespace

CString ComparableText(TextView text) {
    return CCommToolkit::CharacterSBC2DBC(CCommToolkit::FilterBlankChar(text));
}

CString Record::GetValue(TextView field) const {
    const auto found = table_.fieldNumbers_.find(field);
    // `values_` may be shorter than the table's list of fields, as it grows just as far as the
    // last field set here. What lies beyond reads as empty.
    if (found == table_.fieldNumbers_.end() || found->second >= values_.size()) return {};
    return CString::FromUtf8(values_[found->second]);
}

void Record::SetValue(TextView field, TextView text) {
    const std::size_t number = table_.FieldNumber(field);
    if (number >= values_.size()) {
        // `GetValue` gives an empty text here anyway, so the record need not grow. The field has
        // its number by now all the same.
        if (text.empty()) return;
        values_.reserve(table_.fields_.size());
        values_.resize(number + 1);
    }
    std::string value = ToUtf8(text);
    // Setting the same text again neither marks the table as changed nor costs it the index.
    if (values_[number] == value) return;
    values_[number] = std::move(value);
    table_.changed_ = true;
    if (IsKeyField(field)) table_.KeysChanged();
}

void Record::SetKind(RecordKind kind) {
    if (std::exchange(kind_, kind) != kind) table_.changed_ = true;
}

CString Record::GetKey() const {
    table_.Prepare();
    return CString::FromUtf8(*key_);
}

const IRecordOwner& Record::GetOwner() const {
    return table_;
}

Table::Table(CString reportName) : reportName_(std::move(reportName)) {}

Record& Table::InsertRecord(int index) {
    KeysChanged();
    // An index below 0 inserts at the front, one beyond the end appends. The returned reference
    // outlives later insertions, because the vector moves pointers and not records.
    const auto position = records_.begin() + std::clamp(index, 0, GetCount());
    return **records_.insert(position, std::make_unique<Record>(*this));
}

void Table::RemoveAt(int index) {
    if (index < 0 || index >= GetCount()) return;
    KeysChanged();
    records_.erase(records_.begin() + index);
}

void Table::Clear() {
    if (!records_.empty()) KeysChanged();
    records_.clear();
    // Field names and numbers stay, so records added later go on using them.
    checkItems_.clear();
}

void Table::Prepare() {
    // An empty index means out of date. For a table without records the loop below simply has
    // nothing to do.
    if (!index_.empty()) return;
    index_.reserve(records_.size());
    std::unordered_map<std::string, int> repeats;
    for (const auto& record : records_) {
        const std::string key = BaseKey(*record);
        auto entry = index_.emplace(key, record.get());
        // Three records with base key A get A, A#2 and A#3 in record order. If the base keys are
        // A, A#2 and A, the third record finds A#2 taken and moves on to A#3.
        while (!entry.second) {
            const int occurrence = ++repeats.try_emplace(key, 1).first->second;
            entry = index_.emplace(key + '#' + std::to_string(occurrence), record.get());
        }
        // An `unordered_map` leaves its elements in place when it grows, so this pointer holds
        // until the index is cleared.
        record->key_ = &entry.first->first;
    }
}

Record* Table::FindRecord(TextView key) {
    Prepare();
    // The key is looked up as given, with any "#2", and not made comparable first.
    const auto found = index_.find(ToUtf8(key));
    return found == index_.end() ? nullptr : found->second;
}

std::vector<NormCheckItem> Table::GetCheckItems(bool /*normativeOnly*/) const {
    return checkItems_;
}

int Table::GetCompareKind() const {
    return Basewerk::GetRptRelMgr().GetCompareKind(reportName_);
}

void Table::LinkAliasMgr(IQuantityMgr& table) {
    if (!records_.empty()) records_.back()->SetValue(kLinkedReportField, table.GetReportName());
}

// Field names come first, then for each record its kind, its number of values and the values. A
// value belongs to the name at the same position, so the names need no repeating.
std::string Table::Serialize() const {
    std::string out;
    PutNumber(out, fields_.size());
    for (const CString& name : fields_) PutText(out, name.ToUtf8());
    PutNumber(out, records_.size());
    for (const auto& record : records_) {
        PutNumber(out, static_cast<std::size_t>(record->kind_));
        PutNumber(out, record->values_.size());
        for (const std::string& value : record->values_) PutText(out, value);
    }
    return out;
}

void Table::Deserialize(std::string_view bytes) {
    Unpacker in(bytes);
    // Numbers the names 0, 1, 2 and so on as they were written, which matches the values'
    // positions as long as the table has no fields yet.
    for (std::size_t count = in.Count(); count > 0; --count) FieldNumber(CString::FromUtf8(in.Text()));
    for (std::size_t count = in.Count(); count > 0; --count) {
        // Records and kinds are set directly rather than through `InsertRecord` and `SetKind`, so
        // a table just read does not count as changed.
        Record& record = *records_.emplace_back(std::make_unique<Record>(*this));
        record.kind_ = static_cast<RecordKind>(in.Number());
        record.values_.resize(in.Count());
        for (std::string& value : record.values_) value = in.Text();
    }
}

std::size_t Table::FieldNumber(TextView field) {
    if (const auto found = fieldNumbers_.find(field); found != fieldNumbers_.end()) return found->second;
    fields_.emplace_back(field);
    return fieldNumbers_[field] = fields_.size() - 1;
}

void Table::KeysChanged() {
    changed_ = true;
    if (!index_.empty()) index_.clear();
}

}  // namespace ledgerbridge::host

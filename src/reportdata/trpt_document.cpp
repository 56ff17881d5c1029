/*
 * Keeps a report in memory as field definitions, an ordered list of records, and tags that tie a
 * pair of keys to a record position. The base class looks after fields, tags and the value pools,
 * and the derived one owns the records and gives them out by reference or pointer. Tags hold plain
 * positions and no link to a record, so their meaning depends on the order of the records.
 */
#include "reportdata/trpt_document.h"

#include <algorithm>
#include <stdexcept>

#include "platform/lattice/exception.h"

namespace ledgerbridge {
namespace {

// Gives the first match in the order of adding, or null. The pointer goes into the vector, so
// adding or erasing a tag can make it invalid.
template <class Matches>
const tagRECORDTAG* FindTag(const std::vector<tagRECORDTAG>& tags, Matches matches) {
    const auto found = std::ranges::find_if(tags, matches);
    return found == tags.end() ? nullptr : &*found;
}

// The tag has to be an element of this same vector, since its place is worked out from the
// distance to the first element. Null erases nothing and gives false.
bool EraseTag(std::vector<tagRECORDTAG>& tags, const tagRECORDTAG* tag) {
    if (tag) tags.erase(tags.begin() + (tag - tags.data()));
    return tag != nullptr;
}

// The limit itself is out of range. With three records, DeleteRecord takes 0 to 2, while
// InsertRecord passes one more and also takes 3, which appends.
void RequireIndex(int index, int limit) {
    if (index < 0 || index >= limit) throw std::out_of_range("record index");
}

}  // namespace

void CTrptDocumentBaseEx::AddFieldDefine(FieldType type, TextView name, std::optional<TextView> caption,
                                         TextView extraText, int firstNumber, int secondNumber, bool flag) {
    if (GetFieldDefineCount() >= kMaxFields) throw CCoreException(L"报表的字段不能超过256个。");
    // The index is the count before the field is added, so it equals the field's place in the
    // list. Without a caption the name serves as one, whereas an empty caption that was passed
    // stays empty.
    fields_.push_back({GetFieldDefineCount(), type, name, caption.value_or(name), extraText, firstNumber,
                       secondNumber, flag});
}

std::optional<int> CTrptDocumentBaseEx::FindFieldIndex(TextView name) const {
    for (const tagFIELDDEF& field : fields_) {
        if (field.name.EqualsNoCase(name)) return field.index;
    }
    return std::nullopt;
}

CString CTrptDocumentBaseEx::FieldTypeToText(FieldType type) {
    switch (type) {
        case FieldType::Integer:
            return L"整数";
        case FieldType::Decimal:
            return L"小数";
        case FieldType::Text:
            return L"字符串";
    }
    return {};
}

void CTrptDocumentBaseEx::AddRecordTag(TextView firstKey, TextView secondKey, unsigned position) {
    // A position past the end is cut to the record count: with five records, 9 becomes 5, the
    // place after the last one. A negative number passed in turns into a huge unsigned one and
    // ends up there too.
    tags_.push_back({firstKey, secondKey, static_cast<int>(std::min<unsigned>(position, GetRecordCount()))});
}

std::optional<int> CTrptDocumentBaseEx::FindRecordTag(TextView firstKey, TextView secondKey) const {
    const tagRECORDTAG* found = FindTag(tags_, [&](const tagRECORDTAG& tag) {
        return tag.firstKey.EqualsNoCase(firstKey) && tag.secondKey.EqualsNoCase(secondKey);
    });
    return found ? std::optional(found->position) : std::nullopt;
}

const tagRECORDTAG* CTrptDocumentBaseEx::FindRecordTagByIndex(int position) const {
    return FindTag(tags_, [&](const tagRECORDTAG& tag) { return tag.position == position; });
}

const tagRECORDTAG* CTrptDocumentBaseEx::FindRecordTagByIndexAndKey(int position, TextView firstKey) const {
    return FindTag(tags_, [&](const tagRECORDTAG& tag) {
        return tag.position == position && tag.firstKey.EqualsNoCase(firstKey);
    });
}

// Removes one tag at most; others at the same position stay.
bool CTrptDocumentBaseEx::RemoveRecordTagByIndex(int position) {
    return EraseTag(tags_, FindRecordTagByIndex(position));
}

bool CTrptDocumentBaseEx::RemoveRecordTag(TextView firstKey, TextView secondKey) {
    const auto hasKeys = [&](const tagRECORDTAG& tag) {
        return tag.firstKey == firstKey && tag.secondKey == secondKey;
    };
    return EraseTag(tags_, FindTag(tags_, hasKeys));
}

void CTrptDocumentBaseEx::CopyHeaderFrom(const CTrptDocumentBaseEx& source) {
    fields_ = source.fields_;
    // Positions are copied as they are. Adding the tags one by one through AddRecordTag would cut
    // them all to 0, because CopyFrom calls this while the document has no records.
    tags_ = source.tags_;
}

void CTrptDocumentBaseEx::EmptyPools() {
    values_.DeleteAll();
    strings_.DeleteAll();
}

CTrptRecordEx* CTrptDocumentEx::getNextRecord() {
    // At the end the cursor stays where it is, so a record appended later is returned by the next
    // call. The document keeps ownership.
    return currentIndex_ < GetRecordCount() ? records_[currentIndex_++].get() : nullptr;
}

CTrptRecordEx& CTrptDocumentEx::InsertRecord(int index, bool flag) {
    RequireIndex(index, GetRecordCount() + 1);
    // Records are held by pointer, so references to the others stay valid when the list moves its
    // elements.
    return **records_.insert(records_.begin() + index, std::make_unique<CTrptRecordEx>(*this, flag));
}

void CTrptDocumentEx::DeleteRecord(int index) {
    RequireIndex(index, GetRecordCount());
    records_.erase(records_.begin() + index);
}

void CTrptDocumentEx::DeleteLastRecord() {
    if (!records_.empty()) records_.pop_back();
}

// Field definitions stay, so the document can be filled again with the same columns.
void CTrptDocumentEx::Clear() {
    records_.clear();
    ClearRecordTags();
    EmptyPools();
}

CTrptDocumentEx& CTrptDocumentEx::CopyFrom(const CTrptDocumentEx& source) {
    // Without this test, copying a document to itself would clear the source first.
    if (&source == this) return *this;
    Clear();
    CopyHeaderFrom(source);
    for (const auto& record : source.records_) AddRecord().CopyFrom(*record);
    return *this;
}

}  // namespace ledgerbridge

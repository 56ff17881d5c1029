// The .trpt file format, in stream items:
//
//     "<QALVE REPORTDATA>" version
//     "<FIELD DEFINES>"    count, each: type name caption extra-text first-number second-number flag
//     "<RECORD TAGS>"      count, each: first-key second-key position
//     "<DATA RECORDS>"     count, each: flag value-count, each value: field-index text
//     "<END>"
//
// The section texts help a person who looks at the bytes; readers do not compare them.

#include "platform/lattice/convert.h"
#include "platform/lattice/exception.h"
#include "reportdata/trpt_document.h"

namespace ledgerbridge {
namespace {

// `ReadHeader` accepts this number alone and refuses a file before it reads any definition. Raise
// it when the order or number of items changes, since nothing else in the file tells two layouts
// apart.
constexpr int kVersion = 3;

// The item counts must keep step with the functions below: `WriteField` puts out seven items for
// each definition, and a reader hands the same number to `ReadCount`.
constexpr int kItemsPerField = 7;
constexpr int kItemsPerTag = 3;
// A record without values still takes two items, its flag and its value count. With three values
// it takes 2 + 3 * 2 = 8.
constexpr int kItemsPerEmptyRecord = 2;
constexpr int kItemsPerValue = 2;

void WriteSection(CWriteStream& stream, TextView title, std::size_t count) {
    stream.WriteString(title);
    stream.WriteLong(static_cast<std::int32_t>(count));
}

// The title is read only to move past it; without that the count would be taken from the wrong
// item.
int ReadSection(CReadStream& stream, int itemsEach) {
    stream.ReadString();
    return stream.ReadCount(itemsEach);
}

// Accepts 0 up to `limit` - 1. With a limit of 3, the numbers 0, 1 and 2 pass, while -1 and 3 end
// in `ThrowDamaged`.
int ReadBelow(CReadStream& stream, int limit) {
    const int number = stream.ReadLong();
    if (number < 0 || number >= limit) CReadStream::ThrowDamaged();
    return number;
}

// The order must match `ReadField`. The index is not written, because a definition's place in the
// list gives it back on loading.
void WriteField(CWriteStream& stream, const tagFIELDDEF& field) {
    stream.WriteLong(static_cast<int>(field.type));
    stream.WriteString(field.name);
    stream.WriteString(field.caption);
    stream.WriteString(field.extraText);
    stream.WriteLong(field.firstNumber);
    stream.WriteLong(field.secondNumber);
    stream.WriteLong(field.flag);
}

void ReadField(CReadStream& stream, CTrptDocumentBaseEx& document) {
    // `Text` has the highest number, 2, so the limit is 3. A type added after it must move this
    // limit.
    const auto type = static_cast<FieldType>(ReadBelow(stream, static_cast<int>(FieldType::Text) + 1));
    // Each item gets its own statement because C++ does not fix the order in which call arguments
    // are evaluated; reading inside the call below could swap the texts.
    const CString name = stream.ReadString();
    const CString caption = stream.ReadString();
    const CString extraText = stream.ReadString();
    const int firstNumber = stream.ReadLong();
    const int secondNumber = stream.ReadLong();
    const bool flag = stream.ReadLong() == 1;
    // Going through `AddFieldDefine` numbers the definition and applies `kMaxFields`, so a file
    // with 257 definitions fails here.
    document.AddFieldDefine(type, name, caption, extraText, firstNumber, secondNumber, flag);
}

void WriteRecord(CWriteStream& stream, const CTrptRecordEx& record) {
    stream.WriteLong(record.GetFlag());
    stream.WriteLong(record.GetFieldCount());
    for (const RHandle value : record.GetFieldVals()) {
        stream.WriteLong(value->fieldIndex);
        if (value->type == FieldType::Text) {
            stream.WriteString(*value->text);
        } else {
            // Numbers travel as text too, and no type goes with them. An integer 5 stored in a
            // Decimal field therefore comes back as a decimal.
            stream.WriteString(value->ToText());
        }
    }
}

/// A value takes the type of its field. A text value borrows `text` until it is pooled.
tagFIELDVAL ParseValue(const tagFIELDDEF& field, const TextView& text) {
    // The index fits a byte because at most 256 definitions exist, which makes 255 the highest.
    // The type decides which union member is set below and which one may be read later.
    tagFIELDVAL value{.fieldIndex = static_cast<std::uint8_t>(field.index), .type = field.type};
    if (field.type == FieldType::Integer) value.integer = CStringToolkit::StrToIntW(text);
    if (field.type == FieldType::Decimal) value.decimal = CStringToolkit::StrToDouble(text);
    if (field.type == FieldType::Text) value.text = &text;
    return value;
}

}  // namespace

void CTrptDocumentBaseEx::WriteHeader(CWriteStream& stream) const {
    stream.WriteString(L"<QALVE REPORTDATA>");
    stream.WriteLong(kVersion);
    WriteSection(stream, L"<FIELD DEFINES>", fields_.size());
    for (const tagFIELDDEF& field : fields_) WriteField(stream, field);
    WriteSection(stream, L"<RECORD TAGS>", tags_.size());
    for (const tagRECORDTAG& tag : tags_) {
        stream.WriteString(tag.firstKey);
        stream.WriteString(tag.secondKey);
        stream.WriteLong(tag.position);
    }
}

void CTrptDocumentBaseEx::WriteRecordsHeader(CWriteStream& stream, int count) {
    WriteSection(stream, L"<DATA RECORDS>", count);
}

// Drops the old definitions and tags before the version is known. A throw can leave part of the
// new ones behind, so both callers clean up after a failure.
void CTrptDocumentBaseEx::ReadHeader(CReadStream& stream) {
    ClearFieldDefines();
    ClearRecordTags();
    stream.ReadString();
    if (stream.ReadLong() != kVersion) throw CCoreException(L"数据文件版本不匹配，请重新生成报表。");
    for (int left = ReadSection(stream, kItemsPerField); left > 0; --left) ReadField(stream, *this);
    // A braced list is evaluated left to right, so the keys and position come off the stream in
    // file order. `AddRecordTag` would not do here: it limits a position to the record count,
    // which is still 0.
    for (int left = ReadSection(stream, kItemsPerTag); left > 0; --left)
        tags_.push_back({stream.ReadString(), stream.ReadString(), stream.ReadLong()});
}

int CTrptDocumentBaseEx::ReadRecordsHeader(CReadStream& stream) {
    return ReadSection(stream, kItemsPerEmptyRecord);
}

// Appends to what the record holds, so callers pass an empty one. The definitions must have been
// read before, since they give each value its type.
void CTrptDocumentBaseEx::ReadRecord(CTrptRecordEx& record, CReadStream& stream) const {
    record.SetFlag(stream.ReadLong() != 0);
    const int count = stream.ReadCount(kItemsPerValue);
    record.values_.reserve(count);
    for (int i = 0; i < count; ++i) {
        const tagFIELDDEF& field = fields_[ReadBelow(stream, GetFieldDefineCount())];
        const CString text = stream.ReadString();
        // The parsed value may point at this pass's text, so it must be pooled before `text` goes
        // out of scope.
        record.AddFieldVal(ParseValue(field, text));
    }
}

void CTrptDocumentEx::SaveToFile(TextView path) const {
    CWriteStream::WriteFile(path, [this](CWriteStream& stream) { SaveToStream(stream); });
}

void CTrptDocumentEx::SaveToStream(CWriteStream& stream) const {
    WriteHeader(stream);
    WriteRecordsHeader(stream, GetRecordCount());
    for (const auto& record : records_) WriteRecord(stream, *record);
    // Loading stops after the counted records, so this item is not read back.
    stream.WriteString(L"<END>");
}

void CTrptDocumentEx::LoadFromFile(TextView path) {
    // Opening comes before anything is cleared, so a file that cannot be opened leaves the present
    // report untouched.
    CReadStream stream = CReadStream::FromFile(path);
    LoadFromStream(stream);
}

void CTrptDocumentEx::LoadFromStream(CReadStream& stream) {
    Clear();
    try {
        ReadHeader(stream);
        // The record joins the document before it is filled. If reading it fails, the handler
        // below removes it with the others.
        for (int left = ReadRecordsHeader(stream); left > 0; --left) ReadRecord(AddRecord(), stream);
    } catch (...) {
        Clear();  // Half a report must not pass for a whole one.
        // `Clear` keeps the definitions, so they have to be dropped separately.
        ClearFieldDefines();
        throw;
    }
}

void CTrptDocumentReaderEx::LoadFromFile(TextView path) {
    Forget();  // A file that cannot be opened must not leave the previous one to be read.
    AttachStream(CReadStream::FromFile(path));
}

void CTrptDocumentReaderEx::AttachStream(CReadStream stream) {
    Forget();
    try {
        ReadHeader(stream);
        recordCount_ = ReadRecordsHeader(stream);
    } catch (...) {
        Forget();  // Half a header must not pass for a report's definitions.
        throw;
    }
    // The stream is kept only once both headers are read, so it stands at the first record when
    // `getNextRecord` takes over.
    stream_ = std::move(stream);
}

void CTrptDocumentReaderEx::Forget() {
    CloseStream();
    recordCount_ = 0;
    currentIndex_ = 0;
    // The record's handles point into the pools, so they must go before the pools are emptied.
    record_.RemoveAllFieldVals();
    EmptyPools();
    ClearFieldDefines();
    ClearRecordTags();
}

CTrptRecordEx* CTrptDocumentReaderEx::getNextRecord() {
    // After `CloseStream` the count may still be above the index, so the stream is tested as well.
    if (!stream_ || currentIndex_ >= recordCount_) return nullptr;
    record_.RemoveAllFieldVals();
    // Emptying the pools for each record keeps memory from growing with the length of the report.
    EmptyPools();
    ReadRecord(record_, *stream_);
    ++currentIndex_;
    return &record_;
}

}  // namespace ledgerbridge

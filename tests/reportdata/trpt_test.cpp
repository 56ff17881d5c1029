/*
 * Checks the report data document, its records and its binary format, in memory, through streams
 * and through files. `Encode` builds a byte sequence item by item, while `Bytes` and `Load` pass a
 * document through the same streams, so written and expected bytes can be compared directly. The
 * fixture's three fields come first, because a record accepts values only for defined fields.
 * Damaged and outdated input goes to the whole-file document and to the streaming reader, which
 * must both end up empty.
 */
#include <gmock/gmock.h>

#include <climits>
#include <sstream>
#include <variant>

#include "platform/lattice/convert.h"
#include "platform/lattice/exception.h"
#include "platform/lattice/files.h"
#include "reportdata/trpt_document.h"

namespace ledgerbridge {
namespace {

using testing::FieldsAre;
using Items = std::vector<std::variant<int, CString>>;

// Goes through the same `CWriteStream` as the document, so a comparison proves the order of the
// items. How a number or a text is laid out in bytes is pinned separately, by the literal in the
// format test.
std::string Encode(const Items& items) {
    std::ostringstream out;
    CWriteStream stream(out);
    for (const auto& item : items) {
        if (const int* number = std::get_if<int>(&item)) {
            stream.WriteLong(*number);
        } else {
            stream.WriteString(std::get<CString>(item));
        }
    }
    return out.str();
}

std::string Bytes(const CTrptDocumentEx& document) {
    std::ostringstream out;
    CWriteStream stream(out);
    document.SaveToStream(stream);
    return out.str();
}

// Loading replaces all that the document held, fields included. `Load(document_,
// Bytes(document_))` is a full round trip, since the bytes are complete before the loading starts.
void Load(CTrptDocumentEx& document, std::string bytes) {
    CReadStream stream = CReadStream::FromBytes(std::move(bytes));
    document.LoadFromStream(stream);
}

// clang-format off
const Items kOneRecordFile = {
    L"<QALVE REPORTDATA>", 3,
    L"<FIELD DEFINES>", 1, /* 4 */ 1, L"合价", L"合价(元)", L"备用", 80, 2, 0,
    L"<RECORD TAGS>", /* 12 */ 1, L"甲", L"乙", 0,
    L"<DATA RECORDS>", /* 17 */ 1, 1, /* 19 */ 1, /* 20 */ 0, L"2.5",
    L"<END>"};
// clang-format on

class Trpt : public testing::Test {
protected:
    Trpt() {
        document_.AddFieldDefine(FieldType::Integer, L"Count");
        document_.AddFieldDefine(FieldType::Decimal, L"合价");
        document_.AddFieldDefine(FieldType::Text, L"名称");
    }

    void AddRows(int count) {
        // Row numbers start at 1 and even rows carry the flag. A third of the row number mostly
        // has no exact binary form, so comparing for equality shows that decimals keep their full
        // precision.
        for (int row = 1; row <= count; ++row) {
            CTrptRecordEx& record = document_.AddRecord(row % 2 == 0);
            record.AddField(L"Count", row);
            record.AddField(L"合价", row / 3.0);
            record.AddField(L"名称", CString(L"项目") + DataConvert::Long2Text(row));
        }
    }

    CTrptDocumentEx document_;
    // Must stay above `path_`, whose initialiser uses it: members are initialised in the order of
    // declaration.
    WorkingFolder folder_;
    CString path_ = folder_.Path() + L"报表.trpt";
};

TEST_F(Trpt, ReadsEachTypeAsEveryOther) {
    CTrptRecordEx& record = document_.AddRecord();
    const auto read = [&record] {
        return std::tuple(record.GetFieldOfStr(L"COUNT"), record.GetFieldOfDouble(L"count"),
                          record.GetFieldOfLong(L"Count"));
    };
    // An unset field reads as empty text and 0. A stored integer 0 below reads just the same.
    EXPECT_THAT(read(), FieldsAre(L"", 0, 0));
    record.SetField(L"count", 7);
    EXPECT_THAT(read(), FieldsAre(L"7", 7, 7));
    record.SetField(L"count", 0);
    EXPECT_THAT(read(), FieldsAre(L"", 0, 0));
    record.SetField(L"count", -2.7);
    // Reading as a whole number cuts toward zero, -2.7 to -2, and 1e12 is held at `INT_MAX`. A
    // text gives its leading number, so 12.5m reads as 12.5 and 12.
    EXPECT_THAT(read(), FieldsAre(L"-2.7", -2.7, -2));
    record.SetField(L"count", 1e12);
    EXPECT_THAT(read(), FieldsAre(L"1000000000000", 1e12, INT_MAX));
    record.SetField(L"count", L"12.5m");
    EXPECT_THAT(read(), FieldsAre(L"12.5m", 12.5, 12));
    // Five values of changing type, set under another spelling of the name, still occupy one
    // field.
    EXPECT_EQ(record.GetFieldCount(), 1);
    EXPECT_FALSE(record.AddField(L"unknown", 1));
}

TEST_F(Trpt, ATinyDecimalIsOnlyStoredOverAnotherValue) {
    CTrptRecordEx& record = document_.AddRecord();
    // Reports success although nothing is stored: below 0.0001 in size, a value for an empty field
    // is dropped. Once 0.0001 is there, the same 0.00005 does replace it, or the old value would
    // remain.
    EXPECT_TRUE(record.AddField(L"合价", 0.00005));
    record.SetField(L"合价", -0.00005);
    EXPECT_EQ(record.FindFieldVal(L"合价"), nullptr);
    record.AddField(L"合价", 0.0001);
    record.SetField(L"合价", 0.00005);
    EXPECT_EQ(record.GetFieldOfDouble(L"合价"), 0.00005);
}

TEST_F(Trpt, LoadingSharesExactlyEqualValuesAndAChangeTouchesOneRecord) {
    // The third value differs by 1e-12 and must keep a value of its own, so sharing may not round.
    for (const double value : {1.5, 1.5, 1.5 + 1e-12}) document_.AddRecord().AddField(L"合价", value);
    Load(document_, Bytes(document_));
    const auto handle = [this](int row) { return document_.GetRecordItem(row).FindFieldVal(L"合价"); };
    EXPECT_EQ(handle(0), handle(1));
    EXPECT_EQ(handle(2)->decimal, 1.5 + 1e-12);

    // Rows 0 and 1 point to one shared value after loading. Setting row 0 must give it a new one
    // instead of writing into the shared one.
    document_.GetRecordItem(0).SetField(L"合价", 9.0);
    EXPECT_EQ(handle(1)->decimal, 1.5);
}

TEST_F(Trpt, AValueTakesItsFieldsTypeWhenReadBack) {
    // On loading, the field's type wins: 2.5 in an integer field becomes 2, and 0 in a text field
    // becomes "0", not the empty text that a numeric zero reads as.
    document_.AddRecord().AddField(L"Count", 2.5);
    document_.AddRecord().AddField(L"名称", 0);
    Load(document_, Bytes(document_));
    EXPECT_EQ(document_.GetRecordItem(0).GetFieldOfDouble(L"Count"), 2);
    EXPECT_EQ(document_.GetRecordItem(1).GetFieldOfStr(L"名称"), L"0");
}

TEST_F(Trpt, TagsAreFoundInAnyCaseButRemovedExactly) {
    AddRows(2);
    document_.AddRecordTag(L"Key", L"Sub", 9);
    // The tag is found at 2, the number of records when it was added, and not at the 9 passed in.
    // Removal by index 1 therefore finds nothing.
    EXPECT_EQ(document_.FindRecordTag(L"KEY", L"sub"), 2);
    EXPECT_NE(document_.FindRecordTagByIndexAndKey(2, L"key"), nullptr);
    EXPECT_FALSE(document_.RemoveRecordTag(L"KEY", L"sub"));
    EXPECT_FALSE(document_.RemoveRecordTagByIndex(1));
    EXPECT_TRUE(document_.RemoveRecordTag(L"Key", L"Sub"));
    EXPECT_EQ(document_.FindRecordTagByIndex(2), nullptr);
}

TEST_F(Trpt, ACopyOutlivesItsSourceAndASelfCopyChangesNothing) {
    AddRows(3);
    document_.AddRecordTag(L"a", L"b", 1);
    const std::string bytes = Bytes(document_);
    CTrptDocumentEx copy;
    // The inner call copies the document onto itself and returns it for the outer copy. Clearing
    // the source afterwards shows that `copy` does not depend on it.
    copy.CopyFrom(document_.CopyFrom(document_));
    document_.Clear();
    EXPECT_EQ(Bytes(copy), bytes);
}

TEST_F(Trpt, DeletingClosesTheGapAndStopsAtTheEnds) {
    // On an empty document this does nothing, while an index past the end throws, as 4 does for
    // four records. Deleting index 1 and then the last of rows 1, 2, 3, 4 leaves 1 and 3.
    document_.DeleteLastRecord();
    AddRows(4);
    EXPECT_THROW(document_.DeleteRecord(4), std::out_of_range);
    document_.DeleteRecord(1);
    document_.DeleteLastRecord();
    ASSERT_EQ(document_.GetRecordCount(), 2);
    EXPECT_EQ(document_.GetRecordItem(1).GetFieldOfLong(L"Count"), 3);
}

TEST_F(Trpt, TheLastFieldIsAddressableAndOneMoreIsRefused) {
    // Fills up the fixture's 3 fields to 256, the limit, with indexes 0 to 255. The refused 257th
    // must leave the others usable.
    for (int index = 3; index < 256; ++index)
        document_.AddFieldDefine(FieldType::Integer, DataConvert::Long2Text(index));
    EXPECT_THROW(document_.AddFieldDefine(FieldType::Text, L"256"), CCoreException);
    document_.AddRecord().AddField(L"255", 7);
    Load(document_, Bytes(document_));
    EXPECT_EQ(document_.GetRecordItem(0).GetFieldOfLong(L"255"), 7);
}

TEST_F(Trpt, WritesAndReadsTheItemsOfTheFormat) {
    CTrptDocumentEx written;
    written.AddFieldDefine(FieldType::Decimal, L"合价", L"合价(元)", L"备用", 80, 2, false);
    written.AddRecordTag(L"甲", L"乙", 0);
    written.AddRecord(true).AddField(L"合价", 2.5);
    EXPECT_EQ(Bytes(written), Encode(kOneRecordFile));

    // `document_` has three fields of its own, and identical bytes come out only if loading drops
    // them.
    Load(document_, Encode(kOneRecordFile));
    EXPECT_EQ(Bytes(document_), Encode(kOneRecordFile));
    // A number takes four bytes, lowest first, and a text is its UTF-8 length followed by its
    // bytes: 4 + 4 + 3 = 11. The length is given because the literal contains zero bytes, at which
    // it would otherwise end.
    EXPECT_EQ(Encode({-2, L"甲"}), std::string_view("\xFE\xFF\xFF\xFF\x03\0\0\0\xE7\x94\xB2", 11));
}

TEST_F(Trpt, BothReadersGiveEveryRecordAndThenNull) {
    constexpr int kRows = 1000;
    AddRows(kRows);
    document_.SaveToFile(path_);
    CTrptDocumentEx whole;
    whole.LoadFromFile(path_);
    CTrptDocumentReaderEx streaming;
    streaming.LoadFromFile(path_);

    // Both readers are driven through the common base, so they must agree on the order, on null
    // after the last record and on an index that then equals the count.
    for (CTrptDocumentBaseEx* reader : std::initializer_list<CTrptDocumentBaseEx*>{&whole, &streaming}) {
        int row = 0;
        while (const CTrptRecordEx* record = reader->getNextRecord()) {
            ASSERT_EQ(record->GetFieldOfLong(L"Count"), ++row);
            ASSERT_EQ(record->GetFieldOfDouble(L"合价"), row / 3.0);
            ASSERT_EQ(record->GetFieldOfStr(L"名称"), CString(L"项目") + DataConvert::Long2Text(row));
            ASSERT_EQ(record->GetFlag(), row % 2 == 0);
        }
        EXPECT_EQ(row, kRows);
        EXPECT_EQ(reader->getCurrentIndex(), kRows);
    }
}

TEST_F(Trpt, ADamagedFileThrowsAndLeavesTheDocumentEmpty) {
    const std::string whole = Encode(kOneRecordFile);
    std::vector<std::string> files;
    // Cuts the file at every length short of the last record's end. The one that lacks just the
    // <END> item is not among them.
    for (std::size_t size = 0; size < whole.size() - Encode({L"<END>"}).size(); ++size)
        files.push_back(whole.substr(0, size));
    // The positions are those marked in `kOneRecordFile`: counts that promise more than follows or
    // are negative, the unknown field type 3, and field indexes outside the single defined field,
    // for which only 0 is valid.
    const std::pair<int, int> wrongItems[] = {{0, INT_MAX},  {3, INT_MAX}, {4, 3},    {12, -1}, {17, INT_MAX},
                                              {19, 1 << 28}, {20, 1},      {20, 256}, {20, -1}};
    for (const auto& [position, value] : wrongItems) {
        Items items = kOneRecordFile;
        items[position] = value;
        files.push_back(Encode(items));
    }

    for (const std::string& bytes : files) {
        EXPECT_THROW(Load(document_, bytes), CCoreException);
        EXPECT_EQ(document_.GetRecordCount() + document_.GetFieldDefineCount(), 0);
        CTrptDocumentReaderEx reader;
        // Both calls stand in one expression because the streaming reader may notice the damage
        // while attaching or only when it reads the record.
        EXPECT_THROW((reader.AttachStream(CReadStream::FromBytes(bytes)), reader.getNextRecord()),
                     CCoreException);
    }
}

TEST_F(Trpt, AStreamingReaderKeepsNothingOfTheLastFileWhenTheNextFailsToLoad) {
    AddRows(3);
    document_.SaveToFile(path_);
    const CString older = folder_.Path() + L"旧版.trpt";
    ASSERT_TRUE(WriteFileBytes(older, Encode({L"<QALVE REPORTDATA>", 2})));
    // The definition is whole; the tag that the count promises is not there.
    const CString halfHeader = folder_.Path() + L"半个.trpt";
    ASSERT_TRUE(WriteFileBytes(halfHeader, Encode({L"<QALVE REPORTDATA>", 3, L"<FIELD DEFINES>", 1, 2,
                                                   L"名称", L"", L"", 0, 0, 1, L"<RECORD TAGS>", 1})));

    // In turn a file that does not exist, one of version 2, a header that breaks off, and a folder
    // in place of a file.
    for (const CString& failing : {folder_.Path() + L"缺.trpt", older, halfHeader, folder_.Path()}) {
        SCOPED_TRACE(failing.ToUtf8());
        CTrptDocumentReaderEx reader;
        reader.LoadFromFile(path_);
        // One record is read first, so the reader has a position and fields to lose when the next
        // load fails.
        ASSERT_NE(reader.getNextRecord(), nullptr);
        EXPECT_THROW(reader.LoadFromFile(failing), CCoreException);
        EXPECT_EQ(reader.GetRecordCount(), 0);
        EXPECT_EQ(reader.getCurrentIndex(), 0);
        EXPECT_EQ(reader.GetFieldDefineCount(), 0);
        EXPECT_EQ(reader.getNextRecord(), nullptr);

        // A failed load must not spoil the reader: the same object reads the intact file from its
        // first record again.
        reader.LoadFromFile(path_);
        EXPECT_EQ(reader.GetRecordCount(), 3);
        EXPECT_EQ(reader.getNextRecord()->GetFieldOfLong(L"Count"), 1);
    }
}

TEST_F(Trpt, FailuresNameTheirCause) {
    using testing::HasSubstr;
    using testing::ThrowsMessage;
    EXPECT_THAT(
        [this] {
            Load(document_, Encode({L"<QALVE REPORTDATA>", 2}));
        },
        ThrowsMessage<CCoreException>(HasSubstr("数据文件版本不匹配，请重新生成报表。")));
    // Nothing has been saved in this test, so `path_` does not exist yet. Saving fails for a like
    // reason, since `path_` would have to be a folder.
    EXPECT_THAT([this] { document_.LoadFromFile(path_); },
                ThrowsMessage<CCoreException>(HasSubstr("No such file")));
    EXPECT_THAT([this] { document_.SaveToFile(path_ + L"/a"); },
                ThrowsMessage<CCoreException>(HasSubstr("No such file")));
    EXPECT_THROW(document_.LoadFromFile(folder_.Path()), CCoreException);
}

}  // namespace
}  // namespace ledgerbridge

// Files put together record by record, as other programs and attackers make them.

#include <gmock/gmock.h>

#include "platform/spreadsheet/xls/record_writer.h"
#include "platform/spreadsheet/xls/streams.h"
#include "platform/spreadsheet/xls/style_records.h"

namespace ledgerbridge::spreadsheet::xls {
namespace {

// The length has 16 bits, so a body must stay below 65,536 bytes. Nothing is split here; tests
// write their Continue records themselves.
std::string Rec(RecordId id, const std::string& body = {}) {
    return Bytes(id, u16(body.size()), body);
}

std::string Bof(Substream kind) {
    // The version follows the four bytes of the header, so it lies at offset 4 of a stream, where
    // a case below overwrites it.
    return Rec(RecordId::Bof, Bytes(kBiff8, kind));
}

std::string CellRec(RecordId id, int row, int col, const std::string& value) {
    // The third number is the cell's format, 15 throughout; the test of exact colours writes
    // sixteen formats so that this one exists.
    return Rec(id, Bytes(u16(row), u16(col), u16{15}, value));
}

// The result takes eight bytes: a double, or a pattern ending in FFFF for a text, boolean or
// error.
std::string FormulaRec(int row, int col, const std::string& result, const std::string& code) {
    return CellRec(RecordId::Formula, row, col, Bytes(result, u16{0}, u32{0}, u16(code.size()), code));
}

/// A book whose sheets all point at the same records.
std::string Stream(const std::string& globals, const std::string& cells, int sheets = 1) {
    // A BoundSheet holds the absolute position of its sheet, which comes after the head. Positions
    // have a fixed width, so a first head built with 0 has the right length, and that length is
    // the position.
    const auto head = [&](std::size_t position) {
        std::string bytes = Bof(Substream::Globals) + globals;
        for (int i = 0; i < sheets; ++i) {
            bytes +=
                Rec(RecordId::BoundSheet, Bytes(u32(position), u16{0}, TextBytes<u8>(std::to_string(i))));
        }
        return bytes + Rec(RecordId::Eof);
    };
    return head(head(0).size()) + Bof(Substream::Worksheet) + cells + Rec(RecordId::Eof);
}

class XlsReaderTest : public SavedStreamTest {
protected:
    // Uses the same path_ and book_ on each call, so one test can open several streams in turn;
    // the result is what load says.
    bool Open(const std::string& stream, const std::vector<Entry>& companions = {}) {
        EXPECT_TRUE(SaveCompoundFile(path_, {stream}, companions));
        return book_->load(path_);
    }
};

TEST_F(XlsReaderTest, ReadsEveryKindOfCell) {
    using enum RecordId;
    // The first text changes its width twice, and is cut inside a surrogate pair; the second has phonetics.
    const std::string texts = Rec(Sst, Hex("02000000 02000000  0500 00 61E9")) +
                              Rec(Continue, Hex("01 40D8")) + Rec(Continue, Hex("01 0BDC")) +
                              Rec(Continue, Hex("00 7A  0100 0C 0100 02000000 78")) +
                              Rec(Continue, Hex("00000000 FFFF"));
    ASSERT_TRUE(Open(Stream(
        texts,
        CellRec(LabelSst, 0, 1, Bytes(u32{1})) + CellRec(LabelSst, 0, 0, Bytes(u32{0})) +
            CellRec(Label, 0, 2, TextBytes<u16>("电缆")) +
            Rec(MulRk, Hex("0100 0000  0F00 E6FFFFFF  0F00 4B130000  0F00 0000F83F  0F00 0100F83F  0300")) +
            CellRec(BoolErr, 2, 0, Hex("01 00")) + CellRec(BoolErr, 2, 1, Hex("07 01")) +
            CellRec(Number, 2, 2, Hex("000000000000F07F")) + Rec(MulBlank, Hex("0200 0300 0F00 0F00 0400")) +
            FormulaRec(3, 0, Hex("000000000000FFFF"), Hex("44 0000 02C0")) +
            Rec(String, TextBytes<u16>("电缆")) + FormulaRec(3, 1, Hex("010001000000FFFF"), Hex("1D 01")))));
    // The second pass asks the same after Reload, so what writing makes of these cells is checked
    // too.
    for (int pass = 0; pass < 2; ++pass, Reload()) {
        // Five units: a and é in one byte each, D840 and DC0B as the halves of 𠀋, and z in one
        // byte again. Each Continue begins with a byte that gives the width anew.
        EXPECT_EQ(sheet().readStr(0, 0), CString(L"aé𠀋z"));
        EXPECT_EQ(sheet().readStr(0, 1), CString(L"x"));
        EXPECT_EQ(sheet().readStr(0, 2), CString(L"电缆"));
        // The two lowest bits of a packed number choose its kind. FFFFFFE6 is an integer, -26
        // shifted right by two, so -7; 134B is 1234 divided by 100; 3FF80000 is the upper half of
        // the double 1.5, and 3FF80001 the same divided by 100.
        for (int col = 0; const double number : {-7.0, 12.34, 1.5, 0.015})
            EXPECT_EQ(sheet().readNum(1, col++), number);
        // The third cell is a Number record that holds infinity, which reads as an error. The last
        // column lies just past the MulBlank and has no cell.
        for (int col = 0; const CellType type : {CellType::Boolean, CellType::Error, CellType::Error,
                                                 CellType::Blank, CellType::Blank, CellType::Empty}) {
            EXPECT_EQ(sheet().cellType(2, col++), type);
        }
        EXPECT_EQ(sheet().readStr(3, 0), CString(L"电缆"));
        EXPECT_EQ(sheet().readFormula(3, 0), CString(L"C1"));
        EXPECT_TRUE(sheet().readBool(3, 1));
    }
}

TEST_F(XlsReaderTest, ASharedFormulaOutlivesItsFirstCell) {
    // This code is no formula but a pointer to row 0, column 1, where the shared one stands. That
    // one covers rows 0 to 2 of the column and refers to the cell on its left, so the third row
    // reads A3*2.
    const std::string pointer = Hex("01 0000 0100");
    ASSERT_TRUE(Open(Stream(
        {}, FormulaRec(0, 1, Bytes(2.0), pointer) +
                Rec(RecordId::SharedFormula, Hex("0000 0200 01 01 0003  0900 4C 0000 FFC0 1E 0200 05")) +
                FormulaRec(2, 1, Bytes(6.0), pointer) + FormulaRec(3, 1, Bytes(8.0), Hex("01 0900 0900")))));
    EXPECT_EQ(sheet().readFormula(2, 1), CString(L"A3*2"));
    // Takes away the very cell that the pointers name; the formula of the third row must survive,
    // moved up by one.
    ASSERT_TRUE(sheet().removeRow(0, 0));
    Reload();
    EXPECT_EQ(sheet().readFormula(1, 1), CString(L"A2*2"));
    EXPECT_FALSE(sheet().isFormula(2, 1)) << "it pointed at no formula";
    EXPECT_EQ(sheet().readNum(2, 1), 8);
}

TEST_F(XlsReaderTest, DamageBesideTheValuesDoesNotCostThem) {
    std::string globals;
    for (const RecordId id : {RecordId::Font, RecordId::Format, RecordId::Xf, RecordId::Palette,
                              RecordId::Name, RecordId::DrawingGroup}) {
        // One byte is too short for the fields of these records, but none of them holds a cell's
        // value, so the number must still be read, and again after saving.
        globals += Rec(id, "?");
    }
    std::string cells = CellRec(RecordId::Number, 0, 0, Bytes(1.5));
    for (const RecordId id : {RecordId::Footer, RecordId::Drawing, RecordId::Obj, RecordId::CondFmt,
                              RecordId::Validation, RecordId::Pane}) {
        cells += Rec(id, "?");
    }
    ASSERT_TRUE(Open(Stream(globals, cells)));
    Reload();
    EXPECT_EQ(sheet().readNum(0, 0), 1.5);
}

TEST_F(XlsReaderTest, RefusesWhatWouldLoseValuesOrIsHostile) {
    const std::string number = CellRec(RecordId::Number, 0, 0, Bytes(1.5));
    const std::string sound = Stream({}, number);
    std::string manyNumbers;
    for (int i = 0; i < 300; ++i) manyNumbers += number;
    // The shared code is 1F43, or 8003, bytes long: the number 1 in 8000 pairs of parentheses.
    // Each of the 100 cells pointing at it would spell out 16,001 characters, 1.6 million from a
    // stream of a few kilobytes.
    std::string bomb =
        FormulaRec(0, 0, Bytes(0.0), Hex("01 0000 0000")) +
        Rec(RecordId::SharedFormula, Hex("0000 FFFF 00 00 0000  431F 1E0100") + std::string(8000, '\x15'));
    for (int row = 1; row < 100; ++row) bomb += FormulaRec(row, 0, Bytes(0.0), Hex("01 0000 0000"));

    // Most cases differ from the sound stream in one point: cutting a header's length removes the
    // empty Eof record, column 256 is one past the last, and the text table claims texts that it
    // lacks. Fifty sheets over the same 300 records would make 15,000 cells.
    const std::pair<const char*, std::string> cases[] = {
        {"encrypted", Stream(Rec(RecordId::FilePass, Hex("0000 0000 0000")), number)},
        {"an older version", std::string(sound).replace(4, 2, Hex("0005"))},
        {"cut short", sound.substr(0, sound.size() - kRecordHeaderSize)},
        {"half a number", Stream({}, CellRec(RecordId::Number, 0, 0, Bytes(u32{0})))},
        {"a value off the sheet", Stream({}, CellRec(RecordId::Number, 0, 256, Bytes(1.5)))},
        {"a text that is not there", Stream(Rec(RecordId::Sst, Hex("FFFFFF7F FFFFFF7F")),
                                            CellRec(RecordId::LabelSst, 0, 0, Bytes(u32{0})))},
        {"sheets that share their records", Stream({}, manyNumbers, 50)},
        {"formulas that unfold without end", Stream({}, bomb)},
    };
    // The unchanged stream has to load, or the refusals below would prove nothing.
    ASSERT_TRUE(Open(sound));
    for (const auto& [name, stream] : cases) EXPECT_FALSE(Open(stream)) << name;

    const std::pair<std::string_view, CString> reasons[] = {
        {"encrypted", L"it is encrypted"},
        {"an older version", L"it is an Excel 5/95 workbook, which is not read"},
        {"half a number", L"it is damaged (the format wants that a field lies within its record)"},
    };
    for (const auto& [name, reason] : reasons) {
        // A name listed in reasons must also stand in cases, as the iterator is used without a
        // check for the end.
        const auto found = std::ranges::find_if(cases, [&](const auto& each) { return each.first == name; });
        // Opened again because LastLoadFailure tells of the latest load, which by now was another
        // case.
        EXPECT_FALSE(Open(found->second));
        EXPECT_EQ(LastLoadFailure(), reason) << name;
    }
}

TEST_F(XlsReaderTest, ADamagedContainerIsRefusedInSilence) {
    ASSERT_TRUE(Open(Stream({}, {})));
    const std::string sound = ReadFileBytes(path_).value();
    // Sector n begins at (n + 1) * 512, as the header fills the first 512 bytes. The header gives
    // the directory's first sector at 0x30 and the allocation table's at 0x4C; the last fault
    // makes the directory's entry in that table name itself.
    const std::size_t directory = (Load<u32>(sound, 0x30) + 1) * 512;
    const std::pair<std::size_t, u32> faults[] = {
        {0x2C, 0x7FFFFFFF},                    // The number of allocation sectors.
        {directory + 0x4C, 0x7FFFFFFF},        // The root's first child.
        {directory + 128 + 0x78, 0x7FFFFFFF},  // The size of the stream.
        {(Load<u32>(sound, 0x4C) + 1) * 512 + 4 * Load<u32>(sound, 0x30),
         Load<u32>(sound, 0x30)},  // An endless directory.
    };
    for (const auto& [at, value] : faults) {
        // Starts from the sound bytes each time, so a refusal is due to this one fault.
        std::string file = sound;
        Store(file, at, value);
        ASSERT_TRUE(WriteFileBytes(path_, file));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(book_->load(path_)) << at;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << at;
    }
}

TEST_F(XlsReaderTest, FrozenRowsStayTheSameRows) {
    ASSERT_TRUE(Open(Stream(
        {}, Rec(RecordId::Window2, Hex("BE07")) + Rec(RecordId::Pane, Hex("0000 0200 0200 0000 0200")))));
    ASSERT_TRUE(sheet().insertRow(1, 2));
    Reload();
    // Two rows were frozen and two went in between them, so four are frozen now and the lower pane
    // starts at row 4.
    EXPECT_THAT(Only(RecordId::Pane), testing::StartsWith(Hex("0000 0400 0400")));
    ASSERT_TRUE(sheet().removeRow(0, 3));
    Reload();
    EXPECT_THAT(All(RecordId::Pane), testing::IsEmpty());
    // Both bits were set in the 07BE of the file. Once the four frozen rows are gone, they must be
    // cleared along with the Pane record.
    EXPECT_EQ(Load<u16>(All(RecordId::Window2).at(0).body) & 0x0108, 0);
}

TEST_F(XlsReaderTest, MacrosAreCarriedAndPivotCachesAreNot) {
    const ClassId id{1, 2, 3};
    ASSERT_TRUE(Open(Stream({}, {}), {{"_VBA_PROJECT_CUR", id, {}, {{.name = "PROJECT", .bytes = "code"}}},
                                      {"_SX_DB_CUR", id}}));
    Reload();
    const std::vector<Entry> companions = ReadCompoundFile(ReadFileBytes(path_).value()).companions;
    ASSERT_EQ(companions.size(), 1u);
    // The id is not zero, so one that was dropped on the way would show.
    EXPECT_EQ(companions[0].storageClass, id);
    EXPECT_EQ(companions[0].children.at(0).bytes, "code");
}

TEST_F(XlsReaderTest, ColoursMeanTheStandardPaletteWhateverTheBookMadeOfIt) {
    // Red, the third entry, has become green, and the only font uses it.
    const std::string font = Hex("C800 0000 0A00 9001 0000 00 00 00 00") + TextBytes<u8>("Arial");
    ASSERT_TRUE(Open(
        Stream(Rec(RecordId::Font, font) + Rec(RecordId::Palette, Hex("0300 00000000 FFFFFF00 CCFFCC00")),
               CellRec(RecordId::Number, 0, 0, Bytes(1.0)))));
    sheet().writeNum(0, 1, 2, AddFormat(*book_, {.fill = Color::Red}));
    Reload();
    // The font's colour 0A is the third entry, as entries count from 8. The file made it CCFFCC,
    // which the standard palette has at 42.
    EXPECT_EQ(sheet().cellFormat(0, 0)->font()->color(), Color{42});
    // Red set through the format must stay red, although the file's own palette had green in that
    // place.
    EXPECT_EQ(sheet().cellFormat(0, 1)->fillColor(), Color::Red);
}

TEST_F(XlsReaderTest, AChangedFormatLosesOnlyTheExactColoursThatItReplaces) {
    std::vector<std::string> formats;
    std::string globals;
    // Keeps each body as well as its record: the checksum below is taken over the sixteen bodies
    // and must fit them, or the extensions would not be kept.
    while (formats.size() <= 15)
        globals += Rec(RecordId::Xf, formats.emplace_back(PlainFormat(formats.size())));
    const std::string fill = Hex("0400 0800 11223344");
    const std::string fontColor = Hex("0D00 0800 55667788");
    globals += Rec(RecordId::XfCrc, Bytes(std::string(14, '\0'), u16{16}, FormatsChecksum(formats)));
    globals += Rec(RecordId::XfExt, Bytes(std::string(14, '\0'), u16{15}, u16{0}, u16{2}, fill, fontColor));
    ASSERT_TRUE(Open(Stream(globals, CellRec(RecordId::Number, 0, 0, Bytes(1.0)))));

    // A copy of format 15, saved as 16, so the first cell keeps the original with both of its
    // exact colours.
    Format* red = book_->addFormat(sheet().cellFormat(0, 0));
    red->setPatternForegroundColor(Color::Red);
    sheet().writeNum(0, 1, 2, red);
    Reload();
    Reload();  // The extensions only come through again when the saved checksum is right.
    const std::vector<Record> extensions = All(RecordId::XfExt);
    ASSERT_EQ(extensions.size(), 2u);
    EXPECT_EQ(extensions[0].body.substr(14), Bytes(u16{15}, u16{0}, u16{2}, fill, fontColor));
    // The new fill replaces the exact fill colour, so the count drops from 2 to 1, while the exact
    // font colour goes along. The 14 bytes skipped are the record's own header.
    EXPECT_EQ(extensions[1].body.substr(14), Bytes(u16{16}, u16{0}, u16{1}, fontColor));
}

}  // namespace
}  // namespace ledgerbridge::spreadsheet::xls

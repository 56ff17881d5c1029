// What Excel demands of a file and other readers overlook, and what a template keeps through edits.

#include <gmock/gmock.h>

#include <set>

#include "platform/spreadsheet/xls/art.h"
#include "platform/spreadsheet/xls/streams.h"

namespace ledgerbridge::spreadsheet::xls {
namespace {

using testing::HasSubstr;

// Each test edits a book through its public interface, saves and reopens it with Reload, and then
// checks it from two sides: the cells that the reopened book reads back, and the raw records in
// stream_. All and Only see nothing before the first Reload, which fills stream_. The record
// bodies are views, so a test takes them again after each later Reload. The expected bytes are
// little-endian and count rows and columns from 0, so 0200 is row 3 or column C. Tests with
// several cases call SetUp again to return to the fixture's state.
class XlsWriterTest : public SavedStreamTest {
protected:
    XlsWriterTest() { book_->addSheet(L"清单"); }

    // Reads the record id at an absolute position, so that a position stored in an index can be
    // judged by the record it lands on.
    RecordId IdAt(std::size_t position) const { return Load<RecordId>(stream_, position); }
};

TEST_F(XlsWriterTest, ANewBookHasTheStylesThatExcelCountsOn) {
    // The size of 16 needs a font and a format beyond the defaults, which gives the last entry in
    // both tables a known origin.
    sheet().writeNum(0, 0, 1, AddFormat(*book_, {.size = 16}));
    Reload();
    // A compound file keeps streams shorter than 4096 bytes in its mini stream, so a tiny book has
    // to be filled up to this size to stay in ordinary sectors.
    EXPECT_GE(stream_.size(), 4096u);
    const std::vector<Record> formats = All(RecordId::Xf);
    ASSERT_EQ(formats.size(), 17u);
    // The first 15 formats are style formats, locked and without a parent (0xFFF5). The last two
    // are cell formats, locked with format 0 as parent (0x0001): the default one and the one added
    // above.
    for (std::size_t i = 0; i < formats.size(); ++i)
        EXPECT_EQ(Load<u16>(formats[i].body, 4), i < 15 ? 0xFFF5 : 0x0001);
    // Flag 0x8000 marks a built-in style that belongs to format 0, the next 00 is Normal, and FF
    // stands for no outline level.
    EXPECT_EQ(Only(RecordId::Style), Hex("0080 00 FF"));
    EXPECT_EQ(Load<u16>(formats.back().body), 5) << "no font has the number 4";
    // The fifth font record is at position 4 but has the number 5, because the numbering skips 4.
    // Heights are in twentieths of a point, so 16 points are stored as 320.
    EXPECT_EQ(Load<u16>(All(RecordId::Font).at(4).body), 16 * 20);
}

TEST_F(XlsWriterTest, PagesBeginAtTheGivenColumnsAtAFixedScale) {
    constexpr u16 kWholeHeight = 0xFFFF;
    sheet().writeStr(0, 20, L"x");
    // The fit is set first so that the fixed scale has something to replace; the check of WsBool
    // below fails if the fit survives.
    sheet().setPrintFit({.pagesWide = 2});
    // Of these starts only 5 and 9 remain, in order: 0 needs no break before it, the second 9 is a
    // duplicate, and 300 lies beyond the 256 columns of an .xls sheet.
    sheet().setPrintPages({.scale = 70, .landscape = true, .pageStarts = {9, 0, 5, 9, 300}});
    Reload();
    // The count comes first, then for each break its column and the first and last row it spans.
    EXPECT_EQ(Only(RecordId::VerticalPageBreaks),
              Bytes(u16{2}, u16{5}, u16{0}, kWholeHeight, u16{9}, u16{0}, kWholeHeight));
    const std::string_view setup = Only(RecordId::Setup);
    EXPECT_EQ(Load<u16>(setup, 2), 70);
    // The mask joins three flags: 0x0002 is portrait, 0x0004 says that the print settings are not
    // valid, and 0x0040 that the orientation is not. With all three clear a reader takes the sheet
    // as landscape.
    EXPECT_EQ(Load<u16>(setup, 10) & 0x0046, 0) << "landscape, and to be read so";
    EXPECT_EQ(Load<u16>(Only(RecordId::WsBool)) & 0x0100, 0) << "fitting to pages would drop the breaks";
}

TEST_F(XlsWriterTest, LongTablesAreCutAndIndexedAsExcelDemands) {
    constexpr int kRows = 1100;
    const auto text = [](int row) {
        // Every hundredth text has 5000 surrogate pairs, 20,000 bytes, and has to run over several
        // records. The zero to six x in front shift the pairs, so that cuts fall at different
        // places within them. The row number at the end makes each text unique, which keeps the
        // string table in step with the rows.
        return CString(std::wstring(row % 7, L'x') + std::wstring(row % 100 ? 9 : 5000, L'𠀋') +
                       std::to_wstring(row));
    };
    for (int row = 0; row < kRows; ++row) {
        sheet().writeStr(row + 3, 1, text(row));
        sheet().setMerge(row + 3, row + 3, 1, 2);
    }
    Reload();
    for (int row = 0; row < kRows; ++row) ASSERT_EQ(sheet().readStr(row + 3, 1), text(row));
    EXPECT_EQ(std::ssize(sheet().merges()), kRows);
    // A record body holds at most 8224 bytes, which is room for 1027 merged areas of 8 bytes after
    // the count, so 1100 areas need a second record.
    EXPECT_EQ(All(RecordId::MergedCells).size(), 2u);
    // The last row and column are exclusive: rows 3 to 1102 and column 1 alone. The merges reach
    // column 2, but it has no cells and does not widen the area.
    EXPECT_EQ(Only(RecordId::Dimensions), Bytes(u32{3}, u32{kRows + 3}, u16{1}, u16{2}, u16{0}));

    for (const std::string_view body : All(RecordId::Sst).at(0).ContinuedBodies()) {
        EXPECT_LE(body.size(), kMaxRecordBody);
        // A body whose last two bytes are a high surrogate (0xD800 to 0xDBFF) would leave the
        // other half of the character to the next record.
        EXPECT_NE(Load<u16>(body, body.size() - 2) & 0xFC00, 0xD800) << "a surrogate pair is cut";
    }
    const std::string_view buckets = Only(RecordId::ExtSst);
    // The record opens with the number of strings in a bucket, followed by 8 bytes for each
    // bucket. The row thus moves on by a whole bucket while the offset moves by 8.
    for (int row = 0, at = 2; row < kRows; row += Load<u16>(buckets), at += 8) {
        const u32 position = Load<u32>(buckets, at);
        // A bucket points at the length field of its first string, counted in UTF-16 units: for
        // row 0 that is 5000 pairs and one digit, 10,001.
        EXPECT_EQ(Load<u16>(stream_, position), model::Utf16Length(text(row).ToUtf8()));
        // The bucket's second number is the distance from the start of the record that holds the
        // string, so the subtraction has to land on a record header.
        EXPECT_THAT(IdAt(position - Load<u16>(buckets, at + 4)),
                    testing::AnyOf(RecordId::Sst, RecordId::Continue));
    }

    const std::string_view index = Only(RecordId::Index);
    EXPECT_EQ(IdAt(Load<u32>(index, 12)), RecordId::DefColWidth);
    // Rows are stored in blocks of 32, each closed by a DbCell record whose position the index
    // lists from offset 16 on. Row 64 opens the third block, so its entry is at 16 + 2 * 4 = 24.
    for (int row = 0; row < kRows; row += 32) {
        const u32 block = Load<u32>(index, 16 + row / 32 * 4);
        // The DbCell stores how far back the first Row record of its block lies; the 4 skips the
        // DbCell's own header.
        const u32 firstRow = block - Load<u32>(stream_, block + 4);
        // The offset of the first cell counts from the end of the first Row record, which takes 20
        // bytes: a header of 4 and a body of 16.
        const u32 firstCell = firstRow + 20 + Load<u16>(stream_, block + 8);
        EXPECT_EQ(IdAt(block), RecordId::DbCell);
        EXPECT_EQ(stream_.substr(firstRow, 6), Bytes(RecordId::Row, u16{16}, u16(row + 3)));
        EXPECT_EQ(stream_.substr(firstCell, 6), Bytes(RecordId::LabelSst, u16{10}, u16(row + 3)));
    }
}

TEST_F(XlsWriterTest, ASheetWithoutAPageSetUpGetsItsBlockWholeInOrder) {
    ASSERT_TRUE(book_->load(
        CString::FromUtf8(LEDGERBRIDGE_TESTS_DIR "/platform/spreadsheet/fixtures/no_page_setup.xls")));
    sheet().writeNum(1, 0, 2);
    Reload();
    // The block runs from the header on, as far as its records go.
    const std::set<RecordId> kinds{RecordId::Header,    RecordId::Footer,       RecordId::HCenter,
                                   RecordId::VCenter,   RecordId::LeftMargin,   RecordId::RightMargin,
                                   RecordId::TopMargin, RecordId::BottomMargin, RecordId::PrinterSettings,
                                   RecordId::Setup};
    std::vector<RecordId> block;
    for (RecordReader in(stream_); in.remaining() >= kRecordHeaderSize;) {
        const RecordId id = in.Next().id;
        // This test comes before the one that collects, so the first record of another kind ends
        // the block and a later sheet's header cannot add to it.
        if (!block.empty() && !kinds.contains(id)) break;
        if (!block.empty() || id == RecordId::Header) block.push_back(id);
    }
    EXPECT_THAT(block, testing::ElementsAre(RecordId::Header, RecordId::Footer, RecordId::HCenter,
                                            RecordId::VCenter, RecordId::Setup));
    // These are the flags that say the print settings (0x0004) and the orientation (0x0040) are
    // not valid, which leaves both to the printer.
    EXPECT_EQ(Load<u16>(Only(RecordId::Setup), 10) & 0x0044, 0x0044)
        << "the printer's own paper and orientation";
}

/// The fixture's first sheet has a comment on A3 and on A5, a picture at C10 and rules on A3 and C3:C5.
class XlsTemplateTest : public SavedStreamTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(book_->load(
            CString::FromUtf8(LEDGERBRIDGE_TESTS_DIR "/platform/spreadsheet/fixtures/features.xls")));
    }

    /// The data of the art records of that type, from all drawings.
    std::vector<std::string> Art(ArtType type) const {
        std::string bytes;
        // One drawing is spread over several Drawing records, and the lengths in its outer
        // containers cover the later pieces too. The pieces therefore have to be joined before
        // anything is parsed.
        for (const Record& record : All(RecordId::Drawing)) bytes += record.Joined();
        std::vector<std::string> found;
        while (!bytes.empty()) {
            ArtRecord drawing = ParseArt(bytes);
            drawing.ForEach([&](const ArtRecord& art) {
                if (art.type == type) found.push_back(art.data);
            });
            // Drops the drawing just visited, so that the next one, from another sheet, stands at
            // the front.
            bytes.erase(0, drawing.Size());
        }
        return found;
    }

    bool Charts(const std::string& area) const {
        // A link ends with its area as first row, last row, first column and last column, two
        // bytes each; D3:D4 is 0200 0300 0300 0300.
        return std::ranges::any_of(All(RecordId::ChartLink),
                                   [&](const Record& link) { return link.body.ends_with(area); });
    }
};

TEST_F(XlsTemplateTest, ReadsAndKeepsWhatAnotherProgramWrote) {
    // The first pass checks the fixture as loaded and the second what a save made of it. Reload
    // also runs after the second pass, so the record checks below see a file that was saved twice.
    for (int pass = 0; pass < 2; ++pass, Reload()) {
        EXPECT_EQ(sheet().readStr(6, 0), CString(L"含税"));
        EXPECT_EQ(sheet().readFormula(3, 3), CString(L"B4*C4"));
        EXPECT_EQ(sheet().readFormula(6, 1), CString(L"B4:B5*2"));
        EXPECT_EQ(sheet(1).readFormula(2, 0), CString(L"FirstPrice*2"));
        EXPECT_THAT(sheet().footer().ToUtf8(), HasSubstr("第 &P 页"));
        EXPECT_EQ(sheet().printRepeatRows().value().lastRow, 1);
        const Format& title = *sheet().cellFormat(0, 0);
        EXPECT_EQ(title.fillColor(), Color::Yellow);
        EXPECT_EQ(title.font()->color(), Color::Red);
        EXPECT_EQ(title.font()->size(), 16);
    }
    EXPECT_EQ(All(RecordId::Note).size(), 2u);
    EXPECT_THAT(All(RecordId::DrawingGroup).at(0).Joined(), HasSubstr("\x89PNG"));
    EXPECT_THAT(All(RecordId::Sst).at(0).Joined(), HasSubstr(Hex("0200 09"))) << "the runs of the rich text";
}

TEST_F(XlsTemplateTest, EverythingFollowsARemovedRowAndANewName) {
    ASSERT_TRUE(sheet().removeRow(2, 2));
    ASSERT_TRUE(sheet().setName(L"新 名"));
    Reload();
    EXPECT_EQ(sheet().readFormula(2, 3), CString(L"B3*C3"));
    EXPECT_EQ(sheet(1).readFormula(0, 0), CString(L"SUM('新 名'!D3:D4)"));
    EXPECT_EQ(sheet(1).readFormula(2, 0), CString(L"FirstPrice*2")) << "its name meant a cell that has gone";
    const std::vector<Record> names = All(RecordId::Name);
    const auto name = std::ranges::find_if(
        names, [](const Record& record) { return record.body.find("FirstPrice") != std::string_view::npos; });
    ASSERT_NE(name, names.end());
    // A deleted 3-D cell reference takes 7 bytes, the token, a sheet index of 2 and 4 unused ones,
    // and it is the last thing in the name's record.
    EXPECT_EQ(name->body.at(name->body.size() - 7), '\x3C') << "a deleted reference on a sheet";
    EXPECT_THAT(Only(RecordId::Array), testing::StartsWith(Hex("0500 0600 01 01")));
    // The comment on A3 went with its row, so a single note is left: the one from A5, now at row
    // 3, column 0, which is A4.
    EXPECT_THAT(Only(RecordId::Note), testing::StartsWith(Hex("0300 0000")));
    // One area, rows 2 to 3 of column 2: C3:C5 has shrunk to C3:C4.
    EXPECT_THAT(Only(RecordId::CondFmt), testing::EndsWith(Hex("0100 0200 0300 0200 0200")));
    EXPECT_THAT(Only(RecordId::CondFmtRule), HasSubstr(Hex("0000 0180 1E 0200 0D")))
        << "still column B of the same row";
    EXPECT_THAT(All(RecordId::Validation), testing::IsEmpty());
    EXPECT_THAT(Only(RecordId::HorizontalPageBreaks), testing::StartsWith(Hex("0100 0500")));
    // An anchor has its left column at offset 2 and its top row at offset 6, so the picture has
    // moved from C10 to C9.
    EXPECT_TRUE(std::ranges::any_of(Art(ArtType::Anchor), [](const std::string& anchor) {
        return Load<u16>(anchor, 2) == 2 && Load<u16>(anchor, 6) == 8;
    }));
    EXPECT_TRUE(Charts(Hex("0200 0300 0300 0300")));
}

TEST_F(XlsTemplateTest, RulesAndValidationsReadARefErrorForACellOrRangeThatIsGone) {
    ASSERT_TRUE(sheet().removeCol(1, 1));
    ASSERT_TRUE(sheet(1).removeCol(2, 2));
    Reload();
    EXPECT_THAT(Only(RecordId::CondFmtRule), HasSubstr(Hex("6A 0000 0000 1E 0200 0D")))
        << "a deleted cell, greater than 2";
    // The formula's length, 0B00, is 11 bytes: the token 3D, a sheet index of 2 and 8 for the lost
    // corners. A lost cell would take 7.
    EXPECT_THAT(Only(RecordId::Validation), HasSubstr(Hex("0B00 0000 3D")))
        << "the list, a range lost whole, is a deleted range on a sheet";
}

TEST_F(XlsTemplateTest, ARangeThatAValidationLostStaysARangeWhenItsCellsMoveLater) {
    // The validation on A3 takes its list from the summary's C1:C2; the rows move after the range is lost,
    // in the same session or after the book was saved and opened again.
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "reopened" : "in one session");
        SetUp();
        ASSERT_TRUE(sheet(1).removeCol(2, 2));
        if (reopened) Reload();
        ASSERT_TRUE(sheet().insertRow(0, 0));
        Reload();
        const std::string_view validation = Only(RecordId::Validation);
        EXPECT_THAT(validation, HasSubstr(Hex("0B00 0000 3D"))) << "a deleted range on a sheet, not a cell";
        EXPECT_THAT(validation, testing::EndsWith(Hex("0100 0300 0300 0000 0000"))) << "now on A4";
    }
}

/// A rule on C1:C3 and a validation on A3 that refer to B1:B2 of their own sheet.
class XlsRangesTest : public SavedStreamTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(book_->load(
            CString::FromUtf8(LEDGERBRIDGE_TESTS_DIR "/platform/spreadsheet/fixtures/ranges.xls")));
    }
};

TEST_F(XlsRangesTest, ARangeThatARuleOrValidationLostStaysARangeWhenItsCellsMoveLater) {
    // The range goes with column B; the rows move after that, in the same session or after the book was saved
    // and opened again.
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "reopened" : "in one session");
        SetUp();
        // Takes away the range B1:B2 and at the same time moves the rule from column C to column
        // B.
        ASSERT_TRUE(sheet().removeCol(1, 1));
        if (reopened) Reload();
        ASSERT_TRUE(sheet().insertRow(0, 0));
        Reload();
        EXPECT_THAT(Only(RecordId::CondFmtRule),
                    HasSubstr(Hex("2B 0000 0000 0000 0000 1910 0000 1E 0200 0D")))
            << "the sum of a deleted range, greater than 2";
        EXPECT_THAT(Only(RecordId::CondFmt), testing::EndsWith(Hex("0100 0100 0300 0100 0100")))
            << "on B2:B4";
        const std::string_view validation = Only(RecordId::Validation);
        EXPECT_THAT(validation, HasSubstr(Hex("0900 0000 2B 0000 0000 0000 0000"))) << "a deleted range";
        EXPECT_THAT(validation, testing::EndsWith(Hex("0100 0300 0300 0000 0000"))) << "on A4";
    }
}

TEST_F(XlsTemplateTest, ANameThatADeletedSheetBreaksStaysAndTheFormulasKeepIt) {
    ASSERT_TRUE(book_->delSheet(0));
    Reload();
    EXPECT_EQ(sheet().readFormula(2, 0), CString(L"FirstPrice*2"));
    const std::vector<Record> names = All(RecordId::Name);
    const auto name = std::ranges::find_if(
        names, [](const Record& record) { return record.body.find("FirstPrice") != std::string::npos; });
    ASSERT_NE(name, names.end()) << "the name stays";
    // The name's formula follows straight after its characters, so the byte behind the text is the
    // formula's first token.
    const std::size_t tokens = name->body.find("FirstPrice") + std::string_view("FirstPrice").size();
    EXPECT_EQ(name->body.substr(tokens, 1), Hex("3C")) << "its reference is a cell on a deleted sheet";
}

TEST_F(XlsTemplateTest, AnEditedBookIsCalculatedAgainWhenExcelOpensIt) {
    Reload();
    EXPECT_NE(Load<u32>(Only(RecordId::RecalcId), 4), 0u) << "an unedited book keeps its results";
    // The second sheet's formulas refer to the first, so deleting it changes their results too.
    const std::pair<const char*, bool (*)(Book&)> kEdits[] = {
        {"an inserted row", [](Book& book) { return book.getSheet(0)->insertRow(0, 0); }},
        {"a deleted sheet", [](Book& book) { return book.delSheet(0); }},
    };
    for (const auto& [name, edit] : kEdits) {
        SCOPED_TRACE(name);
        SetUp();
        ASSERT_TRUE(edit(*book_));
        Reload();
        // The body repeats the record's own id, then has two zero bytes and the number of the
        // engine that last calculated the book; 0 is older than any engine.
        EXPECT_EQ(Only(RecordId::RecalcId), Bytes(RecordId::RecalcId, u16{0}, u32{0}))
            << "no engine has calculated it, so every formula is calculated on opening";
    }
}

TEST_F(XlsTemplateTest, ACopyHasShapesOfItsOwnAndOutlivesItsOriginal) {
    Reload();
    // Counted after a Reload, because the shapes are read from the saved stream.
    const std::size_t before = Art(ArtType::ShapeHeader).size();
    ASSERT_TRUE(book_->addSheet(L"副本", &sheet()));
    Reload();
    std::set<u32> ids;
    // insert reports false for an id that is already there, so a shape of the copy that shares its
    // id with a shape of the source sheet fails here.
    for (const std::string& shape : Art(ArtType::ShapeHeader))
        EXPECT_TRUE(ids.insert(Load<u32>(shape)).second);
    EXPECT_EQ(ids.size(), before + 4) << "a group, two comments and a picture";

    ASSERT_TRUE(book_->delSheet(0));
    Reload();
    const Sheet& copy = *FindSheet(*book_, L"副本");
    EXPECT_EQ(copy.printRepeatRows().value().lastRow, 1);
    EXPECT_EQ(sheet().readFormula(0, 0), CString(L"SUM(#REF!)"));
    EXPECT_FALSE(Charts(Hex("0200 0400 0300 0300")));
    // The copy's validation still takes its list from the summary, which is now the first sheet.
    const std::string_view validation = Only(RecordId::Validation);
    // Looks for the list's area C1:C2, rows 0 to 1 of column 2. The two bytes before it are the
    // index of an entry in ExternSheet.
    const std::size_t area = validation.find(Hex("0000 0100 0200 0200"));
    ASSERT_NE(area, validation.npos);
    // ExternSheet has a count of 2 bytes and entries of 6: the book, the first sheet and the last
    // sheet. The sum skips the count, the entries before this one and its book, and leaves the two
    // sheet numbers, both 0.
    EXPECT_EQ(Only(RecordId::ExternSheet).substr(2 + 6 * Load<u16>(validation, area - 2) + 2, 4),
              Hex("0000 0000"));
}

}  // namespace
}  // namespace ledgerbridge::spreadsheet::xls

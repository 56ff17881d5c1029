// The .xlsx codec, against a file that another program wrote and against parts written by hand.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/lattice/files.h"
#include "platform/lattice/zip.h"
#include "platform/spreadsheet/workbooks.h"

namespace ledgerbridge::spreadsheet {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

using Parts = std::map<std::string, std::string>;

// Loads .xlsx packages, either the features fixture or small ones built here as a map from part
// name to bytes, and checks what the codec reads and what it writes. BookWith and Links make the
// parts, Load zips them and opens the result, and Saved saves the book, opens it again and returns
// the parts of the new file. Tests edit through sheet_ and book_ in between. A successful Load
// points sheet_ at the first sheet again, so other sheet pointers have to be fetched anew after
// Saved.
constexpr char kSheet[] = "xl/worksheets/sheet1.xml";
constexpr char kSecondSheet[] = "xl/worksheets/sheet2.xml";
constexpr char kTable[] = "xl/tables/table1.xml";

std::string Links(std::initializer_list<std::pair<std::string, std::string>> kindsAndTargets) {
    std::string xml = "<Relationships>";
    for (const auto& [kind, target] : kindsAndTargets) {
        // The kind serves as the Id as well as the end of the Type, so a part can refer to its
        // target with r:id='worksheet'. Two targets in one list therefore need different kinds.
        xml += "<Relationship Id='" + kind + "' Type='http://x/" + kind + "' Target='" + target + "'/>";
    }
    return xml + "</Relationships>";
}

/// The least that makes a workbook, around the contents of its one sheet.
Parts BookWith(const std::string& sheet, const std::string& strings = "") {
    return {{"_rels/.rels", Links({{"officeDocument", "xl/workbook.xml"}})},
            {"xl/workbook.xml", "<workbook><sheets><sheet name='S' r:id='worksheet'/></sheets></workbook>"},
            {"xl/_rels/workbook.xml.rels",
             Links({{"worksheet", "worksheets/sheet1.xml"}, {"sharedStrings", "sharedStrings.xml"}})},
            {"xl/sharedStrings.xml", "<sst>" + strings + "</sst>"},
            {kSheet, "<worksheet>" + sheet + "</worksheet>"}};
}

class XlsxTest : public testing::Test {
protected:
    bool Load(const Parts& parts) {
        const WorkingFolder loose;
        CLiteZipWrapper zip(path_);
        EXPECT_TRUE(zip.Create());
        for (const auto& [name, bytes] : parts) {
            // Each part goes through a loose file with a generated name, since a part name has
            // slashes; the name inside the package is given to ZipFile separately.
            const CString file = loose.Path() + CLibToolkit::CreateGuid();
            EXPECT_TRUE(WriteFileBytes(file, bytes));
            zip.ZipFile(CString::FromUtf8(name), file);
        }
        // Closing writes the directory of the archive, without which it could not be opened below.
        EXPECT_TRUE(zip.Close());
        return Load(path_);
    }

    bool Load(TextView path) {
        // After a refusal sheet_ is left as it was; only a successful load sets it.
        if (!book_->load(path)) return false;
        sheet_ = book_->getSheet(0);
        return true;
    }

    /// The parts of the saved book, which is then loaded again.
    Parts Saved() {
        // The book is loaded again before the parts are returned, so later checks on sheet_ and
        // FormulaAt test what was written and not what was still in memory.
        EXPECT_TRUE(book_->save(path_) && Load(path_));
        const WorkingFolder loose;
        CLiteUnzipWrapper zip(path_, loose.Path());
        EXPECT_TRUE(zip.UnzipAll());
        Parts parts;
        for (int i = 0; i < zip.GetFileCount(); ++i) {
            parts[zip.GetZipName(i).ToUtf8()] = ReadFileBytes(loose.Path() + zip.GetZipName(i)).value_or("");
        }
        return parts;
    }

    CString FormulaAt(int sheet, int row, int col) const {
        // A cell without a formula gives "none", so a wrong expectation shows up as a plain
        // mismatch of texts.
        return book_->getSheet(sheet)->readFormula(row, col).value_or(L"none");
    }

    const WorkingFolder folder_;
    // Has to stay below folder_, because members are initialised in the order of their declaration
    // and this one uses the folder's path.
    const CString path_ = folder_.Path() + L"book.xlsx";
    const BookPtr book_ = CreateXlsxBook();
    Sheet* sheet_ = nullptr;
};

/// See make_features_xlsx.py for what the file holds.
class XlsxFeaturesTest : public XlsxTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            Load(CString::FromUtf8(LEDGERBRIDGE_TESTS_DIR "/platform/spreadsheet/fixtures/features.xlsx")));
    }
};

TEST_F(XlsxTest, ReadsEveryKindOfCell) {
    // The cells carry no references, so their order alone puts them in columns A to K. Cell J
    // names format 99 although the package has no styles, and K has a formula without a result.
    ASSERT_TRUE(Load(BookWith(R"(<sheetData><row>
        <c t="s"><v>0</v></c> <c t="s"><v>1</v></c> <c t="inlineStr"><is><r><t>内</t></r><r><t>联</t></r></is></c>
        <c t="str"><f>"a"&amp;"b"</f><v>ab</v></c> <c><v> +1.5E2 </v></c> <c t="b"><v>1</v></c>
        <c t="e"><v>#N/A</v></c> <c t="d"><v>2024-02-29T06:00:00Z</v></c> <c><v>1,5</v></c> <c s="99"><v/></c>
        <c><f>A1</f></c></row></sheetData>)",
                              "<si><t>a_x000D__xD840__xDC0B__x005F_x0041_</t></si>"
                              "<si><t>漢字</t><rPh sb='0' eb='2'><t>かんじ</t></rPh></si>")));
    // Saved runs between the passes, so the same expectations hold for the parts written by hand
    // and for the codec's own output.
    for (int pass = 0; pass < 2; ++pass, Saved()) {
        std::vector<CString> texts;
        for (const int col : sheet_->usedCols(0)) texts.push_back(CellText(*sheet_, 0, col));
        // _x000D_ is a carriage return, the next two escapes are halves of one surrogate pair, and
        // _x005F_ is an escaped underscore that keeps _x0041_ from being read as A. The reading
        // aid in rPh is no part of the text. The date becomes day 45351 and 6 of 24 hours, .25,
        // while "1,5" is no number and stays text.
        EXPECT_THAT(texts, ElementsAre(L"a\r𠀋_x0041_", L"漢字", L"内联", L"ab", L"150", L"", L"",
                                       L"45351.25", L"1,5", L"", L""));
        EXPECT_TRUE(sheet_->readBool(0, 5));
        EXPECT_EQ(sheet_->cellType(0, 6), CellType::Error);
        EXPECT_EQ(sheet_->cellType(0, 9), CellType::Blank);
        EXPECT_EQ(FormulaAt(0, 0, 3), LR"("a"&"b")");
        EXPECT_EQ(FormulaAt(0, 0, 10), L"A1");
    }
}

TEST_F(XlsxTest, PutsAnUntidySheetInOrder) {
    // A cell or row without a reference follows the one before it: 2 lands in D5 after C5, and 4
    // in row 6 after row 5. The second row 5 adds to the first, so its 6 replaces the 1 in C5.
    ASSERT_TRUE(Load(BookWith(R"(<pageSetup r:id="gone"/><drawing r:id="gone"/>
        <mergeCells><mergeCell ref="A1:B2"/><mergeCell ref="B2:C3"/><mergeCell ref="?"/></mergeCells><sheetData>
        <row r="5"><c r="C5"><v>1</v></c><c><v>2</v></c><c r="a5"><v>3</v></c></row>
        <row><c><v>4</v></c></row> <row r="2"><c><v>5</v></c></row> <row r="5"><c r="C5"><v>6</v></c></row>
        </sheetData><cols/>)")));
    // B2:C3 overlaps the merge before it and "?" is no area, so one merge is left. The links to
    // nowhere are dropped, but the page set-up itself stays and moves to its place after the
    // merges.
    EXPECT_THAT(
        Saved()[kSheet],
        testing::EndsWith(R"(</sheetViews><sheetData><row r="2"><c r="A2"><v>5</v></c></row><row r="5">)"
                          R"(<c r="A5"><v>3</v></c><c r="C5"><v>6</v></c><c r="D5"><v>2</v></c></row>)"
                          R"(<row r="6"><c r="A6"><v>4</v></c></row></sheetData><mergeCells count="1">)"
                          R"(<mergeCell ref="A1:B2"/></mergeCells><pageSetup/></worksheet>)"));
}

TEST_F(XlsxTest, ReadsStrictPrefixedPartsUnderOddNames) {
    const std::string space = " xmlns:x='http://purl.oclc.org/ooxml/spreadsheetml/main'";
    // Part names match without regard to case, so /Book.xml finds book.xml. The sheet's target
    // resolves to data/my sheet.xml once the a/.. is folded, the backslash is taken as a slash and
    // %20 as a space. The prefix q on the id is as good as the usual r.
    ASSERT_TRUE(Load(Parts{
        {"_rels/.rels", Links({{"officeDocument", "/Book.xml"}})},
        {"book.xml",
         "<x:workbook" + space + "><x:sheets><x:sheet name='S' q:id='worksheet'/></x:sheets></x:workbook>"},
        {"_rels/book.xml.rels", Links({{"worksheet", "a/../data\\my%20sheet.xml"}})},
        {"data/my sheet.xml",
         "<x:worksheet" + space +
             "><x:sheetData><x:row><x:c><x:v>7</x:v></x:c></x:row></x:sheetData></x:worksheet>"}}));
    // A sheet made by the codec has to use the namespace of the Strict book it joins; the loop
    // below looks for the transitional one in each part.
    book_->addSheet(L"new")->writeStr(0, 0, L"x");
    for (const auto& [name, xml] : Saved()) EXPECT_THAT(xml, Not(HasSubstr("spreadsheetml/2006"))) << name;
    EXPECT_EQ(sheet_->readNum(0, 0), 7);
}

TEST_F(XlsxTest, ABookIsCalculatedOnOpeningOnceASheetThatItsFormulasReadIsDeleted) {
    Parts parts = BookWith("<sheetData><row><c><v>5</v></c></row></sheetData>");
    parts["xl/workbook.xml"] =
        "<workbook><sheets><sheet name='S' r:id='worksheet'/><sheet name='T' r:id='second'/></sheets>"
        "<calcPr calcId='124519'/></workbook>";
    // The second sheet needs a kind of its own here, since the kind is also the Id by which the
    // workbook finds the sheet.
    parts["xl/_rels/workbook.xml.rels"] =
        Links({{"worksheet", "worksheets/sheet1.xml"}, {"second", "worksheets/sheet2.xml"}});
    parts[kSecondSheet] =
        "<worksheet><sheetData><row><c><f>S!A1+1</f><v>6</v></c></row></sheetData></worksheet>";
    ASSERT_TRUE(Load(parts));
    ASSERT_TRUE(book_->delSheet(0));
    parts = Saved();
    EXPECT_EQ(FormulaAt(0, 0, 0), L"#REF!+1");
    EXPECT_THAT(parts["xl/workbook.xml"], HasSubstr(R"(fullCalcOnLoad="1")")) << "the stored 6 is stale";
}

TEST_F(XlsxTest, ASharedFormulaOutlivesItsFirstCellAndTheCalculationChainGoes) {
    // A2 has only the group number, and its formula comes from the first cell of the group, one
    // row down: B2*$C$3. When row 1 goes, that formula has to be spelled out as B1*$C$2, for the
    // cell that held the text is gone.
    Parts parts = BookWith(R"(<sheetData>
        <row><c><f t="shared" ref="A1:A3" si="0">B1*$C$3</f><v>1</v></c></row>
        <row><c><f t="shared" si="0"/><v>2</v></c><c><f>INDIRECT("A1")</f><v>1</v></c></row></sheetData>)");
    parts["xl/_rels/workbook.xml.rels"] =
        Links({{"worksheet", "worksheets/sheet1.xml"}, {"calcChain", "calcChain.xml"}});
    parts["xl/calcChain.xml"] = "<calcChain><c r='A1' i='1'/></calcChain>";
    ASSERT_TRUE(Load(parts));
    sheet_->removeRow(0, 0);
    parts = Saved();
    EXPECT_EQ(FormulaAt(0, 0, 0), L"B1*$C$2");
    EXPECT_EQ(FormulaAt(0, 0, 1), LR"(INDIRECT("A1"))") << "a text stays as written, as in Excel";
    // The chain lists the formula cells in the order of calculation, which no longer fits once
    // cells have moved. A book may go without it.
    EXPECT_FALSE(parts.contains("xl/calcChain.xml"));
    EXPECT_THAT(parts["xl/workbook.xml"], HasSubstr(R"(fullCalcOnLoad="1")"));
}

TEST_F(XlsxTest, FiltersPivotSourcesAndExcelsOwnNotesFollowARemovedColumn) {
    constexpr char kCache[] = "xl/cache.xml";
    constexpr char kNotes[] = "xl/notes.vml";
    // A colId counts from the first column of the filter, so 1 and 3 in B1:E9 are columns C and E.
    // Without C the first filter goes, and E becomes D, which is 2 from B.
    Parts parts = BookWith(
        "<sheetData/><autoFilter ref='B1:E9'><filterColumn colId='1'/><filterColumn colId='3'/></autoFilter>"
        "<legacyDrawing r:id='vmlDrawing'/>");
    parts["xl/_rels/workbook.xml.rels"] =
        Links({{"worksheet", "worksheets/sheet1.xml"}, {"pivotCacheDefinition", "cache.xml"}});
    // The target is relative to the folder of the sheet, xl/worksheets, and so leads to
    // xl/notes.vml.
    parts["xl/worksheets/_rels/sheet1.xml.rels"] = Links({{"vmlDrawing", "../notes.vml"}});
    parts[kCache] = "<pivotCacheDefinition><worksheetSource ref='D1:E9' sheet='S'/></pivotCacheDefinition>";
    // The br is not closed, as in the notes that Excel writes, so this part cannot be read as
    // strict XML; it is saved with the tag closed.
    parts[kNotes] = "<xml><shape>a<br>b<ClientData><Column>4</Column></ClientData></shape></xml>";
    ASSERT_TRUE(Load(parts));

    sheet_->removeCol(2, 2);
    sheet_->setName(L"T");
    parts = Saved();
    EXPECT_THAT(parts[kSheet],
                HasSubstr(R"(<autoFilter ref="B1:D9"><filterColumn colId="2"/></autoFilter>)"));
    EXPECT_THAT(parts[kCache], HasSubstr(R"(ref="C1:D9" sheet="T")"));
    EXPECT_THAT(parts[kNotes], HasSubstr("a<br/>b<ClientData><Column>3<"));
}

TEST_F(XlsxTest, RefusesWhatIsDamagedOrHostile) {
    std::string nested;
    // Wraps the text in one more element each time, which gives a thousand levels of nesting.
    for (int i = 0; i < 1'000; ++i) nested = "<a>" + nested + "</a>";
    // In turn: a string index into an empty table, a column one past the last (XFD), a row number
    // far past the last with a row after it that would have to count on from there, an element
    // that is never closed, and the deep nesting.
    for (const std::string& sheet :
         {std::string("<sheetData><row><c t='s'><v>0</v></c></row></sheetData>"),
          std::string("<sheetData><row><c r='XFE1'/></row></sheetData>"),
          std::string("<sheetData><row r='2147483647'/><row><c/></row></sheetData>"),
          std::string("<sheetData><row>"), nested}) {
        EXPECT_FALSE(Load(BookWith(sheet))) << sheet.substr(0, 60);
    }
    Parts parts = BookWith("");
    // The plain package loads, which shows that the refusals below come from the one thing changed
    // in each.
    ASSERT_TRUE(Load(parts));
    // The entity would pull a file from the machine into a cell's text; a document type is enough
    // for the book to be refused.
    parts["xl/sharedStrings.xml"] =
        "<!DOCTYPE sst [<!ENTITY e SYSTEM 'file:///etc/passwd'>]><sst><si><t>&e;</t></si></sst>";
    EXPECT_FALSE(Load(parts));
    parts = BookWith("");
    parts.erase(kSheet);
    EXPECT_FALSE(Load(parts));
}

TEST_F(XlsxTest, ARefusedPackageIsToldByWhatItHolds) {
    Parts binary = BookWith("");
    // The package still has its xl/workbook.xml, so the reason must come from where the root
    // relationship points and not from the parts that happen to be there.
    binary["_rels/.rels"] = Links({{"officeDocument", "xl/workbook.bin"}});
    binary["xl/workbook.bin"] = "\x83\x01";
    const Parts document = {{"_rels/.rels", Links({{"officeDocument", "word/document.xml"}})},
                            {"word/document.xml", "<document/>"}};
    Parts lacking = BookWith("");
    lacking.erase(kSheet);
    Parts typed = BookWith("");
    typed["xl/sharedStrings.xml"] = "<!DOCTYPE sst><sst/>";

    const std::pair<Parts, CString> cases[] = {
        {binary, L"it is an .xlsb workbook, which is not read"},
        {document, L"its package holds no workbook, as another Office document would"},
        {{{"readme.txt", "a note"}}, L"its package holds no workbook"},
        {lacking, L"it is damaged (a sheet is missing)"},
        {typed, L"it is damaged (XML has a document type)"},
    };
    for (const auto& [parts, reason] : cases) {
        EXPECT_FALSE(Load(parts));
        // The reason is read straight after the refused load that it belongs to.
        EXPECT_EQ(LastLoadFailure(), reason);
    }
}

TEST_F(XlsxFeaturesTest, ReadsWhatAnotherProgramWrote) {
    EXPECT_EQ(book_->sheetCount(), 2) << "a chart sheet has no cells to offer";
    const Format* title = sheet_->cellFormat(0, 0);
    EXPECT_EQ(title->fillColor(), Color::Yellow);
    EXPECT_EQ(title->font()->color(), Color::Red);
    EXPECT_EQ(CellString(*sheet_, 6, 0), L"含税");
    EXPECT_EQ(FormulaAt(0, 3, 3), L"B4*C4");
    EXPECT_EQ(sheet_->readNum(3, 3), 60);
    EXPECT_EQ(sheet_->footer(), L"&C第 &P 页");
    EXPECT_EQ(sheet_->printRepeatRows().value_or(Range{}).lastRow, 1);
}

TEST_F(XlsxFeaturesTest, AChangedCopyOfAFormatKeepsWhatTheModelDoesNotKnow) {
    // The new format starts as a copy of the title's, and so does the font; after the edits the
    // title must still have its size of 16.
    Format* format = book_->addFormat(sheet_->cellFormat(0, 0));
    Font* font = book_->addFont(format->font());
    font->setSize(9);
    format->setFont(font);
    format->setWrap();
    sheet_->writeStr(10, 0, L"注", format);
    sheet_->setPrintRepeatRows(1, 1);
    Parts parts = Saved();
    // The size is the one thing changed in the font, so bold, italic, colour and name have to come
    // through from the copied font.
    EXPECT_THAT(parts["xl/styles.xml"],
                HasSubstr(R"(<b/><i/><sz val="9"/><color rgb="FFFF0000"/><name val="黑体"/>)"));
    EXPECT_EQ(sheet_->cellFormat(10, 0)->fillColor(), Color::Yellow);
    EXPECT_EQ(sheet_->cellFormat(0, 0)->font()->size(), 16);
    EXPECT_THAT(parts["xl/sharedStrings.xml"], HasSubstr("<r><rPr><b>"));
    // The column that the file already repeats, A, stays when the rows alone are set anew. Row
    // index 1 is written as $2.
    EXPECT_THAT(parts["xl/workbook.xml"], HasSubstr("'清单'!$A:$A,'清单'!$2:$2"));
}

TEST_F(XlsxFeaturesTest, PrintsOnTheGivenPagesWithRepeatedRowsAndColumns) {
    sheet_->setPrintFit({.pagesWide = 3, .landscape = true});
    sheet_->setPrintRepeatRows(1, 1);
    sheet_->setPrintRepeatCols(0, 2);
    Parts parts = Saved();
    // A height of 0 leaves the number of pages downwards open, so the three pages of width alone
    // set the scale.
    EXPECT_THAT(parts[kSheet], AllOf(HasSubstr(R"(fitToPage="1")"), HasSubstr(R"(orientation="landscape")"),
                                     HasSubstr(R"(fitToWidth="3")"), HasSubstr(R"(fitToHeight="0")")));
    EXPECT_THAT(parts["xl/workbook.xml"], HasSubstr("'清单'!$A:$C,'清单'!$2:$2"));
}

TEST_F(XlsxFeaturesTest, PagesBeginAtTheGivenColumnsAtAFixedScale) {
    sheet_->setPrintFit({.pagesWide = 3});
    sheet_->setPrintPages({.scale = 70, .landscape = true, .pageStarts = {9, 0, 5, 9}});
    const std::string sheet = Saved()[kSheet];
    // The starts are sorted, the duplicate 9 and the needless 0 are dropped, and each break runs
    // to the last row, 1048575 counted from 0. No trace of the earlier fit may remain, because
    // fitting would override the breaks.
    EXPECT_THAT(
        sheet,
        AllOf(Not(HasSubstr("fitTo")), HasSubstr(R"(orientation="landscape")"), HasSubstr(R"(scale="70")"),
              HasSubstr(R"(<colBreaks count="2" manualBreakCount="2"><brk id="5" max="1048575" )"
                        R"(man="1"/><brk id="9" max="1048575" man="1"/></colBreaks>)")));
    EXPECT_LT(sheet.find("<rowBreaks"), sheet.find("<colBreaks")) << "in the order of the schema";
}

TEST_F(XlsxFeaturesTest, EverythingFollowsARemovedRowAndANewName) {
    sheet_->removeRow(2, 2);
    sheet_->setName(L"Bill");
    // Moves the second sheet's formulas down by one, which is why they are looked up from row
    // index 1 on below.
    book_->getSheet(1)->insertRow(0, 0);
    Parts parts = Saved();

    EXPECT_EQ(FormulaAt(0, 2, 3), L"B3*C3");
    EXPECT_EQ(FormulaAt(1, 1, 0), L"SUM(Bill!D3:D4)");
    EXPECT_EQ(FormulaAt(1, 2, 0), L"SUM(Items[数量])");
    EXPECT_EQ(FormulaAt(1, 3, 0), L"FirstPrice*2");
    EXPECT_THAT(parts["xl/workbook.xml"], HasSubstr(R"(<definedName name="FirstPrice">Bill!#REF!<)"))
        << "it pointed at the removed row";
    EXPECT_EQ(book_->getSheet(1)->readNum(3, 0), 20);
    // The array was on B7:B8 and the rule on C3:C5. The link's target follows the row inserted in
    // the other sheet, and the validation goes with its only cell, A3.
    EXPECT_THAT(parts[kSheet],
                AllOf(HasSubstr(R"(<f t="array" ref="B6:B7">B3:B4*2</f>)"), HasSubstr(R"(sqref="C3:C4")"),
                      HasSubstr("<formula>$B3&gt;2</formula>"), Not(HasSubstr("dataValidation")),
                      HasSubstr(R"(<hyperlink ref="A8" location="汇总!A2")"), HasSubstr(R"(<brk id="5")")));
    EXPECT_THAT(parts[kTable], HasSubstr(R"(ref="A2:D4" totalsRowShown="0"><autoFilter ref="A2:D4"/>)"));
    // The comment from A5 is now on A4, and the one on the removed row is gone. The drawing part
    // counts rows from 0, so it has to say 3 for the same comment.
    EXPECT_THAT(parts["xl/comments1.xml"], AllOf(HasSubstr(R"(ref="A4")"), Not(HasSubstr("甲供"))));
    EXPECT_THAT(parts["xl/drawings/vmlDrawing1.vml"],
                AllOf(HasSubstr("<x:Row>3<"), Not(HasSubstr("<x:Row>2<"))));
    EXPECT_THAT(parts["xl/drawings/drawing1.xml"], HasSubstr("<xdr:row>8<"));
    EXPECT_THAT(parts["xl/charts/chart1.xml"], HasSubstr("Bill!$D$3:$D$4"));
    EXPECT_THAT(parts["docProps/app.xml"], Not(HasSubstr("清单")));
}

TEST_F(XlsxFeaturesTest, RulesAndValidationsReadARefErrorForACellThatIsGone) {
    sheet_->removeCol(1, 1);
    book_->getSheet(1)->removeCol(2, 2);
    // The two references break differently: the rule's cell on its own sheet becomes a bare #REF!,
    // while the validation's range keeps the name of the sheet it was on.
    EXPECT_THAT(Saved()[kSheet],
                AllOf(HasSubstr(R"(sqref="B3:B5")"), HasSubstr("<formula>#REF!&gt;2</formula>"),
                      HasSubstr("<formula1>汇总!#REF!</formula1>")));
}

TEST_F(XlsxFeaturesTest, ANewHeaderRenamesItsTableColumnWhereverItIsNamed) {
    // B2 is in the header row of the table, so its text doubles as the name of a table column, and
    // formulas that use the old name have to change with it.
    sheet_->writeStr(1, 1, L"件数");
    Parts parts = Saved();
    EXPECT_EQ(FormulaAt(1, 1, 0), L"SUM(Items[件数])");
    EXPECT_THAT(parts[kTable], AllOf(HasSubstr(R"(name="件数")"), Not(HasSubstr("数量"))));
}

TEST_F(XlsxFeaturesTest, FrozenRowsStayTheSameRows) {
    sheet_->insertRow(0, 0);
    // Two rows were frozen. One inserted above them makes three, and the scrolling part starts at
    // A4; when those three are removed nothing is left to freeze.
    EXPECT_THAT(Saved()[kSheet], HasSubstr(R"(<pane ySplit="3" topLeftCell="A4")"));
    sheet_->removeRow(0, 2);
    EXPECT_THAT(Saved()[kSheet], Not(HasSubstr("pane")));
}

TEST_F(XlsxFeaturesTest, AnArrayFollowsItsRangeAndOneWrittenIntoLeavesItsResults) {
    // The copy is made before the edits, so its array stays at B7:B8 for the last checks.
    Sheet* copy = book_->addSheet(L"副本", sheet_);
    sheet_->insertRow(7, 7);
    EXPECT_THAT(Saved()[kSheet], HasSubstr(R"(<c r="B7"><f t="array" ref="B7:B9">B4:B5*2</f>)"))
        << "a row inserted within the array joins it";
    sheet_->removeRow(6, 6);
    EXPECT_THAT(Saved()[kSheet], HasSubstr(R"(<c r="B7"><f t="array" ref="B7:B8">B4:B5*2</f>)"))
        << "its first cell is gone, and the next takes the formula";
    // Removes rows 4 and 5, which are the whole source B4:B5, and the array itself moves up by two
    // to B5:B6.
    sheet_->removeRow(3, 4);
    EXPECT_THAT(Saved()[kSheet], HasSubstr(R"(<c r="B5"><f t="array" ref="B5:B6">#REF!*2</f>)"));

    // Saved has loaded the book again, so the pointer from addSheet no longer serves.
    copy = book_->getSheet(2);
    // Writes into B8, the second cell of the array. The formula goes from the first cell as well,
    // but its last result, 6, stays as a plain number.
    copy->writeNum(7, 1, 99);
    EXPECT_FALSE(copy->isFormula(6, 1));
    EXPECT_EQ(copy->readNum(6, 1), 6);
}

TEST_F(XlsxFeaturesTest, ATableAgreesWithItsCellsOrGoes) {
    sheet_->removeCol(1, 1);
    sheet_->writeStr(1, 0, L"项目");
    Parts parts = Saved();
    // The table was A2:D5. It loses a column and keeps its rows, and the new header in A2 renames
    // its first column.
    EXPECT_THAT(parts[kTable],
                AllOf(HasSubstr(R"(ref="A2:C5")"),
                      HasSubstr(R"(count="3"><tableColumn id="1" name="项目"/>)"), Not(HasSubstr("数量"))));
    EXPECT_THAT(parts[kSecondSheet], HasSubstr(R"(<c r="A2"><f>SUM(#REF!)</f><v>9</v>)"))
        << "its column is gone, and its result is kept until Excel calculates it";

    // Three ways to break a table: its header row is removed, a header is a number instead of
    // text, or the merge A4:A9 cuts across its edge.
    const std::function<void()> ruins[] = {[&] { sheet_->removeRow(1, 1); },
                                           [&] { sheet_->writeNum(1, 0, 1); },
                                           [&] { sheet_->setMerge(3, 8, 0, 0); }};
    for (const auto& ruin : ruins) {
        // Brings back the whole table for each case. The cases reach the sheet through sheet_, so
        // they work on the one just loaded.
        SetUp();
        ruin();
        parts = Saved();
        EXPECT_FALSE(parts.contains(kTable));
        EXPECT_THAT(parts[kSheet], Not(HasSubstr("tablePart")));
        EXPECT_EQ(FormulaAt(1, 1, 0), L"SUM(#REF!)");
    }
}

TEST_F(XlsxFeaturesTest, ADeletedSheetLeavesNothingBehindButTheNamesThatReferToIt) {
    ASSERT_TRUE(book_->delSheet(0));
    Parts parts = Saved();
    for (const auto& [name, bytes] : parts) {
        for (const char* trace : {"清单", "Items", "Print_Titles", "media/", "comments", "tables/"}) {
            // Looks through the part's name and its contents together, so neither a leftover part
            // nor a reference to one goes unnoticed.
            EXPECT_THAT(name + bytes, Not(HasSubstr(trace))) << name;
        }
    }
    EXPECT_THAT(parts["xl/workbook.xml"], HasSubstr(R"(<definedName name="FirstPrice">#REF!</definedName>)"))
        << "as in Excel, the name stays and its reference reads #REF!";
    EXPECT_EQ(sheet_->readFormula(2, 0), CString(L"FirstPrice*2"));
    EXPECT_THAT((std::vector{sheet_->readNum(0, 0), sheet_->readNum(1, 0), sheet_->readNum(2, 0)}),
                ElementsAre(200, 9, 20));
}

TEST_F(XlsxFeaturesTest, ACopyHasDrawingsOfItsOwnAndAloneIsSelectedWhenActive) {
    // Five rows go in above the copy's cells, so its picture moves from row 9 to 14 and its
    // repeated rows from 1:2 to 6:7, while the source sheet keeps its own.
    book_->addSheet(L"副本", sheet_)->insertRow(0, 4);
    book_->setActiveSheet(2);
    Parts parts = Saved();
    EXPECT_THAT(parts["xl/drawings/drawing1.xml"], HasSubstr("<xdr:row>9<"));
    EXPECT_THAT(parts["xl/drawings/drawing3.xml"], HasSubstr("<xdr:row>14<"));
    // The copy gets its own drawing part, but that drawing refers to the picture file already in
    // the package.
    EXPECT_THAT(parts["xl/drawings/_rels/drawing3.xml.rels"], HasSubstr("../media/image1.png"));
    EXPECT_THAT(parts["xl/worksheets/sheet4.xml"],
                AllOf(HasSubstr("tabSelected"), Not(HasSubstr("tablePart"))));
    EXPECT_THAT(parts[kSheet], Not(HasSubstr("tabSelected")));
    // The model's sheet 2 is tab 3 in the file, because the chart sheet that the model leaves out
    // still counts among the tabs.
    EXPECT_THAT(parts["xl/workbook.xml"], AllOf(HasSubstr(R"(activeTab="3")"), HasSubstr("'副本'!$6:$7")));
}

}  // namespace
}  // namespace ledgerbridge::spreadsheet

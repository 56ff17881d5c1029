/*
 * Checks the way from formula text to the tokens of an xls file and back. Compile encodes and
 * Spell decodes, both against the one book and set of links that the constructor fills, and both
 * for the same cell, so relative references agree in the two directions. Text that cannot be
 * encoded gives no tokens, and tokens that cannot be decoded give an empty text.
 */
#include "platform/spreadsheet/xls/formula.h"

#include "platform/spreadsheet/xls/streams.h"

namespace ledgerbridge::spreadsheet::xls {
namespace {

class XlsFormulaTest : public testing::Test {
protected:
    XlsFormulaTest() {
        for (const char* name : {"Bill", "it's 2", "Summary"}) {
            book_.sheets.emplace_back(std::make_unique<model::Worksheet>())->name = name;
        }
        // Rate exists twice, for the book and for the first sheet: from that sheet, plain Rate
        // means the local one and [0]!Rate the other. TAX2020 belongs to the third sheet and is
        // only found as Summary!TAX2020.
        book_.names = {{.name = "税率"},
                       {.name = "Rate"},
                       {.name = "Rate", .sheet = 0},
                       {.name = "TAX2020", .sheet = 2}};
        const std::string otherBook = Bytes(u16{1}, TextBytes<u16>("\1other.xls"), TextBytes<u16>("Prices"));
        // Order matters: an ExternName belongs to the SupBook read last, so Steel goes to the
        // other workbook and EDATE to the add-in functions.
        links_.Read({RecordId::SupBook, Hex("0300 0104")});
        links_.Read({RecordId::SupBook, otherBook});
        links_.Read({RecordId::ExternName, Hex("0000 00000000") + TextBytes<u8>("Steel")});
        links_.Read({RecordId::SupBook, Hex("0100 013A")});
        links_.Read({RecordId::ExternName, Hex("0000 00000000") + TextBytes<u8>("EDATE")});
    }

    std::optional<Tokens> Compile(const std::string& text, FormulaKind kind = FormulaKind::Cell) {
        // The formula stands in row 4, column 2, counted from 0, which is C5. A shared B4 is
        // therefore stored as the offsets -1 and -1, the FFFF and FF below.
        return Encode({text}, {kind, 0, 4, 2}, FormulaScope(book_, links_));
    }

    model::Formula Spell(const Tokens& tokens, FormulaKind kind = FormulaKind::Cell) {
        const FormulaScope scope(book_, links_);
        return FormulaDecoder(scope, 0).Decode(tokens, {kind, 0, 4, 2});
    }

    model::Workbook book_;
    Links links_;
};

TEST_F(XlsFormulaTest, TokensHaveTheClassesAndJumpsThatExcelCalculatesBy) {
    // Jumps are counted in bytes. In IF, 0900 passes B1 (5) and the jump after it (4); 0A00 is one
    // less than the 11 bytes left from there to the end. In CHOOSE the offsets 6, 13 and 20 count
    // from the start of their own table, which takes 6 bytes, and each choice with its jump takes
    // 7.
    const struct {
        const char* text;
        const char* code;
        FormulaKind kind = FormulaKind::Cell;
    } cases[] = {
        {"A1+$B$2*3", "44 0000 00C0  44 0100 0100  1E 0300  05 03"},
        {"SUM(A1:B2)", "25 0000 0100 00C0 01C0  19 10 0000"},
        {"ROUND(-A1%,2)", "44 0000 00C0  13 14  1E 0200  41 1B00"},
        {"SUMPRODUCT(A1:A2*2)", "65 0000 0100 00C0 00C0  1E 0200  05  42 01 E400"},
        {"LOOKUP(2,1/A1:A2)", "1E 0200  1E 0100  65 0000 0100 00C0 00C0  06  42 02 1C00"},
        {"IF(A1,B1,2)",
         "44 0000 00C0  19 02 0900  24 0000 01C0  19 08 0A00  1E 0200  19 08 0300  42 03 0100"},
        {"CHOOSE(1,2,3)",
         "1E 0100  19 04 0200 0600 0D00 1400  1E 0200  19 08 0A00  1E 0300  19 08 0300  42 03 6400"},
        {"NOW()", "19 01 0000  41 4A00"},
        {"A1:A2*2", "65 0000 0100 00C0 00C0  1E 0200  05", FormulaKind::Array},
        {"B4+$A6", "4C FFFF FFC0  4C 0100 0080  03", FormulaKind::Shared},
        {"Bill!$A:$A,Bill!$1:$2", "29 1700  3B 0000 0000 FFFF 0000 0000  3B 0000 0000 0100 0000 FF00  10",
         FormulaKind::Name},
    };
    for (const auto& [text, code, kind] : cases) {
        EXPECT_EQ(Compile(text, kind).value().code, Hex(code)) << text;
        // Decodes the bytes written above rather than Compile's result, so a mistake made alike in
        // both directions cannot cancel out.
        EXPECT_EQ(Spell({Hex(code)}, kind).text, text);
    }
}

TEST_F(XlsFormulaTest, TextsComeBackFromTheirTokens) {
    for (const char* text : {
             "\"说 \"\"𠀋\"\"\"&TRUE&#DIV/0!",
             "1.5E+20-0.1+65536^-2<>(1<=2)",
             "SUM((A1,B2:C3),A:B 2:3,IV65536)",
             "IF(A1,,LOG10(2))",
             "INDEX({1,\"a\";TRUE,#N/A},1,2)+SUM({-1.5})",
             "A1:OFFSET(A1,1,1)",
             "'it''s 2'!$A1+SUM(Bill:Summary!A1:B2)+Summary!#REF!+#REF!",
             "税率*Rate*[0]!Rate*Summary!TAX2020",
             "[1]Prices!A1*[1]!Steel+EDATE(A1,1)",
         }) {
        const std::optional<Tokens> tokens = Compile(text);
        ASSERT_TRUE(tokens) << text;
        EXPECT_EQ(Spell(*tokens).text, text);
    }
}

TEST_F(XlsFormulaTest, ParenthesesThatTheTokensImplyAreSpelt) {
    // The tokens hold no parentheses, only the order of the operations. Spelt without them, the
    // text would be 1+2/3*4, which is not 0.25.
    EXPECT_EQ(Spell({Hex("1E0100 1E0200 03 1E0300 1E0400 05 06")}).text, "(1+2)/(3*4)");
}

TEST_F(XlsFormulaTest, WhatTheFormatCannotExpressHasNoTokens) {
    // Column IV and row 65536 are the last, one other workbook is linked, and a text constant ends
    // at 255 characters. The 5000 parentheses must be turned down without exhausting the stack.
    for (const std::string& text :
         std::vector<std::string>{"IW1", "A65537", "Gone!A1", "[2]Prices!A1", "TAX2020", "XLOOKUP(1,A:A,B:B)",
                                  "ROUND(1)", "1+", "(1", "{1,2;3}", '"' + std::string(256, 'x') + '"',
                                  std::string(5000, '(') + '1' + std::string(5000, ')')}) {
        EXPECT_FALSE(Compile(text)) << text.substr(0, 20);
    }
}

TEST_F(XlsFormulaTest, TokensThatMakeNoSenseGiveNoText) {
    // In turn: an operator without operands, an operand left over, a reference cut short, a name
    // and a sheet reference whose numbers lead nowhere, and an unknown function.
    for (const char* code :
         {"03", "1E0100 1E0200", "44 00", "43 09000000", "5A 0900 0000 0000", "1E0100 41 FF7F"}) {
        EXPECT_EQ(Spell({Hex(code)}).text, "") << code;
    }
}

}  // namespace
}  // namespace ledgerbridge::spreadsheet::xls

/*
 * Checks how the text of a formula changes when a sheet or table that it names is edited.
 * FollowEdit takes the text, where the formula lives and a SheetEdit, and gives the new text with
 * a flag for broken references, or nothing when the text can stay. FollowColumns does the same for
 * the columns of tables, and CopiedFormula for a copied cell. No workbook is built: sheet names,
 * their order and the limits come from literals, so a case is a text before and a text after.
 */
#include "platform/spreadsheet/model/references.h"

#include <gtest/gtest.h>

namespace ledgerbridge::spreadsheet::model {
namespace {

struct Case {
    const char* before;
    // Some tables put "(as it was)" here, which is no formula but what value_or gives when nothing
    // had to change.
    const char* after;
};

/// An edit of "Bill", the second of three sheets.
SheetEdit EditOfBill(SheetEdit::Kind kind, Shift shift = {}) {
    // The sheets are listed twice: in lower case with their positions, by which BILL!A1 is found,
    // and as spelt, in book order, for text written anew. The last value is the new name; its
    // apostrophe and space force both quotes and a doubled apostrophe.
    return {kind,
            1,
            "Bill",
            {{"cover", 0}, {"bill", 1}, {"sum up", 2}},
            {"Cover", "Bill", "Sum up"},
            kXlsxLimits,
            shift,
            "it's 清单"};
}

// No result counts as the old text, unbroken, so a case whose two texts are equal passes either
// way.
void ExpectFollowing(const SheetEdit& edit, Home home, std::initializer_list<Case> cases) {
    for (const auto& [before, after] : cases) {
        const auto followed = FollowEdit(before, home, edit).value_or(FollowedFormula{before});
        EXPECT_EQ(followed.text, after);
        // A reference counts as broken only if this edit broke it; a #REF! in a text that did not
        // change must not raise the flag.
        EXPECT_EQ(followed.broken,
                  followed.text != before && followed.text.find("#REF!") != std::string::npos)
            << before;
    }
}

TEST(References, FollowRemovedRows) {
    // Lines count from 0, so rows 3 and 4 go and row 5 becomes row 3. A range shrinks by the rows
    // it loses: B3:B6 keeps its old rows 5 and 6 and reads B3:B4, while A3 alone has nothing left.
    const SheetEdit edit = EditOfBill(SheetEdit::Kind::Shift, {Axis::Rows, 2, -2, kXlsxLimits.rows});
    ExpectFollowing(edit, Home::EditedSheet,
                    {{"A2+$B$5*c9", "A2+$B$3*C7"},
                     {"SUM(A1:A9,B3:B6,C1:C4,$5:$6,D:D)", "SUM(A1:A7,B3:B4,C1:C2,$3:$4,D:D)"},
                     {"A3", "#REF!"},
                     {"SUM(bill!A3:B4)", "SUM(bill!#REF!)"},
                     {"Cover!A9+'Sum up'!A9+'Bill'!A9", "Cover!A9+'Sum up'!A9+'Bill'!A7"},
                     {"A5:INDEX(A:A,9)", "A3:INDEX(A:A,9)"},
                     {"SUM(Cover:Bill!A1)", "SUM(Cover:Bill!A1)"}});
    // Whatever merely looks like a reference stays.
    for (const char* same : {R"("A9 ""B9"" C9")", "LOG10(1E9)", "Tax_A9+A9_+单价A9+ZZZZ9",
                             "T[[#This Row],[A9]]", "[1]Bill!A9+'[2]Bill'!A9", "#REF!A9",
                             // Excel moves a span of sheets only when all of them are edited together.
                             "SUM('Cover:Sum up'!A9)+SUM(Bill:Cover!B3:B9)"}) {
        // Asks for no result at all, which ExpectFollowing would not tell from the same text given
        // back.
        EXPECT_EQ(FollowEdit(same, Home::EditedSheet, edit).has_value(), false) << same;
    }
    // Home decides whose cell a bare A9 is: here it lies on another sheet and stays, while Bill!A9
    // moves.
    ExpectFollowing(edit, Home::Elsewhere, {{"A9+Bill!A9", "A9+Bill!A7"}});
    // In a formula used from any cell, a row without a dollar depends on the user's position, so
    // only $A$9 names a fixed row and moves.
    ExpectFollowing(edit, Home::AnyCell, {{"Bill!$A$9+Bill!$A9", "Bill!$A$7+Bill!$A9"}});
}

TEST(References, FollowInsertedRowsAndRemovedColumns) {
    // Three rows go in before the second one. A range that reaches the last row is cut off there,
    // but a single cell pushed past it is lost.
    ExpectFollowing(EditOfBill(SheetEdit::Kind::Shift, {Axis::Rows, 1, 3, kXlsxLimits.rows}),
                    Home::EditedSheet,
                    {{"SUM(A1:A2)+A1", "SUM(A1:A5)+A1"},
                     {"SUM(A2:A1048576)", "SUM(A5:A1048576)"},
                     {"A1048576", "#REF!"}});
    ExpectFollowing(EditOfBill(SheetEdit::Kind::Shift, {Axis::Cols, 1, -1, kXlsxLimits.cols}),
                    Home::EditedSheet, {{"AA1+SUM(A:C,1:2)", "Z1+SUM(A:B,1:2)"}, {"SUM(B:B)", "SUM(#REF!)"}});
}

TEST(References, FollowARenamedOrDeletedSheet) {
    ExpectFollowing(EditOfBill(SheetEdit::Kind::Rename), Home::Elsewhere,
                    {{R"(BILL!A1&"Bill!A1"&Bills!A1)", R"('it''s 清单'!A1&"Bill!A1"&Bills!A1)"},
                     {"Bill!Total", "'it''s 清单'!Total"},
                     {"SUM(Cover:Bill!A1)", "SUM('Cover:it''s 清单'!A1)"}});
    // Only a span that loses an end changes: it closes up to the next sheet inside, so Bill:Sum up
    // becomes Sum up alone, and cover:bill comes back in the book's spelling, Cover.
    ExpectFollowing(EditOfBill(SheetEdit::Kind::Delete), Home::Elsewhere,
                    {{"1+Bill!A1:B2", "1+#REF!"},
                     {"Cover!A1", "Cover!A1"},
                     {"SUM('Cover:Sum up'!A1)", "SUM('Cover:Sum up'!A1)"},
                     {"SUM('Bill:Sum up'!A1)+SUM(cover:bill!A1)", "SUM('Sum up'!A1)+SUM(Cover!A1)"}});
}

TEST(References, ASpanOfSheetsIsQuotedWhereOneOfItsSheetsWouldBeAlone) {
    // Some readers take "'Cover:Bill'!A1" for one sheet of that name, so plain names go without quotes.
    const struct {
        const char* name;
        bool quoted;
    } cases[] = {{"Summary", false},   {"Bill_2", false},  {"清单", true},   {"表（一）", true},
                 {"首\u3000页", true}, {"Bill_2.a", true}, {"Rc", true},     {"R2C3", true},
                 {"C12", true},        {"XFD1", true},     {"2024", true},   {"Sum up", true},
                 {"true", true},       {"it's", true},     {"Row1Col", true}};
    for (const auto& [name, quoted] : cases) {
        SheetEdit edit = EditOfBill(SheetEdit::Kind::Rename);
        edit.newName = name;
        const std::string one = QuotedSheetName(name);
        EXPECT_EQ(one != name, quoted) << name;
        EXPECT_EQ(FollowEdit("Bill!A1", Home::Elsewhere, edit).value_or(FollowedFormula{}).text, one + "!A1");
        // quoted counts as 0 or 1 here, so one character is cut from each end only when there are
        // quotes. Doubled apostrophes inside stay doubled, as a quoted span needs them.
        const std::string span = "Cover:" + one.substr(quoted, one.size() - 2 * quoted);
        EXPECT_EQ(FollowEdit("Cover:Bill!A1", Home::Elsewhere, edit).value_or(FollowedFormula{}).text,
                  (quoted ? "'" + span + "'" : span) + "!A1")
            << name;
    }
    // A span that loses an end to a deleted sheet is spelt by the same rule.
    const SheetEdit deleted{
        SheetEdit::Kind::Delete,       0,          "Cover", {{"cover", 0}, {"表（一）", 1}, {"bill", 2}},
        {"Cover", "表（一）", "Bill"}, kXlsxLimits};
    // Bill would need no quotes, but the sheet that takes over the start does, and one pair
    // encloses the whole span.
    EXPECT_EQ(FollowEdit("SUM(Cover:Bill!A1)", Home::Elsewhere, deleted).value_or(FollowedFormula{}).text,
              "SUM('表（一）:Bill'!A1)");
}

TEST(References, TableColumnsAreRenamedOrGoWhereverTheTableNamesThem) {
    // Old names are keys in lower case, and no new name means the column is gone. The list of the
    // table's columns is left empty, so a span that loses an end cannot narrow and becomes #REF!.
    const ColumnChanges renamed{
        {"items", {{{"数量", "件数"}, {"price", "单价 [元]"}, {"合价", std::nullopt}}, {}}}};
    const Case cases[] = {
        {"SUM(Items[数量])", "SUM(Items[件数])"},
        {"ITEMS[[#This Row],[Price]]*Items[@数量]", "ITEMS[[#This Row],[单价 '[元']]]*Items[@件数]"},
        {"SUM(Items[[#Data],[数量]:[Price]])", "SUM(Items[[#Data],[件数]:[单价 '[元']]])"},
        {"Items[@[数量]]+Items[[数量]]", "Items[@[件数]]+Items[[件数]]"},
        {"SUM(Items[合价])+SUM(Items[[数量]:[合价]])+Items[数量]", "SUM(#REF!)+SUM(#REF!)+Items[件数]"},
    };
    for (const auto& [before, after] : cases) EXPECT_EQ(FollowColumns(before, renamed), after) << before;
    for (const char* same : {"Items[#Totals]+Items[名称]+Other[数量]", R"("Items[数量]")", "Items", "数量"})
        EXPECT_EQ(FollowColumns(same, renamed), std::nullopt) << same;
}

TEST(References, ASpanOfTableColumnsNarrowsToTheColumnsItKeeps) {
    // Of Name, Qty, Unit price, Tax, Total: Qty and Tax are gone, Unit price renamed.
    const ColumnChanges changes{
        {"items",
         {{{"qty", std::nullopt}, {"tax", std::nullopt}, {"unit price", "Price, net"}},
          {"Name", "Qty", "Unit price", "Tax", "Total"}}}};
    // With the order of columns known, a lost end moves inward to the nearest column kept: Name to
    // Tax ends at Unit price, now Price, net. A span written backwards narrows too, and one whose
    // ends both remain keeps its text although columns inside it went.
    const Case cases[] = {
        {"SUM(Items[[Qty]:[Unit price]])", "SUM(Items[[Price, net]])"},
        {"SUM(Items[[Name]:[Qty]])", "SUM(Items[Name])"},
        {"SUM(Items[[Qty]:[Total]])", "SUM(Items[[Price, net]:[Total]])"},
        {"SUM(Items[[Name]:[Tax]])", "SUM(Items[[Name]:[Price, net]])"},
        {"SUM(Items[[#Totals],[Qty]:[Name]])", "SUM(Items[[#Totals],[Name]])"},
        {"Items[@[Qty]:[Unit price]]", "Items[@[Price, net]]"},
        {"Items[[#This Row],[Tax]:[Total]]", "Items[[#This Row],[Total]]"},
        {"SUM(Items[[Qty]:[Qty]])+Items[[#Data],[Tax]:[Tax]]", "SUM(#REF!)+#REF!"},
        {"SUM(Items[[Name]:[Total]])", "(as it was)"},
    };
    for (const auto& [before, after] : cases)
        EXPECT_EQ(FollowColumns(before, changes).value_or("(as it was)"), after) << before;
}

TEST(References, TheTotalsRowOfATableThatLostItReadsARefError) {
    ColumnChanges changes;
    // The columns are untouched, so only what asks for #Totals, in either case of letters, may
    // fail. In Tot'#als the apostrophe makes the hash part of a column's name.
    changes["items"].lostTotals = true;
    const Case cases[] = {
        {"Items[#Totals]+ITEMS[[#TOTALS],[Qty]]+SUM(Items[[#Totals],[Qty]:[Price]])",
         "#REF!+#REF!+SUM(#REF!)"},
        {"ROWS(Items[#All])+SUM(Items[[#Data],[Qty]])+Items[Tot'#als]", "(as it was)"},
    };
    for (const auto& [before, after] : cases)
        EXPECT_EQ(FollowColumns(before, changes).value_or("(as it was)"), after) << before;
}

TEST(References, ACopyMovesWhatHasNoDollar) {
    // Two rows down and one column right: A1 becomes B3, $A1 keeps its column and A$1 its row.
    EXPECT_EQ(CopiedFormula("A1+$A1+A$1+SUM(Bill!$A$1:B2,C:C,3:3)", 2, 1, kXlsxLimits),
              "B3+$A3+B$1+SUM(Bill!$A$1:C4,D:D,5:5)");
}

}  // namespace
}  // namespace ledgerbridge::spreadsheet::model

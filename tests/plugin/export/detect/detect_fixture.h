/*
 * Gives the export tests a sample tender, a host whose dialogs answer themselves, and readers for
 * the finished workbooks. A test imports bills from tender, exports, and then looks at the text
 * and the fill colours of the cells. The imports depend on the phase and the order, which the
 * import helpers keep.
 */
#pragma once

#include <gmock/gmock.h>

#include "host/services/checks/run_checks.h"
#include "platform/corvane/ui/widgets.h"
#include "platform/spreadsheet/workbooks.h"
#include "support/test_host.h"

namespace ledgerbridge::test {

/// A small sample tender, and the steps of exporting its detect reports and reading them back.
class DetectTest : public testing::Test, public TestHost {
protected:
    static constexpr TextView kBuilding = L"建筑分部分项工程量清单";

    DetectTest() {
        windows.savePath = Path();
        windows.folder = Path();
        // The controls are found by their position, so a change to the dialog's layout changes
        // what is filled in and clicked.
        windows.onDialog = [](AppShell& shell) {
            shell.findAll<Text>().back()->setText(L"checks");
            shell.findAll<Button>().front()->click();
            shell.getDefaultButton()->click();
        };
    }

    void ImportList() { Import(tender.list, Phase::Tender); }
    void ImportFirstBid() {
        // The bid comes after the tender list, and the phase is switched in between.
        ImportList();
        SetPhase(Phase::Bid);
        Import(tender.bids.front(), Phase::Bid);
    }

    /// The messages of one export.
    std::vector<CString> Export() {
        // Messages of an earlier export would otherwise be returned with the new ones.
        windows.messages.clear();
        exporter().ExportDetectReport(&project());
        return windows.messages;
    }

    /// Exports to a file of that name, which it then opens.
    spreadsheet::BookPtr ExportBook(TextView name = L"report.xlsx") {
        windows.savePath = Path(name);
        // Exactly one message is expected, and it has to report success.
        EXPECT_THAT(Export(), testing::ElementsAre(
                                  testing::Truly([](auto& text) { return text.EndsWith(L"成功！"); })));
        return Open(Path(name));
    }

    static spreadsheet::BookPtr Open(const CString& path) {
        spreadsheet::BookPtr book = spreadsheet::OpenBook(path);
        // Callers use the book without testing for null; the exception fails the test with the
        // path in its text.
        if (!book) throw CCoreException(L"cannot open " + path);
        return book;
    }

    CString Template(TextView name) const { return ConfigPath(CString(L"检测报告模板/变电工程/") + name); }

    /// The row's cells that are not empty, separated by "|".
    static CString Line(const spreadsheet::Sheet& sheet, int row) {
        std::vector<CString> cells;
        for (const int col : sheet.usedCols(row)) cells.push_back(CellText(sheet, row, col));
        // Used columns may still be empty. The cells "1", "" and "甲" give "1|甲", so a text's place
        // in the line does not tell its column.
        std::erase(cells, CString());
        return Join(cells, L"|");
    }

    /// The lines of the first sheet.
    static std::vector<CString> Summary(const spreadsheet::Book& book) {
        std::vector<CString> lines;
        // An empty row gives an empty line, which keeps the index of a line equal to its row.
        for (int row = 0; row < book.getSheet(0)->lastRow(); ++row)
            lines.push_back(Line(*book.getSheet(0), row));
        return lines;
    }

    static bool IsYellow(const spreadsheet::Sheet& sheet, int row, int col) {
        // A cell without a format counts as not yellow.
        const spreadsheet::Format* format = sheet.cellFormat(row, col);
        return format && format->fillColor() == spreadsheet::Color::Yellow;
    }

    // Built anew for each test and before the constructors' bodies run, so a derived fixture can
    // change it in its own constructor.
    host::sample::Tender tender = host::sample::MakeTender(40, 3);
};

}  // namespace ledgerbridge::test

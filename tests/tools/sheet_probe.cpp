// Drives the spreadsheet layer from the command line, so that other programs can check what it reads and
// writes. Rows and columns count from 0, text is UTF-8, and a file's extension picks its format.

#include <cstddef>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "platform/lattice/convert.h"
#include "platform/lattice/files.h"
#include "platform/spreadsheet/workbooks.h"

namespace ledgerbridge::spreadsheet {
namespace {

// Turns command-line words into one operation on a workbook and reports the outcome as the exit
// status. Run checks the command and its argument count before a file is touched, then opens the
// book for the reading commands and for edit, while fill builds a new book from text. Dump and
// Count share one walk over the cell values, and Formulas makes its own walk over formula cells.
// Results go to stdout; the usage text and the list of unfollowed formulas go to stderr. An edited
// or filled book reaches disk only through the save at the end, so a command that stops earlier
// writes no output.
enum ExitStatus { kDone = 0, kRefused = 1, kMisused = 2 };

constexpr char kUsage[] =
    R"(usage: sheet-probe dump FILE            the values and merges of every sheet, as JSON
       sheet-probe count FILE           how many values that is
       sheet-probe formulas FILE        the formulas of every sheet, as JSON; null for one that
                                        cannot be spelt
       sheet-probe edit IN OUT EDIT...  on the first sheet: write ROW COL TEXT, insert-row ROW,
                                        remove-row ROW, remove-col COL, rename NAME, remove-sheet;
                                        names on stderr each cell whose formula could not follow
       sheet-probe fill TSV OUT         tab-separated fields into a new book
)";

/// Calls `visit(row, col, value)` for each text, number and boolean.
template <class Visitor>
void ForEachValue(const Sheet& sheet, Visitor visit) {
    for (const int row : sheet.usedRows()) {
        for (const int col : sheet.usedCols(row)) {
            // The type picks the C++ type handed to `visit`, so a visitor has to accept a double,
            // a bool and a CString, usually through `const auto&`. Whatever is neither number nor
            // boolean is asked for its text, and empty text is passed over, so such a cell is
            // neither dumped nor counted.
            const CellType type = sheet.cellType(row, col);
            if (type == CellType::Number) {
                visit(row, col, sheet.readNum(row, col));
            } else if (type == CellType::Boolean) {
                visit(row, col, sheet.readBool(row, col));
            } else if (const CString text = CellString(sheet, row, col); !text.IsEmpty()) {
                visit(row, col, text);
            }
        }
    }
}

// Being a non-template, this overload wins for a CString; the generic one below takes the numbers
// and booleans, which keep their JSON type.
nlohmann::json Json(const CString& text) {
    return text.ToUtf8();
}

nlohmann::json Json(auto value) {
    return value;
}

ExitStatus Dump(const Book& book) {
    auto sheets = nlohmann::json::array();
    for (const Sheet* sheet : Sheets(book)) {
        auto cells = nlohmann::json::array();
        ForEachValue(*sheet, [&](int row, int col, const auto& value) {
            // The list starts with a number, so nlohmann builds an array, not an object: text "x"
            // in row 0, column 2 becomes [0,2,"x"].
            cells.push_back({row, col, Json(value)});
        });
        auto merges = nlohmann::json::array();
        for (const Range& merge : sheet->merges()) {
            merges.push_back({merge.firstRow, merge.lastRow, merge.firstCol, merge.lastCol});
        }
        sheets.push_back(
            {{"name", Json(sheet->name())}, {"cells", std::move(cells)}, {"merges", std::move(merges)}});
    }
    std::cout << sheets << '\n';
    return kDone;
}

ExitStatus Formulas(const Book& book) {
    auto sheets = nlohmann::json::array();
    for (const Sheet* sheet : Sheets(book)) {
        auto cells = nlohmann::json::array();
        for (const int row : sheet->usedRows()) {
            for (const int col : sheet->usedCols(row)) {
                if (!sheet->isFormula(row, col)) continue;
                const auto formula = sheet->readFormula(row, col);
                // A formula that can't be read still gets its entry, with null in third place, so
                // the caller learns which cell it is.
                cells.push_back({row, col, formula ? Json(*formula) : nlohmann::json()});
            }
        }
        sheets.push_back({{"name", Json(sheet->name())}, {"formulas", std::move(cells)}});
    }
    std::cout << sheets << '\n';
    return kDone;
}

// Uses the same visitor walk as Dump, so the total equals the number of "cells" entries Dump would
// print over all sheets.
ExitStatus Count(const Book& book) {
    std::size_t count = 0;
    for (const Sheet* sheet : Sheets(book)) ForEachValue(*sheet, [&](int, int, const auto&) { ++count; });
    std::cout << count << '\n';
    return kDone;
}

/// Applies the edit with which `words` begin; gives how many words it took, or 0 when they spell none.
std::size_t ApplyEdit(Sheet& sheet, std::span<const CString> words) {
    if (words.size() < 2) return 0;
    const CString& verb = words[0];
    // Parsed before the verb is known; for rename the word is a name, and this number goes unused.
    const int line = CStringToolkit::StrToIntW(words[1]);
    // Needs all four words: `write 2 3` without a text falls through to the final branch and gives
    // 0, which Edit reports as misuse.
    if (verb == L"write" && words.size() >= 4) {
        sheet.writeStr(line, CStringToolkit::StrToIntW(words[2]), words[3]);
        return 4;
    }
    if (verb == L"insert-row") {
        sheet.insertRow(line, line);
    } else if (verb == L"remove-row") {
        sheet.removeRow(line, line);
    } else if (verb == L"remove-col") {
        sheet.removeCol(line, line);
    } else if (verb == L"rename") {
        sheet.setName(words[1]);
    } else {
        return 0;
    }
    return 2;
}

// Applies the edits from left to right, each seeing the result of those before it. A word that
// starts no edit ends the run with kMisused, and the edits already made are dropped with the
// in-memory book.
ExitStatus Edit(Book& book, TextView target, std::span<const CString> words) {
    if (book.sheetCount() == 0) return kRefused;
    while (!words.empty()) {
        if (words[0] == L"remove-sheet") {
            if (!book.delSheet(0)) return kRefused;
            words = words.subspan(1);
            continue;
        }
        // Sheet 0 is fetched anew for each edit, because remove-sheet shifts the next sheet into
        // first place: `remove-sheet write 0 0 x` writes to what was the second sheet.
        const std::size_t taken = ApplyEdit(*book.getSheet(0), words);
        if (taken == 0) return kMisused;
        words = words.subspan(taken);
    }
    if (!book.save(target)) return kRefused;
    // These formulas are a notice, not a failure: the book is already saved and the status stays
    // kDone.
    for (const CString& cell : book.unfollowedFormulas())
        std::cerr << "formula kept as it stood, not followed: " << cell.ToUtf8() << '\n';
    return kDone;
}

ExitStatus Fill(TextView source, TextView target) {
    // Opened before the book is created, so an unreadable source is refused without producing a
    // target.
    std::ifstream lines(NativePath(source));
    if (!lines) return kRefused;
    const BookPtr book = CreateBookFor(target);
    Sheet* sheet = book->addSheet(L"Sheet1");
    Format* bordered = AddFormat(*book, {.border = true});
    std::string line;
    // The row advances for each line read, so a blank line leaves an empty row and later lines
    // keep their positions.
    for (int row = 0; std::getline(lines, line); ++row) {
        const CString fields = CString::FromUtf8(line);
        // `rest` only views the text of `fields`, which therefore has to stay alive until the line
        // is used up.
        TextView rest = fields;
        for (int col = 0; !rest.empty(); ++col) {
            const TextView field = rest.substr(0, rest.find(L'\t'));
            sheet->writeStr(row, col, field, bordered);
            // Drops the field and its tab; the last field has no tab, hence the cap at what is
            // left. "a<tab><tab>b" writes "a", an empty string and "b" to columns 0, 1 and 2,
            // while a tab at the end of a line adds no further cell.
            rest.remove_prefix(std::min(field.size() + 1, rest.size()));
        }
    }
    return book->save(target) ? kDone : kRefused;
}

ExitStatus Run(std::span<const CString> args) {
    if (args.size() < 2) return kMisused;
    const CString& command = args[0];
    if (command == L"fill" && args.size() == 3) return Fill(args[1], args[2]);
    const bool reads =
        (command == L"dump" || command == L"count" || command == L"formulas") && args.size() == 2;
    if (!reads && !(command == L"edit" && args.size() >= 3)) return kMisused;
    const BookPtr book = OpenBook(args[1], Retry::OtherFormat);
    if (!book) return kRefused;
    // With no edits after OUT the span is empty, and Edit just saves the book to the target.
    if (!reads) return Edit(*book, args[2], args.subspan(3));
    if (command == L"formulas") return Formulas(*book);
    return command == L"dump" ? Dump(*book) : Count(*book);
}

}  // namespace
}  // namespace ledgerbridge::spreadsheet

// Skips the program name and converts the rest to CString; `args` owns the words that Run and Edit
// see through spans. Only misuse prints the usage text; a refusal shows in the exit status alone.
int main(int argc, char** argv) {
    using namespace ledgerbridge;
    std::vector<CString> args;
    for (int i = 1; i < argc; ++i) args.push_back(CString::FromUtf8(argv[i]));
    const auto status = spreadsheet::Run(args);
    if (status == spreadsheet::kMisused) std::cerr << spreadsheet::kUsage;
    return status;
}

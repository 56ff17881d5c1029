/*
 * Converts a workbook into one file per requested report that has a sheet. A request in the older
 * layout is first turned into the current one. Then every item is paired with its sheet before any
 * file is written, so a doubtful pairing stops the run with nothing converted. The items are
 * converted in order, as free text or as a table depending on the extension of the target file. A
 * failure gets the sheet's name on its way up and ends the run as a message and a false result.
 */
#include "host/services/conversion/report_toolkit.h"

#include <algorithm>
#include <map>

#include "api/progress.h"
#include "host/services/conversion/sheet_reports.h"
#include "platform/basewerk/toolkit.h"
#include "platform/corvane/ui/window_system.h"
#include "platform/lattice/files.h"
#include "platform/lattice/format.h"
#include "platform/spreadsheet/workbooks.h"

namespace ledgerbridge::host {
namespace {

using spreadsheet::Book;
using spreadsheet::Sheet;

bool IsTextReport(const ConversionRequest& item) {
    return CFileToolkit::LowerExtension(item.dataFile) == L".xml";
}

/// What becomes of a name that is given to a sheet, which cannot be long nor hold every character.
CString AsSheetName(TextView name) {
    // A sheet is really added to a throwaway book, so the name is altered by the same library that
    // reads the workbook. An empty result matches no sheet.
    const spreadsheet::BookPtr scratch = spreadsheet::CreateXlsxBook();
    const Sheet* sheet = scratch->addSheet(name);
    return sheet ? sheet->name() : CString();
}

/// The check names a sheet after its definition, without a variant's "_1" and without "2015" and what
/// follows.
const Sheet* SheetRenamedFor(const Book& book, const ConversionRequest& item) {
    CString name = CFileToolkit::GetFileBaseName(item.formatFile);
    name = name.Left(name.Find(L"2015"));
    // For "存货_12" the last character that is no digit is the "_" at index 2, so "存货" is the
    // fallback. A name of digits only gives npos and has no variant.
    const std::size_t stem = name.str().find_last_not_of(L"0123456789");
    const bool variant = stem != CString::npos && name[stem] == L'_';
    const Sheet* sheet = SheetNamed(book, name);
    // The full name goes first, so a sheet that does carry the "_1" wins over the shared one.
    return !sheet && variant ? SheetNamed(book, name.Left(stem)) : sheet;
}

/// The sheet of each item, or null.
std::vector<const Sheet*> AssignSheets(const Book& book, const std::vector<ConversionRequest>& items) {
    // Sheets found by their own name are settled for all items first. The looser search below may
    // then not hand one of them to another item.
    std::vector<const Sheet*> named;
    for (const ConversionRequest& item : items) named.push_back(SheetNamed(book, item.name));

    std::vector<const Sheet*> sheets = named;
    std::map<const Sheet*, CString> renamed;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (sheets[i] || IsTextReport(items[i])) continue;
        const Sheet* sheet = SheetRenamedFor(book, items[i]);
        if (!sheet || std::ranges::count(named, sheet) > 0) continue;
        // The first report to claim a sheet is remembered. A second one with another name could
        // belong to it just as well, so neither is chosen.
        const CString& report = renamed.try_emplace(sheet, items[i].name).first->second;
        if (report != items[i].name) {
            throw CCoreException(
                Format(L"The sheet \"{}\" may hold \"{}\" or \"{}\", which share a column definition.",
                       sheet->name(), report, items[i].name));
        }
        sheets[i] = sheet;
    }
    return sheets;
}

ConversionRequest WithNamesAndFilesSwapped(ConversionRequest request) {
    std::swap(request.name, request.dataFile);
    for (ConversionRequest& item : request.items) std::swap(item.name, item.dataFile);
    return request;
}

}  // namespace

Sheet* SheetNamed(const Book& book, TextView name) {
    // Both sides lose their brackets and blanks. A name with nothing left is wanted by nobody, or
    // it would match a sheet whose name also comes out empty.
    const CString wanted = StripBracketsAndBlanks(AsSheetName(name));
    Sheet* found = nullptr;
    for (Sheet* sheet : spreadsheet::Sheets(book)) {
        if (!wanted.IsEmpty() && StripBracketsAndBlanks(sheet->name()) == wanted) found = sheet;
    }
    return found;
}

bool ReportToolkit::Convert(const ConversionRequest& request) {
    const bool olderLayout = request.name.IsEmpty() && !request.dataFile.IsEmpty();
    // After the swap the name is filled and the data file empty, so this calls itself only once.
    if (olderLayout) return Convert(WithNamesAndFilesSwapped(request));

    // The request carries the progress sink in its plain value field; null means that no steps are
    // told.
    auto* progress = reinterpret_cast<IProgressSink*>(request.value);
    try {
        const spreadsheet::BookPtr book =
            spreadsheet::OpenBook(request.name, spreadsheet::Retry::OtherFormat);
        if (!book) throw CCoreException(L"The workbook cannot be opened.");
        // The pointers lead into the book, which has to stay open until the loop is done. Index i
        // stands for the same item in both lists.
        const std::vector<const Sheet*> sheets = AssignSheets(*book, request.items);
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            if (!sheets[i]) continue;
            if (progress) progress->Step(sheets[i]->name());
            ConvertSheet(*sheets[i], request.items[i]);
        }
        return true;
    } catch (const CCoreException& failure) {
        ShowMessage(failure.GetMessage(), L"Import");
        return false;
    }
}

// The function's try block covers the whole body, so any CCoreException from reading or writing
// gains the sheet's name.
void ReportToolkit::ConvertSheet(const Sheet& sheet, const ConversionRequest& item) const try {
    if (IsTextReport(item)) {
        if (tablora::report::CReportXmlLoadAdvisor(item.dataFile).saveDataModal(ReadTextReport(sheet)))
            return;
        throw CCoreException(L"cannot write " + item.dataFile);
    }
    tablora::report::CReportConfigFile definition;
    if (!definition.loadConfigFile(item.formatFile)) {
        throw CCoreException(L"cannot read the column definition " + item.formatFile);
    }
    CTrptDocumentEx report;
    // The file is saved only after the whole table has been read, so a sheet that fails halfway
    // writes nothing.
    ReadTableReport(sheet, definition, spelling_, report);
    report.SaveToFile(item.dataFile);
} catch (const CCoreException& failure) {
    throw CCoreException(Format(L"Sheet \"{}\": {}", sheet.name(), failure.GetMessage()));
}

}  // namespace ledgerbridge::host

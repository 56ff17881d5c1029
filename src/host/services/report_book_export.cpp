/*
 * Fills a workbook with the stored data of imported reports. Both public methods hand EditBook a
 * function for a single report; EditBook opens the workbook, pairs reports with sheets through
 * ListReports, runs the function, stamps project name and identifier on every sheet, and saves to
 * the same path. Failures travel as CCoreException up to EditBook, which shows the message and
 * returns false. The save comes after all edits, so a failure before it leaves the file on disk as
 * it was.
 */
#include "host/services/report_book_export.h"

#include <algorithm>

#include "host/services/conversion/cell_values.h"
#include "host/services/conversion/sheet_reports.h"
#include "host/services/conversion/sheet_writers.h"
#include "platform/corvane/ui/window_system.h"
#include "platform/lattice/files.h"
#include "platform/lattice/format.h"
#include "platform/lattice/xmdx.h"
#include "platform/spreadsheet/workbooks.h"

namespace ledgerbridge::host {
namespace {

using spreadsheet::Book;
using spreadsheet::Sheet;
using tablora::report::CReportCellManager;
using tablora::report::CReportConfigFile;

constexpr TextView kCaption = L"Export";

/// A report of the list, and where its files are.
struct StoredReport {
    CString name;
    CString dataFile;
    CString formatFile;
    /// Null when the workbook has none for it.
    Sheet* sheet;

    // The presence of the data file is the only sign that a report was imported.
    bool Exists() const { return CFileToolkit::FileExist(dataFile); }
    // The extension decides how the data is read: .xml goes through Cells, any other file through
    // Columns and the table functions.
    bool IsText() const { return CFileToolkit::LowerExtension(dataFile) == L".xml"; }

    CReportConfigFile Columns() const {
        CReportConfigFile columns;
        // The text starts in lower case because EditBook puts the report's name in front: Report
        // "X": its column configuration is missing.
        if (!columns.loadConfigFile(formatFile)) throw CCoreException(L"its column configuration is missing");
        return columns;
    }

    CReportCellManager Cells() const {
        CReportCellManager cells;
        if (!tablora::report::CReportXmlLoadAdvisor(dataFile).loadDataModal(cells))
            throw CCoreException(L"its text cannot be read");
        return cells;
    }
};

std::vector<StoredReport> ListReports(const RptExportParam& param, const Book& book) {
    CXmdxDocumentReader list;
    if (!list.LoadFile(param.reportList))
        throw CCoreException(L"Cannot read the report list " + param.reportList);

    std::vector<StoredReport> reports;
    for (const CXmdxElmReader& entry : list.rootNode().GetChildElements()) {
        const auto text = [&entry](TextView attribute) { return entry.GetTextAttr(attribute).Trimmed(); };
        Sheet* sheet = SheetNamed(book, text(L"name"));
        // Folder and file name are joined as they stand, so the separator must already be in one
        // of them. The sheet is sought under "name" first and under "compaName" second; it stays
        // null when neither exists.
        reports.push_back({text(L"name"), param.dataFolder + text(L"data"),
                           param.formatFolder + text(L"format"),
                           sheet ? sheet : SheetNamed(book, text(L"compaName"))});
    }
    // A list of which no data file exists means that nothing was imported; stopping here keeps the
    // export from removing the sheets of all its reports.
    if (std::ranges::none_of(reports, &StoredReport::Exists))
        throw CCoreException(L"That bill has not been imported.");
    return reports;
}

/// Completes a label "工程名称：" that has no name beside it.
void WriteProjectName(Sheet& sheet, TextView name) {
    for (const int row : HeaderCandidateRows(sheet)) {
        for (const int col : sheet.usedCols(row)) {
            const CString label = spreadsheet::CellString(sheet, row, col);
            if (Compact(label) != L"工程名称:") continue;
            // The name goes into the label's own cell, behind the colon, and only when the cell to
            // the right is empty. The first label ends the search either way, so later ones are
            // left alone.
            if (spreadsheet::CellText(sheet, row, col + 1).IsEmpty()) sheet.writeStr(row, col, label + name);
            return;
        }
    }
}

/// Puts the identifier at the left of the footer, and keeps what is there.
void WriteIdentifier(Sheet& sheet, const CString& identifier) {
    // "&" starts a code in a footer, so a literal one is doubled: the identifier "A&B" becomes
    // "&LA&&B".
    const CString left = L"&L" + identifier.Replaced(L"&", L"&&");
    const CString footer = sheet.footer();
    // Exporting into the same workbook again must not add the identifier a second time.
    if (footer.Contains(left)) return;
    if (footer.Contains(L"&L")) {
        // The existing left text moves behind the identifier: with identifier "A", "&LDraft"
        // becomes "&LA  Draft".
        sheet.setFooter(footer.Replaced(L"&L", left + L"  "));
        return;
    }
    // Text outside any section is centred.
    const bool inSections = footer.IsEmpty() || footer.StartsWith(L"&C") || footer.StartsWith(L"&R");
    // Plain text needs "&C" in front, or it would join the left section: with identifier "A",
    // "Page 1" becomes "&LA&CPage 1", while "&RPage 1" becomes "&LA&RPage 1".
    sheet.setFooter(left + (inSections ? L"" : L"&C") + footer);
}

void RemoveSheets(Book& book, const std::vector<const Sheet*>& sheets) {
    // Goes from the last sheet to the first, because a deletion shifts the indexes of the sheets
    // behind it.
    for (int index = book.sheetCount() - 1; index >= 0; --index) {
        if (std::ranges::count(sheets, book.getSheet(index)) > 0) book.delSheet(index);
    }
    // The sheet that was active may be among those deleted.
    book.setActiveSheet(0);
}

/// What becomes of the sheets of reports that were not imported.
enum class UnusedSheets { Keep, Remove };

/// Runs `write` on each report of the list that exists, and saves the workbook.
template <class Write>
bool EditBook(const RptExportParam& param, TextView path, TextView projectName, UnusedSheets unusedSheets,
              Write write) try {
    const spreadsheet::BookPtr book = spreadsheet::OpenBook(path, spreadsheet::Retry::OtherFormat);
    if (!book) throw CCoreException(L"The workbook to be filled cannot be opened.");

    std::vector<const Sheet*> unused;
    for (const StoredReport& report : ListReports(param, *book)) {
        try {
            if (report.Exists()) {
                write(report);
            } else {
                // May add null for a report without a sheet; that matches no sheet in
                // RemoveSheets.
                unused.push_back(report.sheet);
            }
        } catch (const CCoreException& failure) {
            throw CCoreException(Format(L"Report \"{}\": {}", report.name, failure.GetMessage()));
        }
    }
    // Waits until every report is written, since the reports point to sheets of this book. The
    // sheets are listed afresh below, so only the remaining ones are stamped.
    if (unusedSheets == UnusedSheets::Remove) RemoveSheets(*book, unused);
    for (Sheet* sheet : spreadsheet::Sheets(*book)) {
        WriteProjectName(*sheet, projectName);
        WriteIdentifier(*sheet, param.identifier);
    }
    if (!book->save(path))
        throw CCoreException(L"The workbook cannot be saved; an .xls sheet holds 65,536 rows.");
    // The workbook is already on disk at this point, so this is a warning and the result stays
    // true.
    if (const std::vector<CString> cells = book->unfollowedFormulas(); !cells.empty()) {
        ShowMessage(
            Format(L"The workbook is saved, but the formulas in {} could not follow the rows and sheets "
                   L"that were inserted or removed: they stand as the template had them. Check them.",
                   Join(cells, L", ")),
            kCaption);
    }
    return true;
} catch (const CCoreException& failure) {
    ShowMessage(failure.GetMessage(), kCaption);
    return false;
}

}  // namespace

bool ReportBookExport::ExportReportBook(RptExportParam param, TextView workbook) {
    // Stays empty when no project holds the data folder; the label is then written back without a
    // name.
    CString projectName;
    for (const Project* project : workspace_.Projects()) {
        if (project->HoldsData(param.dataFolder)) projectName = project->GetProjectName();
    }
    const auto fill = [this](const StoredReport& report) {
        // Imported data without a sheet would be lost silently, so it ends the whole export.
        if (!report.sheet) throw CCoreException(L"the template has no sheet for it");
        if (report.IsText()) return FillTextSheet(*report.sheet, report.Cells());
        const std::vector<CString> leftOut =
            FillTableSheet(*report.sheet, report.Columns(), spelling_, report.dataFile);
        // Columns without a place in the template are only reported; the rest of the sheet is
        // filled and the export goes on.
        if (leftOut.empty()) return;
        ShowMessage(
            Format(L"Report \"{}\": the template has no column for {}.", report.name, Join(leftOut, L", ")),
            kCaption);
    };
    return EditBook(param, workbook, projectName, UnusedSheets::Remove, fill);
}

bool ReportBookExport::ExportReportBookFromBase(RptExportParam param, TextView workbook, IProject& project) {
    // The workbook is where the reports came from: whatever has no table to compare with stays as it is.
    const auto update = [this](const StoredReport& report) {
        // Unlike the filling above, a missing sheet is no failure here, and text reports are
        // skipped.
        if (report.sheet && !report.IsText())
            UpdateTableSheet(*report.sheet, report.Columns(), spelling_, report.dataFile);
    };
    return EditBook(param, workbook, project.GetProjectName(), UnusedSheets::Keep, update);
}

}  // namespace ledgerbridge::host

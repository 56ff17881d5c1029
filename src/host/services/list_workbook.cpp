/*
 * Tells which import command fits a file, by its sheet names, captions and package entries.
 * RecogniseListWorkbook tries the name of the first sheet, then the clarification sheet, then the
 * checked lists in table order, and the first match wins. RecogniseListPackage goes by entry names
 * alone. Both return nothing when the file cannot be opened or fits no list, and neither keeps any
 * state between calls.
 */
#include "host/services/list_workbook.h"

#include <algorithm>
#include <set>

#include "api/required_info.h"
#include "host/services/project_manifest.h"
#include "platform/basewerk/enums.h"
#include "platform/basewerk/managers.h"
#include "platform/basewerk/toolkit.h"
#include "platform/crateline/package.h"
#include "platform/spreadsheet/workbooks.h"

namespace ledgerbridge::host {
namespace {

using spreadsheet::Book;
using spreadsheet::Sheet;

/// A list's header stands within its first rows.
constexpr int kHeadRows = 4;

struct CheckedList {
    /// The key of its sheets and captions in the configuration of workbook checks.
    TextView checkKey;
    ListWorkbook list;
};

// Tried from top to bottom. The last two keys are checked separately but lead to the same name and
// command, so a caller cannot tell which of them matched.
const CheckedList kCheckedLists[] = {
    {L"关键清单库", {L"key-bill library (关键清单库)", L"import-library"}},
    {L"甲供物资清单", {L"list of owner-supplied materials (甲供物资清单)", L"import-materials"}},
    {L"变电-价格区间", {L"price-interval table (价格区间表)", L"import-intervals"}},
    {L"线路-价格区间", {L"price-interval table (价格区间表)", L"import-intervals"}},
};

/// Whether the first rows of the sheet hold every caption; of "upper.lower" the upper one. Captions are
/// compared as the import compares them, blanks and invisible characters aside.
bool HoldsCaptions(const Sheet& sheet, const std::set<CString>& captions) {
    std::set<CString> found;
    // Counted from the first used row, not from the top of the sheet: when firstRow() is 2, rows 2
    // to 5 are read.
    for (int row = sheet.firstRow(); row < sheet.firstRow() + kHeadRows; ++row) {
        for (const int col : sheet.usedCols(row))
            found.insert(CCommToolkit::FilterBlankChar(spreadsheet::CellString(sheet, row, col)));
    }
    // A caption may stand in any of these rows and in any column; neither position nor order
    // matters.
    return std::ranges::all_of(captions, [&](const CString& caption) {
        const std::size_t dot = caption.Find(L".");
        return found.contains(dot == CString::npos ? caption : caption.Left(dot));
    });
}

bool IsCheckedList(const Book& book, TextView key) {
    const IExcelCheckConfig& config = Basewerk::GetExcelCheckMgr();
    const std::set<CString> sheets = config.GetExpectedSheets(key);
    const std::set<CString> captions = config.GetExpectedCaptionSet(key);
    // all_of over an empty set is true, so without this line a key with no configured sheets would
    // match every workbook, and one with no captions would match on sheet names alone.
    if (sheets.empty() || captions.empty()) return false;
    // Sheets are found as the import finds them, blanks and invisible characters aside.
    const std::vector<Sheet*> present = spreadsheet::Sheets(book);
    // Every expected sheet must be present and must hold the whole caption set by itself. Further
    // sheets in the workbook do no harm.
    return std::ranges::all_of(sheets, [&](const CString& name) {
        const auto found = std::ranges::find_if(present, [&](const Sheet* sheet) {
            return CCommToolkit::FilterBlankChar(sheet->name()) == CCommToolkit::FilterBlankChar(name);
        });
        return found != present.end() && HoldsCaptions(**found, captions);
    });
}

}  // namespace

std::optional<ListWorkbook> RecogniseListWorkbook(TextView path) {
    const spreadsheet::BookPtr book = spreadsheet::OpenBook(path, spreadsheet::Retry::OtherFormat);
    if (!book || book->sheetCount() == 0) return std::nullopt;

    const CString first = book->getSheet(0)->name();
    // For the key and random lists the name of the first sheet decides, and no captions are read.
    if (first == eImportBillTypeToText(ListKind::Key))
        return ListWorkbook{L"key list (关键清单)", L"import-list"};
    if (first == eImportBillTypeToText(ListKind::Random))
        return ListWorkbook{L"random list (随机清单)", L"import-list --random"};
    if (FindRequiredInfoSheet(*book))
        return ListWorkbook{L"clarification (澄清文件)", L"import-clarification"};
    for (const auto& [key, list] : kCheckedLists) {
        if (IsCheckedList(*book, key)) return list;
    }
    return std::nullopt;
}

std::optional<ListWorkbook> RecogniseListPackage(TextView path) {
    const std::unique_ptr<IFilePackageEx> package = Package::PACKAGEAPI_NewTarFilePackage();
    if (!package->AttachFile(path)) return std::nullopt;
    // Both package forms can hold the inner zip; the manifest entry marks a project file and rules
    // it out here. The answer is taken before CloseFile, while the package is still attached.
    const bool lists =
        package->FindEntry(L"随机清单.zip") && !package->FindEntry(ProjectManifest::kEntryName);
    package->CloseFile();
    if (!lists) return std::nullopt;
    return ListWorkbook{L"package of random lists (随机清单)", L"import-list"};
}

}  // namespace ledgerbridge::host

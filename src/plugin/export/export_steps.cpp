/*
 * Gives the exporters their common steps. A template export opens a WorkingCopy, fills its book
 * and calls SaveAs, while a book without a template goes through SaveBook; both warn about
 * formulas that stayed behind once the file is written. The print functions add up column widths
 * to choose orientation, pages and scale, so they must run after the columns are final.
 */
#include "plugin/export/export_steps.h"

#include <algorithm>
#include <cmath>

#include "platform/basewerk/managers.h"
#include "platform/corvane/ui/window_system.h"
#include "platform/spreadsheet/workbooks.h"

namespace ledgerbridge {
namespace {

// Page widths in characters, at the smallest scale that can be read.
constexpr double kPortraitWidth = 130;
constexpr double kLandscapeWidth = 210;
/// What a landscape page holds at full scale, with the margins of a new sheet and a tenth to spare.
constexpr double kLandscapeWidthAtFullScale = 90;
constexpr int kFullScale = 100;

// `end` is exclusive, which is why callers can pass `lastCol()` for the rest of the sheet. An
// empty range gives 0.
double WidthOf(const spreadsheet::Sheet& sheet, int first, int end) {
    double width = 0;
    for (int col = first; col < end; ++col) width += sheet.colWidth(col);
    return width;
}

/// Formulas that could not follow the rows, columns or sheets that the export inserted or removed in a
/// template.
void WarnOfUnfollowedFormulas(const spreadsheet::Book& book) {
    const std::vector<CString> cells = book.unfollowedFormulas();
    if (cells.empty()) return;
    ShowMessage(L"以下单元格或名称的公式未能随插入或删除的行、列、工作表更新，仍按模板原样保留，请核对：" +
                    Join(cells, L"、"),
                L"提示");
}

}  // namespace

std::optional<CString> ChooseTargetFile(TextView defaultName, TargetFormats formats, TextView title) {
    SaveFileRequest request{
        title, defaultName, L"*.xlsx", {{L"Microsoft Excel 2007 文件(*.xlsx)", L"*.xlsx"}}};
    if (formats == TargetFormats::XlsxAndXls) {
        request.filters.push_back({L"Microsoft Excel 2003 文件(*.xls)", L"*.xls"});
    }
    return ChooseSaveFile(request);
}

// Relies on the members' declaration order: the folder must exist before the template is copied
// in, and the path before the book is opened.
WorkingCopy::WorkingCopy(TextView folderKey, TextView fileName)
    : path_(folder_.CopyIn(Basewerk::GetPath(folderKey) + fileName)), book_(spreadsheet::OpenBook(path_)) {}

SaveResult WorkingCopy::SaveAs(TextView target) {
    if (!book_ || !book_->save(path_)) return SaveResult::NotSaved;
    // Any failure of this copy is reported as a busy target, whatever its cause.
    if (!CFileToolkit::CopyFileW(path_, target)) return SaveResult::TargetBusy;
    WarnOfUnfollowedFormulas(*book_);
    return SaveResult::Saved;
}

// Writes the target directly, so a target that is in use comes back as `NotSaved`, never
// `TargetBusy`.
SaveResult SaveBook(spreadsheet::Book& book, TextView target) {
    if (!book.save(target)) return SaveResult::NotSaved;
    WarnOfUnfollowedFormulas(book);
    return SaveResult::Saved;
}

void ShowSaveResult(SaveResult result) {
    ShowMessage(result == SaveResult::Saved        ? L"导出成功！"
                : result == SaveResult::TargetBusy ? L"导出失败，文件可能被占用！"
                                                   : L"导出失败！",
                L"提示");
}

void ShowExportResult(bool succeeded) {
    if (succeeded) {
        ShowMessage(L"导出成功！", L"导出提示");
    } else {
        ShowMessage(L"导出文件失败，可能文件被占用！", L"导出");
    }
}

void FitToPages(spreadsheet::Sheet& sheet, int keyColumns) {
    const double keys = WidthOf(sheet, 0, keyColumns);
    const double rest = WidthOf(sheet, keyColumns, sheet.lastCol());

    const double room = kLandscapeWidth - keys;
    // With 20 for the keys, 190 remain; a rest of 400 gives 2.1 and so 3 pages. Keys that fill the
    // page leave no room to divide by, and everything goes on one page.
    const int pages = room > 0 && rest > room ? static_cast<int>(std::ceil(rest / room)) : 1;
    sheet.setPrintFit({.pagesWide = pages, .landscape = keys + rest > kPortraitWidth});
    if (pages > 1) sheet.setPrintRepeatCols(0, keyColumns - 1);
}

void PrintGroupsWhole(spreadsheet::Sheet& sheet, int keyColumns, const std::vector<int>& groupStarts) {
    const double keys = WidthOf(sheet, 0, keyColumns);
    const double room = kLandscapeWidth - keys;
    // Groups matter only when the sheet needs several pages and the keys leave room on each.
    if (keys + WidthOf(sheet, keyColumns, sheet.lastCol()) <= kLandscapeWidth || room <= 0 ||
        groupStarts.empty()) {
        FitToPages(sheet, keyColumns);
        return;
    }

    // Each page takes as many whole groups as there is room for; a group that is wider than a page has
    // one to itself.
    std::vector<int> pageStarts;
    double used = 0;
    double widest = 0;
    for (std::size_t i = 0; i < groupStarts.size(); ++i) {
        const int end = i + 1 < groupStarts.size() ? groupStarts[i + 1] : sheet.lastCol();
        const double width = WidthOf(sheet, groupStarts[i], end);
        // With room for 190, groups of 100, 80 and 50 break before the third, as 180 fits and 230
        // does not. Testing `used > 0` keeps an oversized first group from recording a break
        // before itself.
        if (used > 0 && used + width > room) {
            pageStarts.push_back(groupStarts[i]);
            used = 0;
        }
        used += width;
        widest = std::max(widest, used);
    }
    // One scale serves all pages, so the widest decides: keys of 20 and groups of 180 give 100 *
    // 90 / 200 = 45. The cast rounds down, which keeps that page within its width.
    const int scale =
        std::min(kFullScale, static_cast<int>(kFullScale * kLandscapeWidthAtFullScale / (keys + widest)));
    sheet.setPrintPages({.scale = scale, .landscape = true, .pageStarts = std::move(pageStarts)});
    sheet.setPrintRepeatCols(0, keyColumns - 1);
}

}  // namespace ledgerbridge

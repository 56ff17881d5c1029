#include "plugin/export/export_steps.h"

#include <cmath>

#include "platform/basewerk/managers.h"
#include "platform/corvane/ui/window_system.h"
#include "platform/spreadsheet/workbooks.h"

namespace ledgerbridge {

std::optional<CString> ChooseTargetFile(TextView defaultName, TargetFormats formats, TextView title) {
    SaveFileRequest request{
        title, defaultName, L"*.xlsx", {{L"Microsoft Excel 2007 文件(*.xlsx)", L"*.xlsx"}}};
    if (formats == TargetFormats::XlsxAndXls) {
        request.filters.push_back({L"Microsoft Excel 2003 文件(*.xls)", L"*.xls"});
    }
    return ChooseSaveFile(request);
}

WorkingCopy::WorkingCopy(TextView folderKey, TextView fileName)
    : path_(folder_.CopyIn(Basewerk::GetPath(folderKey) + fileName)), book_(spreadsheet::OpenBook(path_)) {}

SaveResult WorkingCopy::SaveAs(TextView target) {
    if (!book_ || !book_->save(path_)) return SaveResult::NotSaved;
    return CFileToolkit::CopyFileW(path_, target) ? SaveResult::Saved : SaveResult::TargetBusy;
}

SaveResult SaveBook(spreadsheet::Book& book, TextView target) {
    return book.save(target) ? SaveResult::Saved : SaveResult::NotSaved;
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
    // Page widths in characters, at the smallest scale that can be read.
    constexpr double kPortraitWidth = 130;
    constexpr double kLandscapeWidth = 210;
    double keys = 0;
    double rest = 0;
    for (int col = 0; col < sheet.lastCol(); ++col) (col < keyColumns ? keys : rest) += sheet.colWidth(col);

    const double room = kLandscapeWidth - keys;
    const int pages = room > 0 && rest > room ? static_cast<int>(std::ceil(rest / room)) : 1;
    sheet.setPrintFit({.pagesWide = pages, .landscape = keys + rest > kPortraitWidth});
    if (pages > 1) sheet.setPrintRepeatCols(0, keyColumns - 1);
}

}  // namespace ledgerbridge

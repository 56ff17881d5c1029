#pragma once

#include <optional>
#include <vector>

#include "platform/lattice/files.h"
#include "platform/spreadsheet/spreadsheet.h"

// What the exports have in common: choosing a target, starting from a template, saving, telling the result.

namespace ledgerbridge {

enum class TargetFormats { Xlsx, XlsxAndXls };

/// Asks where a workbook goes; nothing when the user cancels.
std::optional<CString> ChooseTargetFile(TextView defaultName, TargetFormats formats,
                                        TextView title = L"导出结果");

enum class SaveResult {
    Saved,
    /// The workbook is complete but could not replace the target.
    TargetBusy,
    NotSaved,
};

/// A template's copy in a working folder of its own, loaded for filling. Neither the template nor the
/// target is touched before `SaveAs`.
class WorkingCopy {
public:
    /// `fileName` in the folder that the path manager has under `folderKey`.
    WorkingCopy(TextView folderKey, TextView fileName);

    /// Null when the template could not be copied or loaded.
    spreadsheet::Book* book() const { return book_.get(); }
    /// Saves the copy, then puts it in the place of `target`. `NotSaved` when there is no book.
    [[nodiscard]] SaveResult SaveAs(TextView target);

private:
    WorkingFolder folder_;
    CString path_;
    spreadsheet::BookPtr book_;
};

/// Saves a book that has no template straight to its target.
[[nodiscard]] SaveResult SaveBook(spreadsheet::Book& book, TextView target);

/// The message of an export that chose its own target.
void ShowSaveResult(SaveResult result);
/// The message of an export whose target the facade's caller named.
void ShowExportResult(bool succeeded);

/// Has a finished sheet print on as few pages across as keep it legible. When it takes several, each repeats
/// the first `keyColumns`, which tell the rows apart.
void FitToPages(spreadsheet::Sheet& sheet, int keyColumns = 1);
/// Prints a finished sheet as `FitToPages` does, but keeps each group of columns on one page: a page ends
/// before the group that would not fit on it whole. `groupStarts` are the first columns of the groups after
/// the key columns, in order; the last group ends with the sheet.
void PrintGroupsWhole(spreadsheet::Sheet& sheet, int keyColumns, const std::vector<int>& groupStarts);

}  // namespace ledgerbridge

#pragma once

#include "platform/basewerk/project.h"
#include "platform/spreadsheet/spreadsheet.h"

namespace ledgerbridge {

/// Whether a doubt is put to the user, or passed over.
enum class Questions { Skip, Ask };

/// An import's source, opened for the questions that come before the import: does it name the project, and
/// does it follow the same distribution-network pricing rules?
class CImportPrecheckBook {
public:
    explicit CImportPrecheckBook(TextView path);

    /// The first sheet that bears `name` once its blanks and line breaks are removed, or null.
    static const spreadsheet::Sheet* FindSheet(const spreadsheet::Book& book, TextView name);

    /// The sheets whose header tells the 2017 rules from the 2014 ones.
    enum class SheetKind { OtherItems = 1, PricedBill = 2 };
    static CString DetectPwDataType(SheetKind kind, const spreadsheet::Sheet& sheet);

    /// False when there is no bill sheet to read the name from, or, with `kNameMismatchMessage`, when the
    /// name differs and the user declines to go on.
    bool CheckProjectName(IProject& project, CString& message) const;

    /// False when a workbook cannot be opened or the user declines. A tender list sets the project's data
    /// type; a bid is compared with it.
    bool Confirm(IProject& project, Phase phase, Questions questions);
    /// The data type of a confirmed bid; empty otherwise.
    const CString& GetPwDataType() const { return dataType_; }

private:
    bool ConfirmPhase1(IProjectInfo& info, Questions questions) const;
    bool ConfirmOtherPhase(IProjectInfo& info, Questions questions);

    CString dataType_;
    spreadsheet::BookPtr book_;
    bool isExcel_;
};

}  // namespace ledgerbridge

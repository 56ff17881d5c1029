/*
 * Imports a workbook through a temporary copy: it is checked, its rows are planned, the file is
 * stored, and only then are the model's tables loaded, so a refusal on the way leaves them as they
 * were. A library or material list goes to its shelf, from which OpenStoredBook loads it again; a
 * price-interval table becomes an attachment of its project. Both ways in share PlanRows and
 * LoadBookToModel.
 */
#include "plugin/import/lists/import_key_bill_quantity.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/basewerk/managers.h"
#include "platform/lattice/files.h"
#include "platform/spreadsheet/workbooks.h"

namespace ledgerbridge {
namespace {

using spreadsheet::BookPtr;

/// Where a workbook is kept between runs. The folder is empty when the host names none.
struct Shelf {
    CString folder;
    TextView baseName;
};

// Other modes get an empty folder, which StoreBook refuses.
Shelf ShelfOf(ExcelType mode) {
    if (mode == ExcelType::KeyBillLibrary)
        return {Basewerk::GetPath(path_key::kKeyBillLibrary), g_strDefaultKeyBillBook};
    if (mode == ExcelType::OwnerMaterials)
        return {Basewerk::GetPath(g_strOwnerMaterialFolderKey), g_strDefaultOwnerMaterialBook};
    return {};
}

// Not limited to workbooks: every other file that the listing gives is deleted.
void ClearLibraryFolder(TextView folder, TextView keptFileName) {
    for (const CString& file : CFileToolkit::ReadDirectory(folder)) {
        if (CFileToolkit::GetFileLogicName(file) != keptFileName) CFileToolkit::DeleteFileW(file);
    }
}

}  // namespace

CImportKeyBillQuantity::CImportKeyBillQuantity(ExcelType mode) : m_nMode(mode) {}

CImportKeyBillQuantity::CImportKeyBillQuantity(CString path, IProject* project, ExcelType mode)
    : m_strPath(std::move(path)), m_pProject(project), m_nMode(mode) {}

bool CImportKeyBillQuantity::ImportBook(CString& error, bool save) {
    const bool intervals = m_nMode == ExcelType::PriceInterval;
    // These return with `error` untouched. Price intervals need the project from the start, since
    // CheckKey reads its style.
    if (m_nMode == ExcelType::Clarification || (intervals && !m_pProject)) return false;

    const WorkingFolder folder(Basewerk::GetPath(path_key::kTemp));
    const CString copy = folder.CopyIn(m_strPath);
    // Kept until the end, since the plan points to its sheets.
    const BookPtr book = spreadsheet::OpenBook(copy);
    if (!book || !ParseBook(*book, error)) return false;
    // A book whose rows the walk does not find would leave the tables empty, which is no import.
    const BookRows plan = PlanRows(*book);
    if (std::ranges::all_of(plan, [](const SheetRows& sheet) { return sheet.rows.empty(); })) {
        error = NoRowsMessage(*book, plan);
        return false;
    }

    if (intervals) {
        // The rows are worth having even without the attachment, whose failure stays in `error` as a note.
        SavePriceIntervalAttachment(copy, error);
    } else if (!StoreBook(copy)) {
        error = L"保存文件失败！";
        return false;
    }
    LoadBookToModel(plan);
    if (const CString note = PassedOverNote(*book, plan); !note.IsEmpty())
        error = error.IsEmpty() ? note : error + L"\n" + note;
    if (save && m_pProject) m_pProject->Save();
    return true;
}

bool CImportKeyBillQuantity::OpenStoredBook() {
    const Shelf shelf = ShelfOf(m_nMode);
    for (const CString& file : CFileToolkit::ReadDirectory(shelf.folder)) {
        // Matched by base name, whatever the extension. The first match decides: if it does not
        // open, no other file is tried.
        if (CFileToolkit::GetFileBaseName(file) != shelf.baseName) continue;
        const BookPtr book = spreadsheet::OpenBook(file);
        if (book) LoadBookToModel(PlanRows(*book));
        return book != nullptr;
    }
    return false;
}

/// The earlier workbook goes only when the new one is in place.
bool CImportKeyBillQuantity::StoreBook(TextView copy) const {
    const Shelf shelf = ShelfOf(m_nMode);
    if (shelf.folder.IsEmpty() || !CFileToolkit::CreateDirectoryW(shelf.folder)) return false;
    const CString fileName = CString(shelf.baseName) + CFileToolkit::LowerExtension(copy);
    if (!CFileToolkit::CopyFileW(copy, shelf.folder + fileName)) return false;
    // The extension comes from the imported file, so a stored 默认清单库.xls can stand beside a new
    // 默认清单库.xlsx. OpenStoredBook matches the base name alone and might load the old one if it
    // stayed.
    ClearLibraryFolder(shelf.folder, fileName);
    return true;
}

bool CImportKeyBillQuantity::SavePriceIntervalAttachment(TextView copy, CString& error) const {
    constexpr TextView kAttachmentName = L"价格区间";
    bool saved = false;
    try {
        const CString file =
            m_pProject->GetDataFolder() + kAttachmentName + CFileToolkit::LowerExtension(copy);
        saved = CFileToolkit::CopyFileW(copy, file);
        if (saved) m_pProject->GetAttachmentMgr().AddFile(kAttachmentName, file, AttachKind::Bid);
    } catch (const std::exception&) {
        // An exception from AddFile comes after the copy has succeeded, when `saved` is already
        // true.
        saved = false;
    }
    if (!saved) error = L"保存附件文件失败！";
    return saved;
}

}  // namespace ledgerbridge

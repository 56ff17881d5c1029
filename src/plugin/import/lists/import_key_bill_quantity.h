#pragma once

#include <vector>

#include "platform/basewerk/managers.h"
#include "platform/basewerk/project.h"
#include "platform/spreadsheet/spreadsheet.h"

namespace ledgerbridge {

inline constexpr TextView g_strDefaultKeyBillBook = L"默认清单库";
inline constexpr TextView g_strDefaultOwnerMaterialBook = L"默认甲供物资清单";
inline constexpr TextView g_strOwnerMaterialFolderKey = path_key::kOwnerMaterials;

/// Imports a key-bill library or an owner-supplied material list into the host's model, or a price-interval
/// table into a project. The first two are also stored, so that they can be loaded again at the next start.
class CImportKeyBillQuantity {
public:
    /// For `OpenStoredBook`.
    explicit CImportKeyBillQuantity(ExcelType mode);
    /// Only a price-interval table needs the project, which is borrowed.
    CImportKeyBillQuantity(CString path, IProject* project, ExcelType mode);

    /// These workbooks have no check of their own apart from the import, so none passes.
    bool CheckBook() const { return false; }
    /// Changes nothing when it fails. A workbook that cannot be loaded leaves `error` as it was.
    bool ImportBook(CString& error, bool save);
    /// Loads the stored library or material list into the model; false when there is none that loads.
    bool OpenStoredBook();

    /// Twelve characters, not counting a leading "(费)", or anything that begins with "(费、补)".
    static bool IsBillItemCode(const CString& code);
    /// Whether the row is an item and not a heading or a total.
    static bool IsBillRecord(const IQuantityRecord& record);

private:
    bool ParseBook(const spreadsheet::Book& book, CString& error) const;
    CString CheckKey() const;
    bool CheckDuplicateCodes(const spreadsheet::Book& book, CString& error) const;

    /// The rows of a sheet that become records of its table.
    struct SheetRows {
        const spreadsheet::Sheet* sheet;
        IQuantityMgr* table;
        std::vector<int> rows;
    };
    using BookRows = std::vector<SheetRows>;

    /// A sheet for which the host has no table is left out.
    BookRows PlanRows(const spreadsheet::Book& book) const;
    /// Why a book that would store no row at all is refused: where each sheet's codes were looked for.
    CString NoRowsMessage(const spreadsheet::Book& book, const BookRows& plan) const;
    /// The note of an import that left out sheets with rows, as they are of no kind of work; empty if none.
    static CString PassedOverNote(const spreadsheet::Book& book, const BookRows& plan);
    IQuantityMgr* TableOf(const spreadsheet::Sheet& sheet, IModelRoot* model) const;
    CaptionFieldMap FieldsOf(IQuantityMgr& table) const;
    std::vector<int> SelectRows(const spreadsheet::Sheet& sheet, const CaptionFieldMap& fields) const;
    /// Replaces each table's records by the planned rows.
    void LoadBookToModel(const BookRows& plan) const;

    bool StoreBook(TextView copy) const;
    bool SavePriceIntervalAttachment(TextView copy, CString& error) const;

    CString m_strPath;
    IProject* m_pProject = nullptr;
    ExcelType m_nMode;
};

}  // namespace ledgerbridge

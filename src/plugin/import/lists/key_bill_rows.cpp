// From the sheets of a library, a price-interval table or a material list to the host's tables.

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/basewerk/managers.h"
#include "platform/basewerk/toolkit.h"
#include "platform/lattice/convert.h"
#include "platform/spreadsheet/workbooks.h"
#include "plugin/frame/activator.h"
#include "plugin/import/lists/import_key_bill_quantity.h"
#include "plugin/import/lists/key_bill_layout.h"

namespace ledgerbridge {
namespace {

using spreadsheet::CellString;
using spreadsheet::CellText;
using spreadsheet::Sheet;

constexpr std::size_t kItemCodeLength = 12;
/// More rows than this without a code, one after the other, end a sheet.
constexpr int kMaxRowsWithoutCode = 10;
/// A sheet with fewer columns is not taken to have a code column.
constexpr int kMinColumnsWithCode = 3;
/// After this many rows without a material name, a material list has run into its notes.
constexpr int kMaxNamelessMaterials = 6;

LibraryKind LibraryKindOf(TextView sheetName) {
    for (const auto& [kind, name] : kLibrarySheets) {
        if (name == sheetName) return kind;
    }
    return LibraryKind::Other;
}

enum class Role { Text, PriceLimit, ItemName, MaterialName };

struct Column {
    int index;
    Role role;
    /// Empty when the column fills no field.
    CString field;
};

Role RoleOf(const CString& caption, ExcelType mode) {
    if (mode == ExcelType::KeyBillLibrary && caption.Contains(L"清单名称")) return Role::ItemName;
    if (mode == ExcelType::OwnerMaterials && caption == L"物资名称") return Role::MaterialName;
    if (mode == ExcelType::PriceInterval && caption == key_bill::kIntervalCaption) return Role::PriceLimit;
    return Role::Text;
}

/// The columns that fill a field or decide about their row.
std::vector<Column> ReadColumns(const Sheet& sheet, ExcelType mode, const CaptionFieldMap& fields) {
    const int header = key_bill::LayoutOf(mode).headerRow;
    const auto fieldAt = [&](int row, int col) {
        return ValueOrDefault(fields, CCommToolkit::CharacterSBC2DBC(CellString(sheet, row, col)));
    };
    std::vector<Column> columns;
    for (int col = sheet.firstCol(); col < sheet.lastCol(); ++col) {
        const Role role = RoleOf(CellString(sheet, header, col), mode);
        if (role != Role::PriceLimit) {
            columns.push_back({col, role, fieldAt(header, col)});
        } else if (CString upper = fieldAt(header + 1, col); !upper.IsEmpty()) {
            columns.push_back({col, role, std::move(upper)});
            ++col;
            columns.push_back({col, role, fieldAt(header + 1, col)});
        }
    }
    std::erase_if(columns, [](const Column& c) { return c.role == Role::Text && c.field.IsEmpty(); });
    return columns;
}

/// Turns the rows of one sheet into records, from top to bottom.
class RowReader {
public:
    RowReader(const Sheet& sheet, std::vector<Column> columns)
        : sheet_(sheet), columns_(std::move(columns)) {}

    bool LacksItemName(int row) const {
        return std::ranges::any_of(
            columns_, [&](const Column& c) { return c.role == Role::ItemName && Value(row, c).IsEmpty(); });
    }

    void Fill(IQuantityRecord& record, int row) {
        // Looked at first, so that a material after a gap keeps the cells to the left of its name.
        if (HasMaterialName(row)) namelessMaterials_ = 0;
        for (const Column& column : columns_) {
            const CString value = Value(row, column);
            if (column.role == Role::MaterialName && value.IsEmpty()) ++namelessMaterials_;
            if (namelessMaterials_ < kMaxNamelessMaterials && !column.field.IsEmpty())
                record.SetValue(column.field, value);
        }
    }

private:
    bool HasMaterialName(int row) const {
        return std::ranges::any_of(columns_, [&](const Column& c) {
            return c.role == Role::MaterialName && !Value(row, c).IsEmpty();
        });
    }

    CString Value(int row, const Column& column) const {
        const CString text = CellText(sheet_, row, column.index);
        if (column.role != Role::PriceLimit) return text;
        // A number that was typed as text is a limit all the same.
        const double limit = CStringToolkit::ParseNumber(text).value_or(0);
        return limit > 0 ? DataConvert::Float2Text(limit) : CString();
    }

    const Sheet& sheet_;
    std::vector<Column> columns_;
    int namelessMaterials_ = 0;
};

}  // namespace

bool CImportKeyBillQuantity::IsBillItemCode(const CString& code) {
    constexpr TextView kFeePrefix = L"(费)";
    const CString bare = code.StartsWith(kFeePrefix) ? code.Without(kFeePrefix) : code;
    return bare.GetLength() == kItemCodeLength || bare.StartsWith(L"(费、补)");
}

bool CImportKeyBillQuantity::IsBillRecord(const IQuantityRecord& record) {
    if (record.GetItemName().IsEmpty()) return false;
    const CString code = record.GetCode();
    return code.GetLength() == kItemCodeLength || IsBillItemCode(CCommToolkit::DBCtoSBC(code.Trimmed())) ||
           !record.GetSerial().IsEmpty() || !record.GetFeature().IsEmpty() || !record.GetUnit().IsEmpty() ||
           !record.GetQuantity().IsEmpty();
}

void CImportKeyBillQuantity::LoadBookToModel(const spreadsheet::Book& book) const {
    IModelRoot* const model = GetModelRoot();
    for (const Sheet* sheet : spreadsheet::Sheets(book)) SaveToModel(*sheet, model);
}

/// A sheet for which the host has no table is passed over.
void CImportKeyBillQuantity::SaveToModel(const Sheet& sheet, IModelRoot* model) const {
    const CString name = CCommToolkit::FilterBlankChar(sheet.name());
    IQuantityMgr* table = nullptr;
    if (m_nMode == ExcelType::PriceInterval) {
        table = &m_pProject->GetQuantityMgr(eExcelTypeToText(m_nMode), name);
    } else if (model) {
        table = m_nMode == ExcelType::KeyBillLibrary ? model->GetKeyBillLibrary(LibraryKindOf(name))
                                                     : model->GetOwnerMaterialList(LibraryKindOf(name));
    }
    if (table) ReadSheetRows(*table, sheet);
}

void CImportKeyBillQuantity::ReadSheetRows(IQuantityMgr& table, const Sheet& sheet) const {
    table.Clear();
    const BillStyle style =
        m_nMode == ExcelType::PriceInterval ? m_pProject->GetProjectInfo().GetStyle() : BillStyle::Substation;
    const CaptionFieldMap fields = Basewerk::GetTrptAnalysisCfgMgr().GetPhaseCaptionFieldMap(
        table.GetReportName(), style, FormPhase(Basewerk::CurrentPhase()));
    if (fields.empty()) return;

    RowReader reader(sheet, ReadColumns(sheet, m_nMode, fields));
    const bool hasCodes = spreadsheet::UsedColCount(sheet) >= kMinColumnsWithCode;
    int rowsWithoutCode = 0;
    for (int row = key_bill::LayoutOf(m_nMode).firstDataRow, end = sheet.lastRow(); row < end; ++row) {
        if (hasCodes && CellText(sheet, row, key_bill::kCodeColumn).IsEmpty()) {
            if (++rowsWithoutCode > kMaxRowsWithoutCode) break;
            continue;
        }
        rowsWithoutCode = 0;
        if (reader.LacksItemName(row)) continue;

        IQuantityRecord& record = table.AppendRecord();
        reader.Fill(record, row);
        record.SetKind(IsBillRecord(record) ? RecordKind::BillItem : RecordKind::Other);
    }
}

}  // namespace ledgerbridge

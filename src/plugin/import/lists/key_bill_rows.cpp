// From the sheets of a library, a price-interval table or a material list to the host's tables.

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/basewerk/managers.h"
#include "platform/basewerk/toolkit.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/format.h"
#include "platform/spreadsheet/workbooks.h"
#include "plugin/frame/activator.h"
#include "plugin/import/lists/import_key_bill_quantity.h"
#include "plugin/import/lists/key_bill_layout.h"

namespace ledgerbridge {
namespace {

using spreadsheet::CellText;
using spreadsheet::Sheet;

// Counted on the code as it stands, or after a leading (费) has been taken off.
constexpr std::size_t kItemCodeLength = 12;
/// More rows than this without a code, one after the other, end a sheet.
constexpr int kMaxRowsWithoutCode = 10;
/// A sheet with fewer columns is not taken to have a code column.
constexpr int kMinColumnsWithCode = 3;
/// After this many rows without a material name, a material list has run into its notes.
constexpr int kMaxNamelessMaterials = 6;

// The match is exact. TableOf passes the name with its blanks filtered out, so blanks in a sheet's
// name do not matter, while a name that kLibrarySheets lacks gives Other.
LibraryKind LibraryKindOf(TextView sheetName) {
    for (const auto& [kind, name] : kLibrarySheets) {
        if (name == sheetName) return kind;
    }
    return LibraryKind::Other;
}

// Text columns just fill a field. PriceLimit changes how a cell is read, ItemName can keep a row
// from being selected, and MaterialName can stop the copying of values.
enum class Role { Text, PriceLimit, ItemName, MaterialName };

struct Column {
    int index;
    Role role;
    /// Empty when the column fills no field.
    CString field;
};

// A role belongs to one mode, so the same caption is plain text in the other two. The item name is
// found by a part of the caption, the other two by the whole caption.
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
        // The caption's character width is converted before the look-up. A caption that the map
        // lacks leaves the field empty.
        return ValueOrDefault(fields, CCommToolkit::CharacterSBC2DBC(key_bill::CaptionAt(sheet, row, col)));
    };
    std::vector<Column> columns;
    for (int col = sheet.firstCol(); col < sheet.lastCol(); ++col) {
        const Role role = RoleOf(key_bill::CaptionAt(sheet, header, col), mode);
        if (role != Role::PriceLimit) {
            columns.push_back({col, role, fieldAt(header, col)});
        } else if (CString upper = fieldAt(header + 1, col); !upper.IsEmpty()) {
            columns.push_back({col, role, std::move(upper)});
            // Moves past the second column of the pair, so that the loop does not read it again by
            // its header cell.
            ++col;
            columns.push_back({col, role, fieldAt(header + 1, col)});
        }
    }
    // Name columns stay even without a field, because LacksItemName and Fill still have to look at
    // them.
    std::erase_if(columns, [](const Column& c) { return c.role == Role::Text && c.field.IsEmpty(); });
    return columns;
}

/// Turns the rows of one sheet into records, from top to bottom.
class RowReader {
public:
    // The sheet is borrowed and has to outlive the reader.
    RowReader(const Sheet& sheet, std::vector<Column> columns)
        : sheet_(sheet), columns_(std::move(columns)) {}

    // Without an item-name column this is false for every row. RoleOf gives that role to libraries
    // alone, so the other two modes lose no row here.
    bool LacksItemName(int row) const {
        return std::ranges::any_of(
            columns_, [&](const Column& c) { return c.role == Role::ItemName && Value(row, c).IsEmpty(); });
    }

    // Counts nameless materials across calls, so one reader serves one sheet and gets its rows
    // from top to bottom. Five nameless rows in a row are still copied; on the sixth the count
    // reaches 6 at the name column and values stop being written, until a row with a name sets it
    // back to 0.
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
        // Zero, a negative number and text that is no number all become an empty cell, which means
        // no limit. "0" gives nothing, while "12.5" is written back as a number's text.
        return limit > 0 ? DataConvert::Float2Text(limit) : CString();
    }

    const Sheet& sheet_;
    std::vector<Column> columns_;
    int namelessMaterials_ = 0;
};

}  // namespace

// A leading (费) is not counted, so that prefix followed by 12 characters passes, as do 12
// characters alone. A code that starts with (费、补) passes at any length.
bool CImportKeyBillQuantity::IsBillItemCode(const CString& code) {
    constexpr TextView kFeePrefix = L"(费)";
    const CString bare = code.StartsWith(kFeePrefix) ? code.Without(kFeePrefix) : code;
    return bare.GetLength() == kItemCodeLength || bare.StartsWith(L"(费、补)");
}

// Reads the record's fields, so they have to be filled before the call. A name is required, and
// then one sign of an item is enough: a row with a name and a unit but no code still counts as an
// item.
bool CImportKeyBillQuantity::IsBillRecord(const IQuantityRecord& record) {
    if (record.GetItemName().IsEmpty()) return false;
    const CString code = record.GetCode();
    return code.GetLength() == kItemCodeLength || IsBillItemCode(CCommToolkit::DBCtoSBC(code.Trimmed())) ||
           !record.GetSerial().IsEmpty() || !record.GetFeature().IsEmpty() || !record.GetUnit().IsEmpty() ||
           !record.GetQuantity().IsEmpty();
}

// Price intervals go to a table of the project, named after the sheet, and need m_pProject but no
// model. The other two modes take their table from the model and get null without one; PlanRows
// then leaves the sheet out.
IQuantityMgr* CImportKeyBillQuantity::TableOf(const Sheet& sheet, IModelRoot* model) const {
    const CString name = CCommToolkit::FilterBlankChar(sheet.name());
    if (m_nMode == ExcelType::PriceInterval)
        return &m_pProject->GetQuantityMgr(eExcelTypeToText(m_nMode), name);
    if (!model) return nullptr;
    return m_nMode == ExcelType::KeyBillLibrary ? model->GetKeyBillLibrary(LibraryKindOf(name))
                                                : model->GetOwnerMaterialList(LibraryKindOf(name));
}

CaptionFieldMap CImportKeyBillQuantity::FieldsOf(IQuantityMgr& table) const {
    // The project is asked for its style for price intervals alone. Libraries and material lists
    // use the Substation captions whatever the project is, and need no project here.
    const BillStyle style =
        m_nMode == ExcelType::PriceInterval ? m_pProject->GetProjectInfo().GetStyle() : BillStyle::Substation;
    return Basewerk::GetTrptAnalysisCfgMgr().GetPhaseCaptionFieldMap(table.GetReportName(), style,
                                                                     FormPhase(Basewerk::CurrentPhase()));
}

// Gives the rows to import, in sheet order, without touching a record. Without a field map nothing
// could be filled, so no row is selected.
std::vector<int> CImportKeyBillQuantity::SelectRows(const Sheet& sheet, const CaptionFieldMap& fields) const {
    std::vector<int> rows;
    if (fields.empty()) return rows;
    const RowReader reader(sheet, ReadColumns(sheet, m_nMode, fields));
    // A sheet too narrow to have a code column keeps every named row. The check has found the code's
    // caption in every sheet that it passed, wherever it stands.
    const bool hasCodes = spreadsheet::UsedColCount(sheet) >= kMinColumnsWithCode;
    // In a sheet that is wide enough but lacks the code's caption, -1 makes every row count as one
    // without a code, and nothing is selected.
    const int codeColumn = key_bill::CodeColumnOf(sheet, m_nMode).value_or(-1);
    int rowsWithoutCode = 0;
    for (int row = key_bill::LayoutOf(m_nMode).firstDataRow, end = sheet.lastRow(); row < end; ++row) {
        if (hasCodes && (codeColumn < 0 || CellText(sheet, row, codeColumn).IsEmpty())) {
            // Ten rows in a row without a code are skipped, and the eleventh ends the sheet.
            if (++rowsWithoutCode > kMaxRowsWithoutCode) break;
            continue;
        }
        // Just unbroken runs count, so nine empty rows, one code and nine more empty rows do not
        // end the sheet. A row with a code but no item name resets the count too, though it is not
        // selected.
        rowsWithoutCode = 0;
        if (!reader.LacksItemName(row)) rows.push_back(row);
    }
    return rows;
}

// The plan points at the book's sheets, so the book has to stay open until LoadBookToModel is
// done. A sheet with a table but no rows is still planned; one without a table is absent, which is
// how the two message methods recognise it.
CImportKeyBillQuantity::BookRows CImportKeyBillQuantity::PlanRows(const spreadsheet::Book& book) const {
    IModelRoot* const model = GetModelRoot();
    BookRows plan;
    for (const Sheet* sheet : spreadsheet::Sheets(book)) {
        IQuantityMgr* const table = TableOf(*sheet, model);
        if (table) plan.push_back({sheet, table, SelectRows(*sheet, FieldsOf(*table))});
    }
    return plan;
}

CString CImportKeyBillQuantity::NoRowsMessage(const spreadsheet::Book& book, const BookRows& plan) const {
    const key_bill::Layout layout = key_bill::LayoutOf(m_nMode);
    std::vector<CString> places;
    std::vector<CString> passedOver;
    for (const Sheet* sheet : spreadsheet::Sheets(book)) {
        if (std::ranges::find(plan, sheet, &SheetRows::sheet) == plan.end()) {
            passedOver.push_back(Format(L"“{}”", CCommToolkit::ShowInvisibleChars(sheet->name())));
            continue;
        }
        const std::optional<int> col = key_bill::CodeColumnOf(*sheet, m_nMode);
        places.push_back(
            col ? Format(L"工作表“{}”的{}列“{}”第{}行起", CCommToolkit::ShowInvisibleChars(sheet->name()),
                         spreadsheet::ColumnName(*col), layout.codeCaption, layout.firstDataRow + 1)
                : Format(L"工作表“{}”（第{}行无“{}”）", CCommToolkit::ShowInvisibleChars(sheet->name()),
                         layout.headerRow + 1, layout.codeCaption));
    }
    std::vector<CString> parts = {Format(L"{0}没有一行可导入，原有的{0}未改动", layout.displayName)};
    if (!places.empty()) parts.push_back(L"编码查找于：" + Join(places, L"；"));
    if (!passedOver.empty())
        parts.push_back(Format(L"工作表{}不对应任何一类工程，不导入", Join(passedOver, L"、")));
    return Join(parts, L"。");
}

// Unlike NoRowsMessage, this leaves out sheets without used rows, so a blank spare sheet causes no
// note. The result is empty when there is nothing to tell.
CString CImportKeyBillQuantity::PassedOverNote(const spreadsheet::Book& book, const BookRows& plan) {
    std::vector<CString> passedOver;
    for (const Sheet* sheet : spreadsheet::Sheets(book)) {
        if (std::ranges::find(plan, sheet, &SheetRows::sheet) == plan.end() && !sheet->usedRows().empty())
            passedOver.push_back(Format(L"“{}”", CCommToolkit::ShowInvisibleChars(sheet->name())));
    }
    if (passedOver.empty()) return {};
    return Format(L"工作表{}不对应任何一类工程，未导入", Join(passedOver, L"、"));
}

// NoRowsMessage says that the old data is untouched, which holds just as long as this has not run.
void CImportKeyBillQuantity::LoadBookToModel(const BookRows& plan) const {
    for (const auto& [sheet, table, rows] : plan) {
        // Comes before the test for rows, so a planned sheet without rows leaves its table empty.
        table->Clear();
        if (rows.empty()) continue;
        // A new reader for each sheet, so that the count of nameless materials starts from 0.
        RowReader reader(*sheet, ReadColumns(*sheet, m_nMode, FieldsOf(*table)));
        for (const int row : rows) {
            IQuantityRecord& record = table->AppendRecord();
            reader.Fill(record, row);
            // Has to follow Fill, because the kind is judged from the fields just written.
            record.SetKind(IsBillRecord(record) ? RecordKind::BillItem : RecordKind::Other);
        }
    }
}

}  // namespace ledgerbridge

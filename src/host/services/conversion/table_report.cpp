#include <algorithm>

#include "host/services/conversion/cell_values.h"
#include "host/services/conversion/page_furniture.h"
#include "host/services/conversion/sheet_reports.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/format.h"
#include "platform/spreadsheet/workbooks.h"

namespace ledgerbridge::host {
namespace {

using spreadsheet::Range;
using spreadsheet::Sheet;
using tablora::report::CReportColumn;
using tablora::report::CReportConfigFile;

/// What a row of the sheet shows in one column of the table.
struct Entry {
    CellValue value;
    /// It lies in a cell that is merged down from an earlier row.
    bool fromAbove = false;

    bool IsOwn() const { return !fromAbove && !IsEmpty(value); }
    bool IsNumber() const { return std::holds_alternative<double>(value); }
};
using Row = std::vector<Entry>;

/// Reads rows by the columns of a header, whatever their cells are merged with.
class RowReader {
public:
    RowReader(const Sheet& sheet, const std::vector<TableColumn>& columns)
        : sheet_(sheet), columns_(columns), merges_(sheet.merges()) {}

    /// Rows must be asked for from the top down.
    Row Read(int row) {
        for (; nextMerge_ < merges_.size() && merges_[nextMerge_].firstRow <= row; ++nextMerge_) {
            lastMergedRow_ = std::max(lastMergedRow_, merges_[nextMerge_].lastRow);
        }
        Row entries;
        entries.reserve(columns_.size());
        for (const TableColumn& column : columns_) entries.push_back(ReadEntry(row, column));
        return entries;
    }

private:
    Entry ReadEntry(int row, const TableColumn& column) const {
        Entry entry;
        for (int col = column.firstCol; col <= column.lastCol; ++col) {
            const std::optional<Range> merge =
                row <= lastMergedRow_ ? sheet_.getMerge(row, col) : std::nullopt;
            const Range cell = merge.value_or(Range{row, row, col, col});
            col = cell.lastCol;
            if (merge && &ColumnOf(*merge) != &column) continue;

            CellValue value = ReadCell(sheet_, cell.firstRow, cell.firstCol, *column.definition);
            if (IsEmpty(entry.value)) {
                entry = {std::move(value), cell.firstRow < row};
            } else if (!IsEmpty(value)) {
                RefuseCell(row, *column.definition, L"there are two values under this one caption");
            }
        }
        return entry;
    }

    /// The one column to which a cell merged across several belongs. A heading or "合计" is the row's name,
    /// and a sum is its last figure.
    const TableColumn& ColumnOf(const Range& merge) const {
        std::vector<const TableColumn*> covered;
        for (const TableColumn& column : columns_) {
            if (column.firstCol <= merge.lastCol && column.lastCol >= merge.firstCol)
                covered.push_back(&column);
        }
        if (covered.size() == 1) return *covered.front();

        const bool number = ParseWrittenNumber(CellText(sheet_, merge.firstRow, merge.firstCol)).has_value();
        if (number) std::ranges::reverse(covered);
        const auto fitting = std::ranges::find_if(covered, [number](const TableColumn* column) {
            return number ? IsNumeric(*column->definition) : column->definition->caption.Contains(L"名称");
        });
        if (fitting != covered.end()) return **fitting;
        return number ? *covered.back() : *covered.front();
    }

    const Sheet& sheet_;
    const std::vector<TableColumn>& columns_;
    /// From the top. Looking a cell up is slow, and most rows lie below every merge so far.
    const std::vector<Range> merges_;
    std::size_t nextMerge_ = 0;
    int lastMergedRow_ = -1;
};

bool IsPageSum(const Row& row) {
    const auto hasText = [](const Entry& entry) { return !entry.IsNumber() && entry.IsOwn(); };
    const auto label = std::ranges::find_if(row, hasText);
    return label != row.end() && IsPageSumLabel(std::get<CString>(label->value));
}

/// Whether the row only carries on the texts of an item whose number and figures are merged over it.
bool ContinuesItem(const Row& row) {
    const auto sharedFigure = [](const Entry& entry) { return entry.IsNumber() && entry.fromAbove; };
    const auto ownFigure = [](const Entry& entry) { return entry.IsNumber() && !entry.fromAbove; };
    return row.front().fromAbove && std::ranges::any_of(row, sharedFigure) &&
           std::ranges::none_of(row, ownFigure);
}

void AppendTexts(const Row& continuation, Row& item) {
    for (std::size_t i = 0; i < item.size(); ++i) {
        CString* text = std::get_if<CString>(&item[i].value);
        if (!text || !continuation[i].IsOwn()) continue;
        if (!text->IsEmpty()) *text += L'\n';
        *text += std::get<CString>(continuation[i].value);
    }
}

/// Defines the fields, and gives the names of those of `columns`. All are texts: read back from a decimal
/// field, a zero would be an empty cell and a word ("按实结算") a zero.
std::vector<CString> DefineFields(const CReportConfigFile& definition,
                                  const std::vector<TableColumn>& columns, CTrptDocumentEx& report) {
    const std::vector<CString> fields = FieldNames(definition);
    std::vector<CString> names;
    for (const CReportColumn& column : definition.getConfigColumns()) {
        const CString& name = fields[report.GetFieldDefineCount()];
        report.AddFieldDefine(FieldType::Text, name, column.caption, {}, column.width, 0, column.visible);
        if (std::ranges::count(columns, &column, &TableColumn::definition) > 0) names.push_back(name);
    }
    return names;
}

void AddRecord(const Row& row, const std::vector<CString>& fields, CTrptDocumentEx& report) {
    CTrptRecordEx& record = report.AddRecord();
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (const double* number = std::get_if<double>(&row[i].value)) {
            if (row[i].fromAbove) continue;  // Rows share a merged unit, but an amount counts once.
            record.AddField(fields[i], DataConvert::Float2Text(*number));
        } else if (!IsEmpty(row[i].value)) {
            record.AddField(fields[i], std::get<CString>(row[i].value));
        }
    }
}

}  // namespace

std::vector<CString> FieldNames(const CReportConfigFile& definition) {
    std::vector<CString> names;
    const auto taken = [&names](const CString& name) {
        return std::ranges::any_of(names, [&name](const CString& other) { return other.EqualsNoCase(name); });
    };
    for (const CReportColumn& column : definition.getConfigColumns()) {
        const CString name = taken(column.field) ? column.group + column.field : column.field;
        names.push_back(taken(name) ? Format(L"{}#{}", name, names.size() + 1) : name);
    }
    return names;
}

std::vector<int> ReadTableReport(const Sheet& sheet, const CReportConfigFile& definition,
                                 const CaptionSpelling& spelling, CTrptDocumentEx& report) {
    const SheetHeader header = LocateHeader(sheet, definition, spelling);
    const std::vector<CString> fields = DefineFields(definition, header.columns, report);
    RowReader reader(sheet, header.columns);

    std::vector<int> recordRows;
    std::optional<Row> item;
    for (const int number : TableRows(sheet, header, spelling)) {
        Row row = reader.Read(number);
        if (std::ranges::none_of(row, &Entry::IsOwn) || IsPageSum(row)) continue;
        if (item && ContinuesItem(row)) {
            AppendTexts(row, *item);
            continue;
        }
        if (item) AddRecord(*item, fields, report);
        item = std::move(row);
        recordRows.push_back(number);
    }
    if (item) AddRecord(*item, fields, report);
    return recordRows;
}

}  // namespace ledgerbridge::host

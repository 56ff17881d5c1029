#pragma once

#include <map>
#include <utility>
#include <vector>

#include "platform/spreadsheet/xls/formula.h"
#include "platform/spreadsheet/xls/shared_strings.h"
#include "platform/spreadsheet/xls/style_records.h"

// The rows, columns and cells of a sheet.

namespace ledgerbridge::spreadsheet::xls {

// The fields of a row.
inline constexpr Bits<u16> kRowHeight{6, 0x7FFF};
inline constexpr Bits<u16> kRowOutlineLevel{12, 0x0007};
inline constexpr Bits<u16> kRowCollapsed{12, 0x0010};
inline constexpr Bits<u16> kRowHidden{12, 0x0020};
inline constexpr Bits<u16> kRowCustomHeight{12, 0x0040};
inline constexpr Bits<u16> kRowHasFormat{12, 0x0080};
inline constexpr Bits<u16> kRowFormat{14, 0x0FFF};
/// Extra space for thick borders; the lowest `codecFlags` of a row.
inline constexpr Bits<u16> kRowPadding{14, 0x3000};
/// In the `codecFlags` of a row: it had `kUnmeasuredHeight`, whatever the default of its sheet.
inline constexpr u16 kWasUnmeasured = 0x04;
/// Excel fits a row of this height to its contents when it opens the file.
inline constexpr unsigned kUnmeasuredHeight = 0x00FF;

// The fields of a span of columns.
inline constexpr Bits<u16> kColWidth{4, 0xFFFF};
inline constexpr Bits<u16> kColFormat{6, 0xFFFF};
inline constexpr Bits<u16> kColHidden{8, 0x0001};
inline constexpr Bits<u16> kColCustomWidth{8, 0x0002};
/// The `codecFlags` of a column.
inline constexpr Bits<u16> kColBestFit{8, 0x0004};
inline constexpr Bits<u16> kColOutlineLevel{8, 0x0700};
inline constexpr Bits<u16> kColCollapsed{8, 0x1000};
inline constexpr double kWidthUnitsPerCharacter = 256;

/// A formula's stored result is a number unless its last two bytes are this mark. The first is then its type.
inline constexpr u16 kNoNumber = 0xFFFF;
enum class ResultType : u8 { Text = 0, Boolean = 1, Error = 2, EmptyText = 3 };
/// In the flags of a formula; the one that the model keeps, as its `options`.
inline constexpr u16 kAlwaysCalculate = 0x0001;

/// A record of a few bytes can take many times that in memory, so what the sheets of a file may take is
/// bounded.
class MemoryBudget {
public:
    void Spend(std::size_t bytes) {
        Require((spent_ += bytes) <= kLimit, "a workbook is of a reasonable size");
    }

private:
    static constexpr std::size_t kLimit = 320 << 20;
    std::size_t spent_ = 0;
};

/// What the sheets of a file are read with.
struct ReadContext {
    model::Workbook& book;
    FormulaDecoder& decoder;
    MemoryBudget& memory;
    /// The first texts of the book are the file's table.
    std::size_t sharedStringCount;
};

class CellReader {
public:
    CellReader(const ReadContext& context, int sheet);

    /// False for a record that is not about rows, columns or cells.
    bool Read(const Record& record);
    void Finish();

private:
    using Position = std::pair<int, int>;

    /// A cell whose formula is that of another, which may come later.
    struct Borrower {
        Position cell;
        Position lender;
        std::size_t formula;
    };

    model::FormatId ValidFormat(unsigned index) const;
    void EnterRow(int row);
    model::Cell& AddCell(int row, int col, unsigned format);
    /// For the records that begin with a row, a column and a format.
    model::Cell& AddCell(std::string_view body);
    void SetText(model::Cell& cell, std::string_view text);
    void SetBooleanOrError(model::Cell& cell, u8 value, bool isError);

    void ReadRow(std::string_view body);
    void ReadColumns(std::string_view body);
    void ReadBlanks(std::string_view body, std::size_t count);
    void ReadNumbers(std::string_view body);
    void ReadLabel(const Record& record);
    void ReadFormula(const Record& record);
    void ReadLentFormula(const Record& record);
    void ResolveBorrowers();

    const ReadContext& context_;
    int index_;
    model::Worksheet& sheet_;
    model::Row* row_ = nullptr;
    std::size_t cellsInRow_ = 0;
    /// The last formula's cell, while its text result may still follow.
    model::Cell* awaitingText_ = nullptr;
    Position lastFormula_;
    std::map<Position, Tokens> sharedFormulas_;
    std::map<Position, model::Formula> arrayFormulas_;
    std::vector<Borrower> borrowers_;
};

/// What the sheets of a book are written with.
struct WriteContext {
    const FormulaScope& scope;
    const StyleWriter& styles;
    SharedStringWriter& strings;
};

void WriteColumns(RecordWriter& out, const model::Worksheet& sheet, const WriteContext& context);

/// Rows go in blocks, each followed by a record that tells where its cells are.
inline constexpr std::size_t kRowsPerBlock = 32;
/// Gives the position of that record for each block. `plainHeight` is for rows that have none, in twips.
std::vector<std::size_t> WriteRows(RecordWriter& out, int sheet, unsigned plainHeight,
                                   const WriteContext& context);

}  // namespace ledgerbridge::spreadsheet::xls

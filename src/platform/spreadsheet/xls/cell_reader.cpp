/*
 * Turns the row, column and cell records of one sheet into its model. Read takes the records in
 * file order, because some lean on what came before: a text result goes to the formula cell just
 * read, and a shared formula is filed under that cell. Formulas that point at another cell enter
 * the sheet empty and are noted as borrowers. Finish must run after the last record, since it
 * fills in the borrowers and turns numbers that are not finite into errors. Rows, cells and
 * formulas are charged to the memory budget as they are added.
 */
#include <algorithm>
#include <cmath>

#include "platform/spreadsheet/xls/cells.h"
#include "platform/spreadsheet/xls/tokens.h"

namespace ledgerbridge::spreadsheet::xls {
namespace {

/// After the row, the column and the format.
constexpr std::size_t kValueAt = 6;
/// In records of several cells: the row and the first column come before them, the last column after.
constexpr std::size_t kFirstOfManyAt = 4;
// Two bytes each for the row, the first column and the last column.
constexpr std::size_t kAroundManySize = 6;

// The stored result fills the eight bytes from `kValueAt`, so the flags are at 6 + 8 = 14. They
// take two bytes and four more follow, which puts the tokens at 20.
constexpr std::size_t kFormulaFlagsAt = 14;
constexpr std::size_t kFormulaTokensAt = 20;
constexpr std::size_t kSharedTokensAt = 8;
constexpr std::size_t kArrayTokensAt = 12;
// One byte of token, then two each for the row and the column of the lender.
constexpr std::size_t kBorrowedCodeSize = 5;
constexpr Bits<u16> kRowDefaultHeight{6, 0x8000};

/// A number in four bytes: an integer or the upper half of a double, either perhaps in hundredths.
double ExpandNumber(u32 packed) {
    // Bit 1 marks an integer, and the cast to signed comes before the shift so that negative ones
    // keep their sign. 4939 is 1234 * 4 + 3: the integer 1234 in hundredths, so 12.34. Otherwise
    // the two flag bits are cleared and the rest becomes the top of a double: 0x3FF00000 gives 1.
    const double number = packed & 2 ? static_cast<std::int32_t>(packed) >> 2
                                     : std::bit_cast<double>(std::uint64_t{packed & ~3u} << 32);
    return packed & 1 ? number / 100 : number;
}

void SetNumber(model::Cell& cell, double number) {
    cell.type = CellType::Number;
    cell.number = number;
}

// A body that ends before `at` gives empty input to Unpack; without the clamp, substr would throw.
Tokens TokensAt(std::string_view body, std::size_t at) {
    return Tokens::Unpack(body.substr(std::min(at, body.size())));
}

}  // namespace

CellReader::CellReader(const ReadContext& context, int sheet)
    : context_(context), index_(sheet), sheet_(*context.book.sheets[sheet]) {}

bool CellReader::Read(const Record& record) {
    const std::string_view body = record.body;
    switch (record.id) {
        case RecordId::Row:
            ReadRow(body);
            break;
        case RecordId::ColInfo:
            ReadColumns(body);
            break;
        case RecordId::Blank:
            ReadBlanks(body, 1);
            break;
        case RecordId::MulBlank:
            // The format indexes are what is left between the columns: a body of 12 bytes has (12
            // - 6) / 2 = 3. Raising the size to 6 first keeps a shorter body from wrapping around
            // to a huge count.
            ReadBlanks(body, (std::max(body.size(), kAroundManySize) - kAroundManySize) / sizeof(u16));
            break;
        case RecordId::Number:
            SetNumber(AddCell(body), Load<double>(body, kValueAt));
            break;
        case RecordId::Rk:
            SetNumber(AddCell(body), ExpandNumber(Load<u32>(body, kValueAt)));
            break;
        case RecordId::MulRk:
            ReadNumbers(body);
            break;
        case RecordId::BoolErr:
            SetBooleanOrError(AddCell(body), Load<u8>(body, kValueAt), Load<u8>(body, kValueAt + 1));
            break;
        case RecordId::LabelSst: {
            model::Cell& cell = AddCell(body);
            cell.type = CellType::String;
            cell.text = Load<u32>(body, kValueAt);
            // The index is used as it stands, because the file's table comes first among the
            // book's texts. One past that table would name a text that came from elsewhere.
            Require(cell.text < context_.sharedStringCount, "a cell's text is in the table");
            break;
        }
        case RecordId::Label:
        case RecordId::RString:
            ReadLabel(record);
            break;
        case RecordId::Formula:
            ReadFormula(record);
            break;
        case RecordId::String:
            // The exchange lets one formula take one text. A String record that no formula waits
            // for is accepted and ignored.
            if (awaitingText_)
                SetText(*std::exchange(awaitingText_, nullptr), FieldReader(record).ReadText<u16>());
            break;
        case RecordId::SharedFormula:
        case RecordId::Array:
            ReadLentFormula(record);
            break;
        // Only tells where cells are, which the writer works out anew for each block.
        case RecordId::DbCell:
            break;
        default:
            return false;
    }
    return true;
}

void CellReader::Finish() {
    sheet_.grid.FinishLoading();
    ResolveBorrowers();
    // Excel has no such numbers, and nobody should calculate with them.
    sheet_.grid.ForEachCell([&](int, model::Cell& cell) {
        // Covers formula results too: the cell keeps its formula and only its value becomes an
        // error.
        if (cell.type == CellType::Number && !std::isfinite(cell.number))
            SetBooleanOrError(cell, kBadNumber.code, true);
    });
}

// An index beyond the book's formats falls back to the default, so cells, rows and columns never
// hold one that leads nowhere.
model::FormatId CellReader::ValidFormat(unsigned index) const {
    return index < context_.book.styles.formats.size() ? index : kDefaultCellFormat;
}

// The waiting cell is forgotten even when the row stays the same. The next cell may make the row's
// list grow and move, which would leave that pointer dangling, and a text belongs to the formula
// right before it anyway.
void CellReader::EnterRow(int row) {
    awaitingText_ = nullptr;
    if (row_ && row_->index == row) return;
    row_ = &sheet_.grid.LoadRow(row);
    if (row_->cells.empty()) context_.memory.Spend(sizeof(model::Row));
}

// The reference is good only until the row gets its next cell. The budget is charged before the
// cell is made, so a file that asks for too much is stopped first.
model::Cell& CellReader::AddCell(int row, int col, unsigned format) {
    Require(col < model::kXlsLimits.cols, "a value lies on the sheet");
    context_.memory.Spend(sizeof(model::Cell));
    EnterRow(row);
    // A row is usually as long as the one before.
    if (row_->cells.empty()) row_->cells.reserve(std::exchange(cellsInRow_, 0));
    // Entering an empty row took the old count and started again from zero, so this becomes the
    // size to reserve for the next one.
    ++cellsInRow_;
    model::Cell& cell = row_->cells.emplace_back();
    cell.col = col;
    cell.format = ValidFormat(format);
    return cell;
}

model::Cell& CellReader::AddCell(std::string_view body) {
    return AddCell(Load<u16>(body), Load<u16>(body, 2), Load<u16>(body, 4));
}

void CellReader::SetText(model::Cell& cell, std::string_view text) {
    cell.type = CellType::String;
    cell.text = context_.book.strings.Intern(text);
}

// An error is kept as its name in the book's texts, and the writer finds the code again from that
// name. The type is set last because SetText makes the cell a String.
void CellReader::SetBooleanOrError(model::Cell& cell, u8 value, bool isError) {
    if (isError) {
        SetText(cell, FindError(&ErrorValue::code, value).name);
    } else {
        cell.number = value != 0;
    }
    cell.type = isError ? CellType::Error : CellType::Boolean;
}

void CellReader::ReadRow(std::string_view body) {
    EnterRow(Load<u16>(body));
    model::LineLook& look = row_->look = {
        .customSize = kRowCustomHeight.Get(body) != 0,
        .hidden = kRowHidden.Get(body) != 0,
        .collapsed = kRowCollapsed.Get(body) != 0,
        .outlineLevel = u8(kRowOutlineLevel.Get(body)),
        .codecFlags = u16(kRowPadding.Get(body)),
    };
    // A height counts as measured when it is neither the 0x00FF mark nor flagged as the sheet's
    // default. Custom and hidden rows keep theirs regardless. Twips become points here: 300 gives
    // 15.
    const bool measured = kRowHeight.Get(body) != kUnmeasuredHeight && !kRowDefaultHeight.Get(body);
    if (measured || look.customSize || look.hidden) look.size = kRowHeight.Get(body) / kTwipsPerPoint;
    // The padding takes the values 0 to 3 of `codecFlags`, so this bit is free. With it the writer
    // can put the mark back for a row without a size.
    if (kRowHeight.Get(body) == kUnmeasuredHeight) look.codecFlags |= kWasUnmeasured;
    if (kRowHasFormat.Get(body)) look.format = ValidFormat(kRowFormat.Get(body));
}

void CellReader::ReadColumns(std::string_view body) {
    const int first = Load<u16>(body);
    // A span may run past the edge and is cut there: on 256 columns, a last column of 256 becomes
    // 255. One that starts beyond the edge, or is reversed, is dropped below.
    const int last = std::min<int>(Load<u16>(body, sizeof(u16)), model::kXlsLimits.cols - 1);
    if (first > last) return;
    model::LineLook look{
        .size = kColWidth.Get(body) / kWidthUnitsPerCharacter,
        .customSize = kColCustomWidth.Get(body) != 0,
        .hidden = kColHidden.Get(body) != 0,
        .collapsed = kColCollapsed.Get(body) != 0,
        .outlineLevel = u8(kColOutlineLevel.Get(body)),
        .codecFlags = u16(kColBestFit.Get(body)),
    };
    // The default is stored as no format at all, and WriteColumns turns that back into the
    // default.
    if (const auto format = ValidFormat(kColFormat.Get(body)); format != kDefaultCellFormat)
        look.format = format;
    sheet_.columns.Set({first, last, look});
}

// A single Blank has its format where the first one of a MulBlank is, so both come here. Blanks
// past the edge of the sheet are dropped, whereas a value there fails in AddCell.
void CellReader::ReadBlanks(std::string_view body, std::size_t count) {
    int col = Load<u16>(body, sizeof(u16));
    for (std::size_t i = 0; i < count && col < model::kXlsLimits.cols; ++i, ++col) {
        AddCell(Load<u16>(body), col, Load<u16>(body, kFirstOfManyAt + i * sizeof(u16)));
    }
}

void CellReader::ReadNumbers(std::string_view body) {
    constexpr std::size_t kItemSize = sizeof(u16) + sizeof(u32);
    int col = Load<u16>(body, sizeof(u16));
    // The last column at the end is too short to pass for an item. A body of 18 bytes gives items
    // at 4 and 10; at 16 only two bytes remain and the loop stops.
    for (std::size_t at = kFirstOfManyAt; at + kItemSize <= body.size(); at += kItemSize) {
        SetNumber(AddCell(Load<u16>(body), col++, Load<u16>(body, at)),
                  ExpandNumber(Load<u32>(body, at + sizeof(u16))));
    }
}

void CellReader::ReadLabel(const Record& record) {
    model::Cell& cell = AddCell(record.body);
    FieldReader in(record);
    in.Skip(kValueAt);
    const std::string text = in.ReadText<u16>();
    if (record.id == RecordId::Label) return SetText(cell, text);
    cell.type = CellType::String;
    // The runs read next are tied to this text's index, so the text goes in through Add and not
    // through Intern as plain labels do.
    cell.text = context_.book.strings.Add(text);
    ReadRuns(in, in.Read<u16>(), context_.book.styles.fonts.size(), cell.text, context_.book.strings);
}

void CellReader::ReadFormula(const Record& record) {
    const std::string body = record.Joined();
    model::Cell& cell = AddCell(body);
    // Set before the early return below, because a SharedFormula record that follows is filed
    // under this cell.
    lastFormula_ = {row_->index, static_cast<int>(cell.col)};
    if (Load<u16>(body, kValueAt + 6) != kNoNumber) {
        SetNumber(cell, Load<double>(body, kValueAt));
    } else if (const auto type = Load<ResultType>(body, kValueAt);
               type == ResultType::Boolean || type == ResultType::Error) {
        SetBooleanOrError(cell, Load<u8>(body, kValueAt + 2), type == ResultType::Error);
    } else {
        // Empty text is the result unless a String record follows, which is awaited only for the
        // Text type.
        SetText(cell, {});
        if (type == ResultType::Text) awaitingText_ = &cell;
    }

    const Tokens tokens = TokensAt(body, kFormulaTokensAt);
    const bool borrows =
        tokens.code.size() == kBorrowedCodeSize && Load<Token>(tokens.code) == Token::SharedOrArray;
    // The cells of a what-if table keep their results only.
    if (tokens.code.empty() || Load<Token>(tokens.code) == Token::Table) return;
    context_.memory.Spend(sizeof(model::Formula));
    model::Formula formula;
    // The index is taken before SetFormula adds the formula. With three formulas in the sheet it
    // is 3, and the cell's own `formula` becomes 4, as zero there means none. ResolveBorrowers
    // relies on that difference of one.
    if (borrows) {
        borrowers_.push_back(
            {lastFormula_, {Load<u16>(tokens.code, 1), Load<u16>(tokens.code, 3)}, sheet_.formulas.size()});
    } else {
        formula = context_.decoder.Decode(
            tokens, {FormulaKind::Cell, index_, lastFormula_.first, lastFormula_.second});
    }
    if (Load<u16>(body, kFormulaFlagsAt) & kAlwaysCalculate) formula.options = Bytes(kAlwaysCalculate);
    sheet_.SetFormula(cell, std::move(formula));
}

/// Such a record follows the first cell that uses it, and the others name that cell.
void CellReader::ReadLentFormula(const Record& record) {
    const std::string body = record.Joined();
    if (record.id == RecordId::SharedFormula) {
        // Kept as tokens, since each borrower decodes them from its own position and so gets its
        // own references.
        sharedFormulas_[lastFormula_] = TokensAt(body, kSharedTokensAt);
        return;
    }
    const Range range{Load<u16>(body), Load<u16>(body, 2), Load<u8>(body, 4), Load<u8>(body, 5)};
    // When such a range is skipped, its cells find no formula in ResolveBorrowers and keep their
    // results only.
    if (!model::kXlsLimits.Holds(range)) return;
    model::Formula& formula = arrayFormulas_[{range.firstRow, range.firstCol}] = context_.decoder.Decode(
        TokensAt(body, kArrayTokensAt), {FormulaKind::Array, index_, range.firstRow, range.firstCol});
    formula.array = range;
}

// A shared formula is looked up by the lender, an array by the borrower's own position. So only
// the first cell of an array receives its formula. The others end in the last branch with no
// formula, which is how the writer's IsWholeArray expects them.
void CellReader::ResolveBorrowers() {
    for (const auto& [position, lender, index] : borrowers_) {
        const auto [row, col] = position;
        model::Cell& cell = sheet_.grid.At(row, col);
        if (cell.formula != index + 1) continue;  // The file has the cell twice.
        model::Formula& formula = sheet_.formulas[index];
        if (const auto shared = sharedFormulas_.find(lender); shared != sharedFormulas_.end()) {
            formula.text =
                context_.decoder.Decode(shared->second, {FormulaKind::Shared, index_, row, col}).text;
        } else if (const auto array = arrayFormulas_.find(position); array != arrayFormulas_.end()) {
            // The array's formula replaces the whole entry, so the options read with the cell are
            // moved across first. The shared case changes only the text and needs no such step.
            array->second.options = std::move(formula.options);
            formula = std::move(array->second);
        } else {
            cell.formula = 0;
        }
    }
}

}  // namespace ledgerbridge::spreadsheet::xls

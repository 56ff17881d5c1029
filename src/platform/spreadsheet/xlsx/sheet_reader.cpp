/*
 * Reads the part of one sheet in a single pass. `SheetReader` sorts the XML events by section:
 * those inside "sheetData" go to `CellReader`, merges are gathered as ranges, and the rest becomes
 * a tree. `CellReader` keeps the state of one cell between events, completes it when its element
 * ends, and hands the gathered cells to the grid row by row. `ReadSheet` then copies columns,
 * default sizes and the footer from the tree and returns what is left of it. The book's styles and
 * shared strings must be loaded before, as cells are checked against them.
 */
#include "platform/spreadsheet/xlsx/sheet_reader.h"

#include <map>
#include <utility>
#include <vector>

#include "platform/spreadsheet/xlsx/schema.h"
#include "platform/spreadsheet/xlsx/text_reader.h"

namespace ledgerbridge::spreadsheet::xlsx {
namespace {

using model::Cell;
using model::kXlsxLimits;

// What the budget is charged. Formula text counts several times over, as it is scanned at every edit.
constexpr std::size_t kCellBytes = 3 * sizeof(Cell);
constexpr std::size_t kRowBytes = 3 * sizeof(model::Row);
constexpr std::size_t kFormulaBytes = 2 * sizeof(model::Formula);
constexpr std::size_t kFormulaWeight = 6;
constexpr std::size_t kMergeBytes = 256;

constexpr unsigned kMaxOutlineLevel = 7;

/// Compares without measuring the text first, which counts where it is done for every cell.
template <std::size_t Size>
bool Is(const char* text, const char (&name)[Size]) {
    // The closing zero is compared as well, so "rows" does not pass for "row", and a shorter text
    // ends the loop at its own zero before anything behind it is read.
    for (std::size_t i = 0; i < Size; ++i) {
        if (text[i] != name[i]) return false;
    }
    return true;
}

/// Applies an attribute that rows and columns have in common.
void ReadLook(model::LineLook& look, std::string_view name, std::string_view value) {
    if (name == "ht" || name == "width") {
        look.size = ParseNumber<double>(value);
        // A negative size is treated as if none were stated.
        if (look.size && *look.size < 0) look.size.reset();
    } else if (name == "customHeight" || name == "customWidth") {
        look.customSize = IsTrue(value);
    } else if (name == "hidden") {
        look.hidden = IsTrue(value);
    } else if (name == "collapsed") {
        look.collapsed = IsTrue(value);
    } else if (name == "outlineLevel") {
        // Level 9 becomes 7, and an unreadable one 0.
        look.outlineLevel = std::min(ParseNumber<unsigned>(value).value_or(0), kMaxOutlineLevel);
    } else if (IsTrue(value)) {
        // Flags add up: "thickTop" and "thickBot" together give 1 | 2 = 3. An attribute that is
        // not in the table changes nothing, so callers can pass every attribute they meet.
        for (const auto& [flagName, flag] : kLineFlags) look.codecFlags |= flagName == name ? flag : 0;
    }
}

/// A format that the file does not have is the default one.
model::FormatId ReadFormatId(std::string_view text, const model::Styles& styles) {
    const auto id = ParseNumber<model::FormatId>(text).value_or(0);
    return id < styles.formats.size() ? id : 0;
}

/// The row and the column, the quick way for "AB12", which is how nearly every cell states its place.
std::pair<int, int> ParsePosition(const char* text) {
    int col = 0;
    int row = 0;
    const char* at = text;
    // In "AB12", A gives 1 and B gives 1 * 26 + 2 = 28; the digits give 12, and the result is row
    // 11, column 27, counted from 0. Both loops stop once the limit is passed, so a long run of
    // letters or digits cannot overflow. A place just past the limit can still be returned, and
    // `StartCell` refuses it.
    for (; *at >= 'A' && *at <= 'Z' && col <= kXlsxLimits.cols; ++at) col = col * 26 + (*at - 'A' + 1);
    for (; *at >= '0' && *at <= '9' && row <= kXlsxLimits.rows; ++at) row = row * 10 + (*at - '0');
    if (*at == '\0' && row > 0 && col > 0) return {row - 1, col - 1};
    // Whatever is spelled in another way gets the full parser. Of a range, the first corner
    // counts.
    const auto place = model::ParseRange(text, kXlsxLimits);
    if (!place) throw Damaged("a cell has no valid position");
    return {place->firstRow, place->firstCol};
}

/// The quick way for "1234.56". With up to 15 digits both operands are exact, so the quotient is rounded
/// once, as the full conversion would round it.
std::optional<double> ParseDecimal(std::string_view text) {
    constexpr std::size_t kExactDigits = 15;
    // The point counts towards the 15 characters, so the digits stay below 2^53, which a double
    // holds exactly. A lone point has to be kept out, as the loop would make 0 of it.
    if (text.empty() || text.size() > kExactDigits || text == ".") return ParseNumber<double>(text);
    std::int64_t digits = 0;
    std::int64_t scale = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            digits = digits * 10 + (c - '0');
            // Stays 0 until the point has been seen, then grows with each decimal: "1234.56" ends
            // with 123456 and 100. A whole number such as "42" ends with 0, which the division
            // below replaces by 1.
            scale *= 10;
        } else if (c == '.' && scale == 0) {
            scale = 1;
        } else {
            // A sign, an exponent, a blank or a second point ends up here.
            return ParseNumber<double>(text);
        }
    }
    return static_cast<double>(digits) / static_cast<double>(std::max<std::int64_t>(scale, 1));
}

/// Reads what stands inside "sheetData".
class CellReader final : public XmlHandler {
public:
    CellReader(ReadContext& context, model::Worksheet& sheet)
        : context_(context), sheet_(sheet), inline_(context.book.strings, context.budget) {}

    // Depth is counted from inside "sheetData", whose own start and end are not passed on, so a
    // row is at depth 1. Anything below the content of a cell matters only within an inline
    // string.
    void Start(const char* name, Attributes attributes) override {
        if (++depth_ > kContentDepth) {
            if (inInline_) inline_.Start(name, attributes);
        } else if (depth_ == kRowDepth) {
            if (Is(name, "row")) StartRow(attributes);
        } else if (depth_ == kCellDepth) {
            inCell_ = Is(name, "c");
            if (inCell_) StartCell(attributes);
        } else if (inCell_) {
            StartContent(name, attributes);
        }
    }

    // Looks at the depth before lowering it, so that an element ends on the level where it
    // started.
    void End(const char* name) override {
        if (depth_ > kContentDepth) {
            if (inInline_) inline_.End(name);
        } else if (depth_ == kContentDepth) {
            // The inline reader is finished when "is" closes, and `EndCell` picks up the text's id
            // later.
            if (inInline_) inlineText_ = inline_.Finish();
            inInline_ = false;
            // Blanks between the elements of a cell must not be added to its value or formula.
            collecting_ = nullptr;
        } else if (depth_ == kCellDepth) {
            if (inCell_) EndCell();
        } else {
            FlushCells();
        }
        --depth_;
    }

    // The parser may deliver one text in several pieces, so they are appended.
    void Text(std::string_view piece) override {
        if (collecting_) CollectText(*collecting_, piece);
        if (inInline_) inline_.Text(piece);
    }

private:
    enum Depth { kRowDepth = 1, kCellDepth, kContentDepth };
    enum class Encoding { Number, SharedString, Text, Boolean, Error, Date };

    struct SharedFormula {
        std::string text;
        int row = 0;
        int col = 0;
    };

    /// Rows and cells need not state their place; they then follow the one before.
    void StartRow(Attributes attributes) {
        context_.budget.Hold(kRowBytes);
        model::LineLook look;
        std::optional<int> number;
        for (Attributes at = attributes; *at; at += 2) {
            const std::string_view name = at[0];
            if (name == "r") {
                number = ParseNumber<int>(at[1]);
            } else if (name == "customFormat") {
                // The format counts only if "customFormat" is true, and either attribute may come
                // first, so "s" is looked up from the start of the list.
                const char* format = FindAttribute(attributes, "s");
                if (format && IsTrue(at[1])) look.format = ReadFormatId(format, context_.book.styles);
            } else {
                ReadLook(look, name, at[1]);
            }
        }
        // A missing, unreadable or zero number fails the comparison. After row 5, where `row_` is
        // 4, such a row gets 5, which is the sixth. The cap keeps the count from running on past
        // the limit.
        row_ = number > 0 ? *number - 1 : std::min(row_ + 1, kXlsxLimits.rows);
        // The first cell without a place then lands in column 0.
        col_ = -1;
        // A row past the limit is passed over as long as it is empty; a cell in it that states no
        // place of its own throws in `StartCell`.
        if (row_ < kXlsxLimits.rows) sheet_.grid.LoadRow(row_).look = look;
    }

    void StartCell(Attributes attributes) {
        // Everything the cell before may have left behind is reset, except the formula, which
        // `EndCell` has already taken out.
        cell_ = Cell();
        encoding_ = Encoding::Number;
        hasValue_ = false;
        inlineText_.reset();
        cellMetadata_.clear();
        valueMetadata_.clear();
        ++col_;
        for (; *attributes; attributes += 2) {
            const char* name = attributes[0];
            if (Is(name, "r")) MoveTo(attributes[1]);
            if (Is(name, "s")) cell_.format = ReadFormatId(attributes[1], context_.book.styles);
            if (Is(name, "t")) encoding_ = EncodingOf(attributes[1]);
            if (Is(name, "cm")) AppendAttribute(cellMetadata_, name, attributes[1]);
            if (Is(name, "vm")) AppendAttribute(valueMetadata_, name, attributes[1]);
        }
        // Checked after the loop, because "r" may stand anywhere among the attributes and replaces
        // the counted place.
        if (!kXlsxLimits.Holds(row_, col_)) throw Damaged("a cell lies outside the sheet");
        cell_.col = col_;
    }

    void MoveTo(const char* position) {
        if (*position == '\0') return;
        const auto [row, col] = ParsePosition(position);
        // The gathered cells belong to the old row, so they must be stored before `row_` changes.
        if (row != row_) FlushCells();
        row_ = row;
        col_ = col;
    }

    static Encoding EncodingOf(const char* text) {
        if (Is(text, "s")) return Encoding::SharedString;
        const std::string_view type = text;
        if (type == "str" || type == "inlineStr") return Encoding::Text;
        if (type == "b") return Encoding::Boolean;
        if (type == "e") return Encoding::Error;
        // An unknown type reads as a number, just like a missing one.
        return type == "d" ? Encoding::Date : Encoding::Number;
    }

    void StartContent(const char* element, Attributes attributes) {
        if (Is(element, "v")) {
            hasValue_ = true;
            value_.clear();
            collecting_ = &value_;
        } else if (Is(element, "f")) {
            StartFormula(attributes);
            // Points into `formula_`, which stays put until `EndCell`; by then the end of "f" has
            // cleared the pointer.
            collecting_ = &formula_->text;
        } else {
            inInline_ = Is(element, "is");
        }
    }

    /// The model's `encoded` holds the attributes that are written back, and `options` those of the cell.
    void StartFormula(Attributes attributes) {
        formula_.emplace();
        sharedId_.reset();
        // The type decides what the other attributes mean and may stand behind them, so it is
        // looked up first.
        const char* stated = FindAttribute(attributes, "t");
        const std::string_view type = stated ? stated : "";
        for (; *attributes; attributes += 2) {
            const std::string_view name = attributes[0];
            if (type == "shared" && name == "si") sharedId_ = ParseNumber<unsigned>(attributes[1]);
            if (type == "array" && name == "ref")
                formula_->array = model::ParseRange(attributes[1], kXlsxLimits);
            // A data table is described by its attributes alone, so all without a prefix are kept.
            // Of other formulas only "ca" is.
            const bool kept = type == "dataTable" ? name.find(':') == std::string_view::npos : name == "ca";
            if (kept) AppendAttribute(formula_->encoded, name, attributes[1]);
        }
        isDataTable_ = type == "dataTable";
    }

    void EndCell() {
        context_.budget.Hold(kCellBytes);
        // An inline text wins over a value if a cell has both.
        if (inlineText_) {
            SetText(CellType::String, *inlineText_);
        } else if (hasValue_) {
            ReadValue();
        }
        // Emptied by the exchange, or the next cell would inherit the formula. The cell is stored
        // only afterwards, because `SetFormula` works on `cell_`.
        if (formula_) AttachFormula(*std::exchange(formula_, std::nullopt));
        cells_.push_back(cell_);
    }

    void ReadValue() {
        // An empty value leaves the cell blank, except for a text, where it is a real result, as
        // of a formula that gives "".
        if (value_.empty() && encoding_ != Encoding::Text) return;
        switch (encoding_) {
            case Encoding::Number:
                return SetNumber(ParseDecimal(value_));
            case Encoding::Date:
                return SetNumber(ParseDate(value_, context_.datesFrom1904));
            case Encoding::SharedString: {
                const auto id = ParseNumber<model::TextId>(value_);
                if (!id || *id >= context_.sharedStringCount) throw Damaged("a cell's text is missing");
                // The index in the file serves as the text's id in the book as it stands.
                return SetText(CellType::String, *id);
            }
            case Encoding::Text:
                return SetText(CellType::String, AddValueText());
            case Encoding::Boolean:
                cell_.type = CellType::Boolean;
                cell_.number = IsTrue(Trimmed(value_)) || value_ == "TRUE" || value_ == "True";
                return;
            case Encoding::Error:
                SetText(CellType::Error, AddValueText());
                // A picture in a cell is an error value with a pointer to the picture.
                if (valueMetadata_.empty()) return;
                // The pointer is kept in the place of the error text's runs.
                context_.budget.Hold(kRowBytes + valueMetadata_.size());
                return context_.book.strings.SetRuns(cell_.text, valueMetadata_);
        }
    }

    /// What should be a number and is none stays readable as a text.
    void SetNumber(std::optional<double> number) {
        if (number) {
            cell_.type = CellType::Number;
            // A value of blanks alone is neither number nor text, and the cell stays without a
            // value.
            cell_.number = *number;
        } else if (!Trimmed(value_).empty()) {
            SetText(CellType::String, AddValueText());
        }
    }

    void SetText(CellType type, model::TextId id) {
        cell_.type = type;
        cell_.text = id;
    }

    model::TextId AddValueText() {
        context_.budget.Hold(kCellBytes + 3 * value_.size());
        return context_.book.strings.Add(DecodeText(value_));
    }

    // Of the formulas that share an id, the one with a text is stored with its place, and those
    // without get a copy of it. If B2 holds the text and B5 refers to it, the copy is asked for
    // with a shift of 4 - 1 = 3 rows and 0 columns. The text must come first in the file: a cell
    // that refers to an id not yet seen gets no formula and keeps just its value.
    void AttachFormula(model::Formula formula) {
        formula.text = DecodeText(std::move(formula.text));
        if (formula.text.starts_with('=')) formula.text.erase(0, 1);
        if (sharedId_ && !formula.text.empty()) {
            shared_[*sharedId_] = {formula.text, row_, col_};
        } else if (const auto first = sharedId_ ? shared_.find(*sharedId_) : shared_.end();
                   first != shared_.end()) {
            const SharedFormula& source = first->second;
            context_.budget.Hold(source.text.size());
            formula.text =
                model::CopiedFormula(source.text, row_ - source.row, col_ - source.col, kXlsxLimits);
        }
        // A data table is kept even without a text, for the sake of its attributes.
        if (formula.text.empty() && !isDataTable_) return;
        formula.options = cellMetadata_;
        context_.budget.Hold(kFormulaBytes + kFormulaWeight * formula.text.size() + formula.encoded.size() +
                             formula.options.size());
        sheet_.SetFormula(cell_, std::move(formula));
    }

    /// Cells are gathered first, so that a row takes no more memory than it needs.
    void FlushCells() {
        if (cells_.empty()) return;
        context_.budget.Hold(sizeof(model::Row));
        std::vector<Cell>& cells = sheet_.grid.LoadRow(row_).cells;
        // Appended, not assigned, since cells may return to a row that was stored before.
        cells.insert(cells.end(), cells_.begin(), cells_.end());
        cells_.clear();
    }

    ReadContext& context_;
    model::Worksheet& sheet_;
    TextReader inline_;
    // Kept for the whole sheet, as the cells that share a formula may stand many rows apart.
    std::map<unsigned, SharedFormula> shared_;
    std::vector<Cell> cells_;
    int depth_ = 0;
    // Both count from 0, and -1 means that nothing has come yet.
    int row_ = -1;
    int col_ = -1;

    // The cell being read.
    Cell cell_;
    Encoding encoding_ = Encoding::Number;
    std::string value_;
    std::optional<model::TextId> inlineText_;
    std::optional<model::Formula> formula_;
    std::optional<unsigned> sharedId_;
    std::string cellMetadata_;
    std::string valueMetadata_;
    // The text being gathered, either `value_` or that of the formula; null outside "v" and "f".
    std::string* collecting_ = nullptr;
    bool inCell_ = false;
    bool inInline_ = false;
    bool hasValue_ = false;
    bool isDataTable_ = false;
};

/// Streams the cells and merges of a sheet's part, of which there can be very many, and builds a tree of the
/// rest.
class SheetReader final : public XmlHandler {
public:
    SheetReader(ReadContext& context, model::Worksheet& sheet, Tree& rest)
        : budget_(context.budget), cells_(context, sheet), rest_(rest, context.budget) {}

    void Start(const char* name, Attributes attributes) override {
        // The root is at depth 1 and the sections are its children. The root itself counts as
        // `Other` and so becomes the root of the tree.
        if (++depth_ == kSectionDepth) {
            const std::string_view element = name;
            section_ = element == "sheetData"    ? Section::Cells
                       : element == "mergeCells" ? Section::Merges
                                                 : Section::Other;
        }
        if (section_ == Section::Other) return rest_.Start(name, attributes);
        // The section's own element goes to nobody, which leaves "sheetData" and "mergeCells" out
        // of the tree.
        if (depth_ == kSectionDepth) return;
        if (section_ == Section::Cells) return cells_.Start(name, attributes);
        const char* range = FindAttribute(attributes, "ref");
        // A merge whose range is missing or invalid is passed over, and the sheet still loads.
        if (const auto merge = model::ParseRange(range ? range : "", kXlsxLimits)) {
            budget_.Hold(kMergeBytes);
            merges_.push_back(*merge);
        }
    }

    void End(const char* name) override {
        if (section_ == Section::Other) {
            rest_.End(name);
        } else if (depth_ == kSectionDepth) {
            // Back to `Other`, so that the end of the root reaches the tree that got its start.
            section_ = Section::Other;
        } else if (section_ == Section::Cells) {
            cells_.End(name);
        }
        --depth_;
    }

    void Text(std::string_view piece) override {
        if (section_ == Section::Cells) cells_.Text(piece);
        if (section_ == Section::Other) rest_.Text(piece);
    }

    std::vector<Range> TakeMerges() { return std::move(merges_); }

private:
    enum class Section { Cells, Merges, Other };
    static constexpr int kSectionDepth = 2;

    Budget& budget_;
    CellReader cells_;
    TreeBuilder rest_;
    std::vector<Range> merges_;
    Section section_ = Section::Other;
    int depth_ = 0;
};

// Moves the column settings into the model and takes every "cols" element out of the tree, so that
// they are not held twice.
void TakeColumns(Node root, const model::Styles& styles, model::Columns& columns) {
    int count = 0;
    for (Node list = root.child("cols"), next; list; list = next) {
        for (const Node col : list.children("col")) {
            // Spans may overlap, so the limit is twice the number of columns; beyond it the file
            // is refused rather than worked through.
            if (++count > 2 * kXlsxLimits.cols) throw Damaged("too many columns");
            const int first = std::max(NumberAttribute<int>(col, "min").value_or(0), 1);
            // Columns 2 to 4 in the file become 1 to 3, both ends included. Without "max" the span
            // is one column wide.
            const int last =
                std::clamp(NumberAttribute<int>(col, "max").value_or(first), 0, kXlsxLimits.cols);
            model::ColumnSpan span{first - 1, last - 1};
            for (const auto attribute : col.attributes())
                ReadLook(span.look, attribute.name(), attribute.value());
            // `ReadLook` does nothing with "style", which only columns have; rows name their
            // format "s".
            if (col.attribute("style"))
                span.look.format = ReadFormatId(col.attribute("style").value(), styles);
            // Drops reversed spans and those that start beyond the last column.
            if (first <= last) columns.Set(span);
        }
        // Fetched before the removal, after which `list` can no longer be asked for its neighbour.
        next = list.next_sibling("cols");
        root.remove_child(list);
    }
}

}  // namespace

Tree ReadSheet(ReadContext& context, std::string_view name, model::Worksheet& sheet) {
    Tree rest;
    SheetReader reader(context, sheet, rest);
    context.package.Stream(name, reader);
    // Belongs after the stream, when the last row has been handed to the grid.
    sheet.grid.FinishLoading();
    sheet.merges = model::Merges(reader.TakeMerges());

    const Node root = rest.document_element();
    // The root's name is known only from the finished tree, so the cells have been read by now;
    // the exception then discards the sheet.
    if (!IsOneOf(LocalName(root), {"worksheet", "macrosheet", "chartsheet", "dialogsheet"})) {
        throw Damaged("a sheet's part is no sheet");
    }
    sheet.hasCells = IsOneOf(LocalName(root), {"worksheet", "macrosheet"});
    // The order list is that of worksheets, so the other kinds keep the order they came in.
    if (LocalName(root) == "worksheet") SortChildren(root, kWorksheetOrder);
    TakeColumns(root, context.book.styles, sheet.columns);
    // If the element is missing, its attributes read as absent too, and the sheet keeps the sizes
    // it had.
    const Node defaults = root.child("sheetFormatPr");
    sheet.defaultRowHeight =
        NumberAttribute<double>(defaults, "defaultRowHeight").value_or(sheet.defaultRowHeight);
    sheet.defaultColWidth =
        NumberAttribute<double>(defaults, "defaultColWidth").value_or(sheet.defaultColWidth);
    // Copied, not moved: the element stays in the tree.
    sheet.footer = DecodeText(root.child("headerFooter").child_value("oddFooter"));
    return rest;
}

}  // namespace ledgerbridge::spreadsheet::xlsx

/*
 * Turns one sheet of the model into the XML of its part, combined with the tree kept from loading.
 * WriteSheet copies that tree or starts from a small template, edits the elements that the model
 * overrides, then emits the root's children in order, streaming columns, rows and merges where
 * their elements stand. Cell texts are numbered in the shared SharedStrings as rows are written,
 * so its PartXml has to run after the sheets. The header texts, retired tables and column changes
 * of the WriteContext have to be complete before the cells and formulas that consult them.
 */
#include "platform/spreadsheet/xlsx/sheet_writer.h"

#include <fmt/format.h>

#include <set>

namespace ledgerbridge::spreadsheet::xlsx {
namespace {

using model::Cell;

/// On A4 paper.
constexpr char kNewSheet[] =
    R"(<worksheet xmlns="{}"><sheetFormatPr defaultRowHeight="{}"/>)"
    R"(<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/>)"
    R"(<pageSetup paperSize="9" orientation="portrait"/></worksheet>)";

// An estimate for reserving memory in WriteRows; a poor value costs reallocations or spare memory
// but does not alter the output.
constexpr std::size_t kUsualCellBytes = 44;

void SetSelected(Node root, bool selected) {
    if (selected) {
        const Node view = EnsureChild(EnsureChild(root, "sheetViews", kWorksheetOrder), "sheetView", "");
        SetAttribute(view, "tabSelected", "1");
        // The format requires this id on a view, so a newly made one gets 0, the first workbook
        // view.
        if (!view.attribute("workbookViewId")) SetAttribute(view, "workbookViewId", "0");
    } else {
        for (Node view : root.child("sheetViews")) view.remove_attribute("tabSelected");
    }
}

void SetFooter(Node root, const std::string& footer, double margin) {
    const Node margins = EnsureChild(root, "pageMargins", kWorksheetOrder);
    constexpr std::pair<const char*, const char*> kUsualMargins[] = {
        {"left", "0.7"}, {"right", "0.7"}, {"top", "0.75"}, {"bottom", "0.75"}, {"header", "0.3"}};
    // The format requires all six margins once pageMargins exists, so the five that the model does
    // not set are filled in where the file lacks them.
    for (const auto& [side, inches] : kUsualMargins) {
        if (!margins.attribute(side)) SetAttribute(margins, side, inches);
    }
    SetAttribute(margins, "footer", NumberText(margin));
    Node text =
        EnsureChild(EnsureChild(root, "headerFooter", kWorksheetOrder), "oddFooter", kHeaderFooterOrder);
    text.text() = EncodeText(footer).c_str();
    if (Trimmed(footer) != footer) SetAttribute(text, "xml:space", "preserve");
}

void SetPrintFit(Node root, PrintFit fit) {
    const Node properties = EnsureChild(root, "sheetPr", kWorksheetOrder);
    // fitToWidth and fitToHeight count only while this flag is set; otherwise the scale is used.
    // The string gives the order that the children of sheetPr have to keep.
    SetAttribute(EnsureChild(properties, "pageSetUpPr", " tabColor outlinePr pageSetUpPr "), "fitToPage",
                 "1");
    const Node setup = EnsureChild(root, "pageSetup", kWorksheetOrder);
    SetAttribute(setup, "orientation", fit.landscape ? "landscape" : "portrait");
    SetAttribute(setup, "fitToWidth", NumberText(fit.pagesWide));
    // Zero leaves the height free: with pagesWide 1, a long sheet prints one page wide and as many
    // pages tall as its rows need.
    SetAttribute(setup, "fitToHeight", "0");
}

void SetPrintPages(Node root, const PrintPages& pages) {
    // While set, this flag would make the scale below be ignored.
    if (Node properties = Child(Child(root, "sheetPr"), "pageSetUpPr"))
        properties.remove_attribute("fitToPage");
    const Node setup = EnsureChild(root, "pageSetup", kWorksheetOrder);
    SetAttribute(setup, "orientation", pages.landscape ? "landscape" : "portrait");
    SetAttribute(setup, "scale", NumberText(pages.scale));
    // Old breaks go before the check for an empty list, so a sheet without page starts does not
    // keep the file's former ones.
    if (const Node old = Child(root, "colBreaks")) root.remove_child(old);
    if (pages.pageStarts.empty()) return;
    Node breaks = EnsureChild(root, "colBreaks", kWorksheetOrder);
    for (const int col : pages.pageStarts) {
        Node brk = breaks.append_child("brk");
        // The id is the number of columns before the break, so a start of 3 is written unshifted
        // and column D opens the new page.
        SetAttribute(brk, "id", NumberText(col));
        SetAttribute(brk, "max", NumberText(model::kXlsxLimits.rows - 1));
        SetAttribute(brk, "man", "1");
    }
    SetCount(breaks);
    SetAttribute(breaks, "manualBreakCount", NumberText(pages.pageStarts.size()));
}

/// Removes what points at a part that is not written.
void DropDanglingElements(Node root, const Relationships& links) {
    std::set<std::string_view> ids;
    for (const Relationship& link : links) ids.insert(link.id);
    Prune(root, [&](Node node) {
        const auto id = RelationshipId(node);
        if (!id || ids.contains(id.value())) return true;
        node.remove_attribute(id);
        // The element stays if it still says something without the part: a page setup keeps its
        // orientation, and a hyperlink with a location still leads inside the workbook.
        return IsOneOf(LocalName(node), {"pageSetup", "controlPr", "objectPr"}) || node.attribute("location");
    });
}

/// Writes the sections that the model holds.
class CellWriter {
public:
    CellWriter(WriteContext& context, const model::Worksheet& sheet, const SheetExtras& extras,
               std::string& out)
        : context_(context), sheet_(sheet), extras_(extras), out_(out) {
        // Looked up once per sheet. The pointer leads into the context's map, which has to keep
        // the entry while cells are written.
        if (const auto found = context.headerTexts.find(&sheet); found != context.headerTexts.end())
            headers_ = &found->second;
    }

    void WriteColumns() {
        if (sheet_.columns.spans().empty()) return;
        out_ += "<cols>";
        for (const model::ColumnSpan& span : sheet_.columns.spans()) {
            out_ += "<col";
            // The model counts from zero and includes both ends: a span from 0 to 2 becomes min 1,
            // max 3.
            WriteNumber("min", span.first + 1);
            WriteNumber("max", span.last + 1);
            if (span.look.format) WriteNumber("style", context_.styles.formatIds[*span.look.format]);
            WriteLook(span.look, "width", "customWidth");
            out_ += "/>";
        }
        out_ += "</cols>";
    }

    void WriteRows() {
        std::size_t count = 0;
        // One extra per row stands for the row's own tags: 10 rows of 9 cells count as 100, which
        // reserves 4400 bytes.
        for (const model::Row& row : sheet_.grid.rows()) count += row.cells.size() + 1;
        out_.reserve(out_.size() + count * kUsualCellBytes);
        out_ += "<sheetData>";
        for (const model::Row& row : sheet_.grid.rows()) {
            const std::string number = NumberText(row.index + 1);
            out_.append("<row r=\"").append(number).append("\"");
            // Without customFormat, the format id of a row is not applied.
            if (row.look.format) {
                WriteNumber("s", context_.styles.formatIds[*row.look.format]);
                WriteFlag("customFormat", true);
            }
            WriteLook(row.look, "ht", "customHeight");
            out_ += '>';
            for (const Cell& cell : row.cells) WriteCell(row.index, number, cell);
            out_ += "</row>";
        }
        out_ += "</sheetData>";
    }

    void WriteMerges() {
        const std::vector<Range> merges = sheet_.merges.All();
        if (merges.empty()) return;
        out_ += fmt::format(R"(<mergeCells count="{}">)", merges.size());
        for (const Range& merge : merges)
            out_.append("<mergeCell ref=\"").append(model::RangeText(merge)).append("\"/>");
        out_ += "</mergeCells>";
    }

private:
    void WriteNumber(std::string_view name, auto number) {
        out_.append(" ").append(name).append("=\"");
        AppendNumber(out_, number);
        out_ += '"';
    }

    void WriteFlag(std::string_view name, bool set) {
        if (set) WriteNumber(name, 1);
    }

    void WriteLook(const model::LineLook& look, std::string_view size, std::string_view custom) {
        if (look.size) WriteNumber(size, *look.size);
        WriteFlag(custom, look.customSize);
        WriteFlag("hidden", look.hidden);
        if (look.outlineLevel > 0) WriteNumber("outlineLevel", int{look.outlineLevel});
        WriteFlag("collapsed", look.collapsed);
        for (const auto& [name, flag] : kLineFlags) WriteFlag(name, look.codecFlags & flag);
    }

    // Null for a cell that has a formula makes WriteCell save its stored result as a plain value.
    const model::Formula* WritableFormula(const Cell& cell) const {
        const model::Formula* formula = sheet_.FormulaOf(cell);
        // A copy of a sheet has no tables, and its formulas would mean those of the original.
        const bool leftBehind = formula && model::UsesAnyName(formula->text, extras_.tablesLeftBehind);
        return leftBehind ? nullptr : formula;
    }

    void WriteCell(int row, std::string_view rowNumber, const Cell& cell) {
        out_ += "<c r=\"";
        model::AppendColumnName(out_, cell.col);
        out_.append(rowNumber).push_back('"');
        if (const model::FormatId format = context_.styles.formatIds[cell.format]) WriteNumber("s", format);
        // The cell has to say exactly what the table calls its column, so this text replaces value
        // and formula alike. Being inline, it is not counted by SharedStrings.
        if (const std::string* header = HeaderText(row, cell)) {
            out_ += Trimmed(*header) == *header ? R"( t="inlineStr"><is><t>)"
                                                : R"( t="inlineStr"><is><t xml:space="preserve">)";
            AppendText(out_, *header);
            out_ += "</t></is></c>";
            return;
        }
        const model::Formula* formula = WritableFormula(cell);
        // The text of a formula's result stands in the cell itself, while a plain text is an index
        // into the shared strings. WriteValue has to make the same choice, so it is told whether a
        // formula was written.
        if (cell.type == CellType::String) out_ += formula ? R"( t="str")" : R"( t="s")";
        if (cell.type == CellType::Boolean) out_ += R"( t="b")";
        // The runs go into the start tag unescaped, so for an error they have to be empty or
        // complete attributes with a leading blank.
        if (cell.type == CellType::Error)
            out_.append(R"( t="e")").append(context_.book.strings.Runs(cell.text));
        if (formula) out_ += formula->options;
        if (cell.type == CellType::Blank && !formula) {
            out_ += "/>";
            return;
        }
        out_ += '>';
        if (formula) WriteFormula(*formula);
        if (cell.type != CellType::Blank) WriteValue(cell, formula != nullptr);
        out_ += "</c>";
    }

    /// The name of a table's column that its header cell is to say in place of its own text.
    const std::string* HeaderText(int row, const Cell& cell) const {
        if (!headers_) return nullptr;
        const auto found = headers_->find({row, static_cast<int>(cell.col)});
        return found != headers_->end() ? &found->second : nullptr;
    }

    void WriteFormula(const model::Formula& formula) {
        out_ += "<f";
        if (formula.array) {
            AppendAttribute(out_, "t", "array");
            AppendAttribute(out_, "ref", model::RangeText(*formula.array));
        }
        out_.append(formula.encoded).push_back('>');
        AppendText(out_, FollowTables(formula.text, context_));
        out_ += "</f>";
    }

    void WriteValue(const Cell& cell, bool isResult) {
        if (cell.type == CellType::Error || (cell.type == CellType::String && isResult)) {
            const std::string_view text = context_.book.strings[cell.text];
            out_ += Trimmed(text) == text ? "<v>" : R"(<v xml:space="preserve">)";
            AppendText(out_, text);
        } else if (cell.type == CellType::String) {
            // Appending gives back out_, so the tag precedes the number. IndexOf also counts the
            // use, so it is called once per cell written.
            AppendNumber(out_ += "<v>", context_.strings.IndexOf(cell.text));
        } else {
            AppendNumber(out_ += "<v>", cell.number);
        }
        out_ += "</v>";
    }

    WriteContext& context_;
    const model::Worksheet& sheet_;
    const SheetExtras& extras_;
    std::string& out_;
    const HeaderTexts* headers_ = nullptr;
};

}  // namespace

// Numbers texts in the order of first use: ids 7, 3, 7 give 0, 1, 0, with three uses and two
// entries. The indexes are sized once in the constructor, so an id added to the string table later
// would be out of range.
std::uint32_t SharedStrings::IndexOf(model::TextId id) {
    ++uses_;
    if (indexes_[id] == kUnused) {
        indexes_[id] = static_cast<std::uint32_t>(used_.size());
        used_.push_back(id);
    }
    return indexes_[id];
}

std::string SharedStrings::PartXml(const Dialect& dialect) const {
    std::string xml = fmt::format(R"({}<sst xmlns="{}" count="{}" uniqueCount="{}">)", kXmlDeclaration,
                                  dialect.main, uses_, used_.size());
    for (const model::TextId id : used_) {
        if (const std::string_view runs = strings_.Runs(id); !runs.empty()) {
            xml.append("<si>").append(runs).append("</si>");
            continue;
        }
        const std::string_view text = strings_[id];
        // A line break inside the text asks for the attribute as well, not just blanks at its
        // ends.
        const bool spaced = Trimmed(text).size() != text.size() || text.find('\n') != std::string_view::npos;
        xml += spaced ? R"(<si><t xml:space="preserve">)" : "<si><t>";
        AppendText(xml, text);
        xml += "</t></si>";
    }
    xml += "</sst>";
    return xml;
}

std::string FollowTables(std::string_view formula, const WriteContext& context) {
    std::string text = model::BreakNames(formula, context.retiredTables).value_or(std::string(formula));
    // The text is moved from just when FollowColumns gives no result, and by then it has been
    // read.
    return model::FollowColumns(text, context.columnChanges).value_or(std::move(text));
}

std::string WriteSheet(WriteContext& context, const model::Worksheet& sheet, const SheetExtras& extras,
                       const Relationships& links) {
    // Works on a copy, since the edits below must not reach the tree kept in the extras.
    const Tree tree = extras.tree.document_element()
                          ? CopyOf(extras.tree)
                          : TreeOf(fmt::format(kNewSheet, context.dialect.main, sheet.defaultRowHeight));
    const Node root = tree.document_element();
    DropDanglingElements(root, links);
    // Compared by address, so the sheet has to be the very object that the book holds.
    SetSelected(root, &sheet == context.book.sheets[context.book.activeSheet].get());
    if (!sheet.hasCells) return PartXml(tree);

    if (sheet.footerMargin) SetFooter(root, sheet.footer, *sheet.footerMargin);
    if (sheet.printFit) SetPrintFit(root, *sheet.printFit);
    if (sheet.printPages) SetPrintPages(root, *sheet.printPages);
    // An empty grid has no bounds, so a default Range stands in for them.
    SetAttribute(EnsureChild(root, "dimension", kWorksheetOrder), "ref",
                 model::RangeText(sheet.grid.bounds().value_or(Range{})));
    // These three mark where the streamed sections go. EnsureChild puts them in the order that the
    // format demands, and the loop below recognises them by node. With nothing to write,
    // WriteColumns and WriteMerges emit nothing, so the marker leaves no empty element behind.
    const Node columns = EnsureChild(root, "cols", kWorksheetOrder);
    const Node rows = EnsureChild(root, "sheetData", kWorksheetOrder);
    const Node merges = EnsureChild(root, "mergeCells", kWorksheetOrder);

    std::string xml = fmt::format("{}<{}", kXmlDeclaration, root.name());
    // Namespace declarations are among these attributes, and the sections copied from the tree
    // rely on them.
    for (const auto attribute : root.attributes()) AppendAttribute(xml, attribute.name(), attribute.value());
    xml += '>';
    CellWriter cells(context, sheet, extras, xml);
    for (const Node section : root) {
        if (section == columns) {
            cells.WriteColumns();
        } else if (section == rows) {
            cells.WriteRows();
        } else if (section == merges) {
            cells.WriteMerges();
        } else {
            AppendXml(xml, section);
        }
    }
    xml.append("</").append(root.name()).append(">");
    return xml;
}

}  // namespace ledgerbridge::spreadsheet::xlsx

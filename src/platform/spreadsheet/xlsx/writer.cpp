/*
 * Puts a workbook together as an xlsx package, on top of what was carried over from a loaded file.
 * BookWriter copies the carried workbook tree, or starts an empty one, and Write then adds tables,
 * sheets, names and views to it. The steps share context_: the tables settle which names and
 * columns changed, and sheets and defined names are written by that. Each new book part also
 * enters links_, so the workbook part itself can only be added after them.
 */
#include <fmt/format.h>

#include <map>
#include <set>

#include "platform/spreadsheet/xlsx/codec.h"
#include "platform/spreadsheet/xlsx/extras.h"
#include "platform/spreadsheet/xlsx/package_writer.h"
#include "platform/spreadsheet/xlsx/sheet_writer.h"
#include "platform/spreadsheet/xlsx/style_sheet.h"
#include "platform/spreadsheet/xlsx/tables.h"

namespace ledgerbridge::spreadsheet::xlsx {
namespace {

/// The extras of a book or sheet, or empty ones when it is new.
template <class Extras>
const Extras& ExtrasOf(const auto& owner) {
    // One static object, so that the reference outlives the call. The cast is unchecked: a book
    // has to hold BookExtras and a sheet SheetExtras.
    static const Extras kNone;
    return owner.extras ? static_cast<const Extras&>(*owner.extras) : kNone;
}

/// The relationships of one part, to which more are added under free ids.
class LinkList {
public:
    explicit LinkList(Relationships links) : links_(std::move(links)) {
        for (const Relationship& link : links_) ids_.insert(link.id);
    }

    // With rId1 and rId3 present, the first call gives rId2 and the next rId4. New ids need not
    // enter ids_, because number_ only rises.
    std::string Add(std::string type, std::string target) {
        std::string id;
        do {
            id = fmt::format("rId{}", ++number_);
        } while (ids_.contains(id));
        links_.push_back({id, std::move(type), std::move(target)});
        return id;
    }

    const Relationships& links() const { return links_; }

private:
    Relationships links_;
    std::set<std::string> ids_;
    int number_ = 0;
};

// Good for a single Write, which fills the tree, the links and the context as it goes. It keeps a
// reference to the book, which must outlive it.
class BookWriter {
public:
    // Members are initialised in the order of their declaration, and later ones read earlier ones:
    // context_ needs dialect_, package_ needs carried_, and root_ points into tree_. The context
    // starts with the tables and columns that ReshapeTable recorded as lost.
    explicit BookWriter(const model::Workbook& book)
        : book_(book),
          extras_(ExtrasOf<BookExtras>(book)),
          carried_(extras_.carried->package),
          dialect_(*extras_.dialect),
          context_{book,
                   dialect_,
                   model::FoldedStyles(book.styles),
                   SharedStrings(book.strings),
                   extras_.carried->retiredTables,
                   extras_.carried->removedColumns},
          package_(carried_),
          links_(extras_.relationships),
          tree_(extras_.workbook.document_element()
                    ? CopyOf(extras_.workbook)
                    : TreeOf(fmt::format(R"(<workbook xmlns="{}"/>)", dialect_.main))),
          root_(tree_.document_element()) {}

    std::optional<std::string> Write() {
        // The styles can be refused, so they come first, before any part is added.
        auto styles = WriteStyles(extras_.styles, book_.styles, context_.styles, dialect_);
        if (!styles) return std::nullopt;
        WriteTables();
        WriteSheets();
        AddBookPart("styles", std::move(*styles));
        AddBookPart("sharedStrings", context_.strings.PartXml(dialect_));
        WriteNames();
        WriteViews();
        // Makes Excel calculate everything on opening; a book without formulas is spared the
        // setting.
        if (book_.needsRecalculation && HasFormulas()) SetAttribute(Section("calcPr"), "fullCalcOnLoad", "1");
        // Only here are tree_ and links_ complete; a relationship added later would be missing
        // from the part.
        package_.Add(extras_.partName, extras_.contentType, PartXml(tree_), links_.links());
        for (const std::string& picture : extras_.loosePictures) package_.Keep(picture);
        LinkList packageLinks(extras_.packageRelationships);
        packageLinks.Add(dialect_.RelationshipType("officeDocument"), extras_.partName);
        return package_.Finish(packageLinks.links());
    }

private:
    Node Section(const char* name) { return EnsureChild(root_, name, kWorkbookOrder); }

    bool HasFormulas() const {
        return std::ranges::any_of(book_.sheets, [](const auto& sheet) { return !sheet->formulas.empty(); });
    }

    /// A name below the workbook's folder that no other part has; numbered when it must be.
    std::string FreeName(std::string_view relative, int& next) const {
        // A `next` of 0 tries the bare name first, as for styles.xml; any other value asks for a
        // numbered one at once. The workbook's own name is compared separately, since it counts as
        // taken even when carried_ has no such part.
        const std::string wanted = std::string(FolderOf(extras_.partName)).append(relative);
        std::string name = next == 0 ? wanted : carried_.FreeName(wanted, next);
        while (carried_.Find(name) || PartKey(name) == PartKey(extras_.partName))
            name = carried_.FreeName(wanted, next);
        return name;
    }

    void AddBookPart(const std::string& kind, std::string xml) {
        int unnumbered = 0;
        const std::string name = FreeName(kind + ".xml", unnumbered);
        package_.Add(name, ContentTypeOf(kind), std::move(xml));
        links_.Add(dialect_.RelationshipType(kind), name);
    }

    /// Before the sheets, whose formulas depend on what becomes of the tables.
    void WriteTables() {
        // Two passes, since a column formula in one table may name another: all tables must have
        // been checked against their cells before any formula is followed.
        std::map<std::string, Tree> tables;
        std::set<std::string> seen;
        for (const auto& sheet : book_.sheets) {
            for (const Relationship& link : ExtrasOf<SheetExtras>(*sheet).relationships) {
                if (link.Kind() != "table" || link.mode != Relationship::Mode::Part) continue;
                // A part linked more than once is matched against the first sheet that links it.
                if (!seen.insert(link.target).second) continue;
                auto table =
                    TableForCells(carried_.RootOf(link.target), *sheet, book_.strings, context_.retiredTables,
                                  context_.columnChanges, context_.headerTexts[sheet.get()]);
                // A refused table stays out of `tables` and so out of tableParts_, by which
                // WriteSheetPart drops the links to it.
                if (table) tables.emplace(link.target, std::move(*table));
            }
        }
        for (const auto& [name, table] : tables) {
            FollowInColumnFormulas(table.document_element(), context_.retiredTables, context_.columnChanges);
            package_.Add(name, ContentTypeOf("table"), PartXml(table), carried_.Find(name)->relationships);
            tableParts_.insert(name);
        }
    }

    void WriteSheets() {
        // An id of 0 marks a sheet that has none yet, so 0 counts as taken. With 1 and 3 in use,
        // two new sheets get 2 and 4.
        std::set<std::uint32_t> ids{0};
        for (const auto& sheet : book_.sheets) ids.insert(ExtrasOf<SheetExtras>(*sheet).id);
        std::uint32_t freeId = 0;
        Node list = Section("sheets");
        if (std::string_view(root_.attribute("xmlns:r").value()) != dialect_.relationships) {
            // The r:id attributes below need this prefix. Where the root binds it to another
            // namespace, only the sheet list is rebound, and the rest of the tree keeps its
            // meaning.
            SetAttribute(root_.attribute("xmlns:r") ? list : root_, "xmlns:r", dialect_.relationships);
        }
        for (const auto& sheet : book_.sheets) {
            const auto& extras = ExtrasOf<SheetExtras>(*sheet);
            while (extras.id == 0 && !ids.insert(freeId).second) ++freeId;
            const Node entry = list.append_child("sheet");
            SetAttribute(entry, "name", EncodeText(sheet->name));
            SetAttribute(entry, "sheetId", NumberText(extras.id != 0 ? extras.id : freeId));
            if (sheet->visibility != model::Visibility::Visible) {
                SetAttribute(entry, "state",
                             sheet->visibility == model::Visibility::Hidden ? "hidden" : "veryHidden");
            }
            // A sheet with neither cells nor a carried tree is listed with an empty r:id and gets
            // no part.
            const bool isModule = !sheet->hasCells && !extras.tree.document_element();
            SetAttribute(entry, "r:id", isModule ? "" : WriteSheetPart(*sheet, extras));
            // Kept in sheet order, so that WriteViews can look up an id by the sheet's place.
            sheetIds_.push_back(entry.attribute("sheetId").value());
        }
    }

    /// Gives the id of the relationship to it.
    std::string WriteSheetPart(const model::Worksheet& sheet, const SheetExtras& extras) {
        Relationships links = extras.relationships;
        std::erase_if(links, [&](const Relationship& link) {
            return link.Kind() == "table" && !tableParts_.contains(link.target);
        });
        // No carried relationship type means an ordinary worksheet; any other sheet keeps its own
        // relationship and content types.
        const bool plain = extras.relationshipType.empty();
        const std::string name =
            FreeName(plain ? "worksheets/sheet.xml" : "chartsheets/sheet.xml", sheetNumber_);
        package_.Add(name, plain ? ContentTypeOf("worksheet") : extras.contentType,
                     WriteSheet(context_, sheet, extras, links), links);
        return links_.Add(plain ? dialect_.RelationshipType("worksheet") : extras.relationshipType, name);
    }

    void WriteNames() {
        std::string xml;
        for (const model::DefinedName& name : book_.names) {
            xml += "<definedName";
            AppendAttribute(xml, "name", EncodeText(name.name));
            if (name.sheet) AppendAttribute(xml, "localSheetId", NumberText(*name.sheet));
            if (name.hidden) AppendAttribute(xml, "hidden", "1");
            // The options go in unescaped, so they must already be well-formed attribute text.
            xml.append(name.formula.options).push_back('>');
            AppendText(xml, FollowTables(name.formula.text, context_));
            xml += "</definedName>";
        }
        // The fragment is parsed into the tree; without names no empty element is made.
        if (!xml.empty()) Section("definedNames").append_buffer(xml.data(), xml.size());
    }

    void WriteViews() {
        Node views = Section("bookViews");
        if (!views.first_child()) views.append_child("workbookView");
        for (Node view : views) {
            SetAttribute(view, "activeTab", NumberText(book_.activeSheet));
            // With sheet 2 active, a firstSheet of 4 is dropped and the tabs start from the first
            // again, while a 1 stays.
            if (view.attribute("firstSheet").as_int() > book_.activeSheet)
                view.remove_attribute("firstSheet");
        }
        const std::set<std::string> ids(sheetIds_.begin(), sheetIds_.end());
        // Custom views name their sheet by id, not by place. One whose sheet is gone is pointed at
        // the active sheet, so WriteSheets must have run.
        for (const Node view : root_.child("customWorkbookViews")) {
            if (!ids.contains(view.attribute("activeSheetId").value())) {
                SetAttribute(view, "activeSheetId", sheetIds_[book_.activeSheet]);
            }
        }
    }

    const model::Workbook& book_;
    const BookExtras& extras_;
    Package& carried_;
    const Dialect& dialect_;
    WriteContext context_;
    PackageWriter package_;
    LinkList links_;
    Tree tree_;
    Node root_;
    std::set<std::string> tableParts_;
    std::vector<std::string> sheetIds_;
    // Starts at 1 rather than 0, so that FreeName numbers the first sheet too. Worksheets and
    // chart sheets share it.
    int sheetNumber_ = 1;
};

}  // namespace

std::optional<std::string> Write(const model::Workbook& book) {
    return BookWriter(book).Write();
}

}  // namespace ledgerbridge::spreadsheet::xlsx

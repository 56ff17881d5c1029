/*
 * Turns the bytes of a file into a `model::Workbook`, with what the model does not hold kept in
 * extras. The workbook part comes first, then styles and shared strings, which the cells refer to
 * by index, then the sheets, then the defined names, whose owners are checked against the sheets.
 * What remains is carried over last, once it is known which parts the model took. One budget is
 * charged throughout, and a `Damaged` thrown at any step ends the reading and becomes an empty
 * result.
 */
#include <map>
#include <set>

#include "platform/spreadsheet/xlsx/codec.h"
#include "platform/spreadsheet/xlsx/extras.h"
#include "platform/spreadsheet/xlsx/sheet_reader.h"
#include "platform/spreadsheet/xlsx/style_sheet.h"
#include "platform/spreadsheet/xlsx/text_reader.h"

namespace ledgerbridge::spreadsheet::xlsx {
namespace {

/// Removes the relationships of one kind, and gives the part of the first.
std::optional<std::string> TakePart(Relationships& links, std::string_view kind) {
    std::optional<std::string> name;
    // Every link of the kind goes, external ones too, but only the first that leads to a part
    // gives the name.
    std::erase_if(links, [&](const Relationship& link) {
        if (link.Kind() != kind) return false;
        if (!name && link.mode == Relationship::Mode::Part) name = link.target;
        return true;
    });
    return name;
}

// A missing or unknown state counts as visible.
model::Visibility VisibilityOf(std::string_view state) {
    if (state == "hidden") return model::Visibility::Hidden;
    return state == "veryHidden" ? model::Visibility::VeryHidden : model::Visibility::Visible;
}

class BookReader {
public:
    explicit BookReader(std::string_view file) : package_(file, budget_) {}

    model::Workbook Read() {
        // A handle into the tree that `extras_` owns: what is removed through it below is gone
        // from the kept workbook as well.
        Node root = ReadWorkbookPart();
        ReadStylesAndStrings();
        context_.datesFrom1904 = root.child("workbookPr").attribute("date1904").as_bool();
        ReadSheets(root.child("sheets"));
        for (const Node name : root.child("definedNames").children("definedName")) ReadName(name);
        // The model holds the sheets and names now. The emptied "sheets" element stays in its
        // place, while "definedNames" goes altogether.
        root.child("sheets").remove_children();
        root.remove_child("definedNames");
        book_.activeSheet =
            NumberAttribute<int>(root.child("bookViews").first_child(), "activeTab").value_or(0);
        CarryTheRest();
        book_.extras = std::move(extras_);
        return std::move(book_);
    }

private:
    Node ReadWorkbookPart() {
        extras_->packageRelationships = package_.RelationshipsOf("");
        // Without such a relationship, the name that a fresh `BookExtras` has is tried.
        extras_->partName =
            TakePart(extras_->packageRelationships, "officeDocument").value_or(extras_->partName);
        // Asked before the part is parsed, since a binary workbook holds no XML and deserves its
        // own message.
        if (ExtensionOf(PartKey(extras_->partName)) == "bin")
            throw Damaged("it is an .xlsb workbook, which is not read", LoadFault::Unsupported);
        if (!package_.Has(extras_->partName))
            throw Damaged("its package holds no workbook", LoadFault::Unsupported);
        extras_->workbook = package_.ReadTree(extras_->partName);
        extras_->relationships = package_.RelationshipsOf(extras_->partName);
        // Templates and books with macros have types of their own.
        const std::string type = package_.ContentType(extras_->partName);
        // A general type such as "application/xml" fails this test, and the preset type stays.
        if (type.ends_with(".main+xml")) extras_->contentType = type;

        const Node root = extras_->workbook.document_element();
        if (LocalName(root) != "workbook")
            throw Damaged("its package holds no workbook, as another Office document would",
                          LoadFault::Unsupported);
        // With an unknown namespace the preset dialect stays, and the reading goes on.
        if (const Dialect* dialect = FindDialect(root.attribute("xmlns").value())) extras_->dialect = dialect;
        return root;
    }

    /// Some programs write the part but no relationship to it.
    std::optional<std::string> TakeBookPart(std::string_view kind) {
        if (auto name = TakePart(extras_->relationships, kind)) return name;
        // For "xl/workbook.xml" and the kind "styles" this is "xl/styles.xml".
        std::string usual = std::string(FolderOf(extras_->partName)).append(kind).append(".xml");
        if (package_.Has(usual)) return usual;
        return std::nullopt;
    }

    void ReadStylesAndStrings() {
        if (const auto name = TakeBookPart("styles")) extras_->styles = package_.ReadTree(*name);
        book_.styles = ReadStyles(extras_->styles, *extras_->dialect);
        if (const auto name = TakeBookPart("sharedStrings")) {
            SharedStringsReader strings(book_.strings, budget_);
            package_.Stream(*name, strings);
        }
        // Counted before any sheet is read, because cells add texts of their own to the same
        // table. With 10 shared strings, index 10 is refused even after such a text has been
        // added.
        context_.sharedStringCount = book_.strings.size();
    }

    void ReadSheets(Node list) {
        std::map<std::string, Relationship> links;
        // Of several links with the same id, the first counts.
        for (const Relationship& link : extras_->relationships) links.emplace(link.id, link);
        std::set<std::uint32_t> ids;
        for (const Node entry : list.children("sheet")) {
            auto sheet = std::make_unique<model::Worksheet>();
            sheet->name = DecodeText(entry.attribute("name").value());
            if (sheet->name.empty()) throw Damaged("a sheet has no name");
            sheet->visibility = VisibilityOf(entry.attribute("state").value());

            auto extras = std::make_unique<SheetExtras>();
            budget_.Hold(sizeof *sheet + sizeof *extras);
            extras->carried = extras_->carried;
            const auto id = NumberAttribute<std::uint32_t>(entry, "sheetId").value_or(0);
            // Of the ids 1, 2, 2 the third sheet keeps the preset id. An unreadable id counts as
            // 0, so only the first such sheet can get it.
            if (ids.insert(id).second) extras->id = id;
            const std::string linkId = RelationshipId(entry).value();
            if (const auto link = links.find(linkId); link != links.end()) {
                ReadSheetPart(link->second, *sheet, *extras);
            } else if (linkId.empty() && sheet->visibility == model::Visibility::VeryHidden) {
                // Only a very hidden sheet may come without a link; a link that leads nowhere is
                // damage in any sheet.
                sheet->hasCells = false;
            } else {
                throw Damaged("a sheet is missing");
            }
            // Points into the object on the heap, so it stays valid when the pointers to the
            // extras and the sheet are moved below.
            sheetLinks_.push_back(&extras->relationships);
            sheet->extras = std::move(extras);
            book_.sheets.push_back(std::move(sheet));
        }
        if (book_.sheets.empty()) throw Damaged("no sheets");
    }

    void ReadSheetPart(const Relationship& link, model::Worksheet& sheet, SheetExtras& extras) {
        extras.tree = ReadSheet(context_, link.target, sheet);
        extras.relationships = package_.RelationshipsOf(link.target);
        // Only the other kinds, such as chart sheets, have their types noted.
        if (LocalName(extras.tree.document_element()) == "worksheet") return;
        extras.relationshipType = link.type;
        extras.contentType = package_.ContentType(link.target);
        budget_.Hold(extras.relationshipType.size() + extras.contentType.size());
    }

    /// The model's `options` holds the attributes that are only written back.
    void ReadName(Node entry) {
        model::DefinedName name{.formula = {.text = DecodeText(entry.text().get())}};
        for (const auto attribute : entry.attributes()) {
            const std::string_view key = attribute.name();
            if (key == "name") {
                name.name = DecodeText(attribute.value());
            } else if (key == "localSheetId") {
                // An unreadable number becomes -1, which fails the owner check below. The name is
                // then dropped instead of passing for one of the whole book.
                name.sheet = ParseNumber<int>(attribute.value()).value_or(-1);
            } else if (key == "hidden") {
                // Attributes with a prefix are left out, and so are declarations such as
                // "xmlns:x".
                name.hidden = attribute.as_bool();
            } else if (key.find(':') == std::string_view::npos) {
                AppendAttribute(name.formula.options, key, attribute.value());
            }
        }
        budget_.Hold(8 * name.formula.text.size());
        // With three sheets the owners 0 to 2 pass; a name without an owner belongs to the book.
        // The sheets must therefore be read before the names.
        const bool hasOwner = !name.sheet || (*name.sheet >= 0 && *name.sheet < std::ssize(book_.sheets));
        if (hasOwner && !name.name.empty()) book_.names.push_back(std::move(name));
    }

    // Must follow all other reading, as `Carry` drops the links to parts that were streamed or
    // read as a tree by then. The names that `TakePart` gives are not used here: removing the
    // links is enough to keep `Carry` from following them.
    void CarryTheRest() {
        // Excel rebuilds the calculation chain, but repairs a stale one. A signature fits no other bytes, and
        // a sheet that the book does not list has lost its texts.
        for (const char* kind : {"calcChain", "worksheet"}) TakePart(extras_->relationships, kind);
        TakePart(extras_->packageRelationships, "origin");
        Package& carried = extras_->carried->package;
        package_.Carry(extras_->packageRelationships, carried);
        package_.Carry(extras_->relationships, carried);
        for (Relationships* links : sheetLinks_) package_.Carry(*links, carried);
        extras_->loosePictures = package_.CarryLoosePictures(carried);
    }

    // The order of these members matters: the package is built with the budget, and the context
    // refers to the budget, the package and the book.
    Budget budget_;
    PackageReader package_;
    model::Workbook book_;
    ReadContext context_{package_, budget_, book_};
    std::unique_ptr<BookExtras> extras_ = std::make_unique<BookExtras>();
    std::vector<Relationships*> sheetLinks_;
};

}  // namespace

// Only `Damaged` is turned into a failure, which the caller may decline with null; other
// exceptions pass through.
std::optional<model::Workbook> Read(std::string_view file, LoadFailure* failure) {
    try {
        return BookReader(file).Read();
    } catch (const Damaged& error) {
        if (failure) *failure = {error.fault(), error.what()};
        return std::nullopt;
    }
}

}  // namespace ledgerbridge::spreadsheet::xlsx

/*
 * Makes what a file holds beyond the model follow a sheet edit, and copies it when a sheet is
 * copied. The sheet's Follow first settles its tables, then edits its own tree, then walks the
 * parts it links to; the book's Follow handles pivot caches and the document properties. Both work
 * on the one package in `carried`, so a part changed here is changed for each holder, and a
 * changed part is marked as edited so that its tree replaces its bytes.
 */
#include "platform/spreadsheet/xlsx/extras.h"

#include <set>

#include "platform/spreadsheet/xlsx/follower.h"
#include "platform/spreadsheet/xlsx/tables.h"

namespace ledgerbridge::spreadsheet::xlsx {

using model::Home;
using model::SheetEdit;

namespace {

/// The kinds of a sheet's parts that hold positions or references.
bool RefersToCells(const Relationship& link) {
    return link.mode == Relationship::Mode::Part &&
           IsOneOf(link.Kind(), {"chart", "chartEx", "comments", "ctrlProp", "drawing", "pivotTable", "table",
                                 "tableSingleCells", "threadedComment", "vmlDrawing"});
}

/// The kinds of a sheet's parts whose names or ids must be unique in the book.
bool IsUnique(const Relationship& link) {
    return IsOneOf(link.Kind(),
                   {"pivotTable", "slicer", "table", "tableSingleCells", "threadedComment", "timeline"});
}

void FollowInPart(Package& package, const std::string& name, const SheetEdit& edit, Home home) {
    // The root is null for a part that is missing or no sound XML; such a part keeps its bytes
    // untouched.
    const Node root = package.RootOf(name);
    if (root && FollowInTree(root, edit, home)) package.Find(name)->edited = true;
}

void FollowInLinkedParts(Package& package, Relationships& links, const SheetEdit& edit, Home home) {
    // A part may be reached by two paths, or point back at one already visited. Following the edit
    // twice would move its cells twice: with two rows inserted, row 5 would end up at 9 instead of
    // 7.
    std::set<std::string> seen;
    for (std::vector<Relationships*> pending{&links}; !pending.empty();) {
        Relationships& next = *pending.back();
        pending.pop_back();
        for (Relationship& link : next) {
            if (link.mode == Relationship::Mode::Fragment) {
                // The "#" is no part of the reference, so it is cut off before and put back after.
                if (const auto place = model::FollowEdit(link.target.substr(1), home, edit))
                    link.target = '#' + place->text;
            }
            if (!RefersToCells(link) || !seen.insert(link.target).second) continue;
            FollowInPart(package, link.target, edit, home);
            pending.push_back(&package.Find(link.target)->relationships);
        }
    }
}

/// The document properties repeat the names of the sheets. The list is optional, and Excel makes a new one.
void DropSheetTitles(Package& package, const Relationships& packageLinks) {
    for (const Relationship& link : packageLinks) {
        if (!IsOneOf(link.Kind(), {"extended-properties", "extendedProperties"})) continue;
        Node root = package.RootOf(link.target);
        for (const char* list : {"HeadingPairs", "TitlesOfParts"}) {
            // Removing a null child fails, so a part without these lists is not marked as edited.
            if (root.remove_child(Child(root, list))) package.Find(link.target)->edited = true;
        }
    }
}

}  // namespace

void SheetExtras::Follow(const SheetEdit& edit, Home home) {
    if (home == Home::EditedSheet && edit.kind != SheetEdit::Kind::Rename) {
        // A table that does not survive the edit loses its link here, before the walk below, which
        // then no longer reaches it.
        std::erase_if(relationships, [&](const Relationship& link) {
            return link.Kind() == "table" && !ReshapeTable(*carried, link.target, edit);
        });
    }
    FollowInTree(tree.document_element(), edit, home);
    FollowInLinkedParts(carried->package, relationships, edit, home);
}

std::unique_ptr<model::Extras> SheetExtras::CopyForSheet() const {
    auto copy = std::make_unique<SheetExtras>();
    // The copy shares the package, so the duplicated parts land beside the originals. Its `id`
    // stays 0.
    copy->carried = carried;
    copy->tree = CopyOf(tree);
    copy->relationshipType = relationshipType;
    copy->contentType = contentType;
    copy->tablesLeftBehind = tablesLeftBehind;
    Node root = copy->tree.document_element();
    // These two identify the original sheet; the code name ties it to its macro module, so two
    // sheets must not share one.
    root.remove_attribute("xr:uid");
    root.child("sheetPr").remove_attribute("codeName");
    for (Relationship link : relationships) {
        // This comes before the next check, which skips tables along with the other unique parts.
        if (link.Kind() == "table")
            copy->tablesLeftBehind.insert(TableKey(carried->package.RootOf(link.target)));
        if (IsUnique(link)) continue;
        // Each sheet needs its own part, or an edit to one would move the cells in the other's
        // drawings too. The link keeps its id, so the references in the copied tree still resolve.
        if (link.mode == Relationship::Mode::Part) link.target = carried->package.Duplicate(link.target);
        copy->relationships.push_back(std::move(link));
    }
    return copy;
}

void BookExtras::Follow(const SheetEdit& edit, Home home) {
    // The change log of a shared workbook speaks of cells and sheets as they were.
    std::erase_if(relationships, [](const Relationship& link) {
        return IsOneOf(link.Kind(), {"revisionHeaders", "usernames"});
    });
    for (const Relationship& link : relationships) {
        if (link.Kind() == "pivotCacheDefinition") FollowInPart(carried->package, link.target, edit, home);
    }
    // A shift changes no sheet's name, so the titles still hold.
    if (edit.kind != SheetEdit::Kind::Shift) DropSheetTitles(carried->package, packageRelationships);
}

}  // namespace ledgerbridge::spreadsheet::xlsx

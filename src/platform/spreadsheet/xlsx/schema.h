#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// Facts of the Office Open XML format.

namespace ledgerbridge::spreadsheet::xlsx {

/// The format has two sets of namespaces. A book is saved in the one it came in.
struct Dialect {
    const char* main;
    const char* relationships;

    std::string RelationshipType(std::string_view kind) const {
        return std::string(relationships).append("/").append(kind);
    }
};

inline constexpr Dialect kTransitional{"http://schemas.openxmlformats.org/spreadsheetml/2006/main",
                                       "http://schemas.openxmlformats.org/officeDocument/2006/relationships"};
inline constexpr Dialect kStrict{"http://purl.oclc.org/ooxml/spreadsheetml/main",
                                 "http://purl.oclc.org/ooxml/officeDocument/relationships"};

/// Null unless `space` is a spreadsheet namespace.
inline const Dialect* FindDialect(std::string_view space) {
    return space == kTransitional.main ? &kTransitional : space == kStrict.main ? &kStrict : nullptr;
}

/// The content type of a part such as "worksheet" or "styles".
inline std::string ContentTypeOf(std::string_view kind) {
    return std::string("application/vnd.openxmlformats-officedocument.spreadsheetml.")
        .append(kind)
        .append("+xml");
}

inline constexpr std::string_view kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

/// Attributes of rows and columns that the model keeps in `LineLook::codecFlags`.
inline constexpr std::pair<std::string_view, std::uint16_t> kLineFlags[] = {
    {"thickTop", 1}, {"thickBot", 2}, {"ph", 4}, {"bestFit", 8}, {"phonetic", 16}};

// Excel refuses a part whose elements stand in any other order than these.

inline constexpr std::string_view kWorkbookOrder =
    " fileVersion fileSharing workbookPr mc:AlternateContent xr:revisionPtr workbookProtection bookViews"
    " sheets functionGroups externalReferences definedNames"
    " calcPr oleSize customWorkbookViews pivotCaches smartTagPr smartTagTypes webPublishing"
    " fileRecoveryPr webPublishObjects extLst ";

inline constexpr std::string_view kWorksheetOrder =
    " sheetPr dimension sheetViews sheetFormatPr cols sheetData sheetCalcPr sheetProtection protectedRanges"
    " scenarios autoFilter sortState dataConsolidate customSheetViews mergeCells phoneticPr"
    " conditionalFormatting dataValidations hyperlinks printOptions pageMargins pageSetup headerFooter"
    " rowBreaks colBreaks customProperties cellWatches ignoredErrors smartTags drawing legacyDrawing"
    " legacyDrawingHF drawingHF picture oleObjects controls webPublishItems tableParts extLst ";

inline constexpr std::string_view kHeaderFooterOrder =
    " oddHeader oddFooter evenHeader evenFooter firstHeader firstFooter ";

inline constexpr std::string_view kStyleSheetOrder =
    " numFmts fonts fills borders cellStyleXfs cellXfs cellStyles dxfs tableStyles colors extLst ";

inline constexpr std::string_view kFontOrder =
    " b i strike condense extend outline shadow u vertAlign sz color name family charset scheme ";

inline constexpr std::string_view kBorderOrder =
    " start left end right top bottom diagonal vertical horizontal ";

}  // namespace ledgerbridge::spreadsheet::xlsx

// The preparation notes (编制说明) are paragraphs in one column; "2、…" heads a section, "2.1 …" is an item.

#include <algorithm>

#include "platform/lattice/convert.h"
#include "platform/lattice/exception.h"
#include "platform/lattice/files.h"
#include "plugin/import/bill/import_quantity.h"

namespace ledgerbridge {
namespace {

using tablora::report::CReportCellManager;

// An index past the end gives false, so callers can probe ahead in a short or empty text without
// checking its length.
bool IsDigitAt(const CString& text, std::size_t at) {
    return at < text.GetLength() && text[at] >= L'0' && text[at] <= L'9';
}

bool IsHeading(const CString& text) {
    return IsDigitAt(text, 0) && text.Mid(1, 1) == L"、";
}

/// An item number such as "2.1" at the start of a paragraph's later line.
struct Marker {
    std::size_t position;
    /// 21 for "2.1".
    int value;
};

std::vector<Marker> FindMarkers(const CString& text) {
    std::vector<Marker> markers;
    for (std::size_t at = 1; at < text.GetLength(); ++at) {
        // The test of `at + 2` has to come before the read of `at + 1`, since it proves that this
        // index exists. Starting at 1 leaves a number that opens the paragraph to
        // RenumberParagraph.
        if (text[at - 1] == L'\n' && IsDigitAt(text, at) && IsDigitAt(text, at + 2) && text[at + 1] == L'.')
            markers.push_back({at, (text[at] - L'0') * 10 + (text[at + 2] - L'0')});
    }
    return markers;
}

void RenumberParagraph(CString& text, wchar_t number) {
    if (!IsDigitAt(text, 0)) return;
    // Sections have one digit; "110kV…" or "2026年…" opens with a figure that must stay.
    if (!IsDigitAt(text, 1)) text[0] = number;
    const std::vector<Marker> markers = FindMarkers(text);
    for (std::size_t i = 0; i < markers.size(); ++i) {
        if (i + 1 == markers.size() || markers[i + 1].value == markers[i].value + 1)
            text[markers[i].position] = number;
    }
}

}  // namespace

// A section runs from its heading to the row before the next one: in 12 rows with headings at 0, 4
// and 9, the ranges are 0-3, 4-8 and 9-11. Rows above the first heading belong to no section.
DescriptionSections CImportQuantity::FindDescriptionSections(CReportCellManager& cells) {
    DescriptionSections found;
    CString open;
    for (int row = 0; row < cells.getRecordCount(); ++row) {
        const CString& text = cells.getCellData(row, 0);
        if (!IsHeading(text)) continue;
        if (found.basis.IsEmpty() && text.Contains(L"设计依据")) found.basis = text;
        if (found.investment.IsEmpty() && text.Contains(L"工程投资")) found.investment = text;
        if (!open.IsEmpty()) found.sections[open].lastRow = row - 1;
        found.sections[text] = {.title = text, .firstRow = row};
        open = text;
    }
    // No later heading closes the last section, so the final row does. Without any heading, `open`
    // is still empty and this makes an entry with an empty title.
    if (cells.getRecordCount() > 0) found.sections[open].lastRow = cells.getRecordCount() - 1;
    return found;
}

void CImportQuantity::RenumberDescriptionItems(CReportCellManager& cells, const SectionMap& sections) {
    int count = 0;
    for (const auto& [title, section] : sections) {
        const wchar_t number = DataConvert::Long2Text(++count)[0];
        // Skips the entry with the empty title that a file without headings gets; its first row is
        // no heading to overwrite.
        if (!IsDigitAt(title, 0)) continue;
        cells.getCellData(section.firstRow, 0)[0] = number;
        RenumberSubItems(cells, section, number);
    }
}

void CImportQuantity::RenumberSubItems(CReportCellManager& cells, const SectionRange& section,
                                       wchar_t number) {
    for (int row = section.firstRow + 1; row <= section.lastRow; ++row)
        RenumberParagraph(cells.getCellData(row, 0), number);
}

// Takes the two sections out of the map first, so that numbering the rest closes the gap: when
// section 2 of 1 to 4 goes, 3 and 4 become 2 and 3.
void CImportQuantity::RemoveDescriptionSections(TextView file) {
    const tablora::report::CReportXmlLoadAdvisor advisor(file);
    CReportCellManager cells;
    if (!advisor.loadDataModal(cells)) return;

    auto [sections, basis, investment] = FindDescriptionSections(cells);
    std::vector<SectionRange> removed;
    for (const CString& title : {basis, investment}) {
        if (title.IsEmpty()) continue;
        // One heading may name both subjects; the second extract then finds nothing, and the
        // section is not deleted twice.
        if (const auto entry = sections.extract(title)) removed.push_back(entry.mapped());
    }
    // Must run before the rows are deleted, because the ranges hold row numbers of the full table.
    RenumberDescriptionItems(cells, sections);

    // From the bottom up, whatever the headings' numbers say, so that the other section's rows stay put.
    std::ranges::sort(removed, std::greater(), &SectionRange::firstRow);
    for (const SectionRange& section : removed) {
        for (int row = section.lastRow; row >= section.firstRow; --row) cells.deleteAt(row);
    }
    if (!advisor.saveDataModal(cells)) throw CCoreException(CLibToolkit::GetWin32LastError());
}

}  // namespace ledgerbridge

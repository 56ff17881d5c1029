/*
 * Answers the plug-in's two kinds of request: whether a caption heads the expected column, and
 * whether a workbook can be imported at all. Execute picks the check, and the arguments arrive in
 * a property set, objects among them as addresses. Commands borrow the spelling and the refusal
 * list of the service that created them, so refusals gather there, across commands, until
 * TakeRefusals empties the list.
 */
#include "host/services/special_deal.h"

#include <algorithm>

#include "api/property_set.h"
#include "platform/basewerk/toolkit.h"
#include "platform/lattice/format.h"
#include "platform/spreadsheet/workbooks.h"

namespace ledgerbridge::host {
namespace {

/// The object whose address a property carries, or null.
template <class T>
T* Addressed(const CPropertySet& properties, TextView name) {
    // The address travels as an integer property. T must be the type that was stored under this
    // name, since the cast neither converts nor checks.
    const PropertyItem* item = properties.Get(name, PropertyType::Integer);
    return item ? reinterpret_cast<T*>(item->integer) : nullptr;
}

bool HoldsNumber(const spreadsheet::Sheet& sheet, int row) {
    // The cell type decides: a "1" stored as text does not count as a number.
    return std::ranges::any_of(sheet.usedCols(row), [&](int col) {
        return sheet.cellType(row, col) == spreadsheet::CellType::Number;
    });
}

class SpecialDealCommand final : public ISpeDealCommand {
public:
    SpecialDealCommand(const CaptionSpelling& spelling, std::vector<HeaderRefusal>& refusals)
        : spelling_(spelling), refusals_(refusals) {}

    bool Execute(SpeDealRequest request, const CPropertySet& properties) override {
        return request == SpeDealRequest::MisplacedColumn ? CaptionIsInPlace(properties)
                                                          : BookIsImportable(properties);
    }

private:
    bool CaptionIsInPlace(const CPropertySet& properties) const {
        const auto* sheet = Addressed<spreadsheet::Sheet>(properties, property::kSheet);
        const PropertyItem* caption = properties.Get(property::kColName, PropertyType::Text);
        const PropertyItem* column = properties.Get(property::kColIndex, PropertyType::Double);
        // A missing argument or a column outside the sheet gives false without recording a
        // refusal. The test is made on the double, before the cast: with lastCol() 5, values from
        // 0 up to but not including 5 pass, and a NaN fails both comparisons.
        if (!sheet || !caption || !column || !(column->decimal >= 0 && column->decimal < sheet->lastCol())) {
            return false;
        }
        const CString wanted = spelling_.Canonical(caption->text);
        const int col = static_cast<int>(column->decimal);
        CString found;
        for (const int row : HeaderRows(*sheet)) {
            const CString text = spreadsheet::CellString(*sheet, row, col);
            if (!text.IsEmpty() && spelling_.Canonical(text) == wanted) return true;
            // Keeps the topmost text of the column, which the refusal quotes as the caption found.
            if (found.IsEmpty()) found = text;
        }
        refusals_.push_back({sheet->name(), Refusal(*sheet, col, found, caption->text)});
        return false;
    }

    /// The rows above the table: what follows its first number heads a later page.
    static std::vector<int> HeaderRows(const spreadsheet::Sheet& sheet) {
        std::vector<int> rows = HeaderCandidateRows(sheet);
        // Cuts at the first row with a number: of candidates 0, 1, 2 and 3 with a number in row 2,
        // rows 0 and 1 remain. Without any number all stay. The result is thus a leading part of
        // the candidates, which Searched relies on.
        rows.erase(std::ranges::find_if(rows, [&](int row) { return HoldsNumber(sheet, row); }), rows.end());
        return rows;
    }

    // Builds the message in three parts: what stands in the column, which rows were searched, and
    // where the wanted caption stands instead, if it is found.
    CString Refusal(const spreadsheet::Sheet& sheet, int col, const CString& found,
                    const CString& wanted) const {
        const CString column = spreadsheet::ColumnName(col);
        // A caption that differs only by a character that does not show would read as the one expected.
        const CString shownSheet = CCommToolkit::ShowInvisibleChars(sheet.name());
        CString refusal =
            found.IsEmpty()
                ? Format(L"Sheet \"{}\", column {}: no caption where \"{}\" is expected", shownSheet, column,
                         wanted)
                : Format(L"Sheet \"{}\", column {}: the caption is \"{}\" where \"{}\" is expected",
                         shownSheet, column, CCommToolkit::ShowInvisibleChars(found), wanted);
        refusal += Searched(sheet);
        // Also below the rows searched: a header that slipped under a number is found there.
        for (const int row : HeaderCandidateRows(sheet)) {
            for (const int other : sheet.usedCols(row)) {
                // Both sides are brought to their canonical spelling, so an alias of the wanted
                // caption is found as well. The first match ends the search, and its single cell
                // is given as a range.
                if (spelling_.Canonical(spreadsheet::CellString(sheet, row, other)) !=
                    spelling_.Canonical(wanted))
                    continue;
                return refusal + Format(L"; \"{}\" stands in {}", wanted,
                                        spreadsheet::RangeName({row, row, other, other}));
            }
        }
        return refusal;
    }

    /// Which rows were searched for the header, and why no others were.
    static CString Searched(const spreadsheet::Sheet& sheet) {
        const std::vector<int> candidates = HeaderCandidateRows(sheet);
        const std::vector<int> rows = HeaderRows(sheet);
        if (candidates.empty()) return {};
        // Candidates exist but none is left only when the very first one holds a number. Rows
        // count from 0 in the code and from 1 in messages, hence the + 1 here and below.
        if (rows.empty()) {
            return Format(L"; no row was searched for its header, as the first used row, {}, holds a number",
                          candidates.front() + 1);
        }
        const CString where =
            Format(L"; its header was looked for in rows {} to {}", rows.front() + 1, rows.back() + 1);
        // As rows is a leading part of candidates, its size is the index of the row that ended the
        // search: with four candidates and two rows kept, candidates[2] holds the number.
        return rows.size() < candidates.size()
                   ? where +
                         Format(L", above row {}, the first that holds a number", candidates[rows.size()] + 1)
                   : where;
    }

    static bool BookIsImportable(const CPropertySet& properties) {
        const auto* book = Addressed<spreadsheet::Book>(properties, property::kBook);
        const PropertyItem* style = properties.Get(property::kPrjStyle, PropertyType::Text);
        const bool hasSheets = book && book->sheetCount() > 0;
        // Both conditions must hold: at least one sheet, and a style text that names a known bill
        // style.
        if (hasSheets && style && TextTokdBillPrjStyleEnum(style->text) != BillStyle::None) return true;
        // The reason is written into the caller's own string, if one was passed. A missing style
        // property is reported like an unknown style.
        if (auto* error = Addressed<CString>(properties, property::kError)) {
            *error = hasSheets ? L"the bill style is unknown" : L"the workbook has no sheets";
        }
        return false;
    }

    const CaptionSpelling& spelling_;
    // Belongs to the service. The const methods can still append to it, because constness does not
    // extend to what a reference member refers to.
    std::vector<HeaderRefusal>& refusals_;
};

}  // namespace

std::unique_ptr<ISpeDealCommand> SpecialDealService::CreateCommand() {
    return std::make_unique<SpecialDealCommand>(spelling_, refusals_);
}

}  // namespace ledgerbridge::host

#include "host/services/special_deal.h"

#include <algorithm>

#include "api/property_set.h"
#include "platform/spreadsheet/workbooks.h"

namespace ledgerbridge::host {
namespace {

/// The object whose address a property carries, or null.
template <class T>
T* Addressed(const CPropertySet& properties, TextView name) {
    const PropertyItem* item = properties.Get(name, PropertyType::Integer);
    return item ? reinterpret_cast<T*>(item->integer) : nullptr;
}

bool HoldsNumber(const spreadsheet::Sheet& sheet, int row) {
    return std::ranges::any_of(sheet.usedCols(row), [&](int col) {
        return sheet.cellType(row, col) == spreadsheet::CellType::Number;
    });
}

class SpecialDealCommand final : public ISpeDealCommand {
public:
    explicit SpecialDealCommand(const CaptionSpelling& spelling) : spelling_(spelling) {}

    bool Execute(SpeDealRequest request, const CPropertySet& properties) override {
        return request == SpeDealRequest::MisplacedColumn ? CaptionIsInPlace(properties)
                                                          : BookIsImportable(properties);
    }

private:
    bool CaptionIsInPlace(const CPropertySet& properties) const {
        const auto* sheet = Addressed<spreadsheet::Sheet>(properties, property::kSheet);
        const PropertyItem* caption = properties.Get(property::kColName, PropertyType::Text);
        const PropertyItem* column = properties.Get(property::kColIndex, PropertyType::Double);
        if (!sheet || !caption || !column || !(column->decimal >= 0 && column->decimal < sheet->lastCol())) {
            return false;
        }
        const CString wanted = spelling_.Canonical(caption->text);
        for (const int row : HeaderCandidateRows(*sheet)) {
            if (HoldsNumber(*sheet, row)) break;  // The table has begun: what follows heads a later page.
            const CString text = spreadsheet::CellString(*sheet, row, static_cast<int>(column->decimal));
            if (!text.IsEmpty() && spelling_.Canonical(text) == wanted) return true;
        }
        return false;
    }

    static bool BookIsImportable(const CPropertySet& properties) {
        const auto* book = Addressed<spreadsheet::Book>(properties, property::kBook);
        const PropertyItem* style = properties.Get(property::kPrjStyle, PropertyType::Text);
        const bool hasSheets = book && book->sheetCount() > 0;
        if (hasSheets && style && TextTokdBillPrjStyleEnum(style->text) != BillStyle::None) return true;
        if (auto* error = Addressed<CString>(properties, property::kError)) {
            *error = hasSheets ? L"the bill style is unknown" : L"the workbook has no sheets";
        }
        return false;
    }

    const CaptionSpelling& spelling_;
};

}  // namespace

std::unique_ptr<ISpeDealCommand> SpecialDealService::CreateCommand() {
    return std::make_unique<SpecialDealCommand>(spelling_);
}

}  // namespace ledgerbridge::host

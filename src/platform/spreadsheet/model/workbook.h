#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/spreadsheet/model/grid.h"
#include "platform/spreadsheet/model/merges.h"
#include "platform/spreadsheet/model/references.h"
#include "platform/spreadsheet/model/strings.h"
#include "platform/spreadsheet/model/styles.h"

// A workbook in memory, the same for both file formats. All text is UTF-8. The model holds what callers can
// read or change. A book is saved in the format it was loaded from, so everything else (panes, page set-up,
// pictures, validations) stays with the codec, as `Extras`.

namespace ledgerbridge::spreadsheet::model {

/// What a codec keeps of a sheet or of the book beyond the model. Null in what was not loaded.
class Extras {
public:
    virtual ~Extras() = default;

    /// Called on the extras of the book and of every sheet, after the cells have moved but before a sheet is
    /// renamed or deleted. `home` is `EditedSheet` for the extras of that sheet alone.
    virtual void Follow(const SheetEdit& edit, Home home) = 0;
    /// The extras for a copy of their sheet in the same book; null to give it none.
    virtual std::unique_ptr<Extras> CopyForSheet() const { return nullptr; }
};

/// A cell's formula. Codecs expand shared formulas, so each belongs to one cell. When an edit breaks one of
/// its references, that reference reads "#REF!" and the cell keeps its stored result, which is then stale.
struct Formula {
    /// In A1 form, without "=". Empty when the codec cannot spell it.
    std::string text;
    /// The cells that an array formula fills. The first holds the formula, the others only their results.
    std::optional<Range> array;
    /// The formula as the file encodes it; cleared when `text` changes.
    std::string encoded;
    /// Of each "#REF!" in `text`, in turn, whether it stands for a lost range rather than a lost cell; those
    /// past the end are cells. An .xls stores the two apart, and ROWS, COLUMNS and intersections tell them
    /// apart.
    LostRanges lostRanges;
    /// Whatever else the codec wants back when it writes the formula.
    std::string options;
    /// An edit moved or removed cells, but the formula has no text to follow them with: it stands as the file
    /// had it, and its references may now mean other cells.
    bool unfollowed = false;
};

inline constexpr std::string_view kPrintTitles = "_xlnm.Print_Titles";

struct DefinedName {
    /// Built-in names are spelt as in .xlsx: "_xlnm.Print_Area".
    std::string name;
    /// The index in `Workbook::sheets` of the sheet it is local to; it goes with that sheet.
    std::optional<int> sheet;
    /// A broken reference reads "#REF!", and formulas keep using the name; a built-in name goes instead, and
    /// then reads "#REF!" in the formulas that use it. One without text loses `encoded` when a sheet is
    /// edited.
    Formula formula;
    bool hidden = false;
};

enum class Visibility { Visible, Hidden, VeryHidden };

struct Worksheet {
    std::string name;
    Visibility visibility = Visibility::Visible;
    /// False for a chart sheet and the like, which keeps its place in the book but is not shown to callers.
    bool hasCells = true;

    Grid grid;
    /// Entries that no cell refers to any more are left in place.
    std::vector<Formula> formulas;
    Merges merges;
    Columns columns;
    double defaultRowHeight = 13.5;
    double defaultColWidth = 9;

    std::string footer;
    /// In inches. Set only by a caller, along with `footer`: otherwise the file's own footer stands.
    std::optional<double> footerMargin;
    /// Set only by a caller: otherwise the file's own scale and orientation stand.
    std::optional<PrintFit> printFit;
    /// Set only by a caller, in place of `printFit`: otherwise the file's own scale and breaks of columns
    /// stand.
    std::optional<PrintPages> printPages;

    std::unique_ptr<Extras> extras;

    const Formula* FormulaOf(const Cell& cell) const {
        return cell.formula ? &formulas[cell.formula - 1] : nullptr;
    }
    void SetFormula(Cell& cell, Formula formula) {
        formulas.push_back(std::move(formula));
        cell.formula = formulas.size();
    }
};

struct Workbook {
    std::vector<std::unique_ptr<Worksheet>> sheets;
    /// When a codec writes, this sheet exists and is visible. It alone is to be selected.
    int activeSheet = 0;
    StringTable strings;
    Styles styles;
    std::vector<DefinedName> names;
    /// Cells have changed since loading, so the stored results of formulas may be out of date.
    bool needsRecalculation = false;

    std::unique_ptr<Extras> extras;
};

/// The longest text of a cell, in UTF-16 units.
inline constexpr std::size_t kMaxCellText = 32'767;

}  // namespace ledgerbridge::spreadsheet::model

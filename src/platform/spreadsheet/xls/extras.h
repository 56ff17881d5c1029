#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/spreadsheet/xls/annotations.h"
#include "platform/spreadsheet/xls/compound_file.h"
#include "platform/spreadsheet/xls/drawing.h"
#include "platform/spreadsheet/xls/style_records.h"

// What is kept of a loaded file beside the model.

namespace ledgerbridge::spreadsheet::xls {

struct BookExtras final : model::Extras {
    void Follow(const model::SheetEdit& edit, model::Home home) override;

    Settings settings;
    StyleRecords styles;
    Links links;
    std::optional<DrawingGroup> drawingGroup;
    std::vector<Entry> companions;
};

/// How a sheet shows in one of the book's windows.
struct View {
    static constexpr Bits<u16> kFrozen{0, 0x0008};
    static constexpr Bits<u16> kSelected{0, 0x0200};
    static constexpr Bits<u16> kActive{0, 0x0400};

    /// The body of its `Window2`.
    std::string window = PlainWindow();
    /// The body of its `Pane`, if it is split.
    std::optional<std::string> panes;
    Settings settings;

    static std::string PlainWindow();
    /// Frozen rows and columns stay the same ones.
    void Follow(const model::Shift& shift);
};

struct SheetExtras final : model::Extras {
    void Follow(const model::SheetEdit& edit, model::Home home) override;
    std::unique_ptr<Extras> CopyForSheet() const override;

    Substream kind = Substream::Worksheet;
    /// All of a chart sheet.
    std::vector<CarriedRecord> chart;

    Settings settings;
    std::vector<View> views;
    /// The rows and columns that begin a new page.
    std::vector<int> rowBreaks;
    std::vector<int> colBreaks;
    Annotations annotations;
    std::optional<Drawing> drawing;
    /// The first column of the autofilter, from which its records count the columns.
    std::optional<int> filterFirstCol;
};

}  // namespace ledgerbridge::spreadsheet::xls

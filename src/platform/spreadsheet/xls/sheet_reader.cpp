/*
 * Reads one sheet's substream into its model and into the SheetExtras that travel with it.
 * ReadSheet checks the opening Bof and sends a chart to ReadChart; for other kinds it offers each
 * record to the CellReader first and passes on what that declines to the LayoutReader. Both are
 * finished after the sheet's Eof, and the extras are attached last. Damage in a dispensable record
 * costs that record alone, while other format errors can end the reading of the sheet.
 */
#include <algorithm>

#include "platform/spreadsheet/model/references.h"
#include "platform/spreadsheet/xls/names.h"
#include "platform/spreadsheet/xls/sheets.h"

namespace ledgerbridge::spreadsheet::xls {
namespace {

constexpr std::size_t kPaneSize = 10;
constexpr std::size_t kMostViews = 64;
/// How many times their size the records of shapes and rules can take in memory.
constexpr std::size_t kLayoutGrowth = 12;
/// The margins of a cell, which a width in whole characters leaves out.
constexpr double kCellPadding = 0.71;

// The two fields after each position, which say how far the break reaches, are skipped, as a break
// is later written across the whole sheet. A count beyond the data throws before the caller
// assigns anything, so the earlier breaks stand.
std::vector<int> ReadBreaks(const Record& record) {
    FieldReader in(record);
    std::vector<int> breaks;
    for (int count = in.Read<u16>(); count > 0; --count) {
        breaks.push_back(in.Read<u16>());
        in.Skip(2 * sizeof(u16));
    }
    return breaks;
}

/// Reads all of a worksheet but its rows, columns and cells.
class LayoutReader {
public:
    LayoutReader(const ReadContext& context, int index, SheetExtras& extras)
        : context_(context),
          index_(index),
          sheet_(*context.book.sheets[index]),
          extras_(extras),
          drawing_(index, context.decoder) {
        // Stands until a DefaultRowHeight record replaces it.
        sheet_.defaultRowHeight = kUnmeasuredHeight / kTwipsPerPoint;
    }

    void Read(const Record& record, RecordReader& in) {
        switch (record.id) {
            case RecordId::Bof:
            case RecordId::Drawing:
            // RecordReader attaches Continue records to the one before them except after an Eof,
            // so one arrives here by itself just behind an embedded substream.
            case RecordId::Continue:
            case RecordId::Obj:
            case RecordId::TextObject:
            case RecordId::Note:
            case RecordId::Validations:
                return drawing_.Read(record, in);
            case RecordId::MergedCells:
                return ReadMerges(record);
            // A custom view repeats the records of the page set-up, with values of its own.
            case RecordId::CustomViewBegin:
            case RecordId::CustomViewEnd:
                inCustomView_ = record.id == RecordId::CustomViewBegin;
                return;
            default:
                // Skipped within a custom view, whose page set-up would otherwise replace the
                // sheet's own. Drawings and merges are read there all the same.
                if (!inCustomView_) ReadIfSound([&] { ReadDispensable(record); });
        }
    }

    void Finish() {
        // Merges are gathered from any number of MergedCells records and handed over as one list,
        // which empties `merges_`; call this once, after the last record.
        sheet_.merges = model::Merges(std::move(merges_));
        extras_.drawing = drawing_.Finish();
    }

private:
    void ReadMerges(const Record& record) {
        FieldReader in(record);
        // A count larger than the record holds is tolerated, but a range cut off in its middle
        // throws.
        for (int count = in.Read<u16>(); count > 0 && !in.AtEnd(); --count) {
            if (const Range range = in.ReadRange(); model::kXlsLimits.Holds(range)) merges_.push_back(range);
        }
    }

    void ReadDispensable(const Record& record) {
        switch (record.id) {
            case RecordId::CondFmt:
            case RecordId::CondFmtRule:
            case RecordId::Hyperlink:
            case RecordId::HyperlinkTooltip:
            case RecordId::Validation:
                return extras_.annotations.Read(record, index_, context_.decoder);
            case RecordId::HorizontalPageBreaks:
                extras_.rowBreaks = ReadBreaks(record);
                return;
            case RecordId::VerticalPageBreaks:
                extras_.colBreaks = ReadBreaks(record);
                return;
            case RecordId::Window2:
                // Each Window2 opens a view, and the pane, zoom and selection records behind it
                // belong to that view.
                Require(extras_.views.size() < kMostViews, "a book has few windows");
                return extras_.views.push_back({.window = Fitted(record, View::PlainWindow())});
            case RecordId::Pane:
                LastView().panes = Fitted(record, std::string(kPaneSize, '\0'));
                return;
            case RecordId::PageLayoutView:
            case RecordId::Zoom:
            case RecordId::Selection:
                return LastView().settings.Keep(record);
            default:
                // The model comes first: if the record turns out damaged, this throws and the
                // record is not kept for writing either.
                ShowInModel(record);
                return extras_.settings.Keep(record);
        }
    }

    View& LastView() {
        Require(!extras_.views.empty(), "a view begins with its window");
        return extras_.views.back();
    }

    void ShowInModel(const Record& record) {
        if (record.id == RecordId::Header || record.id == RecordId::Footer) {
            // The header's text is read just to check it, and is not shown in the model.
            const std::string text = record.body.empty() ? "" : FieldReader(record).ReadText<u16>();
            if (record.id == RecordId::Footer) sheet_.footer = text;
        } else if (record.id == RecordId::DefaultRowHeight) {
            // The flags come first, then the height in twips: 300 is 15 points.
            sheet_.defaultRowHeight = Load<u16>(record.body, sizeof(u16)) / kTwipsPerPoint;
        } else if (record.id == RecordId::DefColWidth) {
            // A width of 8 characters becomes 8.71. StandardWidth is finer, and whichever of the
            // two comes later in the stream stands.
            sheet_.defaultColWidth = Load<u16>(record.body) + kCellPadding;
        } else if (record.id == RecordId::StandardWidth) {
            sheet_.defaultColWidth = Load<u16>(record.body) / kWidthUnitsPerCharacter;
        }
    }

    const ReadContext& context_;
    int index_;
    model::Worksheet& sheet_;
    SheetExtras& extras_;
    DrawingReader drawing_;
    std::vector<Range> merges_;
    bool inCustomView_ = false;
};

}  // namespace

void ReadSheet(RecordReader& in, int sheet, const ReadContext& context) {
    const Record bof = in.Next();
    Require(bof.id == RecordId::Bof, "a sheet is where the book says");
    // Built apart from the sheet, so that an exception leaves the sheet's former extras in place.
    auto extras = std::make_unique<SheetExtras>();
    if (const auto kind = Load<Substream>(bof.body, sizeof(u16));
        kind == Substream::Chart || kind == Substream::Macros) {
        extras->kind = kind;
        context.book.sheets[sheet]->hasCells = false;
    } else {
        Require(kind == Substream::Worksheet, "a sheet is of a known kind");
    }

    if (extras->kind == Substream::Chart) {
        extras->chart = ReadChart(bof, in, sheet, context.decoder);
    } else {
        CellReader cells(context, sheet);
        LayoutReader layout(context, sheet, *extras);
        // The Eof that ends this loop must be the sheet's own, so the layout has to consume an
        // embedded substream whole, up to its Eof.
        for (Record record = in.Next(); record.id != RecordId::Eof; record = in.Next()) {
            if (cells.Read(record)) continue;
            const bool isPicture = record.id == RecordId::Background || record.id == RecordId::HeaderPicture;
            // Charged before the record is parsed: a body of 1000 bytes counts as 12000. Pictures
            // are exempt from this rate.
            if (!isPicture)
                context.memory.Spend(kLayoutGrowth * (record.body.size() + record.continuation.size()));
            layout.Read(record, in);
        }
        cells.Finish();
        layout.Finish();
    }
    // The filter's records give no starting column, so it comes from the built-in name that covers
    // the filtered range. The book's names must therefore be read before its sheets. A name that
    // refers to several ranges, or to none, is ignored.
    for (const model::DefinedName& name : context.book.names) {
        if (name.sheet != sheet || name.name != kFilterRangeName) continue;
        const auto ranges = model::ReferencedRanges(name.formula.text, model::kXlsLimits);
        if (ranges.size() == 1) extras->filterFirstCol = ranges.front().firstCol;
    }
    context.book.sheets[sheet]->extras = std::move(extras);
}

}  // namespace ledgerbridge::spreadsheet::xls

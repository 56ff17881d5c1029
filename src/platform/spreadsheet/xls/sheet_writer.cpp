/*
 * Writes sheets one after another into a single stream, combining what the model holds now with
 * records carried over from the file that was read. Write gives a sheet's offset within that
 * stream, and the positions that its Index record needs are collected in `pointers_` as the sheet
 * goes out. Finish fills these in once it is known where the sheets will lie in the book, so it
 * comes after the last Write. Where both the model and a carried record have a say, as in the page
 * set-up, the model's value is laid over the record.
 */
#include <algorithm>
#include <cmath>
#include <set>

#include "platform/spreadsheet/xls/names.h"
#include "platform/spreadsheet/xls/sheets.h"
#include "platform/spreadsheet/xls/tokens.h"

namespace ledgerbridge::spreadsheet::xls {
namespace {

using enum RecordId;

// The settings are split into runs wherever WriteWorksheet has to put another record in between:
// CalcDelta follows this run, and Guts follows kPrinting. Their order is the order in the file.
constexpr Setting kCalculation[] = {
    {CalcMode, 2, 1}, {CalcCount, 2, 100}, {CalcRefMode, 2, 1}, {CalcIter, 2, 0}};
constexpr Setting kPrinting[] = {
    {CalcSaveRecalc, 2, 1}, {PrintRowCol, 2, 0}, {PrintGrid, 2, 0}, {GridSet, 2, 1}};
constexpr Setting kPage[] = {{HCenter, 2, 0}, {VCenter, 2, 0},   {LeftMargin, 8},  {RightMargin, 8},
                             {TopMargin, 8},  {BottomMargin, 8}, {PrinterSettings}};
constexpr Setting kBeforeColumns[] = {{HeaderFooter},       {Background},    {Protect, 2},
                                      {ScenarioProtect, 2}, {ObjProtect, 2}, {Password, 2}};
// Kept apart from the other settings, because a filter that does not match its name is left out as
// a whole.
constexpr Setting kFilter[] = {{FilterMode}, {AutoFilterInfo, 2}, {AutoFilter, Setting::kRepeated}};
constexpr Setting kBeforePanes[] = {{PageLayoutView}, {Zoom, 4}};
constexpr Setting kClosing[] = {{CodeName}, {SheetExt}, {FeatureHeader}, {Feature, Setting::kRepeated}};

constexpr double kIterationDelta = 0.001;
// Eight 16-bit fields take 16 bytes and the header's margin 8 more, as in PlainPageSetup.
constexpr std::size_t kFooterMarginAt = 24;
constexpr std::size_t kLongestFooter = 255;
constexpr std::size_t kMostBreaks = 1026;
constexpr std::size_t kMergesPerRecord = 1026;
constexpr u16 kUsualSheetOptions = 0x04C1;
// A byte offset in the record's body, then the mask of the bits there. kUsualSheetOptions has this
// bit clear.
constexpr Bits<u16> kFitsToPages{0, 0x0100};
constexpr Bits<u16> kDefaultHeightIsCustom{0, 0x0001};
constexpr Bits<u16> kDefaultHeight{2, 0xFFFF};

/// A4, upright, at full size.
std::string PlainPageSetup() {
    constexpr u16 kA4 = 9, kScale = 100, kUpright = 0x0002, kDotsPerInch = 600, kOne = 1;
    constexpr double kMargin = 0.3;
    return Bytes(kA4, kScale, kOne, kOne, kOne, kUpright, kDotsPerInch, kDotsPerInch, kMargin, kMargin, kOne);
}

/// The flags by which a file says that its paper, scale and orientation are not to be read.
constexpr Bits<u16> kUnset{10, 0x0044};

/// For a sheet whose file said nothing of its printer: the reader's own defaults stand.
std::string UnsetPageSetup() {
    std::string setup = PlainPageSetup();
    // Sets both flags of the mask and leaves the other bits of the field, the orientation among
    // them, as they are.
    kUnset.Set(setup, ~0u);
    return setup;
}

void SetOrientation(std::string& setup, bool landscape) {
    constexpr Bits<u16> kUpright{10, 0x0002};
    kUpright.Set(setup, !landscape);
    // With the flags still set, a reader would pass over the scale and orientation just stored.
    // Clearing them makes the paper count as well, A4 where the file named none.
    kUnset.Set(setup, 0);
}

void SetPrintFit(std::string& setup, PrintFit fit) {
    constexpr std::size_t kPagesWideAt = 6, kPagesHighAt = 8;
    Store(setup, kPagesWideAt, u16(fit.pagesWide));
    // Zero pages high lets the sheet run to as many pages as its rows need.
    Store(setup, kPagesHighAt, u16{0});
    SetOrientation(setup, fit.landscape);
}

void SetPrintPages(std::string& setup, const PrintPages& pages) {
    constexpr std::size_t kScaleAt = 2;
    Store(setup, kScaleAt, u16(pages.scale));
    SetOrientation(setup, pages.landscape);
}

/// A new sheet prints as it does in an .xlsx book.
SheetExtras NewSheetExtras() {
    constexpr std::pair<RecordId, double> kMargins[] = {
        {LeftMargin, 0.7}, {RightMargin, 0.7}, {TopMargin, 0.75}, {BottomMargin, 0.75}};
    SheetExtras extras;
    // The record borrows a temporary string that lives to the end of this statement, so it must
    // not be kept in a variable for later.
    for (const auto& [id, inches] : kMargins) extras.settings.Keep({id, Bytes(inches)});
    extras.settings.Keep({Setup, PlainPageSetup()});
    return extras;
}

/// How many buttons an outline needs in its gutter.
template <class Lines>
u16 OutlineButtons(const Lines& lines) {
    // Levels down to 2 need 3 buttons, one for each level and one for the level outside them; a
    // sheet without an outline needs none.
    int deepest = 0;
    for (const auto& line : lines) deepest = std::max<int>(deepest, line.look.outlineLevel);
    return u16(deepest > 0 ? deepest + 1 : 0);
}

/// Each break runs across the whole sheet, to `lastAcross`.
void WriteBreaks(RecordWriter& out, RecordId id, const std::vector<int>& lines, u16 lastAcross) {
    // The set puts the breaks in order and drops duplicates. When there are too many, those
    // furthest along the sheet go first.
    std::set<int> sorted(lines.begin(), lines.end());
    while (sorted.size() > kMostBreaks) sorted.erase(std::prev(sorted.end()));
    if (sorted.empty()) return;
    std::string body = Bytes(u16(sorted.size()));
    for (const int line : sorted) Append(body, u16(line), u16{0}, lastAcross);
    out.Put(id, body);
}

void WriteDimensions(RecordWriter& out, const model::Grid& grid) {
    // The ends are exclusive: rows 0 to 4 and columns 0 to 2 are written as 0, 5, 0, 3. The -1 of
    // an empty grid turns into 0, which makes an empty area.
    const Range used = grid.bounds().value_or(Range{0, -1, 0, -1});
    out.Put(Dimensions, u32(used.firstRow), u32(used.lastRow + 1), u16(used.firstCol), u16(used.lastCol + 1),
            u16{0});
}

void WriteMerges(RecordWriter& out, const std::vector<Range>& merges) {
    // Each record has a count of its own, so 2500 merges become records of 1026, 1026 and 448.
    for (std::size_t first = 0; first < merges.size(); first += kMergesPerRecord) {
        const std::size_t count = std::min(merges.size() - first, kMergesPerRecord);
        std::string body = Bytes(u16(count));
        for (const Range& merge : std::span(merges).subspan(first, count)) body += RangeBytes(merge);
        out.Put(MergedCells, body);
    }
}

// The flags follow the book's active sheet, whatever the carried record said, so no other sheet
// stays selected. A window too short for its flags is lengthened first.
std::string WithSelection(std::string window, bool active) {
    window.resize(std::max(window.size(), sizeof(u16)));
    View::kSelected.Set(window, active);
    View::kActive.Set(window, active);
    return window;
}

}  // namespace

// Bundles what the methods need for one sheet. It holds references, so it must not outlive the
// Write that made it.
struct SheetWriter::Source {
    int index;
    bool active;
    const model::Worksheet& sheet;
    const SheetExtras& extras;
    const Settings& settings;
};

const SheetExtras& ExtrasOf(const model::Worksheet& sheet) {
    static const SheetExtras kNew = NewSheetExtras();
    // Gives null both for a sheet without extras and for one whose extras are of another type;
    // these share the defaults of a new sheet.
    const auto* extras = dynamic_cast<const SheetExtras*>(sheet.extras.get());
    return extras ? *extras : kNew;
}

SheetWriter::SheetWriter(const WriteContext& context, xls::DrawingGroup* drawings, std::size_t windowCount)
    : context_(context), drawings_(drawings), windowCount_(windowCount) {
    constexpr std::size_t kBytesPerRow = 24;
    constexpr std::size_t kBytesPerCell = 18;
    // A rough size for all the sheets together, reserved once: 1000 rows of 10 cells add 24000 +
    // 180000 bytes. A wrong guess costs memory or time, not correctness.
    std::size_t expected = kMaxRecordBody;
    for (const auto& sheet : context.scope.book().sheets) {
        for (const model::Row& row : sheet->grid.rows())
            expected += kBytesPerRow + kBytesPerCell * row.cells.size();
    }
    out_.Expect(expected);
}

std::size_t SheetWriter::Write(int index) {
    const model::Workbook& book = context_.scope.book();
    const model::Worksheet& sheet = *book.sheets[index];
    const Source source{index, index == book.activeSheet, sheet, ExtrasOf(sheet), ExtrasOf(sheet).settings};
    const std::size_t start = out_.position();
    if (source.extras.kind == Substream::Chart) {
        WriteChart(source);
    } else {
        WriteWorksheet(source);
    }
    return start;
}

// `start` is where this stream will begin in the whole one. Pointers are kept relative to it until
// now: with a start of 5000, a target of 1200 is patched in as 6200. The result borrows the
// writer's buffer, so it is good as long as the writer lives and nothing more is written.
std::string_view SheetWriter::Finish(std::size_t start) {
    Require(start + out_.position() <= 0x7FFFFFFF, "the stream has 32-bit positions");
    for (const auto& [at, target] : pointers_) out_.Patch(at, start + target);
    return out_.bytes();
}

void SheetWriter::WriteChart(const Source& source) {
    for (const CarriedRecord& record : source.extras.chart) {
        // The body is taken afresh for the sheet's present index rather than copied as it was
        // read. Window2 also gets its selection flags set anew.
        std::string body = record.CurrentBody(context_.scope, source.index);
        record.Write(
            out_, record.id() == Window2 ? WithSelection(std::move(body), source.active) : std::move(body));
    }
}

// Excel expects the records of a sheet in a fixed order, so a step here cannot be moved freely.
void SheetWriter::WriteWorksheet(const Source& source) {
    const auto& [index, active, sheet, extras, settings] = source;
    out_.PutBof(extras.kind);
    std::size_t pointer = WriteIndex(source);
    settings.Write(out_, kCalculation);
    out_.Put(CalcDelta, settings.BodyOr(CalcDelta, Bytes(kIterationDelta)));
    settings.Write(out_, kPrinting);
    out_.Put(Guts, u32{0}, OutlineButtons(sheet.grid.rows()), OutlineButtons(sheet.columns.spans()));
    // A carried record goes out unchanged. Otherwise the model's height is turned into twips, 15
    // points into 300, with the flags at zero.
    const std::string heights = settings.BodyOr(
        DefaultRowHeight, Bytes(u16{0}, u16(std::lround(sheet.defaultRowHeight * kTwipsPerPoint))));
    out_.Put(DefaultRowHeight, heights);
    std::string options = settings.BodyOr(WsBool, Bytes(kUsualSheetOptions));
    // Fitting to pages and printing at a given scale exclude each other, so a sheet with
    // `printPages` alone clears the bit. With neither, the carried options stand.
    if (sheet.printFit || sheet.printPages) kFitsToPages.Set(options, sheet.printFit.has_value());
    out_.Put(WsBool, options);
    WritePageSetup(source);
    settings.Write(out_, kBeforeColumns);

    // The first pointer leads to the column records, so the position is taken before DefColWidth
    // is put.
    pointers_.emplace_back(pointer, out_.position());
    settings.Write(out_, {DefColWidth, 2, 8});
    WriteColumns(out_, sheet, context_);
    // Decided once and used twice: the filter's records and the buttons among the drawings must be
    // kept or dropped together.
    const bool filtered = HasSoundFilter(source);
    if (filtered) settings.Write(out_, kFilter);
    WriteDimensions(out_, sheet.grid);
    // The default height counts just when its record is flagged as custom; otherwise rows are
    // compared with the unmeasured height.
    const unsigned plainHeight =
        kDefaultHeightIsCustom.Get(heights) ? kDefaultHeight.Get(heights) : kUnmeasuredHeight;
    // Each block takes the next slot, four bytes on. WriteRows must not give more blocks than
    // WriteIndex made slots for, or the patches would land in the records that follow.
    for (const std::size_t block : WriteRows(out_, index, plainHeight, context_))
        pointers_.emplace_back(pointer += sizeof(u32), block);

    if (extras.drawing && drawings_) {
        extras.drawing->Write(
            out_, context_.scope, index, *drawings_,
            filtered ? xls::Drawing::FilterButtons::Keep : xls::Drawing::FilterButtons::Drop);
    }
    settings.Write(out_, {HeaderPicture, Setting::kRepeated});
    WriteViews(source);
    settings.Write(out_, {StandardWidth, 2});
    WriteMerges(out_, sheet.merges.All());
    extras.annotations.Write(out_, context_.scope, index);
    settings.Write(out_, kClosing);
    out_.Put(Eof);
}

/// Gives the position of its pointers: one to the columns, then one to each block of rows.
std::size_t SheetWriter::WriteIndex(const Source& source) {
    const std::vector<model::Row>& rows = source.sheet.grid.rows();
    // The blocks are rounded up: with 32 rows to a block, 70 rows make 3 blocks, and with the
    // columns 4 pointers of 4 bytes. Stored rows count here, not the gaps between them. The zeros
    // hold the place until Finish.
    const std::string pointers((1 + (rows.size() + kRowsPerBlock - 1) / kRowsPerBlock) * sizeof(u32), '\0');
    out_.Put(Index, u32{0}, u32(rows.empty() ? 0 : rows.front().index),
             u32(rows.empty() ? 0 : rows.back().index + 1), pointers);
    // The pointers end the record, so they begin this far back. That holds while they fit in it
    // without a continuation, whose header would lie among them.
    return out_.position() - pointers.size();
}

void SheetWriter::WritePageSetup(const Source& source) {
    const auto& [index, active, sheet, extras, settings] = source;
    WriteBreaks(out_, HorizontalPageBreaks, extras.rowBreaks, kLastCol);
    // Page starts set in the model replace the column breaks that were read.
    WriteBreaks(out_, VerticalPageBreaks, sheet.printPages ? sheet.printPages->pageStarts : extras.colBreaks,
                kLastRow);

    const std::vector<Record> headers = settings.All(Header);
    // The last header wins, copied with its continuation; without one, an empty record still goes
    // out.
    out_.PutCopy(headers.empty() ? Record{Header} : headers.back());
    Require(!sheet.footerMargin || model::Utf16Length(sheet.footer) <= kLongestFooter,
            "a footer fits its record");
    out_.Put(Footer, sheet.footer.empty() ? "" : TextBytes<u16>(sheet.footer));
    settings.Write(out_, kPage);
    // The block that the header opens always ends with its SETUP, which Excel and other readers expect.
    std::string setup = settings.BodyOr(Setup, UnsetPageSetup());
    // The model's values are stored over the carried bytes, which keeps the other fields as they
    // were. If both kinds of print setting are present, the orientation of `printPages` is the one
    // that stays.
    if (sheet.footerMargin) Store(setup, kFooterMarginAt, *sheet.footerMargin);
    if (sheet.printFit) SetPrintFit(setup, *sheet.printFit);
    if (sheet.printPages) SetPrintPages(setup, *sheet.printPages);
    out_.Put(Setup, setup);
}

/// A sheet has one view for each window of the book.
void SheetWriter::WriteViews(const Source& source) {
    std::vector<View> views = source.extras.views;
    // Drops the views beyond the book's windows, and adds default ones where the sheet has too
    // few.
    views.resize(windowCount_);
    for (const View& view : views) {
        out_.Put(Window2, WithSelection(view.window, source.active));
        view.settings.Write(out_, kBeforePanes);
        if (view.panes) out_.Put(Pane, *view.panes);
        // Selections come behind the pane, since they refer to the parts it divides the window
        // into.
        view.settings.Write(out_, {Selection, Setting::kRepeated});
    }
}

/// A filter counts its columns from the range of a built-in name; one that disagrees with it is left out.
bool SheetWriter::HasSoundFilter(const Source& source) const {
    const std::optional<int> name = context_.scope.FindName(kFilterRangeName, source.index);
    if (!name) return false;
    const std::vector<Range> ranges =
        model::ReferencedRanges(context_.scope.book().names[*name].formula.text, model::kXlsLimits);
    // A missing count is taken as 0. A range over columns 0 to 3 needs a count of 4, and anything
    // else drops the filter.
    const int columns = Load<u16>(source.settings.BodyOr(AutoFilterInfo, Bytes(u16{0})));
    return ranges.size() == 1 && ranges.front().lastCol - ranges.front().firstCol + 1 == columns;
}

}  // namespace ledgerbridge::spreadsheet::xls

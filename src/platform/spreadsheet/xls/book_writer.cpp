/*
 * Builds the workbook stream in memory and hands it to `SaveCompoundFile`. `BookWriter` writes the
 * sheets first, into a buffer of their own, because they may add links and drawings that the
 * book-wide records must then contain. After that it writes those records in the order of the
 * stream, leaving the sheet positions blank, and fills these in when the length of this part is
 * known. The book itself stays unchanged, since additions go to copies of its links and drawings.
 * Settings kept from loading are written back through tables, whose order is the order in the
 * file.
 */
#include <algorithm>

#include "platform/spreadsheet/xls/codec.h"
#include "platform/spreadsheet/xls/names.h"
#include "platform/spreadsheet/xls/sheets.h"

namespace ledgerbridge::spreadsheet::xls {
namespace {

using enum RecordId;

// An entry gives the id, the size in bytes and the value to write when the book has no such record
// or a shorter one. An entry with only an id has no such value, and is left out when the book
// lacks the record.
constexpr Setting kMacros[] = {{ObProj}, {ObNoMacros}, {CodeName}, {FnGroupCount, 2, 14}};
constexpr Setting kProtection[] = {
    {WindowProtect, 2, 0}, {Protect, 2, 0}, {Password, 2, 0}, {Prot4Rev, 2, 0}, {Prot4RevPass, 2, 0}};
constexpr Setting kOptions[] = {{Backup, 2, 0},        {HideObj, 2, 0},    {Date1904, 2, 0},
                                {CalcPrecision, 2, 1}, {RefreshAll, 2, 0}, {BookBool, 2, 0}};

constexpr u16 kUtf16CodePage = 1200;
constexpr u16 kChina = 86;
constexpr std::size_t kUserNameSize = 112;
constexpr std::size_t kMostWindows = 64;

constexpr Bits<u16> kActiveTab{10, 0xFFFF};
constexpr Bits<u16> kFirstVisibleTab{12, 0xFFFF};
constexpr Bits<u16> kSelectedTabs{14, 0xFFFF};

std::string PlainBookWindow() {
    constexpr u16 kWidth = 24'000, kHeight = 12'000, kScrollBarsAndTabs = 0x0038, kTabBarShare = 600;
    // The second `u32` covers offsets 10 to 13, the active and the first visible tab, and the
    // `u16` after it is the number of selected tabs at 14. The `Bits` above rely on this layout.
    return Bytes(u32{0}, kWidth, kHeight, kScrollBarsAndTabs, u32{0}, u16{1}, kTabBarShare);
}

// The numbers are those of the sheet entry, which differ from the values of `Substream`.
u8 SheetType(const model::Worksheet& sheet) {
    const Substream kind = ExtrasOf(sheet).kind;
    return kind == Substream::Chart ? 2 : kind == Substream::Macros ? 1 : 0;
}

class BookWriter {
public:
    BookWriter(const model::Workbook& book, const BookExtras& extras, const StyleRecords* loadedStyles)
        : book_(book),
          extras_(extras),
          settings_(extras.settings),
          links_(extras.links),
          drawings_(extras.drawingGroup),
          scope_(book, links_),
          styles_(book.styles, loadedStyles),
          strings_(book.strings) {}

    bool Save(TextView path) && {
        Require(!book_.sheets.empty() && book_.sheets.size() <= kMostSheets,
                "a book has sheets, with 16-bit indexes");
        std::vector<Record> windows = settings_.All(Window1);
        // A book without a window gets an empty record here, which `WriteWindow` fits to the plain
        // window. The sheets are told the number after this limit, so it has to be settled before
        // they are written.
        windows.resize(std::clamp<std::size_t>(windows.size(), 1, kMostWindows));

        const WriteContext context{scope_, styles_, strings_};
        SheetWriter sheets(context, drawings_ ? &*drawings_ : nullptr, windows.size());
        std::vector<std::size_t> sheetPositions;
        for (int i = 0; i < std::ssize(book_.sheets); ++i) sheetPositions.push_back(sheets.Write(i));

        WriteOpening();
        for (const Record& window : windows) WriteWindow(window);
        settings_.Write(out_, kOptions);
        styles_.Write(out_);
        settings_.Write(out_, {UsesElfs, 2, 0});
        const std::vector<std::size_t> sheetPointers = WriteSheetEntries();
        WriteSharedParts();
        out_.Put(Eof);

        // A sheet's position counts from the start of the sheets' buffer, which follows these
        // records in the stream. With 5000 bytes written here, a sheet at 1200 gets the pointer
        // 6200. This has to wait for `Eof`, as any later record would move the sheets.
        for (std::size_t i = 0; i < sheetPointers.size(); ++i)
            out_.Patch(sheetPointers[i], out_.position() + sheetPositions[i]);
        return SaveCompoundFile(path, {out_.bytes(), sheets.Finish(out_.position())}, extras_.companions);
    }

private:
    void WriteOpening() {
        out_.PutBof(Substream::Globals);
        settings_.Write(out_, {WriteProtect});
        out_.Put(InterfaceHdr, kUtf16CodePage);
        out_.Put(Mms, u16{0});
        out_.Put(InterfaceEnd);
        std::string user = TextBytes<u16>("LedgerBridge");
        user.resize(kUserNameSize, ' ');
        out_.Put(WriteAccess, user);
        settings_.Write(out_, {FileSharing});
        out_.Put(CodePage, kUtf16CodePage);
        out_.Put(Dsf, u16{0});
        std::string tabIds;
        for (std::size_t i = 1; i <= book_.sheets.size(); ++i) Append(tabIds, u16(i));
        // At two bytes a sheet, the record has room for 4112 sheets; a larger book goes without
        // it.
        if (tabIds.size() <= kMaxRecordBody) out_.Put(TabIds, tabIds);
        settings_.Write(out_, kMacros);
        settings_.Write(out_, kProtection);
    }

    void WriteWindow(const Record& loaded) {
        std::string window = Fitted(loaded, PlainBookWindow());
        kActiveTab.Set(window, book_.activeSheet);
        // Keeps the active tab from lying left of the first visible one: a loaded first tab of 7
        // with sheet 3 active becomes 3. As the active sheet exists, so does the first visible
        // one, even after sheets were removed.
        kFirstVisibleTab.Set(window, std::min<unsigned>(kFirstVisibleTab.Get(window), book_.activeSheet));
        kSelectedTabs.Set(window, 1);
        out_.Put(Window1, window);
    }

    /// Gives the positions of the fields that are to point at the sheets.
    std::vector<std::size_t> WriteSheetEntries() {
        std::vector<std::size_t> pointers;
        for (const auto& sheet : book_.sheets) {
            // Taken before `Put`, when the position is still that of the record's header. The
            // pointer is the first field behind it, the `u32{0}` below.
            pointers.push_back(out_.position() + kRecordHeaderSize);
            out_.Put(BoundSheet, u32{0}, u8(sheet->visibility), SheetType(*sheet),
                     TextBytes<u8>(sheet->name));
        }
        return pointers;
    }

    void WriteSharedParts() {
        out_.Put(Country, settings_.BodyOr(Country, Bytes(kChina, kChina)));
        RecordWriter names;  // Their formulas may add links.
        WriteNames(names, scope_);
        links_.Write(out_, book_.sheets.size());
        // The names go behind the links although they were encoded before them; the separate
        // writer makes this possible.
        out_.PutRaw(names.bytes());
        WriteCalculationEngine();
        settings_.Write(out_, {HeaderPicture, Setting::kRepeated});
        if (drawings_) drawings_->Write(out_);
        strings_.Write(out_);
        settings_.Write(out_, {Theme});
    }

    /// Excel calculates every formula of a book again when it opens it, if the engine that last calculated
    /// the book is older than its own. After an edit, the stored results are stale, so no engine is named.
    void WriteCalculationEngine() {
        if (!book_.needsRecalculation) return settings_.Write(out_, {RecalcId});
        constexpr u32 kNoEngine = 0;
        // The body starts with the record's own id once more.
        out_.Put(RecalcId, u16(RecalcId), u16{0}, kNoEngine);
    }

    const model::Workbook& book_;
    const BookExtras& extras_;
    const Settings& settings_;
    // Writing adds to these two, and must leave the book as it is.
    Links links_;
    // Qualified because `using enum` brings in an enumerator of the same name, which hides the
    // class.
    std::optional<xls::DrawingGroup> drawings_;
    // Refers to the copy in `links_`, so new links land there and not in the book. `links_` must
    // stay declared before it, as members are initialized in the order of their declaration.
    FormulaScope scope_;
    StyleWriter styles_;
    SharedStringWriter strings_;
    RecordWriter out_;
};

}  // namespace

bool Save(const model::Workbook& book, TextView path) {
    static const BookExtras kNone;
    // Null for a book without extras or with those of another format. It is then written with the
    // fallbacks and without loaded styles.
    const auto* extras = dynamic_cast<const BookExtras*>(book.extras.get());
    try {
        return BookWriter(book, extras ? *extras : kNone, extras ? &extras->styles : nullptr).Save(path);
    } catch (const FormatError&) {
        // The whole stream is put together before `path` is used, so a book that the format cannot
        // express fails before that.
        return false;
    }
}

}  // namespace ledgerbridge::spreadsheet::xls

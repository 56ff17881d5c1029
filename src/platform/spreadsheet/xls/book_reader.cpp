/*
 * Turns the bytes of a file into a `Workbook`, or into a `LoadFailure` when they cannot be read.
 * The records that describe the whole book come first: `ReadGlobal` sorts them and sets aside
 * those that depend on others, and `FinishGlobals` resolves these once all are in. Only then does
 * `ReadSheets` go to the position noted for each sheet, because cells need the styles, texts,
 * links and names. What the model has no place for collects in `extras_`, which goes along with
 * the book.
 */
#include <algorithm>

#include "platform/spreadsheet/xls/codec.h"
#include "platform/spreadsheet/xls/names.h"
#include "platform/spreadsheet/xls/sheets.h"

namespace ledgerbridge::spreadsheet::xls {
namespace {

constexpr Bits<u8> kSheetVisibility{4, 0x03};
constexpr std::size_t kSheetNameAt = 6;
constexpr std::size_t kActiveSheetAt = 10;
constexpr std::size_t kMostNames = 1 << 18;

class BookReader {
public:
    BookReader(std::string_view stream, std::vector<Entry> companions) : stream_(stream) {
        extras_->companions = std::move(companions);
    }

    model::Workbook Read() && {
        RecordReader in(stream_);
        const Record bof = in.Next();
        Require(bof.id == RecordId::Bof, "the stream starts a workbook");
        // Asked before the BIFF8 check, which would report such a file as damaged and not as
        // unsupported.
        Require(Load<u16>(bof.body) != kBiff5, "it is an Excel 5/95 workbook, which is not read",
                LoadFault::Unsupported);
        Require(Load<u16>(bof.body) == kBiff8 && Load<Substream>(bof.body, sizeof(u16)) == Substream::Globals,
                "the stream is a BIFF8 workbook");
        for (Record record = in.Next(); record.id != RecordId::Eof; record = in.Next()) {
            // The styles get the first look at each record; what they do not claim goes on to
            // `ReadGlobal`.
            if (!styles_.Read(record)) ReadGlobal(record);
        }
        FinishGlobals();
        ReadSheets();
        book_.extras = std::move(extras_);
        return std::move(book_);
    }

private:
    void ReadGlobal(const Record& record) {
        switch (record.id) {
            case RecordId::FilePass:
                // The records after this one are encrypted, so there is no point in going on.
                throw FormatError("it is encrypted", LoadFault::Encrypted);
            case RecordId::BoundSheet:
                return ReadSheetEntry(record);
            case RecordId::Sst:
                Require(!sharedStrings_, "a book has one table of texts");
                // Only kept for now, since reading the texts needs the number of fonts, which is
                // known when the styles are finished.
                sharedStrings_ = record;
                return;
            case RecordId::Name:
                Require(names_.size() < kMostNames, "a book has a reasonable number of names");
                return names_.push_back(record);
            case RecordId::DrawingGroup:
                // The tree may be cut at any byte between records, so the pieces are joined here
                // and parsed in `FinishGlobals`.
                drawingGroup_ += record.Joined();
                return;
            case RecordId::SupBook:
            case RecordId::ExternName:
            case RecordId::ExternCacheSheet:
            case RecordId::ExternCacheRow:
            case RecordId::ExternSheet:
                return extras_->links.Read(record);
            default:
                return extras_->settings.Keep(record);
        }
    }

    void ReadSheetEntry(const Record& record) {
        Require(book_.sheets.size() < kMostSheets, "sheets have 16-bit indexes");
        model::Worksheet& sheet = *book_.sheets.emplace_back(std::make_unique<model::Worksheet>());
        // Grows in step with `book_.sheets`: `ReadSheets` uses the index of a position as the
        // index of its sheet.
        sheetPositions_.push_back(Load<u32>(record.body));
        // The two bits can hold a number above `VeryHidden`, which is then taken as `VeryHidden`.
        sheet.visibility =
            std::min(model::Visibility(kSheetVisibility.Get(record.body)), model::Visibility::VeryHidden);
        FieldReader in(record);
        in.Skip(kSheetNameAt);
        sheet.name = in.ReadText<u8>();
    }

    /// These need each other, in whatever order the file has them.
    void FinishGlobals() {
        Require(!book_.sheets.empty(), "a book has a sheet");
        extras_->styles = std::move(styles_).Finish(book_.styles);
        if (sharedStrings_) ReadSharedStrings(*sharedStrings_, book_.styles.fonts.size(), book_.strings);
        for (const Record& name : names_) ReadName(name, book_);

        // The fallback is twelve bytes long, just enough for the two-byte field at offset 10. If
        // the book has several windows, the last one decides.
        const std::string window =
            extras_->settings.BodyOr(RecordId::Window1, std::string(kActiveSheetAt + sizeof(u16), '\0'));
        // An index beyond the sheets is ignored and leaves the model's default in place.
        if (const u16 active = Load<u16>(window, kActiveSheetAt); active < book_.sheets.size())
            book_.activeSheet = active;
        if (!drawingGroup_.empty()) ReadIfSound([&] { extras_->drawingGroup.emplace(drawingGroup_); });
    }

    void ReadSheets() {
        const FormulaScope scope(book_, extras_->links);
        FormulaDecoder decoder(scope, stream_.size());
        DecodeNames(book_, decoder);
        MemoryBudget memory;
        const ReadContext context{book_, decoder, memory, book_.strings.size()};
        std::size_t total = 0;
        for (int sheet = 0; const std::size_t position : sheetPositions_) {
            Require(position < stream_.size(), "a sheet lies within the stream");
            RecordReader in(stream_.substr(position));
            ReadSheet(in, sheet++, context);
            // Adds the bytes this sheet used: in a stream of 1000 bytes, a sheet at 400 that
            // leaves 350 unread has used 250. Sheets that lie apart can never exceed the stream in
            // sum. Without the limit, many entries could point at one large sheet and have it read
            // again for each of them.
            total += stream_.size() - position - in.remaining();
            Require(total <= stream_.size(), "sheets do not share their records");
        }
    }

    std::string_view stream_;
    model::Workbook book_;
    std::unique_ptr<BookExtras> extras_ = std::make_unique<BookExtras>();
    StyleReader styles_;
    std::optional<Record> sharedStrings_;
    std::vector<Record> names_;
    std::string drawingGroup_;
    std::vector<std::size_t> sheetPositions_;
};

}  // namespace

std::optional<model::Workbook> Read(std::string_view file, LoadFailure* failure) {
    try {
        // `BookReader` only holds a view of `contents.workbook`, so `contents` has to live until
        // `Read` returns.
        CompoundFile contents = ReadCompoundFile(file);
        return BookReader(contents.workbook, std::move(contents.companions)).Read();
    } catch (const FormatError& error) {
        // Damage is told by the expectation that failed.
        const bool damaged = error.fault() == LoadFault::Damaged;
        // `failure` may be null, and it is left untouched when the book can be read.
        if (failure)
            *failure = {error.fault(), (damaged ? "the format wants that " : "") + std::string(error.what())};
        return std::nullopt;
    }
}

}  // namespace ledgerbridge::spreadsheet::xls

/*
 * Collects the records of a sheet's drawing and builds a `Drawing` from them. `Read` joins the art
 * into one string and files objects, texts and charts under the length that string has when they
 * arrive, while notes wait under the id of their object. `Finish` then parses the art, and
 * `MakeShape` walks it with a running position to find what was attached at each place. The two
 * ways of counting must agree to the byte, or shapes lose their records and are dropped. One
 * unsound record makes `Finish` give nothing.
 */
#include <algorithm>

#include "platform/spreadsheet/xls/drawing.h"
#include "platform/spreadsheet/xls/tokens.h"

namespace ledgerbridge::spreadsheet::xls {
namespace {

/// An object's record is a list of parts, each a type, a size and fields.
enum class ObjectPart : u16 {
    End = 0x00,
    Macro = 0x04,
    PictureFlags = 0x08,
    PictureSource = 0x09,
    ScrollBarCell = 0x0E,
    ListData = 0x13,
    CheckBoxCell = 0x14,
    Common = 0x15,
};
constexpr std::size_t kPartHeaderSize = 4;
constexpr u16 kActiveControl = 0x10;  // In `PictureFlags`.

// In `ObjectPart::Common`, which comes first.
constexpr Bits<u16> kObjectType{4, 0xFFFF};
constexpr Bits<u16> kObjectId{6, 0xFFFF};
constexpr Bits<u16> kMadeByExcel{8, 0x0100};
constexpr std::size_t kCommonPartSize = 22;
constexpr unsigned kDropDownObject = 0x14;
constexpr unsigned kCommentObject = 0x19;

// An object's formula is its whole size, the size of its code, four unused bytes and the code.
constexpr std::size_t kCodeSizeAt = 2;
// For a formula at 26, the whole size is at 26, the size of the code at 28 and the code at 34.
constexpr std::size_t kCodeAt = 8;

constexpr std::size_t kTextLengthAt = 10;
constexpr std::size_t kTextRunsSizeAt = 12;
constexpr std::size_t kTextFormulaAt = 16;
constexpr std::size_t kNoteObjectAt = 6;
constexpr std::size_t kValidationButtonAt = 10;
constexpr std::size_t kChartFormulaAt = 6;

void AddObjectFormula(CarriedRecord& record, std::size_t at, int sheet, FormulaDecoder& decoder) {
    // A formula whose header does not fit in the record, or whose size is zero, is taken as
    // absent.
    if (at + kCodeAt > record.body().size() || Load<u16>(record.body(), at) == 0) return;
    record.AddFormula(at + kCodeSizeAt, at + kCodeAt, {FormulaKind::Link, sheet}, decoder);
}

// Looks only at what follows the records that stand apart, because `ReadChart` puts each `Drawing`
// record there.
bool HasOwnDrawing(std::vector<CarriedRecord>& chart) {
    return std::ranges::any_of(chart, [](CarriedRecord& record) {
        for (RecordReader in(record.following().bytes()); !in.AtEnd();) {
            if (in.Next().id == RecordId::Drawing) return true;
        }
        return false;
    });
}

}  // namespace

std::vector<CarriedRecord> ReadChart(const Record& bof, RecordReader& in, int sheet,
                                     FormulaDecoder& decoder) {
    // The `Bof` comes first, so there is always a last record for the others to follow.
    std::vector<CarriedRecord> chart{CarriedRecord(bof)};
    for (RecordReader rest(in.RestOfSubstream()); !rest.AtEnd();) {
        const Record record = rest.Next();
        if (record.id == RecordId::ChartLink) {
            chart.emplace_back(record).AddFormula(kChartFormulaAt, kChartFormulaAt + sizeof(u16),
                                                  {FormulaKind::Link, sheet}, decoder);
        } else if (record.id == RecordId::Window2) {
            chart.emplace_back(record);
        } else {
            chart.back().following().PutCopy(record);
        }
    }
    return chart;
}

void DrawingReader::Read(const Record& record, RecordReader& in) {
    // The chart is taken from `in` ahead of the guarded part, so a failure while its records are
    // read does not leave `in` in the middle of it. Other records take nothing.
    RecordReader chart(record.id == RecordId::Bof ? in.RestOfSubstream() : std::string_view());
    const bool sound = ReadIfSound([&] {
        switch (record.id) {
            case RecordId::Bof:
                return AttachChart(ReadChart(record, chart, sheet_, decoder_));
            case RecordId::Obj:
                return ReadObject(record);
            case RecordId::TextObject:
                return ReadText(record);
            case RecordId::Note:
                // If two notes name the same object, the first one stays.
                notes_.emplace(Load<u16>(record.body, kNoteObjectAt), record.body);
                return;
            case RecordId::Validations:
                validationButton_ = Load<u32>(record.body, kValidationButtonAt);
                return;
            default:
                // Whatever has no case above is taken for art, so the caller must pass no
                // unrelated records.
                art_ += record.Joined();
        }
    });
    // Damage is remembered, and later sound records do not undo it.
    damaged_ = damaged_ || !sound;
}

void DrawingReader::AttachChart(std::vector<CarriedRecord> chart) {
    // No art has come since the chart's object, so the length is the same and the chart joins that
    // object's attachment, behind it.
    Attachment& attachment = attachments_[art_.size()];
    attachment.isUnique = attachment.isUnique || HasOwnDrawing(chart);
    std::ranges::move(chart, std::back_inserter(attachment.records));
}

void DrawingReader::ReadObject(const Record& record) {
    const std::string_view body = record.body;
    // `MakeShape` later reads the type, id and flags from this part without checking the size
    // again.
    Require(body.size() >= kCommonPartSize && Load<ObjectPart>(body) == ObjectPart::Common,
            "an object is well formed");
    // The place is looked up before any continued art is added below, which would change the
    // length.
    Attachment& attachment = attachments_[art_.size()];
    CarriedRecord& object = attachment.records.emplace_back(Record{record.id, body});

    bool isActiveControl = false;
    // Each step is at least the four bytes of a part's header, so the loop ends even when a part
    // states a size of zero. A first part with 18 bytes of fields puts the next one at 22.
    for (std::size_t at = 0; at + kPartHeaderSize <= body.size();
         at += kPartHeaderSize + Load<u16>(body, at + sizeof(u16))) {
        const auto part = Load<ObjectPart>(body, at);
        const std::size_t fields = at + kPartHeaderSize;
        if (part == ObjectPart::Macro || part == ObjectPart::ScrollBarCell ||
            part == ObjectPart::CheckBoxCell) {
            // In these parts the size of the part is also the whole size of the formula, so the
            // formula starts two bytes into the part and not at its fields.
            AddObjectFormula(object, at + sizeof(ObjectPart), sheet_, decoder_);
        } else if (part == ObjectPart::PictureFlags) {
            // This counts for a picture source only if the flags come before it.
            isActiveControl = Load<u16>(body, fields) & kActiveControl;
        } else if (part == ObjectPart::PictureSource) {
            // An embedded object has a mere marker for a formula. An active control may also be tied to
            // cells, so its marker counts as a formula that cannot follow an edit.
            attachment.isUnique =
                fields + kCodeAt < body.size() && Load<Token>(body, fields + kCodeAt) == Token::Table;
            if (!attachment.isUnique || isActiveControl) AddObjectFormula(object, fields, sheet_, decoder_);
        } else if (part == ObjectPart::ListData) {
            AddObjectFormula(object, fields, sheet_, decoder_);
        }
        if (part == ObjectPart::End || part == ObjectPart::ListData)
            break;  // The size of a list is not reliable.
    }
    // A long drawing goes on in `Continue` records, whatever stands before them.
    for (const std::string_view piece : record.ContinuedBodies()) art_ += piece;
}

/// The characters and then the formatting runs follow in `Continue` records.
void DrawingReader::ReadText(const Record& record) {
    CarriedRecord& text = attachments_[art_.size()].records.emplace_back(Record{record.id, record.body});
    AddObjectFormula(text, kTextFormulaAt, sheet_, decoder_);
    // Signed, because a piece may hold more than is still due and take the count below zero.
    std::ptrdiff_t characters = Load<u16>(record.body, kTextLengthAt);
    // An empty text has no runs whatever its record says, so its `Continue` records are all art.
    std::ptrdiff_t runBytes = characters > 0 ? Load<u16>(record.body, kTextRunsSizeAt) : 0;
    for (const std::string_view piece : record.ContinuedBodies()) {
        if (characters > 0) {
            // The first byte of a piece tells the width of its characters: 21 bytes of wide text
            // are (21 - 1) / 2 = 10 characters, and as narrow text they are 20.
            characters -= (std::ssize(piece) - 1) / (Load<u8>(piece) & kWideText ? 2 : 1);
        } else if (runBytes > 0) {
            runBytes -= std::ssize(piece);
        } else {
            // Once the text and its runs are complete, what is left continues the drawing.
            art_ += piece;
            continue;
        }
        text.following().Put(RecordId::Continue, piece);
    }
    Require(characters <= 0 && runBytes <= 0, "a text is complete");
}

std::optional<Drawing> DrawingReader::Finish() {
    std::optional<Drawing> drawing;
    // To be called once, after the last record, because assembling takes the attachments and notes
    // out of the reader. If it fails midway, `drawing` is still empty.
    if (!art_.empty() && !damaged_) ReadIfSound([&] { drawing = Assemble(); });
    return drawing;
}

Drawing DrawingReader::Assemble() {
    ArtRecord frame = ParseArt(art_);
    const ArtRecord* header = frame.Child(ArtType::DrawingHeader);
    ArtRecord* group = frame.Child(ArtType::Group);
    Require(frame.type == ArtType::Drawing && header && header->data.size() >= sizeof(u32) && group &&
                !group->children.empty(),
            "a drawing is well formed");

    // The first child of a group describes the group itself.
    std::size_t position =
        frame.OwnBytes().size() + group->OwnBytes().size() + group->children.front().Size();
    // What stands before the group counts as well. If the frame and the group have 8 bytes of
    // their own, the group's first child 40 and a header before the group 16, the first shape
    // starts at 72.
    for (const ArtRecord* before = frame.children.data(); before != group; ++before)
        position += before->Size();
    std::vector<Drawing::Shape> shapes;
    for (auto art = group->children.begin() + 1; art != group->children.end(); ++art) {
        if (std::optional<Drawing::Shape> shape = MakeShape(std::move(*art), position))
            shapes.push_back(std::move(*shape));
    }
    // The child that describes the group stays in the frame, and `Drawing::Write` adds the shapes
    // behind it.
    group->children.resize(1);
    return {std::move(frame), std::move(shapes)};
}

std::optional<Drawing::Shape> DrawingReader::MakeShape(ArtRecord art, std::size_t& position) {
    Drawing::Shape shape{std::move(art)};
    bool keep = true;
    shape.art.ForEach([&](ArtRecord& record) {
        // Counted for every record, even after the shape has been given up, since the next shape
        // is found from where this one ends.
        position += record.OwnBytes().size();
        if (record.type != ArtType::ClientData && record.type != ArtType::ClientText) return;
        // The records were filed under the length of the art up to and including this one, so its
        // own bytes are already counted.
        auto attachment = attachments_.extract(position);
        const RecordId expected = record.type == ArtType::ClientData ? RecordId::Obj : RecordId::TextObject;
        if (!attachment || attachment.mapped().records.front().id() != expected) {
            keep = false;
            return;
        }
        record.attached = std::move(attachment.mapped().records);
        shape.isUnique = shape.isUnique || attachment.mapped().isUnique;
        if (expected != RecordId::Obj) return;

        const std::string& object = record.attached.front().body();
        if (kObjectType.Get(object) == kCommentObject) {
            auto note = notes_.extract(kObjectId.Get(object));
            // A comment without its note has no cell to belong to and is dropped.
            keep = keep && note;
            if (note) shape.note = std::move(note.mapped());
        } else if (kObjectType.Get(object) == kDropDownObject && kMadeByExcel.Get(object)) {
            // Excel makes the button of a validation anew when it needs one.
            keep = keep && kObjectId.Get(object) != validationButton_;
            shape.isFilterButton = true;
        }
    });
    return keep ? std::optional(std::move(shape)) : std::nullopt;
}

}  // namespace ledgerbridge::spreadsheet::xls

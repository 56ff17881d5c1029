/*
 * Keeps a sheet's drawing in step with edits and turns it back into records. `Follow` changes the
 * shapes in memory: a shift of this sheet moves anchors and comment cells, and the attached
 * records of the shapes that stay are told of every edit. `Write` changes copies only: it puts the
 * shapes that can be kept back into the frame, recounts them and lets `WriteArt` interleave the
 * art with its attached records. `Copy` and `Follow` set the flags by which `Write` decides
 * whether connection rules still hold.
 */
#include "platform/spreadsheet/xls/drawing.h"

#include <algorithm>
#include <utility>

namespace ledgerbridge::spreadsheet::xls {
namespace {

// An anchor is flags and two corners: each a column, an offset into it, a row and an offset into that.
constexpr std::size_t kAnchorSize = 18;
constexpr std::size_t kAnchorColAt = 2;
constexpr std::size_t kAnchorRowAt = 6;
constexpr std::size_t kCornerSize = 8;
constexpr u16 kStaysInPlace = 0x01;
constexpr u16 kKeepsItsSize = 0x02;

/// Moves one corner of an anchor and gives the distance.
int MoveCorner(std::string& anchor, std::size_t at, const model::Shift& shift) {
    // A stored line beyond the sheet counts as the last one, and the distance is measured from
    // there.
    const int line = std::min<int>(Load<u16>(anchor, at), shift.limit - 1);
    const int moved = std::min(shift.MoveOrNext(line), shift.limit - 1);
    Store(anchor, at, u16(moved));
    // The offset was into a line that is gone, so it means nothing in the line that takes its
    // place.
    if (!shift.Move(line)) Store(anchor, at + sizeof(u16), u16{0});
    return moved - line;
}

void MoveAnchor(std::string& anchor, const model::Shift& shift, bool isComment) {
    if (anchor.size() < kAnchorSize) return;
    const u16 flags = Load<u16>(anchor);
    // A comment moves in spite of this flag, because its cell does.
    if ((flags & kStaysInPlace) && !isComment) return;
    // The corners have their columns at 2 and 10 and their rows at 6 and 14.
    const std::size_t first = shift.axis == model::Axis::Rows ? kAnchorRowAt : kAnchorColAt;
    const std::size_t last = first + kCornerSize;
    const int distance = MoveCorner(anchor, first, shift);
    if (flags & kKeepsItsSize) {
        // The last corner goes as far as the first did, so the first has to move before it: when
        // row 10 becomes 13, row 14 becomes 17. Otherwise the last corner moves by itself, and the
        // shape may grow or shrink.
        Store(anchor, last, u16(std::clamp(Load<u16>(anchor, last) + distance, 0, shift.limit - 1)));
    } else {
        MoveCorner(anchor, last, shift);
    }
}

/// False when the shape is the comment of a cell that goes.
bool MoveShape(Drawing::Shape& shape, const model::Shift& shift) {
    shape.art.ForEach([&](ArtRecord& record) {
        if (record.type == ArtType::Anchor) MoveAnchor(record.data, shift, shape.note.has_value());
    });
    if (!shape.note) return true;
    // A note starts with the row of its cell, and the column follows.
    const std::size_t at = shift.axis == model::Axis::Rows ? 0 : sizeof(u16);
    const std::optional<int> line = shift.Move(Load<u16>(*shape.note, at));
    if (line) Store(*shape.note, at, u16(*line));
    return line.has_value();
}

/// Brings the formulas of a shape that is about to be written up to date. An object's record states sizes
/// that enclose its formulas, so this fails when theirs have changed.
bool UpdateFormulas(ArtRecord& shape, const FormulaScope& scope, int sheet) {
    bool fits = true;
    shape.ForEach([&](ArtRecord& art) {
        for (CarriedRecord& record : art.attached) {
            std::string body = record.CurrentBody(scope, sheet);
            // A chart link is a record of the chart and not part of the object's record, so its
            // length may change.
            fits = fits && (record.id() == RecordId::ChartLink || body.size() == record.body().size());
            record.body() = std::move(body);
        }
    });
    return fits;
}

// Cuts the art into `Drawing` records after each piece that has records attached, which go right
// behind it. With an object after the first 60 of 100 bytes, this puts 60 bytes, the object and
// then 40 bytes. `DrawingReader` matches them by that same position.
void WriteArt(RecordWriter& out, ArtRecord& drawing) {
    std::string pending;
    drawing.ForEach([&](const ArtRecord& art) {
        pending += art.OwnBytes();
        if (art.attached.empty()) return;
        out.Put(RecordId::Drawing, std::exchange(pending, {}));
        for (const CarriedRecord& record : art.attached) record.Write(out, record.body());
    });
    if (!pending.empty()) out.Put(RecordId::Drawing, pending);
}

}  // namespace

Drawing Drawing::Copy() const {
    Drawing copy = *this;
    std::erase_if(copy.shapes_, [](const Shape& shape) { return shape.isUnique; });
    copy.isCopy_ = true;
    return copy;
}

void Drawing::Follow(const model::SheetEdit& edit, model::Home home) {
    const bool moves = edit.kind == model::SheetEdit::Kind::Shift && home == model::Home::EditedSheet;
    std::vector<Shape> left;
    for (Shape& shape : shapes_) {
        if (moves && !MoveShape(shape, edit.shift)) continue;
        shape.art.ForEach([&](ArtRecord& art) {
            for (CarriedRecord& record : art.attached) record.Follow(edit, home);
        });
        left.push_back(std::move(shape));
    }
    // The old list still has its full length here, since its elements were moved from but not
    // removed.
    lostShapes_ = lostShapes_ || left.size() < shapes_.size();
    shapes_ = std::move(left);
}

void Drawing::Write(RecordWriter& out, const FormulaScope& scope, int sheet, DrawingGroup& group,
                    FilterButtons buttons) const {
    ArtRecord drawing = frame_;
    RecordWriter notes;
    std::size_t written = 0;
    // Each shape is a copy, because its formulas are rewritten and its art is moved away while the
    // drawing itself stays as it was.
    for (Shape shape : shapes_) {
        if (shape.isFilterButton && buttons == FilterButtons::Drop) continue;
        if (!UpdateFormulas(shape.art, scope, sheet)) continue;
        drawing.Child(ArtType::Group)->children.push_back(std::move(shape.art));
        if (shape.note) notes.Put(RecordId::Note, *shape.note);
        ++written;
    }
    if (written == 0) return;

    // The rules that glue connectors to shapes name them by id.
    if (isCopy_ || lostShapes_ || written < shapes_.size()) {
        std::erase_if(drawing.children,
                      [](const ArtRecord& art) { return art.type == ArtType::Connections; });
    }
    // Shapes inside nested groups have headers too, so the count can exceed `written`.
    u32 shapeCount = 0;
    drawing.Child(ArtType::Group)->ForEach([&](const ArtRecord& art) {
        shapeCount += art.type == ArtType::ShapeHeader;
    });
    Store(drawing.Child(ArtType::DrawingHeader)->data, 0, shapeCount);
    if (isCopy_) group.Adopt(drawing);
    WriteArt(out, drawing);
    out.PutRaw(notes.bytes());
}

}  // namespace ledgerbridge::spreadsheet::xls

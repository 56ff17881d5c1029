#include "platform/spreadsheet/xls/extras.h"

#include <algorithm>

namespace ledgerbridge::spreadsheet::xls {
namespace {

/// Where a window and its panes keep their rows, or their columns.
struct PaneFields {
    Bits<u16> firstFrozen;  // In the window.
    Bits<u16> frozenCount;
    Bits<u16> firstScrolling;
};
constexpr PaneFields kRowPanes{{2, 0xFFFF}, {2, 0xFFFF}, {4, 0xFFFF}};
constexpr PaneFields kColPanes{{4, 0xFFFF}, {0, 0xFFFF}, {6, 0xFFFF}};
/// One bit says "the upper one" and one "the left one".
constexpr Bits<u8> kActivePaneIsLeft{8, 0x02};
constexpr Bits<u8> kActivePaneIsUpper{8, 0x01};

void MoveBreaks(std::vector<int>& breaks, const model::Shift& shift) {
    for (int& line : breaks) line = shift.MoveOrNext(line);
    std::erase_if(breaks, [&](int line) { return line <= 0 || line >= shift.limit; });
}

/// An autofilter keeps the criteria of the columns that stay, renumbered from its new first column, and
/// counts what it has left; it goes when all its columns have.
void FollowFilter(Settings& settings, std::optional<int>& firstCol, const model::Shift& shift) {
    if (!firstCol || settings.All(RecordId::AutoFilterInfo).empty()) return;
    const int count = Load<u16>(settings.BodyOr(RecordId::AutoFilterInfo, Bytes(u16{0})));
    const auto moved = count > 0 ? shift.Move(model::Span{*firstCol, *firstCol + count - 1}) : std::nullopt;
    if (!moved) {
        for (const RecordId id : {RecordId::AutoFilter, RecordId::AutoFilterInfo, RecordId::FilterMode})
            settings.Erase(id);
        firstCol.reset();
        return;
    }
    const model::Span span = *moved;
    std::vector<std::pair<std::string, std::string>> criteria;  // bodies and their continuations
    for (const Record& record : settings.All(RecordId::AutoFilter)) {
        if (record.body.size() < sizeof(u16)) continue;
        const auto col = shift.Move(*firstCol + Load<u16>(record.body));
        if (!col) continue;
        std::string body(record.body);
        Store(body, 0, static_cast<u16>(*col - span.first));
        criteria.emplace_back(std::move(body), record.continuation);
    }
    settings.Erase(RecordId::AutoFilter);
    settings.Erase(RecordId::AutoFilterInfo);
    const std::string info = Bytes(static_cast<u16>(span.last - span.first + 1));
    settings.Keep({.id = RecordId::AutoFilterInfo, .body = info});
    for (const auto& [body, continuation] : criteria)
        settings.Keep({.id = RecordId::AutoFilter, .body = body, .continuation = continuation});
    firstCol = span.first;
}

}  // namespace

void BookExtras::Follow(const model::SheetEdit& edit, model::Home) {
    if (edit.kind == model::SheetEdit::Kind::Delete) links.DeleteSheet(edit.sheet);
}

std::string View::PlainWindow() {
    constexpr u16 kGridHeadingsZerosAndOutline = 0x00B6;
    return Bytes(kGridHeadingsZerosAndOutline, u32{0}, u32{kSystemForeground}, u32{0}, u32{0});
}

void View::Follow(const model::Shift& shift) {
    const bool rows = shift.axis == model::Axis::Rows;
    const PaneFields& fields = rows ? kRowPanes : kColPanes;
    if (!panes || !kFrozen.Get(window) || fields.frozenCount.Get(*panes) == 0) return;

    const int first = static_cast<int>(fields.firstFrozen.Get(window));
    const int last = std::min(first + static_cast<int>(fields.frozenCount.Get(*panes)), shift.limit) - 1;
    const std::optional<model::Span> frozen =
        first <= last ? shift.Move(model::Span{first, last}) : std::nullopt;
    if (frozen == model::Span{first, last}) return;
    // What is inserted at the very top is frozen along, rather than left out of reach above the window.
    const int newFirst = frozen && first > 0 ? frozen->first : 0;
    const int end = frozen ? std::min(frozen->last + 1, shift.limit - 1) : 0;
    fields.firstFrozen.Set(window, newFirst);
    fields.frozenCount.Set(*panes, end - newFirst);
    fields.firstScrolling.Set(*panes, end);
    if (end > newFirst) return;

    settings.Erase(RecordId::Selection);
    (rows ? kActivePaneIsUpper : kActivePaneIsLeft).Set(*panes, true);
    if ((rows ? kColPanes : kRowPanes).frozenCount.Get(*panes) == 0) {
        constexpr Bits<u16> kFrozenWithoutSplit{0, 0x0100};
        panes.reset();
        kFrozen.Set(window, false);
        kFrozenWithoutSplit.Set(window, false);
    }
}

void SheetExtras::Follow(const model::SheetEdit& edit, model::Home home) {
    for (CarriedRecord& record : chart) record.Follow(edit, home);
    annotations.Follow(edit, home);
    if (drawing) drawing->Follow(edit, home);
    if (edit.kind != model::SheetEdit::Kind::Shift || home != model::Home::EditedSheet) return;

    for (View& view : views) view.Follow(edit.shift);
    if (edit.shift.axis == model::Axis::Cols) FollowFilter(settings, filterFirstCol, edit.shift);
    MoveBreaks(edit.shift.axis == model::Axis::Rows ? rowBreaks : colBreaks, edit.shift);
    settings.Erase(RecordId::Feature);  // Editable ranges and ignored errors, which name cells.
}

std::unique_ptr<model::Extras> SheetExtras::CopyForSheet() const {
    auto copy = std::make_unique<SheetExtras>(*this);
    if (drawing) copy->drawing = drawing->Copy();
    // These hold names and ids that must be unique in the book.
    copy->settings.Erase(RecordId::CodeName);
    copy->settings.Erase(RecordId::HeaderPicture);
    return copy;
}

}  // namespace ledgerbridge::spreadsheet::xls

/*
 * Carries a sheet's conditional formats, hyperlinks and validations from the records of an .xls
 * file through edits and back into records. `Read` takes one record at a time and depends on their
 * order: rules come after their conditional format, and a tip directly after its link. Each
 * annotation keeps its ranges apart from its record bodies, so that `Follow` can move the ranges
 * and let the formulas follow the same edit. `Write` then joins the current ranges with the
 * carried bodies.
 */
#include "platform/spreadsheet/xls/annotations.h"

#include <algorithm>

namespace ledgerbridge::spreadsheet::xls {
namespace {

constexpr std::size_t kRangeSize = 8;
constexpr std::size_t kTooltipRangeAt = 2;
constexpr std::size_t kRuleFormulaSizesAt = 2;
constexpr Bits<u32> kValidationType{0, 0x0F};
constexpr unsigned kListValidation = 3;
constexpr int kValidationTexts = 4;
constexpr u32 kNoDropDownObject = 0xFFFFFFFF;

Range ReadValidRange(FieldReader& in) {
    const Range range = in.ReadRange();
    Require(model::kXlsLimits.Holds(range), "a range lies on the sheet");
    return range;
}

// The list is a 16-bit count and then the ranges. Refusing an empty one lets the rest of the code
// take the first range without asking.
std::vector<Range> ReadRanges(FieldReader& in) {
    std::vector<Range> ranges;
    for (int count = in.Read<u16>(); count > 0; --count) ranges.push_back(ReadValidRange(in));
    Require(!ranges.empty(), "an annotation has cells");
    return ranges;
}

std::string RangesBytes(const std::vector<Range>& ranges) {
    std::string bytes = Bytes(u16(ranges.size()));
    for (const Range& range : ranges) bytes += RangeBytes(range);
    return bytes;
}

// Needs at least one range. Gaps are covered too: rows 1 to 3 and 5 to 6 give rows 1 to 6.
Range Bounds(const std::vector<Range>& ranges) {
    Range all = ranges.front();
    for (const Range& range : ranges) {
        all = {std::min(all.firstRow, range.firstRow), std::max(all.lastRow, range.lastRow),
               std::min(all.firstCol, range.firstCol), std::max(all.lastCol, range.lastCol)};
    }
    return all;
}

/// The first cell of `range` that `shift` does not remove.
Range FirstSurvivor(const Range& range, const model::Shift& shift) {
    const auto first = [&](int line, model::Axis axis) {
        // A removal has a negative count, so first minus count is the line just after the removed
        // block: removing rows 3 to 5 is first 3, count -3, and a range that starts in row 4
        // survives from row 6.
        return shift.axis == axis && !shift.Move(line) ? shift.first - shift.count : line;
    };
    return model::CellRange(first(range.firstRow, model::Axis::Rows),
                            first(range.firstCol, model::Axis::Cols));
}

}  // namespace

// Returns false when the shift removes every range, and the caller then drops the annotation with
// its records.
bool Annotations::Annotation::Move(const model::Shift& shift) {
    std::erase_if(ranges, [&](const Range& range) { return !shift.Move(range); });
    if (ranges.empty()) return false;
    const Range from = FirstSurvivor(ranges.front(), shift);
    // Must run before the ranges move, as it needs the surviving cell's old and new places: with
    // rows 3 to 5 removed, row 6 becomes row 3.
    for (CarriedRecord& record : records) record.Rebase(from, shift.Move(from).value_or(from));
    // Dereferencing is sound because ranges without a result for this same shift were erased
    // above.
    for (Range& range : ranges) range = *shift.Move(range);
    return true;
}

void Annotations::Read(const Record& record, int sheet, FormulaDecoder& decoder) {
    FieldReader in(record);
    switch (record.id) {
        case RecordId::CondFmt: {
            // Cleared first and set only once the ranges are read, so that if they are refused, no
            // later rule attaches itself to the preceding format.
            rulesToCome_ = 0;
            const int rules = in.Read<u16>();
            // The flags and the enclosing range are skipped, since `Write` makes both anew.
            in.Skip(sizeof(u16) + kRangeSize);
            conditionalFormats_.push_back({ReadRanges(in)});
            rulesToCome_ = rules;
            return;
        }
        case RecordId::CondFmtRule:
            return ReadConditionalRule(record, sheet, decoder);
        case RecordId::Hyperlink:
            return hyperlinks_.push_back({{ReadValidRange(in)}, {CarriedRecord(record)}});
        case RecordId::HyperlinkTooltip:
            in.Skip(kTooltipRangeAt);
            // Demanding the same range lets link and tip share one annotation, which moves both
            // together.
            Require(!hyperlinks_.empty() && in.ReadRange() == hyperlinks_.back().ranges.front(),
                    "a tip follows its link");
            return hyperlinks_.back().records.push_back(CarriedRecord(record));
        case RecordId::Validation:
            return ReadValidation(record, sheet, decoder);
        default:
            return;
    }
}

/// A rule has the sizes of its two formulas near the beginning, and their tokens at the end.
void Annotations::ReadConditionalRule(const Record& record, int sheet, FormulaDecoder& decoder) {
    // The count also guarantees that there is a last conditional format to take the rule.
    Require(rulesToCome_ > 0, "a rule follows its conditional format");
    --rulesToCome_;
    Annotation& format = conditionalFormats_.back();
    const FormulaSite site{FormulaKind::Condition, sheet, format.ranges.front().firstRow,
                           format.ranges.front().firstCol};
    constexpr std::size_t kSecondSizeAt = kRuleFormulaSizesAt + sizeof(u16);
    const std::size_t sizes =
        Load<u16>(record.body, kRuleFormulaSizesAt) + Load<u16>(record.body, kSecondSizeAt);
    // Keeps the subtraction below from wrapping. With a body of 60 bytes and sizes 7 and 5, the
    // tokens begin at 48 and 55.
    Require(kSecondSizeAt + sizeof(u16) + sizes <= record.body.size(), "a formula lies within its record");

    CarriedRecord rule(record);
    const std::size_t end = rule.AddFormula(kRuleFormulaSizesAt, record.body.size() - sizes, site, decoder);
    rule.AddFormula(kSecondSizeAt, end, site, decoder);
    format.records.push_back(std::move(rule));
}

/// A validation is flags, four texts, two formulas and its ranges.
void Annotations::ReadValidation(const Record& record, int sheet, FormulaDecoder& decoder) {
    FieldReader in(record.body);
    const auto position = [&] { return record.body.size() - in.rest().size(); };
    in.Skip(sizeof(u32));
    for (int i = 0; i < kValidationTexts; ++i) in.ReadText<u16>();
    std::size_t formulasAt[2];
    for (std::size_t& at : formulasAt) {
        at = position();
        // The size is followed by two more bytes and then the tokens. For a formula at 40 with
        // size 3, the read ends at 42 and skipping 5 leads to 47; its tokens lie from 44 to 46.
        in.Skip(in.Read<u16>() + sizeof(u16));
    }
    // Cut off before the ranges, which are kept apart because they can change in number and place;
    // `Write` appends the current ones.
    CarriedRecord rule({record.id, record.body.substr(0, position())});
    std::vector<Range> ranges = ReadRanges(in);

    const FormulaKind kind =
        kValidationType.Get(record.body) == kListValidation ? FormulaKind::List : FormulaKind::Shared;
    for (const std::size_t at : formulasAt) {
        rule.AddFormula(at, at + sizeof(u32), {kind, sheet, ranges.front().firstRow, ranges.front().firstCol},
                        decoder);
    }
    // The ranges are moved away last, as the formulas above still take their first cell as the
    // base.
    validations_.push_back({std::move(ranges), {std::move(rule)}});
}

void Annotations::Follow(const model::SheetEdit& edit, model::Home home) {
    // Ranges move only for a shift on this very sheet; formulas follow every edit, as they may
    // refer to other sheets.
    const bool moves = edit.kind == model::SheetEdit::Kind::Shift && home == model::Home::EditedSheet;
    for (std::vector<Annotation>* list : {&conditionalFormats_, &hyperlinks_, &validations_}) {
        std::vector<Annotation> left;
        for (Annotation& annotation : *list) {
            // Moving comes before following, so a removed annotation is dropped without its
            // formulas being touched.
            if (moves && !annotation.Move(edit.shift)) continue;
            for (CarriedRecord& record : annotation.records) record.Follow(edit, home);
            left.push_back(std::move(annotation));
        }
        *list = std::move(left);
    }
}

void Annotations::Write(RecordWriter& out, const FormulaScope& scope, int sheet) const {
    constexpr u16 kAlwaysRedraw = 1;
    for (int id = 0; const auto& [ranges, rules] : conditionalFormats_) {
        // A format without rules is left out before an id is drawn, so the written ids stay
        // consecutive.
        if (rules.empty()) continue;
        // The id sits above the lowest bit, which holds the redraw flag: ids 0, 1 and 2 are
        // written as 1, 3 and 5.
        out.Put(RecordId::CondFmt, u16(rules.size()), u16(id++ << 1 | kAlwaysRedraw),
                RangeBytes(Bounds(ranges)), RangesBytes(ranges));
        for (const CarriedRecord& rule : rules) rule.Write(out, rule.CurrentBody(scope, sheet));
    }
    for (const auto& [ranges, records] : hyperlinks_) {
        for (const CarriedRecord& record : records) {
            const std::size_t at = record.id() == RecordId::Hyperlink ? 0 : kTooltipRangeAt;
            // Only the eight bytes of the range are replaced, at the start of a link and after two
            // bytes in a tip; the rest of the body goes out as it was carried.
            record.Write(out, std::string(record.body()).replace(at, kRangeSize, RangeBytes(ranges.front())));
        }
    }
    if (validations_.empty()) return;
    // This header states how many validations follow, so the loop below has to write exactly one
    // record for each entry.
    out.Put(RecordId::Validations, u16{0}, u32{0}, u32{0}, kNoDropDownObject, u32(validations_.size()));
    for (const auto& [ranges, rules] : validations_) {
        rules.front().Write(out, rules.front().CurrentBody(scope, sheet) + RangesBytes(ranges));
    }
}

}  // namespace ledgerbridge::spreadsheet::xls

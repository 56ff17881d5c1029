/*
 * Keeps records that the model does not describe, so that they can be written back after edits. A
 * `CarriedRecord` holds one record and the formulas embedded in it: `AddFormula` decodes them,
 * `Follow` and `Rebase` change their text, and `CurrentBody` encodes them into a copy of the
 * loaded body. `Settings` keeps whole records in one buffer and searches it by id whenever one is
 * asked for.
 */
#include "platform/spreadsheet/xls/carried.h"

#include "platform/spreadsheet/xls/tokens.h"

namespace ledgerbridge::spreadsheet::xls {
namespace {

model::Formula FromText(std::string_view text) {
    return {.text = std::string(text.empty() ? kDeletedReference.name : text)};
}

}  // namespace

CarriedRecord::CarriedRecord(const Record& record) : id_(record.id), body_(record.body) {
    following_.PutRaw(record.continuation);
}

// Returns the offset behind the formula, where a next one may start. Formulas have to be added in
// the order of their code, because `CurrentBody` replaces them from the back. One of size 0 is not
// kept.
std::size_t CarriedRecord::AddFormula(std::size_t sizeAt, std::size_t codeAt, const FormulaSite& site,
                                      FormulaDecoder& decoder) {
    const std::size_t size = Load<u16>(body_, sizeAt);
    Require(codeAt + size <= body_.size(), "a formula lies within its record");
    if (size > 0)
        formulas_.push_back({sizeAt, codeAt, site, decoder.Decode({body_.substr(codeAt, size)}, site)});
    return codeAt + size;
}

// Rewrites each text as if copied from its site to the first cell of `from`, then takes the first
// cell of `to` as its site. From row 4 to a range starting at row 2, relative references move up
// by two rows. The distance between the two ranges adds no shift.
void CarriedRecord::Rebase(const Range& from, const Range& to) {
    for (auto& [sizeAt, codeAt, site, formula] : formulas_) {
        if (from == to && site.row == to.firstRow && site.col == to.firstCol) continue;
        // `FromText` makes a new formula, which would otherwise lose these.
        model::LostRanges lostRanges = std::move(formula.lostRanges);
        formula = FromText(model::CopiedFormula(formula.text, from.firstRow - site.row,
                                                from.firstCol - site.col, model::kXlsLimits));
        formula.lostRanges = std::move(lostRanges);
        site.row = to.firstRow;
        site.col = to.firstCol;
    }
}

void CarriedRecord::Follow(const model::SheetEdit& edit, model::Home home) {
    for (EmbeddedFormula& embedded : formulas_) {
        if (embedded.formula.text.empty()) {
            // Without text there is nothing to adjust to the edit, so the formula becomes the
            // deleted reference.
            embedded.formula = FromText({});
        } else if (const auto followed =
                       model::FollowEdit(embedded.formula.text, home, edit, embedded.formula.lostRanges)) {
            embedded.formula = FromText(followed->text);
            embedded.formula.lostRanges = followed->lostRanges;
        }
    }
}

std::string CarriedRecord::CurrentBody(const FormulaScope& scope, int sheet) const {
    std::string body = body_;
    // From the back, so that offsets from the loaded body stay valid. If a formula at 6 grew from
    // 10 to 13 bytes first, the next would no longer start at 16 but at 19.
    for (auto embedded = formulas_.rbegin(); embedded != formulas_.rend(); ++embedded) {
        FormulaSite site = embedded->site;
        site.sheet = sheet;
        std::optional<Tokens> tokens = Encode(embedded->formula, site, scope);
        // Only code has a place in these records. A formula that needs data behind its code, or
        // cannot be encoded, is written as the deleted reference.
        if (!tokens || !tokens->data.empty()) tokens = Encode(FromText({}), site, scope);
        Require(tokens.has_value(), "there is room for another sheet reference");
        body.replace(embedded->codeAt, Load<u16>(body_, embedded->sizeAt), tokens->code);
        Store(body, embedded->sizeAt, u16(tokens->code.size()));
    }
    return body;
}

void CarriedRecord::Write(RecordWriter& out, std::string_view body) const {
    out.PutCopy({id_, body, following_.bytes()});
}

void Settings::Erase(RecordId id) {
    // A second buffer, since the reader is still walking through `records_`.
    RecordWriter kept;
    for (RecordReader in(records_.bytes()); !in.AtEnd();) {
        if (const Record record = in.Next(); record.id != id) kept.PutCopy(record);
    }
    records_ = std::move(kept);
}

std::vector<Record> Settings::All(RecordId id) const {
    std::vector<Record> found;
    for (RecordReader in(records_.bytes()); !in.AtEnd();) {
        if (const Record record = in.Next(); record.id == id) found.push_back(record);
    }
    return found;
}

std::string Settings::BodyOr(RecordId id, std::string fallback) const {
    const std::vector<Record> found = All(id);
    // When the record occurs more than once, the last one counts, as it does in `Write`.
    return Fitted(found.empty() ? Record{} : found.back(), std::move(fallback));
}

void Settings::Write(RecordWriter& out, std::span<const Setting> table) const {
    for (const Setting& setting : table) Write(out, setting);
}

void Settings::Write(RecordWriter& out, const Setting& setting) const {
    const std::vector<Record> found = All(setting.id);
    if (setting.size == Setting::kRepeated) {
        for (const Record& record : found) out.PutCopy(record);
    } else if (found.empty() || found.back().body.size() < setting.size) {
        if (setting.fallback) out.Put(setting.id, *setting.fallback);
    } else if (setting.size == Setting::kAnySize) {
        out.PutCopy(found.back());
    } else {
        out.Put(setting.id, found.back().body.substr(0, setting.size));
    }
}

}  // namespace ledgerbridge::spreadsheet::xls

/*
 * Runs the configured normative checks over one report's table and keeps only the failures, as
 * pairs of record index and check index. The constructor first counts values for the uniqueness
 * checks, then judges record by record. `Items`, `FillFindings` and `FillRows` later turn the same
 * failures into lines, a tree or marked rows. They read the table again by index, so it must not
 * change in between.
 */
#include "host/services/checks/norm_check.h"

#include "host/services/checks/items.h"
#include "platform/basewerk/toolkit.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/format.h"

namespace ledgerbridge::host {
namespace {

/// Blanks and full-width forms make no other value.
CString CheckedValue(const Record& record, TextView field) {
    return CCommToolkit::CharacterSBC2DBC(CCommToolkit::FilterBlankChar(record.GetValue(field)));
}

/// How many items of these reports have each value of the field.
TextMap<int> CountValues(Project& project, TextView partKey, const std::vector<CString>& reports,
                         TextView field) {
    // The counts run over all reports of the check group within one part, so a code used once in
    // each of two reports counts as 2 and fails in both.
    TextMap<int> counts;
    for (const CString& report : reports) {
        Table& table = project.GetQuantityMgr(partKey, report);
        for (int i = 0; i < table.GetCount(); ++i) {
            if (IsCheckedItem(table.GetAt(i))) ++counts[CheckedValue(table.GetAt(i), field)];
        }
    }
    return counts;
}

// `value` has to come from `CheckedValue`, as the counts do, or the lookup would miss. `counts` is
// consulted for `Unique` alone and is empty for the other rules.
bool Passes(const ConfiguredCheck<NormRule>& check, const CString& value, const TextMap<int>& counts) {
    switch (check.rule) {
        case NormRule::Unique:
            // Empty values do not count as duplicates of each other; `Present` is the rule that
            // catches them.
            return value.IsEmpty() || ValueOrDefault(counts, value) <= 1;
        case NormRule::Length:
            return value.GetLength() == check.length;
        case NormRule::Present:
            return !value.IsEmpty();
        case NormRule::NotZero:
            // Text that is no number, an empty one included, is taken as zero and fails.
            return CStringToolkit::ParseNumber(value).value_or(0) != 0;
    }
    return false;
}

/// "序号3 010101001001 场地平整：计量单位为空", without what the record lacks.
CString FindingLine(const Record& record, TextView remark) {
    const CString serial = record.GetSerial();
    // Line breaks in a name would split the finding, which has to stay on one line.
    std::vector<CString> words = {serial.IsEmpty() ? serial : L"序号" + serial.str(), record.GetCode(),
                                  record.GetItemName().WithoutAnyOf(L"\r\n")};
    std::erase_if(words, std::mem_fn(&CString::IsEmpty));
    return Format(L"{}：{}", Join(words, L" "), remark);
}

}  // namespace

NormCheck::NormCheck(Project& project, TextView partKey, TextView reportKey)
    : table_(project.GetQuantityMgr(partKey, reportKey)),
      checks_(dynamic_cast<const NormChecks*>(FindItemCCMgr(project, reportKey, false))) {
    // Without configured checks there are no failures either, so the other methods never reach
    // through the null pointer.
    if (!checks_) return;
    const std::vector<ConfiguredCheck<NormRule>>& checks = checks_->checks();
    std::vector<TextMap<int>> counts(checks.size());
    for (std::size_t i = 0; i < checks.size(); ++i) {
        // Other rules keep an empty map, so that `counts[i]` still belongs to `checks[i]`.
        if (checks[i].rule != NormRule::Unique) continue;
        counts[i] = CountValues(project, partKey, checks_->reports(), checks[i].field);
    }

    // Records form the outer loop, which gives `failures_` the order by record that `FillRows`
    // relies on.
    for (int index = 0; index < table_.GetCount(); ++index) {
        const Record& record = table_.GetAt(index);
        if (!IsCheckedItem(record)) continue;
        for (std::size_t i = 0; i < checks.size(); ++i) {
            if (!Passes(checks[i], CheckedValue(record, checks[i].field), counts[i]))
                failures_.push_back({index, i});
        }
    }
}

std::vector<NormCheckItem> NormCheck::Items() const {
    if (!checks_) return {};
    // Works on a copy of the configured items, so the shared configuration gathers no lines. A
    // check index is valid here because items and checks run in step.
    std::vector<NormCheckItem> items = checks_->GetItems();
    for (const auto& [record, check] : failures_) {
        items[check].lines.push_back(FindingLine(table_.GetAt(record), checks_->checks()[check].remark));
    }
    return items;
}

void NormCheck::FillFindings(ReportTreeNode& root) const {
    for (const NormCheckItem& item : Items()) {
        ReportTreeNode& node = root.AddChild(item.name, item.key);
        for (const CString& line : item.lines) node.AddChild({}).thirdText = line;
    }
}

void NormCheck::FillRows(IAdapters& rows) const {
    // One iterator moves through the failures while the rows advance. Every record gets a row,
    // headings too, but only those with failures move the iterator.
    auto failure = failures_.begin();
    for (int index = 0; index < table_.GetCount(); ++index) {
        SimpleInfoItem& row = rows.AppendItem();
        for (const CString& name : table_.Fields())
            row.SetCell(name, DisplayedValue(table_.GetAt(index), name));

        CString remarks;
        for (; failure != failures_.end() && failure->record == index; ++failure) {
            const ConfiguredCheck<NormRule>& check = checks_->checks()[failure->check];
            row.ValidFlag(check.field) = false;
            AppendRemark(remarks, check.remark);
        }
        row.SetCell(kResultField, remarks, remarks.IsEmpty());
    }
}

}  // namespace ledgerbridge::host

/*
 * Lines up quantity tables with the tender list and judges what a bid or another part offers, item
 * by item. Both entry points put the tender list first in a list of tables, and each aligned row
 * then holds one record pointer per table in that same order, null where the table has no such
 * record. A `Side` writes one table's cells into the row. A `Judge` opens a tree node per
 * configured comparison before the first row, then adds each failure to the node, to the marks and
 * to the result cell. Table positions and record positions must therefore stay in step.
 */
#include "host/services/checks/comparison.h"

#include <algorithm>

#include "host/services/checks/alignment.h"
#include "host/services/checks/check_managers.h"
#include "host/services/checks/items.h"
#include "platform/basewerk/toolkit.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/format.h"

namespace ledgerbridge::host {
namespace {

using CompareCheck = ConfiguredCheck<CompareRule>;

constexpr TextView kTenderPrefix = L"招标";
constexpr TextView kSingleBidPrefix = L"投标1";
/// Quantities that differ only beyond these decimals are the same.
constexpr int kComparedDecimals = 6;

// Raw equality settles the common case cheaply. Otherwise both texts are stripped of blanks and
// normalized as keys, so differences in spacing alone do not count.
bool SameText(const CString& a, const CString& b) {
    return a == b || ReportTreeNode::NormalizeKey(CCommToolkit::FilterBlankChar(a)) ==
                         ReportTreeNode::NormalizeKey(CCommToolkit::FilterBlankChar(b));
}

// Equal texts pass before any parsing, so two empty cells or the same word twice are equal
// although neither is a number. After that both sides have to parse: "12.50" and "12.5" agree,
// while a number against a word or an empty cell differs.
bool SameNumber(const CString& a, const CString& b) {
    if (SameText(a, b)) return true;
    const std::optional<double> first = CStringToolkit::ParseNumber(a);
    const std::optional<double> second = CStringToolkit::ParseNumber(b);
    return first && second && DataConvert::FloatEqual(*first, *second, kComparedDecimals);
}

/// An item as the tender list asks for it and as it is offered; either may be missing.
struct ItemPair {
    const Record* asked;
    const Record* offered;

    // At least one of the two has to be set. That holds once a check has failed, because every
    // rule that fails needs an item on one side or the other.
    const Record& Either() const { return asked ? *asked : *offered; }

    // The presence rules look only at which side exists, and the value rules fail only when both
    // do. An item that is offered but not asked for thus fails `NotNew` and not `SameText` as
    // well, which keeps one cause from being reported twice.
    bool Fails(const CompareCheck& check) const {
        if (check.rule == CompareRule::NotNew) return offered && !asked;
        if (check.rule == CompareRule::NotMissing) return asked && !offered;
        const auto same = check.rule == CompareRule::SameText ? SameText : SameNumber;
        return asked && offered && !same(asked->GetValue(check.field), offered->GetValue(check.field));
    }
};

// A heading or total is treated as absent here. An offered item aligned with a mere heading of the
// tender list therefore counts as new.
const Record* ItemOrNull(const Record* record) {
    return record && IsCheckedItem(*record) ? record : nullptr;
}

// A missing item and an empty value are told apart, so the reader can see which of the two it is.
// Trimming serves only the test; a value that is not blank is quoted as displayed.
CString QuotedValue(const Record* record, TextView field) {
    if (!record) return L"（无此项）";
    const CString value = DisplayedValue(*record, field);
    return value.Trimmed().IsEmpty() ? L"（空）" : value;
}

/// One table's group of columns.
class Side {
public:
    // The dot belongs to the prefix so that "投标1." does not also claim the columns of "投标10.".
    Side(TextView prefix, CString bidder) : prefix_(CString(prefix) + L"."), bidder_(std::move(bidder)) {}

    void ShowFields(const std::vector<CString>& fields) {
        for (const CString& name : fields) cells_.push_back({Key(name), name});
    }
    // Picks this side's columns out of a layout shared by all sides. What follows the prefix is
    // the field to read from the record, so the key "投标1.abc" shows the field "abc". Columns of
    // other sides are skipped.
    void ShowColumns(const CtrlConfig& columns) {
        for (const CtrlColumnConfig& column : columns.columns) {
            const CString& key = column.fieldKey;
            if (key.StartsWith(prefix_)) cells_.push_back({key, key.Mid(prefix_.GetLength())});
        }
    }

    /// Empty when the report is about this side alone.
    const CString& bidder() const { return bidder_; }
    CString Key(TextView field) const { return prefix_ + field; }
    bool Shows(const CString& field) const { return std::ranges::count(cells_, field, &Cell::field) > 0; }

    // Without a record the cells stay unset, and the row shows a gap for this side.
    void Fill(SimpleInfoItem& row, const Record* record) const {
        if (!record) return;
        for (const Cell& cell : cells_) row.SetCell(cell.key, DisplayedValue(*record, cell.field));
    }
    void MarkAll(SimpleInfoItem& row) const {
        for (const Cell& cell : cells_) row.ValidFlag(cell.key) = false;
    }

private:
    struct Cell {
        CString key;
        CString field;
    };

    CString prefix_;
    CString bidder_;
    std::vector<Cell> cells_;
};

/// Judges offered items by a report's comparisons, and notes what fails in the rows and in the tree.
class Judge {
public:
    // The nodes are added in the order of `checks_`, and `Compare` later finds the node of check i
    // as child i. The root must therefore come without children. When nothing is configured for
    // the report, the cast yields null, and the rows are filled but nothing is judged.
    Judge(Project& project, TextView reportKey, ReportTreeNode& root) : root_(root) {
        const auto* checks = dynamic_cast<const CompareChecks*>(FindItemCCMgr(project, reportKey, true));
        if (!checks) return;
        checks_ = checks->checks();
        for (const BillCompareItem& item : checks->GetItems()) root.AddChild(item.name);
    }

    /// Fills the side's cells of the row.
    void Compare(const Record* asked, const Record* offered, const Side& side, SimpleInfoItem& row) {
        // The record is shown as it came, before headings are filtered out below, so a heading
        // still appears in the report although no comparison applies to it.
        side.Fill(row, offered);
        const ItemPair pair{ItemOrNull(asked), ItemOrNull(offered)};
        CString remarks;
        for (std::size_t i = 0; i < checks_.size(); ++i) {
            const CompareCheck& check = checks_[i];
            if (!pair.Fails(check)) continue;
            // One item may fail several checks. Each failure gets its own finding under its own
            // node, while the remarks are gathered into a single cell.
            AddFinding(*root_.children[i], check, pair, side);
            AppendRemark(remarks, Remark(check, pair, side));
            row.ValidFlag(side.Key(check.field)) = false;
            // With one side missing there is no single field to blame, so the whole group of
            // columns is marked.
            if (!pair.asked || !pair.offered) side.MarkAll(row);
        }
        if (!remarks.IsEmpty()) row.SetCell(side.Key(kResultField), remarks, false);
    }

private:
    /// What the side has no column for is quoted in the remark.
    static CString Remark(const CompareCheck& check, const ItemPair& pair, const Side& side) {
        // A missing item has no value to quote, and a field with a column of its own can already
        // be read in the row. Only a field that the side does not show is appended to the remark.
        if (!pair.offered || side.Shows(check.field)) return check.remark;
        return Format(L"{}：{}", check.remark, QuotedValue(pair.offered, check.field));
    }

    // The finding has two shapes. With several bids, the node carries code and name together and
    // the bidder beside them. With a single part, code, name, the value asked for and the value
    // offered each get their own text.
    static void AddFinding(ReportTreeNode& node, const CompareCheck& check, const ItemPair& pair,
                           const Side& side) {
        const Record& item = pair.Either();
        if (!side.bidder().IsEmpty()) {
            // Trimming removes the joining space when the code or the name is empty.
            node.AddChild((item.GetCode() + L" " + item.GetItemName()).Trimmed()).thirdText = side.bidder();
            return;
        }
        ReportTreeNode& finding = node.AddChild(item.GetCode());
        finding.thirdText = item.GetItemName();
        finding.fourthText = QuotedValue(pair.asked, check.field);
        finding.fifthText = QuotedValue(pair.offered, check.field);
    }

    ReportTreeNode& root_;
    std::vector<CompareCheck> checks_;
};

/// The record by which a row is known: the tender list's, or else that of whoever brings the row.
const Record& FirstOf(const AlignedRow& records) {
    // The first star opens the iterator and the second the record pointer. At least one pointer in
    // the row has to be set, or this would read past the end.
    return **std::ranges::find_if(records, std::identity{});
}

}  // namespace

void ComparePart(Project& project, TextView partKey, TextView reportKey, ReportTreeNode& root,
                 IAdapters& rows) {
    // The tender list is `records[0]` and the part `records[1]` in every row below.
    Table* const tables[] = {&project.GetQuantityMgr({}, reportKey),
                             &project.GetQuantityMgr(partKey, reportKey)};
    Side tender(kTenderPrefix, {});
    tender.ShowFields(tables[0]->Fields());
    Side part(kSingleBidPrefix, {});
    part.ShowFields(tables[1]->Fields());

    Judge judge(project, reportKey, root);
    for (const AlignedRow& records : AlignRows(tables)) {
        SimpleInfoItem& row = rows.AppendItem();
        row.SetCell(field::kCode, FirstOf(records).GetCode());
        tender.Fill(row, records[0]);
        // This has to come before the row's verdict, which asks whether the row has a problem. A
        // row that both sides have stays ok as a whole even when single cells are marked, for
        // example for a differing quantity.
        judge.Compare(records[0], records[1], part, row);
        // An item that only one side has is wrong as a whole.
        row.RowOk() = (records[0] && records[1]) || !row.IsProblemRow();
    }
}

void CompareBids(Project& project, TextView reportKey, const CtrlConfig& columns, ReportTreeNode& root,
                 IAdapters& rows) {
    // The tender list takes position 0, bid i takes position i + 1, and the limit price, if shown,
    // comes last. With three bids and a limit price, a row has five records, 0 to 4.
    std::vector<Table*> tables = {&project.GetQuantityMgr({}, reportKey)};
    std::vector<Side> bids;
    for (const IBidInfo* bid : project.GetBidList().GetComparedBids()) {
        tables.push_back(&project.GetQuantityMgr(bid->Get(PrjInfo::BidName), reportKey));
        // Grows in step with `tables`, so that `bids[i]` describes the record at i + 1.
        bids.emplace_back(bid->GetDataKey(), bid->Get(PrjInfo::BidderName)).ShowColumns(columns);
    }
    // The limit price may be shown as the benchmark, but it is the tender list that bids have to follow.
    const bool showLimitPrice = project.GetProjectInfo().Get(PrjInfo::CompareBase) == kLimitPriceBase;
    if (showLimitPrice) tables.push_back(&project.GetQuantityMgr(kLimitPriceId, reportKey));
    Side benchmark(kTenderPrefix, {});
    benchmark.ShowColumns(columns);

    Judge judge(project, reportKey, root);
    for (const AlignedRow& records : AlignRows(tables)) {
        SimpleInfoItem& row = rows.AppendItem();
        // The last record is the limit price only because that table was added after all the bids;
        // otherwise the tender list at the front is shown.
        if (const Record* shown = showLimitPrice ? records.back() : records.front()) {
            benchmark.Fill(row, shown);
        } else {
            // The benchmark lacks this record, so code and name are borrowed from the first table
            // that has it. Without them nothing would say which item the row is about.
            row.SetCell(benchmark.Key(field::kCode), FirstOf(records).GetCode());
            row.SetCell(benchmark.Key(field::kName), FirstOf(records).GetItemName());
        }
        // Every bid is measured against the tender list at the front, whichever benchmark is
        // shown. The call also fills the bid's cells, so it is needed even when no comparison is
        // configured.
        for (std::size_t i = 0; i < bids.size(); ++i)
            judge.Compare(records.front(), records[i + 1], bids[i], row);
    }
}

}  // namespace ledgerbridge::host

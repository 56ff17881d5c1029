/*
 * Finds the header rows of a sheet and the sheet columns that belong to a report definition. The
 * search picks an anchor row rich in known captions, widens it to a band of rows by means of
 * merged cells and groups, and reads one heading per column from that band. Each column of the
 * definition must then claim exactly one heading. If that fails, slightly larger bands are tried,
 * and the attempt with the fewest faults supplies the error text. Texts are compared in one
 * canonical spelling, so the definition and the sheet may differ in blanks, endings and aliases.
 */
#include "host/services/conversion/sheet_header.h"

#include <algorithm>
#include <optional>

#include "host/services/conversion/cell_values.h"
#include "platform/lattice/exception.h"
#include "platform/lattice/format.h"
#include "platform/spreadsheet/workbooks.h"

namespace ledgerbridge::host {
namespace {

using spreadsheet::CellString;
using spreadsheet::Range;
using spreadsheet::Sheet;
using tablora::report::CReportColumn;
using tablora::report::CReportConfigFile;

// Counts used rows, so blank rows in between let the search reach further down the sheet.
constexpr std::size_t kCandidateRows = 40;
constexpr int kTallestCaption = 6;

/// The rows of a header, bounds included.
struct Band {
    int top = 0;
    int bottom = 0;
};

/// Merges show how tall a header is. One without them is tried with these further rows, the least first.
constexpr Band kBandExtensions[] = {{0, 0}, {0, 1}, {-1, 0}, {-1, 1}, {0, 2}, {-2, 0}};

/// What a band says above one column of the sheet.
struct Heading {
    int firstCol = 0;
    int lastCol = 0;
    /// The lowest caption.
    CString caption;
    /// One text per row above that caption, top first; some may be empty.
    std::vector<CString> uppers;

    bool HasUppers() const {
        return std::ranges::any_of(uppers, [](const CString& text) { return !text.IsEmpty(); });
    }
};

/// Nothing for a column without a caption, or with one that starts further left.
std::optional<Heading> ReadHeading(const Sheet& sheet, Band band, int col, const Heading* left) {
    // With "金额" merged over columns 4 and 5 in the upper row, and "本期" and "上期" below it, column 4
    // gives the caption "本期" and column 5 "上期", both with the upper text "金额".
    std::vector<CString> texts;
    std::optional<Range> lowest;
    for (int row = band.top; row <= band.bottom; ++row) {
        const Range cell = sheet.getMerge(row, col).value_or(Range{row, row, col, col});
        // A merge over several rows gives its text once, in its first row inside the band; the
        // rows below it count as empty. One that starts above the band gives its text in the top
        // row.
        const bool first = row == std::max(cell.firstRow, band.top);
        texts.push_back(first ? Compact(CellString(sheet, cell.firstRow, cell.firstCol)) : CString());
        if (!texts.back().IsEmpty()) lowest = cell;
    }
    // Past this check at least one text is not empty, so the loop that drops the empty ones at the
    // end stops before the list runs out.
    if (!lowest || lowest->firstCol != col) return std::nullopt;

    while (texts.back().IsEmpty()) texts.pop_back();
    Heading heading{col, lowest->lastCol, texts.back(), {texts.begin(), texts.end() - 1}};
    // A group that is centred across its columns instead of merged stands in the first of them alone.
    for (std::size_t i = 0; left && i < std::min(heading.uppers.size(), left->uppers.size()); ++i) {
        const int row = band.top + static_cast<int>(i);
        // A merge at either place already says how far a text reaches, so nothing is carried over.
        const bool unmerged = !sheet.getMerge(row, col) && !sheet.getMerge(row, left->firstCol);
        if (heading.uppers[i].IsEmpty() && unmerged) heading.uppers[i] = left->uppers[i];
    }
    return heading;
}

std::vector<Heading> ReadHeadings(const Sheet& sheet, Band band) {
    // The set puts the columns in ascending order, which the hand-over from the left neighbour
    // needs.
    std::set<int> cols;
    for (int row = band.top; row <= band.bottom; ++row) {
        for (const int col : sheet.usedCols(row)) cols.insert(col);
    }
    std::vector<Heading> headings;
    for (const int col : cols) {
        // Taken anew in each round, because adding a heading may move the earlier ones in memory.
        Heading* left = headings.empty() ? nullptr : &headings.back();
        std::optional<Heading> heading = ReadHeading(sheet, band, col, left);
        if (!heading) continue;
        // A caption merged over columns 4 and 5 may have another caption below it in column 5
        // only. The first heading then ends at column 4.
        if (left) left->lastCol = std::min(left->lastCol, col - 1);
        headings.push_back(std::move(*heading));
    }
    return headings;
}

/// Keeps the candidates that `preferred` picks, unless it picks none.
template <class Predicate>
void Prefer(std::vector<const Heading*>& candidates, Predicate preferred) {
    if (std::ranges::any_of(candidates, preferred)) std::erase_if(candidates, std::not_fn(preferred));
}

class HeaderSearch {
public:
    HeaderSearch(const Sheet& sheet, const CReportConfigFile& definition, const CaptionSpelling& spelling)
        : sheet_(sheet), columns_(definition.getConfigColumns()), spelling_(spelling) {
        for (const CReportColumn& column : columns_) {
            captions_.insert(spelling_.Canonical(column.caption));
            if (!column.group.IsEmpty()) groups_.insert(spelling_.Canonical(column.group));
        }
        captions_.insert(groups_.begin(), groups_.end());
        // An empty entry would make each blank used cell count as a caption.
        captions_.erase(CString());
    }

    SheetHeader Run() const {
        const Band core = CoreBand();
        // Kept for the error text: the attempt with the fewest faults, and on a tie the earlier
        // and thus less extended one.
        std::optional<Attempt> best;
        Band searched = core;
        for (const Band extension : kBandExtensions) {
            const Band band{std::max(0, core.top + extension.top), core.bottom + extension.bottom};
            // Grows to the union of the bands, so that the message names each row that was tried.
            searched = {std::min(searched.top, band.top), std::max(searched.bottom, band.bottom)};
            Attempt attempt = Try(band);
            // The first band without a fault wins, so an extension is used only where the smaller
            // ones fail.
            if (attempt.faults.empty()) return std::move(attempt.header);
            if (!best || attempt.faults.size() < best->faults.size()) best = std::move(attempt);
        }
        throw CCoreException(Join(best->faults, L"; ") + WhereSearched(searched, best->missing));
    }

private:
    struct Attempt {
        SheetHeader header;
        std::vector<CString> faults;
        std::vector<const CReportColumn*> missing;
    };

    /// The rows that were searched, and where the first missing caption stands if anywhere near the top.
    CString WhereSearched(Band searched, const std::vector<const CReportColumn*>& missing) const {
        CString where =
            Format(L"; its header was looked for in rows {} to {}", searched.top + 1, searched.bottom + 1);
        // The first missing column whose caption turns up among the candidate rows is named. If
        // none does, or the faults are only doubtful columns, the row range is the whole hint.
        for (const CReportColumn* column : missing) {
            const CString caption = spelling_.Canonical(column->caption);
            for (const int row : HeaderCandidateRows(sheet_)) {
                for (const int col : sheet_.usedCols(row)) {
                    if (spelling_.Canonical(CellString(sheet_, row, col)) != caption) continue;
                    return where +
                           Format(L"; \"{}\" stands in {}", column->caption,
                                  spreadsheet::RangeName({row, row, col, col})) +
                           HiddenBy(row, col);
                }
            }
        }
        return where;
    }

    /// What keeps a cell's text out of a header: a merged range that starts elsewhere.
    CString HiddenBy(int row, int col) const {
        const std::optional<Range> merge = sheet_.getMerge(row, col);
        // Headings are read from the first cell of a merge, so a text stored in another of its
        // cells is present on the sheet but never used.
        if (!merge || (merge->firstRow == row && merge->firstCol == col)) return {};
        const bool empty = CellString(sheet_, merge->firstRow, merge->firstCol).IsEmpty();
        return Format(L", inside the merged cells {}, whose first cell {}", spreadsheet::RangeName(*merge),
                      empty ? L"is empty" : L"holds another text");
    }

    std::ptrdiff_t CountIn(int row, const std::set<CString>& texts) const {
        // Counts cells, so a caption that stands twice in the row counts twice.
        return std::ranges::count_if(sheet_.usedCols(row), [&](int col) {
            return texts.contains(spelling_.Canonical(CellString(sheet_, row, col)));
        });
    }

    /// The first row that is rich in captions. The richest might head a later page.
    int AnchorRow() const {
        const std::vector<int> rows = HeaderCandidateRows(sheet_);
        std::ptrdiff_t most = 0;
        for (const int row : rows) most = std::max(most, CountIn(row, captions_));
        if (most == 0)
            throw CCoreException(Format(
                L"it has no header row: no caption of its definition is in its first {} rows", rows.size()));
        // With counts of 5, 8 and 8 the first row is taken, as 10 is more than 8; a first row of 4
        // would be passed over. The search cannot fail, because the richest row itself always
        // meets the test when the maximum is above zero.
        return *std::ranges::find_if(rows, [&](int row) { return 2 * CountIn(row, captions_) > most; });
    }

    /// The anchor row with the rows that its captions are merged over, and the rows of groups above.
    Band CoreBand() const {
        const int anchor = AnchorRow();
        Band band{anchor, anchor};
        // With the anchor in row 5 and a caption merged over rows 4 to 6, the band becomes 4 to 6.
        // If row 3 then holds a group, it becomes 3 to 6.
        for (const Range& merge : sheet_.merges()) {
            if (merge.firstRow > anchor || merge.lastRow < anchor) continue;
            // A caption may span six rows; a merge of seven or more is ignored.
            if (merge.lastRow - merge.firstRow >= kTallestCaption) continue;
            if (!captions_.contains(spelling_.Canonical(CellString(sheet_, merge.firstRow, merge.firstCol))))
                continue;
            band = {std::min(band.top, merge.firstRow), std::max(band.bottom, merge.lastRow)};
        }
        while (band.top > 0 && CountIn(band.top - 1, groups_) > 0) --band.top;
        return band;
    }

    Attempt Try(Band band) const {
        const std::vector<Heading> headings = ReadHeadings(sheet_, band);
        Attempt attempt{{band.top, band.bottom, {}, captions_}};
        // One entry per column of the definition, null until a heading is claimed.
        std::vector<const Heading*> found(columns_.size());
        const auto claim = [&found](std::size_t index, const std::vector<const Heading*>& candidates) {
            // A heading serves one column only. If it is already taken, the later column is
            // reported as one that cannot be told from another.
            const bool certain = candidates.size() == 1 && std::ranges::count(found, candidates[0]) == 0;
            if (certain) found[index] = candidates[0];
            return certain;
        };

        int expectedCol = 0;
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (!columns_[i].IsOnSheet()) continue;
            // The position moves on for each column that must be on the sheet, found or not: the
            // third one is expected in sheet column 2, counted from zero.
            const auto candidates = Candidates(headings, columns_[i], expectedCol++);
            if (claim(i, candidates)) continue;
            if (candidates.empty()) attempt.missing.push_back(&columns_[i]);
            attempt.faults.push_back(Format(candidates.empty()
                                                ? L"the column \"{}\" is missing"
                                                : L"the column \"{}\" cannot be told from another",
                                            (columns_[i].group + L" " + columns_[i].caption).Trimmed()));
        }
        // Optional columns come after all required ones, so they cannot take a heading away from
        // these. Failing to find one is no fault. Filling the result here keeps it in the
        // definition's order.
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (!columns_[i].IsOnSheet()) claim(i, Candidates(headings, columns_[i], std::nullopt));
            if (found[i])
                attempt.header.columns.push_back({&columns_[i], found[i]->firstCol, found[i]->lastCol});
        }
        return attempt;
    }

    /// The headings that fit the column best. Its position counts only where the captions leave a doubt.
    std::vector<const Heading*> Candidates(const std::vector<Heading>& headings, const CReportColumn& column,
                                           std::optional<int> expectedCol) const {
        const CString caption = spelling_.Canonical(column.caption);
        const CString group = spelling_.Canonical(column.group);
        // Without an expected position this is false for every heading, so place never helps an
        // optional column.
        const auto inPlace = [&](const Heading* heading) { return heading->firstCol == expectedCol; };
        const auto inGroup = [&](const Heading* heading) {
            const auto isGroup = [&](const CString& upper) { return spelling_.Canonical(upper) == group; };
            // A column without a group wants a heading with nothing above it.
            return group.IsEmpty() ? !heading->HasUppers() : std::ranges::any_of(heading->uppers, isGroup);
        };

        std::vector<const Heading*> candidates;
        for (const Heading& heading : headings) {
            // A sheet may have one level of captions more or less than the definition, but no other group.
            const bool groupFits =
                inGroup(&heading) || (inPlace(&heading) && (group.IsEmpty() || !heading.HasUppers()));
            // "计量" above "单位", or "金额" above "(元)", is one caption on two rows.
            const bool split = spelling_.Canonical(Join(heading.uppers, {}) + heading.caption) == caption;
            // A split caption needs no fitting group, since the text above it is part of the
            // caption itself. Without upper texts the joined text is just the caption, which the
            // first test covers.
            if ((spelling_.Canonical(heading.caption) == caption && groupFits) ||
                (split && heading.HasUppers())) {
                candidates.push_back(&heading);
            }
        }
        // The order ranks the criteria: group, then exact spelling, then place. For "金额" a heading
        // "金额" beats "金额(元)", though both are one caption in canonical spelling. What is still
        // more than one after this counts as doubtful.
        Prefer(candidates, inGroup);
        Prefer(candidates,
               [&](const Heading* heading) { return heading->caption == Compact(column.caption); });
        Prefer(candidates, inPlace);
        return candidates;
    }

    const Sheet& sheet_;
    // The result points at these elements, so the definition must outlive it and its list of
    // columns must not change meanwhile.
    const std::vector<CReportColumn>& columns_;
    const CaptionSpelling& spelling_;
    /// The groups are among the captions too.
    std::set<CString> captions_;
    std::set<CString> groups_;
};

}  // namespace

CaptionSpelling::CaptionSpelling(const CaptionAliasMap& aliases) {
    // Both sides are compacted, because the lookup uses compacted text. Of aliases that become
    // equal this way, the last one read counts.
    for (const auto& [alias, caption] : aliases) aliases_[Compact(alias)] = Compact(caption);
}

CString CaptionSpelling::Canonical(TextView caption) const {
    CString text = Compact(caption);
    // The colon goes first, so "金额(元):" loses both endings. A cell that is only "(元)" keeps it,
    // and can still be the lower half of a split caption.
    for (const TextView ending : {L":", L"(元)"}) {
        if (text.EndsWith(ending) && text != ending) text = text.Left(text.GetLength() - ending.size());
    }
    // Resolved once: if the caption found is itself an alias, it is not looked up again.
    const auto alias = aliases_.find(text);
    return alias == aliases_.end() ? text : alias->second;
}

std::vector<int> HeaderCandidateRows(const Sheet& sheet) {
    std::vector<int> rows = sheet.usedRows();
    // A sheet with fewer used rows gives them all, and an empty one gives none.
    rows.resize(std::min(rows.size(), kCandidateRows));
    return rows;
}

SheetHeader LocateHeader(const Sheet& sheet, const CReportConfigFile& definition,
                         const CaptionSpelling& spelling) {
    return HeaderSearch(sheet, definition, spelling).Run();
}

}  // namespace ledgerbridge::host

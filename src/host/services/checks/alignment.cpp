/*
 * Gives each key one row across all tables, then sorts the rows by their place relative to the
 * first table.
 */
#include "host/services/checks/alignment.h"

#include <algorithm>

namespace ledgerbridge::host {

std::vector<AlignedRow> AlignRows(std::span<Table* const> tables) {
    struct Placed {
        /// How many rows of the first table stand above the row, or are the row.
        std::size_t place;
        AlignedRow records;
    };
    const auto firstCount = static_cast<std::size_t>(tables.front()->GetCount());
    std::vector<Placed> rows;
    TextMap<std::size_t> rowOfKey(firstCount);

    for (std::size_t side = 0; side < tables.size(); ++side) {
        std::size_t place = 0;
        for (int i = 0; i < tables[side]->GetCount(); ++i) {
            const Record& record = tables[side]->GetAt(i);
            const auto [entry, isNew] = rowOfKey.try_emplace(record.GetKey(), rows.size());
            const std::size_t row = entry->second;
            // Keys must be unique in the first table, so that its rows are exactly those below
            // firstCount. With A, B first and A, X, B second, X gets place 1, like A.
            if (row < firstCount) place = row + 1;
            if (isNew) rows.push_back({place, AlignedRow(tables.size())});
            rows[row].records[side] = &record;
        }
    }

    // Must be stable: A was added before X and has to stay ahead of it.
    std::ranges::stable_sort(rows, {}, &Placed::place);
    std::vector<AlignedRow> aligned;
    aligned.reserve(rows.size());
    for (Placed& row : rows) aligned.push_back(std::move(row.records));
    return aligned;
}

}  // namespace ledgerbridge::host

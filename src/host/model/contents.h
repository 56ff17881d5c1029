#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/model/database.h"
#include "host/model/table.h"

namespace ledgerbridge::host {

/// The bulk of one project, its tables and files: read from the database when first asked for, and held in
/// memory from a change until it is written.
class Contents {
public:
    Contents(Database& database, std::int64_t projectId) : database_(database), projectId_(projectId) {}

    Table& GetTable(TextView part, TextView report);
    /// The reports of a part that have records, sorted.
    std::vector<CString> ReportsOf(TextView part);
    /// Empties every table of the part.
    void DropPart(TextView part);

    std::optional<std::string> GetFile(TextView name) const;
    std::set<CString> FileNames() const;
    void PutFile(TextView name, std::string bytes) { changedFiles_[name] = std::move(bytes); }
    void RemoveFile(TextView name) { changedFiles_[name] = std::nullopt; }

    bool Changed() const;
    /// Writes the changes, within the caller's transaction. Call `MarkSaved` once that has committed.
    void Write() const;
    void MarkSaved();
    /// Frees the tables that have no unsaved change.
    void Trim();

private:
    struct TableKey {
        CString part;
        CString report;
        friend auto operator<=>(const TableKey&, const TableKey&) = default;
    };

    Database& database_;
    std::int64_t projectId_;
    std::map<TableKey, std::unique_ptr<Table>> tables_;
    /// Parts whose stored tables no longer count.
    std::set<CString> droppedParts_;
    /// Nothing stands for a removed file.
    std::map<CString, std::optional<std::string>> changedFiles_;
};

}  // namespace ledgerbridge::host

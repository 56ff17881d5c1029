#include "host/model/contents.h"

#include <algorithm>

namespace ledgerbridge::host {

using Blob = Database::Blob;
using Row = Database::Row;

Table& Contents::GetTable(TextView part, TextView report) {
    TableKey key{part, report};
    if (const auto found = tables_.find(key); found != tables_.end()) return *found->second;

    auto table = std::make_unique<Table>(report);
    if (!droppedParts_.contains(key.part)) {
        database_.Run("SELECT content FROM records WHERE project = ? AND part = ? AND report = ?",
                      {projectId_, part, report}, [&](Row row) { table->Deserialize(row.Bytes(0)); });
    }
    return *tables_.emplace(std::move(key), std::move(table)).first->second;
}

std::vector<CString> Contents::ReportsOf(TextView part) {
    database_.Run("SELECT report FROM records WHERE project = ? AND part = ?", {projectId_, part},
                  [&](Row row) { GetTable(part, row.Text(0)); });
    std::vector<CString> reports;
    for (const auto& [key, table] : tables_) {
        if (key.part == part && table->GetCount() > 0) reports.push_back(key.report);
    }
    return reports;
}

void Contents::DropPart(TextView part) {
    droppedParts_.emplace(part);
    for (const auto& [key, table] : tables_) {
        if (key.part == part) table->Clear();
    }
}

std::optional<std::string> Contents::GetFile(TextView name) const {
    if (const auto found = changedFiles_.find(name); found != changedFiles_.end()) return found->second;
    std::optional<std::string> bytes;
    database_.Run("SELECT content FROM files WHERE project = ? AND name = ?", {projectId_, name},
                  [&](Row row) { bytes = row.Bytes(0); });
    return bytes;
}

std::set<CString> Contents::FileNames() const {
    std::set<CString> names;
    database_.Run("SELECT name FROM files WHERE project = ?", {projectId_},
                  [&](Row row) { names.insert(row.Text(0)); });
    for (const auto& [name, bytes] : changedFiles_) {
        if (bytes) {
            names.insert(name);
        } else {
            names.erase(name);
        }
    }
    return names;
}

bool Contents::Changed() const {
    return !droppedParts_.empty() || !changedFiles_.empty() ||
           std::ranges::any_of(tables_, [](const auto& entry) { return entry.second->Changed(); });
}

void Contents::Write() const {
    for (const CString& part : droppedParts_) {
        database_.Run("DELETE FROM records WHERE project = ? AND part = ?", {projectId_, part});
    }
    for (const auto& [key, table] : tables_) {
        if (!table->Changed()) continue;
        database_.Run("DELETE FROM records WHERE project = ? AND part = ? AND report = ?",
                      {projectId_, key.part, key.report});
        if (table->GetCount() == 0) continue;
        database_.Run("INSERT INTO records VALUES (?, ?, ?, ?)",
                      {projectId_, key.part, key.report, Blob{table->Serialize()}});
    }
    for (const auto& [name, bytes] : changedFiles_) {
        database_.Run("DELETE FROM files WHERE project = ? AND name = ?", {projectId_, name});
        if (bytes) database_.Run("INSERT INTO files VALUES (?, ?, ?)", {projectId_, name, Blob{*bytes}});
    }
}

void Contents::MarkSaved() {
    droppedParts_.clear();
    changedFiles_.clear();
    for (const auto& [key, table] : tables_) table->MarkSaved();
}

void Contents::Trim() {
    std::erase_if(tables_, [](const auto& entry) { return !entry.second->Changed(); });
}

}  // namespace ledgerbridge::host

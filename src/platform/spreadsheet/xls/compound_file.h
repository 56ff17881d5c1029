#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The container around an .xls workbook: a small file system of streams and storages.

namespace ledgerbridge::spreadsheet::xls {

using ClassId = std::array<std::uint8_t, 16>;

struct Entry {
    std::string name;
    /// Nothing for a stream, which has `bytes`; a storage has `children`.
    std::optional<ClassId> storageClass;
    std::string bytes;
    std::vector<Entry> children;
};

struct CompoundFile {
    /// The stream of records.
    std::string workbook;
    /// What lies beside it: document properties, macros, embedded objects.
    std::vector<Entry> companions;
};

/// Nothing when the container is damaged or holds no workbook.
std::optional<CompoundFile> ReadCompoundFile(std::string_view file);

/// A container whose stream of records is the pieces of `workbook`, one after the other.
std::optional<std::string> WriteCompoundFile(std::vector<std::string_view> workbook,
                                             const std::vector<Entry>& companions);

}  // namespace ledgerbridge::spreadsheet::xls

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lattice/cstring.h"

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
    /// The stream of records. It lies in the file where that has it in one piece, or else in `gathered`.
    std::string_view workbook;
    std::unique_ptr<const std::string> gathered;
    /// What lies beside it: document properties, macros, embedded objects.
    std::vector<Entry> companions;
};

/// Borrows `file`. Throws `FormatError` when it is no container, or one that is damaged or holds no workbook.
CompoundFile ReadCompoundFile(std::string_view file);

/// Replaces the file by a container whose stream of records is the pieces of `workbook`, in order.
[[nodiscard]] bool SaveCompoundFile(TextView path, std::vector<std::string_view> workbook,
                                    const std::vector<Entry>& companions);

}  // namespace ledgerbridge::spreadsheet::xls

#pragma once

#include <optional>

#include "platform/lattice/cstring.h"

namespace ledgerbridge::host {

/// A workbook of a list that the bill import does not take, and the command that imports it.
struct ListWorkbook {
    /// What a person calls it, with its own name: "price-interval table (价格区间表)".
    CString name;
    CString command;
};

/// What `path` is when its sheets and captions are those of a key-bill library, an owner-material list, a
/// price-interval table, a clarification, or a key or random list; nothing for any other file. The sheets and
/// captions are those that the imports of these lists require.
std::optional<ListWorkbook> RecogniseListWorkbook(TextView path);

/// The random lists' package when `path` is a package that holds 随机清单.zip and no project's information,
/// as a project file does; nothing for any other file.
std::optional<ListWorkbook> RecogniseListPackage(TextView path);

}  // namespace ledgerbridge::host

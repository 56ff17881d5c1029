#pragma once

#include <vector>

#include "platform/lattice/text_map.h"

namespace ledgerbridge::Export {

/// One column of an editor table, its attributes as the file spells them.
struct EditorColumnDef {
    CString name;
    CString field;
    CString width;
    CString shown;
    CString editable;
    CString alignment;
    CString dataType;
};

/// The columns of each table in file order, by table name.
using EditorColumnConfig = TextMap<std::vector<EditorColumnDef>>;

/// The phase folder's "编辑器配置.xml". It is read at each call until it has given a table, and then kept
/// until the library is unloaded.
const EditorColumnConfig& GetEditorColumnConfig();

}  // namespace ledgerbridge::Export

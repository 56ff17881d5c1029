/*
 * Loads the column definitions of the editor tables from an XML file and keeps them in one static
 * map. `GetEditorColumnConfig` hands out a reference to that map and fills it through
 * `ReadTables`, which calls `ReadColumns` for each table element.
 */
#include "plugin/export/excel/editor_columns.h"

#include <utility>

#include "platform/basewerk/managers.h"
#include "platform/lattice/files.h"
#include "platform/lattice/xml.h"

namespace ledgerbridge::Export {

namespace {

std::vector<EditorColumnDef> ReadColumns(const CXmlElement& table) {
    std::vector<EditorColumnDef> columns;
    for (const CXmlElement& column : table.GetChildElements()) {
        // A column without a name is left out; other missing attributes do not exclude it.
        CString name = column.GetAttrValue(L"名称");
        if (name.IsEmpty()) continue;
        columns.push_back({.name = std::move(name),
                           .field = column.GetAttrValue(L"字段"),
                           .width = column.GetAttrValue(L"宽度"),
                           .shown = column.GetAttrValue(L"显示"),
                           .editable = column.GetAttrValue(L"编辑"),
                           .alignment = column.GetAttrValue(L"列对齐方式"),
                           .dataType = column.GetAttrValue(L"数据类型")});
    }
    return columns;
}

EditorColumnConfig ReadTables(TextView path) {
    EditorColumnConfig tables;
    CXmlDocument document;
    // A file that does not load gives an empty map, which makes the next call try again.
    if (!document.LoadFile(path)) return tables;
    for (const CXmlElement& table : document.GetElementRoot().GetChildElements()) {
        // If two tables have the same name, the later one replaces the earlier.
        tables[table.GetAttrValue(L"名称")] = ReadColumns(table);
    }
    return tables;
}

}  // namespace

const EditorColumnConfig& GetEditorColumnConfig() {
    static EditorColumnConfig tables;
    if (tables.empty()) {
        tables = ReadTables(CFileToolkit::FormatDirectory(Basewerk::GetPath(path_key::kPhase)) +
                            L"编辑器配置.xml");
    }
    return tables;
}

}  // namespace ledgerbridge::Export

#pragma once

#include <initializer_list>

#include "platform/basewerk/project.h"
#include "platform/lattice/text_map.h"
#include "platform/tablora/report_config_file.h"

namespace ledgerbridge {

/// One folder of column definitions, each found by its file's base name.
class CReportHeaderDefs {
public:
    /// Loads the folder that fits the project and the kind of source, in place of what was loaded before.
    /// A file that is no column definition is left out.
    void Load(IProject& project, TextView key, bool limitPrice, ImportKind kind);

    /// Null when there is none. Valid until the next `Load`.
    const tablora::report::CReportConfigFile* FindConfig(TextView name) const;
    /// Empty when there is none.
    CString GetPath(TextView name) const { return ValueOrDefault(paths_, name); }
    int GetCount() const { return static_cast<int>(configs_.size()); }
    void DeleteConfigs() { configs_.clear(); }

private:
    TextMap<CString> paths_;
    TextMap<tablora::report::CReportConfigFile> configs_;
};

/// The top folder of the definitions for workbooks of ordinary projects.
inline constexpr TextView kExcelDefinitions = L"Excel工程量清单";

/// A folder below the host's column definitions, with a trailing separator.
CString DefinitionFolder(std::initializer_list<TextView> components);
/// The folder by whose definitions a project's workbook is converted. `form` is a phase or the limit price.
CString ExcelDefinitionFolder(IProject& project, Phase form, TextView key);

}  // namespace ledgerbridge

#pragma once

#include "platform/basewerk/project.h"

namespace ledgerbridge {

/// Writes a project's report workbook or, when the target's extension asks for one, the project file that
/// was stored with it. The target is replaced only by a finished export.
class CExportReportFile {
public:
    /// Whether the target was written.
    static bool Export(IProject& project, const CString& phaseText, const CString& target);

    /// Extracts a stored source into `folder` and gives its path; empty when there is none. A bid's source
    /// is found by `key`, the bid's name.
    static CString ExtractAttachedFile(IProject& project, AttachKind kind, const CString& key,
                                       TextView folder);
};

}  // namespace ledgerbridge

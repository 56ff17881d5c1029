// Packing a programme project's reports under the names that the user sees.

#include <set>

#include "platform/lattice/format.h"
#include "plugin/import/bill/analy_info.h"
#include "plugin/import/bill/import_quantity.h"

namespace ledgerbridge {
namespace {

using namespace CFileToolkit;

struct Report {
    CString path;
    /// Its file name in the zip.
    CString name;
};

/// The base name under which a file is zipped; nothing for a file that is no report.
std::optional<CString> DisplayName(const CString& baseName, const ReportDisplayNames& names) {
    if (baseName == L"目录" || baseName.Contains(L"变量列表")) return baseName;
    const auto listed = names.find(baseName);
    if (listed == names.end()) return std::nullopt;
    return SafeFileName(listed->second);
}

/// The reports among `files`. One whose name another file has, or will have, is numbered.
std::vector<Report> NameReports(const std::vector<CString>& files, const ReportDisplayNames& names) {
    std::vector<Report> reports;
    std::set<CString> taken;
    for (const CString& file : files) {
        const std::optional<CString> display = DisplayName(GetFileBaseName(file), names);
        if (display) reports.push_back({file, *display + GetFileExtendName(file)});
        if (!display || *display == GetFileBaseName(file)) taken.insert(GetFileLogicName(file));
    }
    for (Report& report : reports) {
        const CString wanted = report.name;
        if (wanted == GetFileLogicName(report.path)) continue;
        for (int number = 2; !taken.insert(report.name).second; ++number) {
            report.name = Format(L"{}({}){}", GetFileBaseName(wanted), number, GetFileExtendName(wanted));
        }
    }
    return reports;
}

}  // namespace

void CImportQuantity::ZipReportDirs(CLiteZipWrapper& zip, const std::vector<CString>& files, TextView zipName,
                                    CString& error) const {
    ReportDisplayNames names;
    CAnalyInfo::LoadOverviewReports(m_strWorkDir, names);
    const std::vector<Report> reports = NameReports(files, names);

    // All reports leave before any comes back: one may be about to take the name that another still has.
    const CString copies = m_strWorkDir + L"临时/";
    CreateDirectoryW(copies);
    for (const Report& report : reports) MoveFileW(report.path, copies + report.name);
    for (const Report& report : reports) {
        CopyFileW(copies + report.name, m_strWorkDir + report.name);
        zip.ZipFile(report.name, copies + report.name);
    }
    CloseAndStoreZip(zip, zipName, error);
}

}  // namespace ledgerbridge

#include "plugin/import/lists/report_folder.h"

#include "platform/lattice/files.h"
#include "platform/lattice/zip.h"

namespace ledgerbridge {

bool StoreReportFolder(IProject& project, const CString& name) {
    const CString dataFolder = project.GetDataFolder();
    const std::vector<CString> files = CFileToolkit::ReadDirectory(dataFolder + name);
    // An empty zip would make a project without reports look as if it had some.
    if (files.empty()) return true;

    const CString zipName = name + L"_报表附件.zip";
    CLiteZipWrapper zip(dataFolder + zipName);
    if (!zip.Create()) return false;
    for (const CString& file : files) zip.ZipFile(file);
    if (!zip.Close()) return false;
    project.StoreFolderZip(dataFolder, zipName);
    return true;
}

}  // namespace ledgerbridge

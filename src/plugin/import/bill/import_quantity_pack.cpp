// Post-processing the reports and packing them into the project's report attachment.

#include "platform/lattice/format.h"
#include "plugin/import/bill/import_quantity.h"
#include "plugin/import/bill/report_list.h"

namespace ledgerbridge {
namespace {

/// Without the template the source's own cover stays.
void ReplaceCover(TextView file) {
    CFileToolkit::CopyFileW(Basewerk::GetPath(path_key::kPhase) + L"技改工程/封面.xml", file);
}

}  // namespace

// Returns true whenever nothing throws, so `error` must be read besides the result: a failing
// close puts its message there without changing the result.
bool CImportQuantity::PackReportAttachment(CString& error) {
    const CString zipName = ReportZipName();
    return PackGuarded(zipName, error, [&](CLiteZipWrapper& zip) {
        const std::vector<CString> files = CFileToolkit::ReadDirectory(m_strWorkDir);
        // This runs over the whole listing before the first file is zipped. The keys come from the
        // material and equipment tables, and the bill that is pruned by them may stand earlier in
        // the listing than those tables.
        const MaterialKeys keys = PostProcessReports(files);
        // This branch names, moves and zips the reports itself, so it returns before the loop
        // below, and the renovation steps on single files do not run for it.
        if (m_pProject->IsProgramProject() && m_nImportKind != ImportKind::Excel) {
            ZipReportDirs(zip, files, zipName, error);
            return;
        }
        for (const CString& file : files) {
            if (!IsReportFile(file)) continue;
            // The edits are made on disk, so they have to come before the file goes into the zip.
            if (IsRenovationSource()) PostProcessRenovationReport(file, keys);
            zip.ZipFile(file);
        }
        CloseAndStoreZip(zip, zipName, error);
    });
}

// A bid gives "source name_phase_suffix" and a tender "phase_suffix", without the source's name.
// Another form phase gives an empty name.
CString CImportQuantity::ReportZipName() const {
    const Phase form = FormPhase(Info().GetPhase());
    const CString name = Format(L"{}_{}", ePrjPhaseTypeToText(form), kReportZipSuffix);
    if (form == Phase::Bid) return SafeFileName(m_strSrcName) + L"_" + name;
    return form == Phase::Tender ? name : CString();
}

// Both the project's style and the source's extension must fit. The extension is tested with
// Contains, so a longer one that starts with ".kmtr" passes too.
bool CImportQuantity::IsRenovationSource() const {
    const BillStyle style = Info().GetStyle();
    const bool renovation = style == BillStyle::SubstationRenovation ||
                            style == BillStyle::OverheadLineRenovation ||
                            style == BillStyle::CableLineRenovation;
    return renovation && CFileToolkit::LowerExtension(m_strSrcPath).Contains(L".kmtr");
}

// Edits reports in place and returns the keys for later pruning. Keys are gathered for a tender
// from a renovation source; in other cases the set comes back empty.
MaterialKeys CImportQuantity::PostProcessReports(const std::vector<CString>& files) const {
    const Phase phase = Info().GetPhase();
    MaterialKeys keys;
    if (IsRenovationSource()) {
        for (const CString& file : files) {
            if (phase == Phase::Tender) CollectMaterialKeys(file, phase, keys);
            // A report's .xml shares the base name of its table. Without this test the template, a
            // .trpt, would be copied over the .xml as well.
            if (phase == Phase::Bid && CFileToolkit::LowerExtension(file) != L".xml")
                ReplaceRenovationSummary(Info().GetStyle(), file);
        }
    }
    if (phase == Phase::Tender && m_nImportKind != ImportKind::Excel) ProcessFeeTaxReport(files);
    if (IsTenderFromBid(Info(), phase)) ProcessPurchaseReport(files);
    return keys;
}

void CImportQuantity::PostProcessRenovationReport(const CString& file, const MaterialKeys& keys) const {
    if (CFileToolkit::LowerExtension(file) == L".trpt") PostProcessRenovationTable(file, keys);
    if (FileNameContains(file, L"封面")) ReplaceCover(file);
    if (FileNameContains(file, L"编制说明")) RemoveDescriptionSections(file);
}

// The steps choose their files by name, so a table that none of them knows passes through
// unchanged. In a tender the total rows of an equipment table are gone before the freight step
// sees it.
void CImportQuantity::PostProcessRenovationTable(const CString& file, const MaterialKeys& keys) const {
    const Phase phase = Info().GetPhase();
    if (phase == Phase::Tender) {
        RemoveSubtotalBlocks(file, keys);
        RemoveTotalRows(file);
    } else if (phase == Phase::Bid && FileNameContains(file, L"表三")) {
        // Not told the file's name, pruning leaves the freight to the step below, so that it counts once.
        EditReportData(
            file, [&keys](CTrptDocumentEx& table) { PruneSummaryRows(table, keys, PruneMode::Summary, {}); });
    }
    if (FileNameContains(file, L"设备汇总表") || FileNameContains(file, L"设备表"))
        EditReportData(file, [&file](CTrptDocumentEx& table) { AddEquipmentFreight(table, file); });
}

bool CImportQuantity::IsReportFile(TextView path) {
    const CString extension = CFileToolkit::LowerExtension(path);
    return extension == L".trpt" || extension == L".xml";
}

// Creates the zip in the working folder and hands it to `pack`. An exception from either step
// replaces whatever `error` held and gives false, so `pack` reports a hard failure by throwing.
bool CImportQuantity::PackGuarded(TextView zipName, CString& error,
                                  const std::function<void(CLiteZipWrapper&)>& pack) const {
    try {
        CLiteZipWrapper zip(m_strWorkDir + zipName);
        zip.Create();
        pack(zip);
        return true;
    } catch (const std::exception&) {
        error = L"压入报表文件失败！";
        return false;
    }
}

// The zip is closed before the project stores it, since an archive is complete on disk only after
// closing.
void CImportQuantity::CloseAndStoreZip(CLiteZipWrapper& zip, TextView zipName, CString& error) const {
    if (!zip.Close()) error = L"压缩Zip报表文件失败！";
    m_pProject->StoreFolderZip(m_strWorkDir, zipName);
}

}  // namespace ledgerbridge

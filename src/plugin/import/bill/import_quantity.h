#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "api/host_services.h"
#include "api/progress.h"
#include "platform/crateline/package.h"
#include "platform/lattice/files.h"
#include "platform/lattice/xmdx.h"
#include "platform/lattice/zip.h"
#include "platform/tablora/report_cells.h"
#include "plugin/import/bill/post_processing.h"
#include "plugin/import/bill/report_data_converter.h"
#include "reportdata/trpt_document.h"

namespace ledgerbridge {

class CExcelImportBook;
class CReportList;

class IImportQuantity {
public:
    virtual ~IImportQuantity() = default;
    /// The distribution-network data type of the source; empty for the project's own.
    virtual void SetPwDataType(TextView dataType) = 0;
};

/// What the host's project-file converter is asked to do.
enum class ConverterOption { CompareName, Convert };
enum class ExcelRun { Import, CheckOnly };

/// Brings one workbook or project file into a project as its bill of quantities. It is built for one
/// operation, and owns the working folder in which the source becomes report data files. Each step has a
/// source file of its own; a step that fails gives false and, where it has one, a message in `error`.
class CImportQuantity : public IImportQuantity {
public:
    CImportQuantity(TextView sourcePath, IProject& project,
                    ConverterOption option = ConverterOption::Convert);

    void SetPwDataType(TextView dataType) override { m_strPwDataType = dataType; }
    /// The source's base name; once a bid is imported, the name that the host gave it.
    const CString& GetSourceName() const { return m_strSrcName; }

    /// A true result may leave a note in `error`. `progress` may be null.
    virtual bool Import(CString& error, bool save, IProgressSink* progress);
    /// The checks of a workbook, with nothing imported. Any other source passes.
    bool CheckExcel(CString& error, CString& duplicateSheets);
    /// The conversion and checks of a project file, with nothing imported.
    virtual bool CheckProjectFile(CString& error);
    /// With `ConverterOption::CompareName`: has the host compare a project file's name with the project's.
    bool RunConverterCheck(CString& message);

    // import_quantity_excel.cpp
    /// The name of the general notes, which renovation programmes keep per kind of work.
    CString GetGeneralNotesReportName() const;

    // import_quantity_project_name.cpp
    /// The value of the first title attribute in the markup of a cell report.
    static CString ExtractTitleText(const CString& xml);

    // import_quantity_load.cpp
    static CString GetRecordText(const CTrptRecordEx& record, TextView field);

    // import_quantity_pruning.cpp
    /// Adds the items of a material or equipment table to `keys`; a tender's are also numbered.
    static void CollectMaterialKeys(TextView file, Phase phase, MaterialKeys& keys);
    /// Deletes the rows that `keys` name, and adds the freight when `file` names an equipment summary.
    static void PruneSummaryRows(CTrptDocumentEx& document, const MaterialKeys& keys, PruneMode mode,
                                 TextView file);
    /// Takes the subtotal blocks out of a bill and prunes it.
    static void RemoveSubtotalBlocks(TextView file, const MaterialKeys& keys);

    // import_quantity_fee_remarks.cpp
    /// Gives each named row its rate as a remark, or an empty one.
    static void WriteFeeRateRemarks(TextView file, const FeeRates& rates);
    /// The same for the rows of a tender's measure list that have no item name.
    static void WriteMeasureRemarks(TextView file, const FeeRates& rates);

protected:
    // The steps, in their order.
    virtual bool ImportExcel(CString& error, ExcelRun run);
    virtual bool ImportProjectFile(CString& error);
    virtual void PrepareImportTarget();
    virtual bool PackReportAttachment(CString& error);
    virtual bool SaveSourceAttachment(CString& error);
    virtual bool LoadQuantities(CString& error);

    // import_quantity.cpp
    bool RunSteps(CString& error, IProgressSink* progress);
    void ReportStep(TextView text) const;
    IProjectInfo& Info() const { return m_pProject->GetProjectInfo(); }
    /// Has the host unpack the project file into the working folder.
    bool ConvertProjectFile(CString& message, bool limitPrice);
    /// Where the working folder holds a report's data file of that name once the source is unpacked.
    CString UnpackedFile(const CString& data) const;
    /// False, with the reports that were looked for, when the working folder holds the data of no report
    /// of the phase's list: such a file is no tender list or bid, and would be stored as one without items.
    bool RequireListedReport(CString& error) const;
    /// Holds a project file to the essential reports of `list` as a workbook is held: false when it lacks
    /// all of them, or one that no bill does without; a note in `error` when it lacks some.
    bool RequireEssentialReports(const CReportList& list, CString& error) const;
    /// Holds a project file to all the reports of the phase's list, or of `list`, as a workbook is held: the
    /// essential ones as above, a note in `error` naming the others that it lacks, and false where such a
    /// note refuses a workbook.
    bool RequireListReports(CString& error) const;
    bool RequireListReports(const CReportList& list, CString& error) const;
    /// For a bid: the items of the unpacked file's bills without a unit price, and the item codes that a
    /// report repeats at another unit price.
    CString NoteBidRecords() const;
    /// The items of the item bills of `list` whose unit price is empty or no number.
    CString NoteUnpricedRecords(const CReportList& list) const;
    /// The item codes that a report of `list` repeats at another unit price, whatever the phase.
    CString NoteRepricedRecords(const CReportList& list) const;

    // import_quantity_excel.cpp
    void BeginExcelProgress(const CExcelImportBook& book) const;
    /// Ends the note of the required-report check, so that more can follow it.
    static void EndNote(CString& note);
    static void DropExtraReportsNote(CString& note);
    /// Saves the checked book for the converter, and gives the definitions that its sheets matched.
    static std::optional<SheetReportMap> SaveCheckedBook(CExcelImportBook& book, CString& error);
    void CopyDefinitions(TextView folder) const;

    // import_quantity_project_name.cpp
    /// Records the project name that the reports of `folder` show. False when that cannot be written.
    bool ReadReportProjectName(const CString& folder);
    static bool WriteVarList(const CString& folder, const std::map<CString, CString>& variables);

    // import_quantity_pack.cpp
    static bool IsReportFile(TextView path);
    /// Has `pack` fill the zip of that name in the working folder, and turns an exception into a failure.
    bool PackGuarded(TextView zipName, CString& error,
                     const std::function<void(CLiteZipWrapper&)>& pack) const;
    /// Hands the zip to the project. One that cannot be closed only leaves a note.
    void CloseAndStoreZip(CLiteZipWrapper& zip, TextView zipName, CString& error) const;

    // import_quantity_load.cpp
    /// Runs `attach`, and turns an exception into a failure.
    static bool AttachGuarded(CString& error, const std::function<void()>& attach);
    /// Loads a data file of the working folder. One that is not there loads nothing.
    bool LoadReport(TextView dataFile, IQuantityMgr& table, IProjectFileConverter* converter,
                    CString& error) const;

    const CString m_strSrcPath;
    const WorkingFolder workingFolder_;
    /// Ends with a separator.
    const CString m_strWorkDir;
    IProject* const m_pProject;
    const bool m_bExcelSource;
    /// Both are null when the host has no report data service.
    std::unique_ptr<IProjectFileConverter> m_pConverter;
    std::unique_ptr<IReportDataImporter> m_pDataImporter;
    CString m_strSrcName;
    IProgressSink* m_pProgress = nullptr;
    ImportKind m_nImportKind;

private:
    // import_quantity.cpp
    void RecordImportKind() const;

    // import_quantity_excel.cpp
    CString ListKey() const;
    bool CheckHeaders(CExcelImportBook& book, const CReportList& list, CString& error) const;
    bool ConvertWorkbook(TextView copy, const SheetReportMap& reports, CString& error) const;
    void ApplyDemolitionReportVariants() const;
    void ApplyProvinceReportVariants(const SheetReportMap& reports) const;
    void RecordSoftwareType() const;

    // import_quantity_target.cpp
    void ReadHardwareInfo(IBidInfo& bid) const;

    // import_quantity_pack.cpp
    CString ReportZipName() const;
    bool IsRenovationSource() const;
    /// The steps that look at all files together. Gives the keys that the others need.
    MaterialKeys PostProcessReports(const std::vector<CString>& files) const;
    void PostProcessRenovationReport(const CString& file, const MaterialKeys& keys) const;
    void PostProcessRenovationTable(const CString& file, const MaterialKeys& keys) const;

    // import_quantity_pruning.cpp
    static void RemoveTotalRows(TextView file);

    // equipment_freight.cpp
    static void AddEquipmentFreight(lattice::access::CTrptDocument& document, TextView file);

    // import_quantity_summary.cpp
    void ReplaceRenovationSummary(BillStyle style, TextView file) const;
    /// Each row's amount as a fraction of the last row's.
    static void AddCostShareColumn(lattice::access::CTrptDocument& document);

    // import_quantity_description.cpp
    /// Takes the design basis and the project investment out of the notes. Any other file stays as it is.
    static void RemoveDescriptionSections(TextView file);
    static DescriptionSections FindDescriptionSections(tablora::report::CReportCellManager& cells);
    static void RenumberDescriptionItems(tablora::report::CReportCellManager& cells,
                                         const SectionMap& sections);
    static void RenumberSubItems(tablora::report::CReportCellManager& cells, const SectionRange& section,
                                 wchar_t number);

    // import_quantity_purchases.cpp
    void ProcessPurchaseReport(const std::vector<CString>& files) const;
    void BuildPurchaseTables(TextView file) const;
    static std::vector<PurchaseRecord> ReadPurchaseXmdx(std::unique_ptr<IFilePackageEx> package);
    static std::vector<PurchaseRecord> ReadPurchaseRecords(const CXmdxElmReader& root);
    static CString GetPurchaseFieldText(const PurchaseRecord& record, const CString& fieldName);

    // import_quantity_fee_remarks.cpp
    void ProcessFeeTaxReport(const std::vector<CString>& files) const;

    // import_quantity_report_dirs.cpp
    /// Zips a programme project's reports under the names that the user sees, and stores the zip.
    void ZipReportDirs(CLiteZipWrapper& zip, const std::vector<CString>& files, TextView zipName,
                       CString& error) const;

    // import_quantity_load.cpp
    void RecordTotalBidPrice() const;
    /// The total that the summary's last line states; nothing without such a line.
    std::optional<double> ReadTotalBidPrice(TextView file) const;
    void CreateQuantityMgrs(const ReportRelation& relation) const;

    CString m_strDupCodeSheets;
    CString m_strPwDataType;
    /// The row names of the combined purchase report.
    const TextMap<CString> m_mapReportAlias{{L"招标人采购材料表", L"材料"}, {L"招标人采购设备表", L"设备"}};
};

/// What the names of all report zips end with, after a "_".
inline constexpr TextView kReportZipSuffix = L"报表附件.zip";

}  // namespace ledgerbridge

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/basewerk/managers.h"
#include "platform/basewerk/project.h"
#include "platform/corvane/service.h"

// The services that the plug-in expects a host to register.

namespace ledgerbridge {

class CPropertySet;
class IAdapters;
struct ReportTreeNode;

inline constexpr TextView kModelServiceName = L"ModelService";
inline constexpr TextView kTrptServiceName = L"qalvey.osgi.trptservice";
inline constexpr TextView kSpeDealServiceName = L"qalvey.osgi.spedealservice";
inline constexpr TextView kRptExportServiceName = L"RptExportService";
inline constexpr TextView kReportToolkitServiceName = L"ReportTookitService";

class IModelSercice : public IService {
public:
    virtual IModelRoot* GetModelRoot() = 0;
};

/// Unpacks a project file into report data files and column configurations.
class IProjectFileConverter {
public:
    virtual ~IProjectFileConverter() = default;
    /// With false, `ConvertProject` only compares the file's project name with the project's.
    virtual void SetOption(bool convert) = 0;
    virtual bool ConvertProject(TextView source, TextView folder, IProject& project, CString& message,
                                bool limitPrice) = 0;
    /// The rates of the file last converted, by item type followed by item name.
    virtual TextMap<CString> GetFeeRates() const = 0;
};

class IReportDataImporter {
public:
    virtual ~IReportDataImporter() = default;
    /// Replaces the table's records by those of a .trpt file. False when the file cannot be loaded.
    virtual bool ImportReportData(TextView file, IProject& project, IQuantityMgr& table, ImportKind kind,
                                  IProjectFileConverter* converter) = 0;
};

/// Computes the findings and rows of the reports. Cells are keyed by the field keys of the report's grid.
class ITrptAnalysis {
public:
    virtual ~ITrptAnalysis() = default;
    /// The normative check of one part: the tender for an empty key.
    virtual void FillCompareRows(IProject& project, ReportTreeNode& root, IAdapters& rows, TextView bidKey,
                                 TextView reportKey, CheckMode mode) = 0;
    /// One bid against the tender, or with `horizontal` every compared bid, in the given columns.
    virtual void FillCompareDetailRows(IProject& project, ReportTreeNode& root, IAdapters& rows,
                                       TextView bidKey, TextView reportKey, bool horizontal,
                                       const CtrlConfig* columns) = 0;
    virtual void FillLimitPriceCompareRows(IProject& project, ReportTreeNode& root, IAdapters& rows,
                                           TextView bidKey, TextView reportKey, bool horizontal,
                                           const CtrlConfig* columns) = 0;
    virtual void GetUnitPriceDeviation(IProject& project, IAdapters& rows, TextView projectKey,
                                       TextView reportKey, const CtrlConfig& columns) = 0;
    virtual void GetTotalPriceShare(IProject& project, IAdapters& rows, TextView projectKey,
                                    TextView reportKey, const CtrlConfig& columns) = 0;
};

class ITrptService : public IService {
public:
    virtual std::unique_ptr<IProjectFileConverter> CreateProjectConverter() = 0;
    virtual std::unique_ptr<IReportDataImporter> CreateReportDataImporter() = 0;
    virtual ITrptAnalysis* GetAnalysisService() = 0;
};

/// A workbook to convert, with one item per report. In the older layout, known by the request's empty `name`,
/// `name` and `dataFile` have changed places throughout.
struct ConversionRequest {
    /// The workbook's path; in an item, the report's name.
    CString name;
    /// The file to write.
    CString dataFile;
    /// The column definition to read the sheet by.
    CString formatFile;
    int style = -1;
    /// Passed through from the caller: the address of an `IProgressSink`, or 0.
    std::intptr_t value = 0;
    std::vector<ConversionRequest> items;
};

class IReportDataConverter {
public:
    virtual ~IReportDataConverter() = default;
    virtual bool Convert(const ConversionRequest& request) = 0;
};

class IReportToolkitService : public IService {
public:
    virtual IReportDataConverter* GetConverter() = 0;
};

enum class SpeDealRequest {
    /// May a sheet be imported although "ColName" is not at "ColIndex" of "Sheet"?
    MisplacedColumn = 1,
    /// May "pBook" be imported as "strPrjStyle"? A reason goes to the text at "strError".
    WholeBook = 2,
};

class ISpeDealCommand {
public:
    virtual ~ISpeDealCommand() = default;
    virtual bool Execute(SpeDealRequest request, const CPropertySet& properties) = 0;
};

/// Judges sheets whose headers are unusual.
class ISpeDealService : public IService {
public:
    virtual std::unique_ptr<ISpeDealCommand> CreateCommand() = 0;
};

struct RptExportParam {
    CString dataFolder;
    CString reportList;
    /// Where the column configurations lie.
    CString formatFolder;
    CString identifier;
};

/// Fills report workbooks from stored report data.
class IRptExportService : public IService {
public:
    /// `workbook` is a copy of the template, and is filled in place.
    virtual bool ExportReportBook(RptExportParam param, TextView workbook) = 0;
    /// `workbook` is a copy of the workbook that was imported, and is brought up to date in place.
    virtual bool ExportReportBookFromBase(RptExportParam param, TextView workbook, IProject& project) = 0;
};

}  // namespace ledgerbridge

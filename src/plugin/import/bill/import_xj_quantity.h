#pragma once

#include "plugin/import/bill/import_quantity.h"

namespace ledgerbridge {

/// Imports a project's maximum bid limit price (最高投标限价). Whatever it stores is keyed by `kLimitPriceId`
/// instead of the phase and the source name, and its reports are not post-processed.
class CImportXjQuantity final : public CImportQuantity {
public:
    CImportXjQuantity(TextView sourcePath, IProject& project) : CImportQuantity(sourcePath, project) {}

    /// The part name under which a host asks for this import.
    static CString TargetName();

    bool Import(CString& error, bool save, IProgressSink* progress) override;
    /// Holds the project file to the limit price's reports, as its import does.
    bool CheckProjectFile(CString& error) override;

private:
    bool ImportExcel(CString& error, ExcelRun run) override;
    bool ImportProjectFile(CString& error) override;
    void PrepareImportTarget() override;
    bool PackReportAttachment(CString& error) override;
    bool SaveSourceAttachment(CString& error) override;
    bool LoadQuantities(CString& error) override;

    bool CheckWorkbook(CExcelImportBook& book, CString& error) const;
    bool ConvertLimitPriceWorkbook(TextView copy, const SheetReportMap& reports, CString& error) const;
    void RecordFileKind() const;
    /// The identifier that the workbook carries, or a new one.
    CString ReadProjectId() const;
};

}  // namespace ledgerbridge

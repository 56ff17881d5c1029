/*
 * Leads the user from a project's phase to a finished report file. `Run` picks the tender, bid or
 * horizontal export; each checks that there is something to report, gets a target, and, except for
 * the horizontal one, finds a template by style and by the target's extension. `WriteReport` then
 * has a working copy of the template filled by `CDetectReportWriter` and copies it to the target.
 * The horizontal comparison is written straight to its target. Cancelling the choice of a target
 * ends the export without a message.
 */
#include "plugin/export/detect/export_detect_report.h"

#include "platform/corvane/ui/window_system.h"
#include "platform/lattice/files.h"
#include "platform/lattice/format.h"
#include "plugin/export/export_steps.h"
#include "plugin/export/export_xj_report_files_dlg.h"

namespace ledgerbridge::Export {
namespace {

using CFileToolkit::FileExist;

constexpr TextView kTenderTemplate = L"招标规范性检测报告";
constexpr TextView kBidTemplate = L"投标规范性检测报告";
constexpr TextView kCompareTemplate = L"投标版、评标版工程量对比检测报告";
constexpr TextView kLimitPriceTemplate = L"招标工程量清单-最高投标限价对比检测报告";

constexpr TextView kCheckCaption = L"导出检测报告";
constexpr TextView kMissingTemplate = L"导出检测报告所需的配置文件不存在，请检查！";

void ShowCheckResult(bool written) {
    ShowMessage(written ? L"导出检测报告成功！" : L"保存检测报告失败，可能文件被占用！", kCheckCaption);
}

void ShowCompareResult(bool written) {
    ShowMessage(written ? L"导出对比报告成功！" : L"保存对比报告失败，可能文件被占用！", L"导出对比报告");
}

std::optional<CString> ChooseReportFile(TextView defaultName, TextView title = L"导出报告") {
    return ChooseTargetFile(defaultName, TargetFormats::XlsxAndXls, title);
}

// The extension comes from the target because the filled template is later copied there unchanged:
// a target ending in `.xls` needs the `.xls` template.
CString TemplateIn(TextView subFolder, TextView templateName, TextView target) {
    return Format(L"{}\\{}\\{}{}", Basewerk::GetPath(path_key::kDetectTemplates), subFolder, templateName,
                  CFileToolkit::LowerExtension(target));
}

}  // namespace

void CExportDetectReport::Run() {
    const Phase phase = info_.GetPhase();
    if (phase == Phase::Tender) ExportTenderReports();
    if (phase == Phase::Bid) ExportBidReports();
    if (phase == Phase::Evaluation) ExportHorizontalCompare();
}

// The kind `Bid` leads to the normative report, and any other kind but `Unchecked` to the
// comparison. This is settled before the file dialog, since the suggested name depends on it.
void CExportDetectReport::ExportBidReports() {
    const IBidInfo* bid = project_.GetBidList().GetCurrentBid();
    if (!bid || bid->GetFileKind() == BidFileKind::Unchecked) {
        return ShowMessage(L"请先导入投标工程量清单进行检测！", kCheckCaption);
    }
    const bool normative = bid->GetFileKind() == BidFileKind::Bid;
    const std::optional<CString> target =
        ChooseReportFile(DefaultName(normative ? L"_投标规范性检测报告.xlsx" : L"_工程量对比检测报告.xlsx"));
    if (!target) return;

    // The data type is that of the bid for the normative check, but that of the tender for the
    // comparison.
    const CString style = StyleUnderRules(
        info_.Get(PrjInfo::BillStyle),
        normative ? bid->GetValue(info_key::kBidPwDataType) : info_.GetValue(info_key::kTenderPwDataType));
    const CString normTemplate = TemplatePath(style, kBidTemplate, *target);
    const CString compareTemplate = TemplatePath(style, kCompareTemplate, *target);
    if (!FileExist(normTemplate) || !FileExist(compareTemplate))
        return ShowMessage(kMissingTemplate, kCheckCaption);

    if (normative) {
        ShowCheckResult(WriteReport(normTemplate, *target, DetectReport::Normative));
    } else {
        ShowCompareResult(WriteReport(compareTemplate, *target, DetectReport::Compare));
    }
}

// Only a checked list with a limit price source gets the pair of reports in a folder. Without that
// source, or with a status not named here, there is the single normative report.
void CExportDetectReport::ExportTenderReports() {
    const TenderFileStatus status = TextToeZbFileStatus(info_.Get(PrjInfo::TenderFileStatus));
    if (status == TenderFileStatus::Imported || status == TenderFileStatus::FromBid) {
        ShowMessage(L"请先导入招标工程量清单进行检测！", kCheckCaption);
    } else if (status == TenderFileStatus::Checked && !info_.Get(PrjInfo::LimitPriceSource).IsEmpty()) {
        ExportTenderReportsToFolder();
    } else {
        ExportTenderReport();
    }
}

void CExportDetectReport::ExportTenderReport() {
    const std::optional<CString> target =
        ChooseReportFile(SafeFileName(info_.Get(PrjInfo::Name)) + L"_规范性检测报告", L"导出规范性检测报告");
    if (!target) return;

    const CString style = StyleUnderRules(info_.Get(PrjInfo::BillStyle), info_.Get(PrjInfo::PwDataType));
    const CString templatePath = TemplatePath(style, kTenderTemplate, *target);
    if (!FileExist(templatePath)) return ShowMessage(kMissingTemplate, kCheckCaption);
    ShowCheckResult(WriteReport(templatePath, *target, DetectReport::Normative));
}

void CExportDetectReport::ExportTenderReportsToFolder() {
    CExportXjReportFilesDlg dialog(nullptr, project_);
    dialog.open();
    const CString& folder = dialog.GetExportPath();
    if (folder.IsEmpty()) return;
    CFileToolkit::CreateDirectoryW(folder);

    // The second report is tried whatever became of the first, and one `Written` is enough for the
    // closing success message: `Failed` with `Written` gives success, `Failed` with `NotAttempted`
    // gives failure.
    const Outcome norm = ExportTenderNormReportToFolder(folder);
    const Outcome limit = ExportTenderLimitCompareReport(folder);
    if (norm == Outcome::NotAttempted && limit == Outcome::NotAttempted) return;
    // A report that could not be saved has been named by its own message; the last one tells whether any
    // report was written.
    ShowCheckResult(norm == Outcome::Written || limit == Outcome::Written);
}

// `folder` is joined to the file's name without a separator, so it has to end in one. The fixed
// `.xls` also makes `TemplateIn` pick the `.xls` template.
CExportDetectReport::Outcome CExportDetectReport::ExportTenderNormReportToFolder(const CString& folder) {
    const CString style = StyleUnderRules(info_.Get(PrjInfo::BillStyle), info_.Get(PrjInfo::PwDataType));
    const CString target =
        folder + SafeFileName(project_.GetProjectName()) + L"_招标工程量清单规范性检测报告.xls";
    return ExportToFolder(style, kTenderTemplate, target, L" 已存在", DetectReport::Normative);
}

CExportDetectReport::Outcome CExportDetectReport::ExportTenderLimitCompareReport(const CString& folder) {
    return ExportToFolder(info_.Get(PrjInfo::BillStyle), kLimitPriceTemplate,
                          folder + kLimitPriceTemplate + L".xls", L"已存在", DetectReport::LimitPrice);
}

// `NotAttempted` covers a missing template and a refused replacement, `Failed` a report that was
// tried and lost; the caller's closing message rests on that difference. Unlike in `TemplatePath`,
// the style alone names the subfolder.
CExportDetectReport::Outcome CExportDetectReport::ExportToFolder(const CString& style, TextView templateName,
                                                                 const CString& target, TextView existsText,
                                                                 DetectReport report) {
    const CString templatePath = TemplateIn(style, templateName, target);
    if (!FileExist(templatePath)) {
        ShowMessage(Format(L"导出检测报告所需的 \"{}\" 配置文件不存在，请检查！", templateName),
                    kCheckCaption);
        return Outcome::NotAttempted;
    }
    const CString question = Format(L"    {}{}：\r\n 是否继续导入？是，则导入；否，则取消。",
                                    CFileToolkit::GetFileLogicName(target), existsText);
    if (FileExist(target) && !AskYesNo(question, L"提示")) return Outcome::NotAttempted;
    if (WriteReport(templatePath, target, report)) return Outcome::Written;
    // Two reports go into the folder, and the closing message cannot say which of them was lost.
    ShowMessage(Format(L"保存检测报告 \"{}\" 失败，可能文件被占用！", templateName), kCheckCaption);
    return Outcome::Failed;
}

void CExportDetectReport::ExportHorizontalCompare() {
    if (project_.GetBidList().GetComparedBids().empty()) {
        return ShowMessage(L"请先进行横向对比！", L"导出横向对比报告");
    }
    const std::optional<CString> target = ChooseReportFile(DefaultName(L"_工程量横向对比检测报告.xlsx"));
    if (target) ShowCompareResult(CDetectReportWriter(project_).Write(*target, DetectReport::Horizontal));
}

CString CExportDetectReport::DefaultName(TextView suffix) const {
    return CFileToolkit::GetFileBaseName(project_.GetProjectFilePath()) + suffix;
}

// A programme project is tested first, so its full-cost setting does not count. Kind `K` and style
// `S` give the subfolder `K\S`; otherwise full cost with price mode `M` gives `S\M`, and the rest
// plain `S`.
CString CExportDetectReport::TemplatePath(const CString& style, TextView templateName,
                                          TextView target) const {
    CString subFolder = style;
    if (project_.IsProgramProject()) {
        subFolder = project_.GetProgramInfo().Get(ProgramInfo::Kind) + L"\\" + style;
    } else if (info_.IsFullCost()) {
        subFolder = style + L"\\" + info_.Get(PrjInfo::PriceMode);
    }
    return TemplateIn(subFolder, templateName, target);
}

// The target is touched by the last step alone: when the copy cannot be filled or saved, `&&`
// stops before the copying, and an older report at the target stays. `folder` has to live until
// then, as the copy lies in it. A target that cannot be overwritten also gives false.
bool CExportDetectReport::WriteReport(TextView templatePath, TextView target, DetectReport report) {
    const WorkingFolder folder;
    const CString copy = folder.CopyIn(templatePath);
    return CDetectReportWriter(project_).Write(copy, report) && CFileToolkit::CopyFileW(copy, target);
}

}  // namespace ledgerbridge::Export

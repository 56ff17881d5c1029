#include "plugin/import/bill/report_data_converter.h"

#include <algorithm>

#include "platform/basewerk/toolkit.h"
#include "platform/lattice/files.h"
#include "plugin/frame/activator.h"
#include "plugin/import/bill/report_header_defs.h"
#include "plugin/import/bill/report_list.h"

namespace ledgerbridge {
namespace {

/// The toolkit knows these renovation reports by their data files.
constexpr TextView kNamedByDataFile[] = {L"技术改造安装工程表表三甲", L"技术改造建筑工程表表三乙",
                                         L"拆除工程表表三丙"};

IReportDataConverter* FindConverter(CString& error) {
    IReportDataConverter* converter = GetActivator() ? GetActivator()->getReportToolkit() : nullptr;
    if (!converter) error = L"未找到数据转换服务！";
    return converter;
}

bool LoadList(CReportList& list, Phase phase, IProject& project, bool limitPrice, CString& error) {
    if (list.Load(phase, project, limitPrice)) return true;
    error = L"报表列表加载失败！";
    return false;
}

CString RequestName(const ReportListEntry& entry) {
    const bool byDataFile =
        std::ranges::any_of(kNamedByDataFile, [&entry](TextView name) { return entry.name.Contains(name); });
    return byDataFile ? entry.data + L".trpt" : entry.name;
}

CString DefinitionFileName(const ReportListEntry& entry, const SheetReportMap& definitions) {
    const CString matched = MatchedDefinition(definitions, entry.name);
    return matched.IsEmpty() ? entry.format : matched + CFileToolkit::LowerExtension(entry.format);
}

int StyleNumber(IProject& project) {
    return static_cast<int>(project.GetProjectInfo().GetStyle());
}

}  // namespace

CString MatchedDefinition(const SheetReportMap& definitions, TextView reportName) {
    return ValueOrDefault(definitions, StripBracketsAndBlanks(reportName));
}

bool CReportDataConverter::ConvertReportLists(IProject& project, CString& error, IProgressSink* progress,
                                              TextView key, const SheetReportMap& definitions,
                                              bool limitPrice) const {
    const Phase phase = project.GetProjectInfo().GetPhase();
    IReportDataConverter* converter = FindConverter(error);
    CReportList list(key);
    if (!converter || !LoadList(list, phase, project, limitPrice, error)) return false;

    const CString folder =
        ExcelDefinitionFolder(project, limitPrice ? Phase::LimitPrice : FormPhase(phase), key);
    ConversionRequest request = Header(progress);
    for (const ReportListEntry& entry : list.GetEntries()) {
        request.items.push_back({.name = RequestName(entry),
                                 .dataFile = targetFolder_ + entry.data,
                                 .formatFile = folder + DefinitionFileName(entry, definitions),
                                 .style = StyleNumber(project)});
    }
    return Send(*converter, request);
}

bool CReportDataConverter::ConvertClaryNotes(IProject& project, CString& error, IProgressSink* progress,
                                             const std::vector<CString>& names) const {
    IReportDataConverter* converter = FindConverter(error);
    if (!converter) return false;

    ConversionRequest request = Header(progress);
    for (const CString& name : names) {
        request.items.push_back({.name = name,
                                 .dataFile = targetFolder_ + SafeFileName(name) + L".xml",
                                 .style = StyleNumber(project)});
    }
    return Send(*converter, request);
}

bool CReportDataConverter::ConvertExcelReportLists(Phase phase, BillStyle style, IProject& project,
                                                   CString& error) const {
    const CString styleText = kdBillPrjStyleEnumToText(style);
    IReportDataConverter* converter = FindConverter(error);
    CReportList list(StyleUnderRules(styleText, project.GetProjectInfo().Get(PrjInfo::PwDataType)));
    if (!converter || !LoadList(list, phase, project, /*limitPrice=*/false, error)) return false;

    const CString folder = DefinitionFolder({kExcelDefinitions, ePrjPhaseTypeToText(phase), styleText});
    ConversionRequest request{.dataFile = workbook_};
    for (const ReportListEntry& entry : list.GetEntries()) {
        request.items.push_back({.name = targetFolder_ + entry.data,
                                 .dataFile = entry.name,
                                 .formatFile = folder + entry.format});
    }
    return Send(*converter, request);
}

ConversionRequest CReportDataConverter::Header(IProgressSink* progress) const {
    return {.name = workbook_, .value = reinterpret_cast<std::intptr_t>(progress)};
}

bool CReportDataConverter::Send(IReportDataConverter& converter, const ConversionRequest& request) const {
    CFileToolkit::CreateDirectoryW(targetFolder_);
    return converter.Convert(request);
}

}  // namespace ledgerbridge

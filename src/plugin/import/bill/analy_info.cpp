#include "plugin/import/bill/analy_info.h"

#include <algorithm>

namespace ledgerbridge {
namespace {

constexpr TextView kDisplayName = L"显示名称";
constexpr TextView kReportGroups[] = {L"规范报表", L"工程量清单规范报表", L"最高投标限价规范报表",
                                      L"附加报表"};

}  // namespace

bool CAnalyInfo::LoadOverviewReports(TextView folder, ReportDisplayNames& names) {
    CXmlDocument document;
    if (!document.LoadFile(CString(folder) + L"报表生成配置.xml")) return false;
    for (const CXmlElement& list : document.GetElementRoot().GetChildElements()) {
        if (list.GetElementName() != L"ReportList") continue;
        for (const CXmlElement& page : list.GetChildElements()) {
            if (page.GetAttrValue(kDisplayName) == L"总览") CollectReportFiles(page, names);
        }
    }
    return true;
}

void CAnalyInfo::CollectReportFiles(const CXmlElement& overview, ReportDisplayNames& names) {
    for (const CXmlElement& group : overview.GetChildElements()) {
        if (std::ranges::count(kReportGroups, TextView(group.GetAttrValue(kDisplayName))) == 0) continue;
        for (const CXmlElement& report : group.GetChildElements()) {
            names[report.GetAttrValue(L"文件名称")] = report.GetAttrValue(kDisplayName);
        }
    }
}

}  // namespace ledgerbridge

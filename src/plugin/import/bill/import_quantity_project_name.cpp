// Reading the project name that the converted reports show.

#include <algorithm>

#include "platform/lattice/xml.h"
#include "plugin/import/bill/import_quantity.h"

namespace ledgerbridge {
namespace {

constexpr std::size_t npos = CString::npos;

/// In the order of preference.
constexpr TextView kDescriptionReports[] = {L"总说明.xml", L"投标报价编制说明.xml", L"编制说明.xml",
                                            L"最高投标限价编制说明.xml"};

/// The position after the first `part` at or after `from`, or `npos`.
std::size_t After(const CString& xml, TextView part, std::size_t from = 0) {
    const std::size_t position = xml.Find(part, from);
    return position == npos ? npos : position + part.size();
}

/// The text that the markup stands for from `start` up to `terminator`; nothing when either is missing.
std::optional<CString> TextUpTo(const CString& xml, std::size_t start, TextView terminator) {
    const std::size_t end = xml.Find(terminator, start);
    if (end == npos) return std::nullopt;
    return DecodeXmlEntities(xml.Mid(start, end - start));
}

/// The name after the label of the left subtitle, or else after the label in a cell.
CString ExtractLabelledName(const CString& xml) {
    const std::size_t subtitle = xml.Find(L"SubTitleLeftText=");
    const std::size_t afterColon = std::min(After(xml, L"：", subtitle), After(xml, L":", subtitle));
    if (const auto name = TextUpTo(xml, afterColon, L"\" SubTitleCenterText")) return *name;

    std::size_t start = After(xml, L"工程名称：");
    if (start == npos) start = After(xml, L"工程名称:");
    if (start == npos) start = afterColon;
    return TextUpTo(xml, start, L"</cell>").value_or(CString());
}

}  // namespace

bool CImportQuantity::ReadReportProjectName(const CString& folder) {
    const auto* description = std::ranges::find_if(
        kDescriptionReports, [&folder](TextView name) { return CFileToolkit::FileExist(folder + name); });
    if (description == std::end(kDescriptionReports)) return true;

    const bool fromCover =
        Basewerk::CurrentEdition() == Edition::Zhejiang && Basewerk::CurrentPhase() != Phase::Tender;
    CXmlDocument document;
    if (!document.LoadFile(folder + (fromCover ? L"封面.xml" : *description))) return true;

    const CString xml = document.GetXmlString();
    const CString name = fromCover ? ExtractTitleText(xml) : ExtractLabelledName(xml);
    Info().SetValue(info_key::kReportProjectName, name);
    return WriteVarList(folder, {{L"工程名称", name}});
}

CString CImportQuantity::ExtractTitleText(const CString& xml) {
    constexpr TextView kOpening = L"TitleText=\"";
    if (xml.StartsWith(kOpening)) return {};  // Outside any element it is no attribute.
    return TextUpTo(xml, After(xml, kOpening), L"\" MarginTitle").value_or(CString());
}

bool CImportQuantity::WriteVarList(const CString& folder, const std::map<CString, CString>& variables) {
    CXmlDocument document;
    CXmlElement root = document.GetElementRoot();
    root.SetElementName(L"varList");
    for (const auto& [name, value] : variables) {
        CXmlElement item = root.AddChildElement(L"item");
        item.AddAttrValue(L"名称", name);
        item.AddAttrValue(L"值", value);
    }
    return document.SaveFile(folder + L"变量列表.xml");
}

}  // namespace ledgerbridge

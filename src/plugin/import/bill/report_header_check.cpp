#include "plugin/import/bill/report_header_check.h"

#include <algorithm>
#include <tuple>

#include "platform/basewerk/managers.h"
#include "platform/basewerk/toolkit.h"
#include "platform/lattice/files.h"
#include "plugin/import/bill/report_list.h"

namespace ledgerbridge {
namespace {

using namespace CFileToolkit;
using namespace tablora::report;

constexpr TextView kUnitPrice = L"单价";
constexpr TextView kTotalPrice = L"合价";
constexpr TextView kWithTaxSuffix = L"(含税)";
constexpr TextView kWithoutTaxSuffix = L"(不含税)";

/// Empty when the file does not load.
CReportConfigFile LoadConfig(TextView path) {
    CReportConfigFile config;
    config.loadConfigFile(path);
    return config;
}

/// A tender that was made from a bid is checked by the tender's list in every phase.
Phase ListPhase(const IProjectInfo& info) {
    const bool fromBid =
        Basewerk::CurrentEdition() == Edition::Sichuan &&
        TextToeZbFileStatus(info.Get(PrjInfo::TenderFileStatus)) == TenderFileStatus::FromBid;
    return fromBid ? Phase::Tender : Basewerk::CurrentPhase();
}

CString Normalized(const CString& caption) {
    return caption.Replaced(L"：", L":").Replaced(L"其中:.", L"其中.");
}

CString WithNarrowBrackets(const CString& text) {
    return text.Replaced(L"（", L"(").Replaced(L"）", L")");
}

/// Saves the columns in their new order.
void SaveRearranged(CReportConfigFile& config, TextView path) {
    int position = 0;
    for (CReportColumn& column : config.getConfigColumns()) column.position = position++;
    std::ignore = config.saveConfigFile(path);
}

}  // namespace

CString CReportHeaderCheck::Check(IProject& project, ImportKind kind, const CString& folder,
                                  bool limitPrice) {
    const IProjectInfo& info = project.GetProjectInfo();
    const CString key = HeaderCheckKey(info);
    CReportList list(key);
    list.Load(ListPhase(info), project, limitPrice);
    CReportHeaderDefs definitions;
    definitions.Load(project, key, limitPrice, kind);
    ReportDisplayNames displayNames;
    if (project.IsProgramProject()) CAnalyInfo::LoadOverviewReports(folder, displayNames);

    CString failed;
    for (const ReportListEntry& entry : list.GetEntries()) {
        if (entry.data.Contains(L".xml")) continue;
        const CString file = project.IsProgramProject()
                                 ? SafeFileName(FindKeyByValue(GetFileBaseName(entry.format), displayNames)) +
                                       GetFileExtendName(entry.format)
                                 : entry.format;
        CheckReport(definitions, failed, folder + file);
    }
    return failed;
}

bool CReportHeaderCheck::CheckReport(const CReportHeaderDefs& definitions, CString& failed, TextView path) {
    if (!FileExist(path)) return false;
    const CReportConfigFile extracted = LoadConfig(path);
    const CString name = GetFileBaseName(path);
    const CString definition = definitions.GetPath(name);
    if (CompareColumns(extracted, LoadConfig(definition))) return true;

    const CString variant =
        GetFileDirectory(definition) + GetFileLogicName(definition).Replaced(L".xml", L"_1.xml");
    if (FileExist(variant) && CompareColumns(extracted, LoadConfig(variant))) return true;
    failed += name + L"、";
    return false;
}

bool CReportHeaderCheck::CompareColumns(const CReportConfigFile& extracted,
                                        const CReportConfigFile& definition) {
    const CCommToolkit::ConfigColumnMaps found = CCommToolkit::GetConfigColumnMap(extracted);
    const CCommToolkit::ConfigColumnMaps wanted = CCommToolkit::GetConfigColumnMap(definition);
    // Only the definition's positions count, or a blank extra column would make up for a wrong one.
    const auto matches = std::ranges::count_if(wanted.captions, [&found](const auto& column) {
        const auto& [position, caption] = column;
        return found.captions.contains(position) &&
               Normalized(found.captions.at(position)) == Normalized(caption);
    });
    return matches >= std::ssize(wanted.columns);
}

CString CReportHeaderCheck::FindKeyByValue(TextView value, const ReportDisplayNames& names) {
    for (const auto& [key, text] : names) {
        if (text == value) return key;
    }
    return {};
}

CString CReportHeaderCheck::NormalizeFullWidthPunctuation(const CString& text) {
    return WithNarrowBrackets(text).Without(L" ").Replaced(L"：", L":");
}

void CReportHeaderCheck::DropHiddenColumns(const CString& path) {
    CReportConfigFile config;
    const CString narrow = GetFileDirectory(path) + WithNarrowBrackets(GetFileLogicName(path));
    if (!config.loadConfigFile(FileExist(path) ? path : narrow)) return;

    std::vector<CReportColumn>& columns = config.getConfigColumns();
    const auto hidden = [](const CReportColumn& column) { return !column.visible; };
    if (!columns.empty())
        columns.erase(std::remove_if(columns.begin() + 1, columns.end(), hidden), columns.end());
    SaveRearranged(config, path);
}

void CReportHeaderCheck::AddTaxVariantColumns(const CString& caption, const CReportColumn& column,
                                              std::vector<CReportColumn>& columns) {
    const auto add = [&](TextView suffix, const CString& field) {
        CReportColumn& variant = columns.emplace_back(column);
        variant.field = field;
        variant.caption = caption + suffix;
        variant.type = ColumnType::TaxVariant;
    };
    const CString withTax = column.field.Replaced(L"不含税", L"含税");
    add(kWithoutTaxSuffix, withTax == column.field ? withTax.Replaced(L"含税", L"不含税") : column.field);
    add(kWithTaxSuffix, withTax);
}

void CReportHeaderCheck::RenameTaxColumns(TextView path) {
    CReportConfigFile config;
    if (!config.loadConfigFile(path)) return;
    std::vector<CReportColumn> columns;
    for (const CReportColumn& column : config.getConfigColumns()) {
        if (column.caption == kUnitPrice || column.caption == kTotalPrice) {
            AddTaxVariantColumns(column.caption, column, columns);
        } else {
            columns.push_back(column);
        }
    }
    config.getConfigColumns() = std::move(columns);
    SaveRearranged(config, path);
}

}  // namespace ledgerbridge

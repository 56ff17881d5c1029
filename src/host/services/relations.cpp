/*
 * Loads the report relations from a configuration folder and answers queries on them. The
 * constructor flattens the files into one entry per report element, and each query then scans
 * these entries in reading order. Nothing changes them after construction.
 */
#include "host/services/relations.h"

#include <algorithm>

#include "host/services/config_files.h"
#include "platform/lattice/exception.h"

namespace ledgerbridge::host {
namespace {

struct Use {
    TextView word;
    ReportVariant variant;
};

// The words that a "use" attribute may hold. A word that is not listed here stops the loading with
// an exception, so a new use needs a row here first.
constexpr Use kUses[] = {
    {L"tender", ReportVariant::Tender},
    {L"tender-full-cost", ReportVariant::TenderFullCost},
    {L"bid", ReportVariant::Bid},
    {L"bid-full-cost", ReportVariant::BidFullCost},
    {L"compare", ReportVariant::Compare},
    {L"compare-full-cost", ReportVariant::CompareFullCost},
    {L"horizontal", ReportVariant::Horizontal},
    {L"limit-price", ReportVariant::LimitPriceCompare},
    {L"standard-library", ReportVariant::StandardLibrary},
    {L"price-analysis", ReportVariant::PriceAnalysis},
};

ReportRelation ReadRelation(const CXmlElement& report) {
    ReportRelation relation{
        .reportKey = report.GetAttrValue(L"key"),
        .tenderDataFile = report.GetAttrValue(L"tenderData"),
        .dataFile = report.GetAttrValue(L"data"),
        .combinedKey = report.GetAttrValue(L"combinedKey"),
    };
    for (const CXmlElement& name : report.GetChildElements()) {
        const CString reportName = name.GetAttrValue(L"report");
        for (const CString& word : ListAttribute(name, L"use")) {
            const auto use = std::ranges::find(kUses, TextView(word), &Use::word);
            if (use == std::end(kUses))
                throw CCoreException(L"a report relation has the unknown use " + word);
            // The variant's value is the index into names, so each variant in kUses must lie
            // within that array. When two children claim the same use, the later one replaces the
            // earlier. Without a "sheet" attribute the sheet is named like the report: report "A"
            // alone gives the pair A and A.
            relation.names[static_cast<std::size_t>(use->variant)] = {
                reportName, name.GetAttrValue(L"sheet", reportName)};
        }
    }
    return relation;
}

}  // namespace

bool Relations::Entry::ExistsIn(Phase phase) const {
    return phases.empty() || std::ranges::count(phases, ePrjPhaseTypeToText(phase)) > 0;
}

Relations::Relations(TextView folder) {
    ReadConfigFolder(folder, [&](const CXmlElement& style) {
        for (const CXmlElement& report : style.GetChildElements()) {
            // The style's names are copied into each of its reports: a style with two names and
            // three reports gives three entries, each found under either name.
            entries_.push_back({ListAttribute(style, L"name"), ListAttribute(report, L"phases"),
                                report.GetIntAttr(L"compareKind"), ReadRelation(report)});
        }
    });
}

std::vector<ReportRelation> Relations::GetReportRelations(TextView key, Phase phase) const {
    std::vector<ReportRelation> found;
    for (const Entry& entry : entries_) {
        // An entry must match both the style and the phase. The key is a style name here, not a
        // report key.
        if (std::ranges::count(entry.styles, CString(key)) > 0 && entry.ExistsIn(phase))
            found.push_back(entry.relation);
    }
    return found;
}

// Takes the entries of the bid phase from all styles, so a report that stands under two styles
// comes back twice.
std::vector<ReportRelation> Relations::GetLimitPriceRelations() const {
    std::vector<ReportRelation> found;
    for (const Entry& entry : entries_) {
        if (entry.ExistsIn(Phase::Bid)) found.push_back(entry.relation);
    }
    return found;
}

int Relations::GetCompareKind(TextView reportKey) const {
    const auto found = std::ranges::find_if(
        entries_, [&](const Entry& entry) { return entry.relation.reportKey == reportKey; });
    // The first entry with the key decides, whatever its style or phase. An unknown key gives 0.
    return found == entries_.end() ? 0 : found->compareKind;
}

}  // namespace ledgerbridge::host

#include "host/services/evaluation/price_rows.h"

#include <algorithm>
#include <cmath>

#include "api/analyses.h"
#include "host/services/evaluation/offers.h"
#include "platform/lattice/convert.h"

namespace ledgerbridge::host {
namespace {

constexpr TextView kRatio = L"fee_ratio";
constexpr TextView kRatioDifference = L"ratio_diff";
constexpr TextView kPriceDifference = L"price_diff";
constexpr TextView kDeviation = L"deviation";

/// The plug-in filters the rows by this cell, whether or not the grid shows it.
const CtrlColumnConfig kWeightColumn{.fieldKey = kFeeRatioKey};

/// A column of the grid, with its key taken apart.
struct Column {
    const CtrlColumnConfig& config;
    CString field;
    /// The benchmark's offers for a column that is not a bid's.
    const Offers& offers;
};

/// The cells of one report's rows.
class PriceCells {
public:
    PriceCells(IProject& project, AnalysisType type, TextView reportKey)
        : items_(BillItems(project.GetQuantityMgr({}, reportKey))),
          benchmark_(BenchmarkOffers(project, project.GetBenchmarkCaption(type), reportKey, items_)),
          range_(CStringToolkit::ParseNumber(project.GetProjectInfo().Get(AnalysisSettingsOf(type).range))) {
        for (const IBidInfo* bid : project.GetBidList().GetAnalysisBids(type)) {
            bids_[bid->GetDataKey()] = BidOffers(project, *bid, reportKey, items_);
        }
    }

    std::size_t ItemCount() const { return items_.size(); }

    /// Nothing for the column of a bid that the project does not have.
    std::optional<Column> Resolve(const CtrlColumnConfig& config) const {
        const std::size_t dot = config.fieldKey.Find(L".");
        if (dot == CString::npos) return Column{config, config.fieldKey, benchmark_};
        const CString part = config.fieldKey.Left(dot);
        const CString field = config.fieldKey.Mid(dot + 1);
        if (part == L"招标") return Column{config, field, benchmark_};
        const auto bid = bids_.find(part);
        return bid == bids_.end() ? std::nullopt : std::optional(Column{config, field, bid->second});
    }

    /// An item without a weight, or one that is a deduction, must not pass for a small one.
    bool MayBeFiltered(std::size_t item) const { return Ratio(benchmark_, item).value_or(-1) >= 0; }

    SimpleInfoCell Cell(const Column& column, std::size_t item) const {
        const Offer& offer = column.offers.items[item];
        const Offer& benchmark = benchmark_.items[item];
        if (column.field == field::kUnitPrice) return AmountCell(column, offer, offer.price);
        if (column.field == field::kTotal) return AmountCell(column, offer, offer.total);
        if (column.field == kDeviation) return DeviationCell(column, offer, benchmark);
        if (column.field == kRatio) return {Text(column, Ratio(column.offers, item))};
        if (column.field == kPriceDifference) return {Text(column, Difference(offer.price, benchmark.price))};
        if (column.field == kRatioDifference) {
            return {Text(column, Difference(Ratio(column.offers, item), Ratio(benchmark_, item)))};
        }
        const IQuantityRecord* record = &column.offers == &benchmark_ ? items_[item] : offer.record;
        return {record ? record->GetValue(column.field) : CString()};
    }

private:
    static std::optional<double> Ratio(const Offers& offers, std::size_t item) {
        return Percent(offers.items[item].total, offers.total);
    }

    static std::optional<double> Difference(std::optional<double> a, std::optional<double> b) {
        if (!a || !b) return std::nullopt;
        return DataConvert::Settled(*a - *b, std::max(std::abs(*a), std::abs(*b)));
    }

    static CString Text(const Column& column, std::optional<double> number) {
        if (!number) return {};
        const int decimals = column.config.decimals;
        return decimals < 0 ? CStringToolkit::DblToStr(*number)
                            : DataConvert::Float2Text(*number, decimals, true);
    }

    static SimpleInfoCell AmountCell(const Column& column, const Offer& offer, std::optional<double> amount) {
        if (amount) return {Text(column, amount)};
        if (!offer.record) return {L"缺项", false};
        const CString written = offer.record->GetValue(column.field).Trimmed();
        return {written.IsEmpty() ? L"未报价" : written + L"#YELLOW", false};
    }

    SimpleInfoCell DeviationCell(const Column& column, const Offer& offer, const Offer& benchmark) const {
        const std::optional<double> deviation = Deviation(offer, benchmark);
        // A price against a benchmark of 0 has no percentage, but lies beyond any range.
        if (!deviation)
            return offer.price && benchmark.price ? SimpleInfoCell{L"/", false} : SimpleInfoCell{};
        const CString text = Text(column, deviation);
        if (!range_ || std::abs(*deviation) <= *range_) return {text};
        return {text + (*deviation > 0 ? L"#RED" : L"#GREEN"), false};
    }

    std::vector<IQuantityRecord*> items_;
    Offers benchmark_;
    std::optional<double> range_;
    /// By data key.
    TextMap<Offers> bids_;
};

}  // namespace

void FillPriceRows(IProject& project, AnalysisType type, TextView reportKey, const CtrlConfig& columns,
                   IAdapters& rows) {
    const PriceCells cells(project, type, reportKey);
    // A configured weight column replaces the first one, so the filter sees the figure that the reader sees.
    std::vector<Column> resolved = {*cells.Resolve(kWeightColumn)};
    for (const CtrlColumnConfig& config : columns.columns) {
        if (const std::optional<Column> column = cells.Resolve(config)) resolved.push_back(*column);
    }
    for (std::size_t item = 0; item < cells.ItemCount(); ++item) {
        SimpleInfoItem& row = rows.AppendItem();
        row.ThirdFlag() = cells.MayBeFiltered(item);
        for (const Column& column : resolved) {
            SimpleInfoCell cell = cells.Cell(column, item);
            row.SetCell(column.config.fieldKey, std::move(cell.text), cell.valid);
        }
    }
}

}  // namespace ledgerbridge::host

#include <algorithm>
#include <set>

#include "host/model/bids.h"
#include "host/services/evaluation/warnings.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/format.h"

namespace ledgerbridge::host {
namespace {

using CStringToolkit::ParseNumber;

double TotalPrice(const IBidInfo& bid) {
    return KnownTotalPrice(bid).value_or(0);
}

class LimitReview {
public:
    explicit LimitReview(Edition edition) : edition_(edition) {}

    void Review(Program& program) {
        const CString name = Format(L"programme {}", program.id());
        const CString packageKey = eProgramEnumToText(
            edition_ == Edition::Shandong ? ProgramInfo::Section : ProgramInfo::PackageType);
        if (program.GetValue(packageKey).IsEmpty())
            return Warn(name, L"it has no {} and is left out", packageKey);
        if (program.Get(ProgramInfo::Kind) == kdBillPrjStyleEnumToText(BillStyle::SmallWorks)) {
            Warn(name, L"a programme of its kind is listed on the 行超限 sheet alone");
        }

        std::set<CString> bidders;
        double highest = 0;
        for (IProject* project : program.GetProjects()) {
            for (const IBidInfo* bid : project->GetBidList().GetBids()) {
                bidders.insert(bid->Get(PrjInfo::BidderName));
                highest = std::max(highest, TotalPrice(*bid));
            }
        }
        if (bidders.empty()) return;
        const CString limitKey = eProgramEnumToText(ProgramInfo::Limit);
        ReviewLimit(name, Format(L"set --programme {} ", program.id()), limitKey, program.GetValue(limitKey),
                    highest);
        for (IProject* project : program.GetProjects()) ReviewProject(*project, bidders);
    }

    std::vector<CString> warnings;

private:
    template <class... Args>
    void Warn(const CString& subject, TextView pattern, const Args&... args) {
        warnings.push_back(subject + L": " + Format(pattern, args...));
    }

    /// `highest` is the highest bid, in yuan.
    /// `setCommand` is how the limit is set, up to its key.
    void ReviewLimit(const CString& subject, const CString& setCommand, const CString& key,
                     const CString& text, double highest) {
        // No limit is a thousand times what anybody bids.
        constexpr double kSuspectShareOfYuan = 0.1;
        const double limit = ParseNumber(text).value_or(0);
        if (limit <= 0) {
            Warn(subject,
                 L"{} is not set to a number above 0, so its bids get no 是 or 否; set it in 万元: {}{}=…",
                 key, setCommand, key);
        } else if (highest > 0 && limit > highest * kSuspectShareOfYuan) {
            Warn(subject, L"{} = {} looks like yuan, but limits are in 万元", key, text);
        }
    }

    /// `packageBidders` have a bid for some project of the programme.
    void ReviewProject(IProject& project, std::set<CString> packageBidders) {
        const CString name = project.GetProjectName();
        double highest = 0;
        for (const IBidInfo* bid : project.GetBidList().GetBids()) {
            const CString bidder = bid->Get(PrjInfo::BidderName);
            packageBidders.erase(bidder);
            highest = std::max(highest, TotalPrice(*bid));
            if (!KnownTotalPrice(*bid)) {
                Warn(name,
                     L"the total of the bid of {} is unknown ({}), so the list gives it, and that bidder's "
                     L"标包投标总价 and 行投标总价, no 是 or 否",
                     bidder, kUnknownTotalReason);
            } else if (TotalPrice(*bid) <= 0) {
                Warn(name, L"the bid of {} totals {}, which passes every limit", bidder,
                     bid->Get(PrjInfo::TotalBidPrice));
            }
        }
        for (const CString& bidder : packageBidders) {
            Warn(name, L"{} has no bid here, so that bidder's package and line totals are incomplete",
                 bidder);
        }
        if (project.GetBidList().GetCount() == 0) return;

        const IProjectInfo& info = project.GetProjectInfo();
        for (const PrjInfo item : {PrjInfo::ProjectLimit, PrjInfo::LineLimit}) {
            ReviewLimit(name, Format(L"set -p \"{}\" ", name), ePrjInfoEnumToText(item), info.Get(item),
                        highest);
        }
        const CString line = info.Get(PrjInfo::PurchaseNumber) + L"/" + info.Get(PrjInfo::LineNumber);
        const double limit = CStringToolkit::StrToDouble(info.Get(PrjInfo::LineLimit));
        if (lineLimits_.emplace(line, limit).first->second != limit) {
            Warn(name,
                 L"its 行限价 differs from that of another project of the line \"{}\"; only one is shown",
                 line);
        }
    }

    Edition edition_;
    TextMap<double> lineLimits_;
};

}  // namespace

std::vector<CString> LimitWarnings(Workspace& workspace) {
    LimitReview review(workspace.edition());
    if (workspace.edition() == Edition::Sichuan) {
        review.warnings.push_back(
            L"this edition needs a template with its keys in the second row, and sums 标包投标总价 over all "
            L"bidders");
    }
    for (Program& program : workspace.programs()) review.Review(program);
    return std::move(review.warnings);
}

}  // namespace ledgerbridge::host

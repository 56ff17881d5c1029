/*
 * Collects warnings about limits and bids for which the list of bids over the limit would give no
 * verdict or a misleading one. LimitReview goes over the workspace in three passes, and their
 * order matters. NotePackage gathers the bidders of each package, Review checks programmes and
 * projects against them and files the projects under their lines, and ReviewLines then judges the
 * lines so filed. Limits are in 万元 and bids in yuan, so the two are compared only to spot a limit
 * typed in the wrong unit.
 */
#include <algorithm>
#include <set>

#include "api/scores.h"
#include "host/model/bids.h"
#include "host/services/evaluation/warnings.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/format.h"
#include "platform/lattice/text_map.h"

namespace ledgerbridge::host {
namespace {

using CStringToolkit::ParseNumber;

/// No limit in 万元 is a thousand times what anybody bids.
constexpr double kSuspectShareOfYuan = 0.1;

// An unknown total counts as 0 and so never raises a highest bid. Where unknown and 0 must be told
// apart, KnownTotalPrice is asked directly.
double TotalPrice(const IBidInfo& bid) {
    return KnownTotalPrice(bid).value_or(0);
}

// Serves one run over one workspace: the bidders and lines it notes only grow, so a second run on
// the same object would file each project twice.
class LimitReview {
public:
    explicit LimitReview(Edition edition) : edition_(edition) {}

    void Review(Program& program) {
        const CString name = Format(L"programme {}", program.id());
        const CString packageKey = eProgramEnumToText(
            edition_ == Edition::Shandong ? ProgramInfo::Section : ProgramInfo::PackageType);
        // This return comes before the projects are noted, so those of a programme left out are
        // missing from the line review as well.
        if (program.GetValue(packageKey).IsEmpty())
            return Warn(name, L"it has no {} and is left out", packageKey);
        if (program.Get(ProgramInfo::Kind) == kdBillPrjStyleEnumToText(BillStyle::SmallWorks)) {
            Warn(name, L"a programme of its kind is listed on the 行超限 sheet alone");
        }

        // The sheet lists the projects of a programme without bids too, and one may be the first of its line.
        for (IProject* project : program.GetProjects()) NoteLine(program, *project);

        // Kept apart from `highest`, which stays 0 when there are bids but none with a known
        // total. The limit must be checked even then.
        bool hasBids = false;
        double highest = 0;
        for (IProject* project : program.GetProjects()) {
            for (const IBidInfo* bid : project->GetBidList().GetBids()) {
                hasBids = true;
                highest = std::max(highest, TotalPrice(*bid));
            }
        }
        if (!hasBids) return;
        // These are the bidders of the whole package, so some may have bid only in another of its
        // programmes.
        const std::set<CString>& bidders = packageBidders_[PackageOf(program)];
        const CString limitKey = eProgramEnumToText(ProgramInfo::Limit);
        ReviewLimit(name, Format(L"set --programme {} ", program.id()), limitKey, program.GetValue(limitKey),
                    highest);
        for (IProject* project : program.GetProjects()) ReviewProject(*project, bidders);
    }

    /// Notes the bidders of the programme's package, which may span programmes: the list sums a bidder's
    /// bids over all of it.
    void NotePackage(Program& program) {
        if (program.Get(ProgramInfo::Kind) == kdBillPrjStyleEnumToText(BillStyle::SmallWorks)) return;
        std::set<CString>& bidders = packageBidders_[PackageOf(program)];
        for (IProject* project : program.GetProjects()) {
            for (const IBidInfo* bid : project->GetBidList().GetBids())
                bidders.insert(bid->Get(PrjInfo::BidderName));
        }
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
        // Text that is no number counts as 0, and so as a limit that is not set.
        const double limit = ParseNumber(text).value_or(0);
        if (limit <= 0) {
            Warn(subject,
                 L"{} is not set to a number above 0, so its bids get no 是 or 否; set it in 万元: {}{}=…",
                 key, setCommand, key);
        } else if (highest > 0 && limit > highest * kSuspectShareOfYuan) {
            // With a highest bid of 5,000,000 yuan the mark is 500,000. A limit of 600, in 万元,
            // lies far below it, but the same sum typed in yuan, 6,000,000, lies above and is
            // reported. Without a known bid there is nothing to measure by, and the unit goes
            // unchecked.
            Warn(subject, L"{} = {} looks like yuan, but limits are in 万元", key, text);
        }
    }

    /// `packageBidders` have a bid for some project of the programme.
    void ReviewProject(IProject& project, std::set<CString> packageBidders) {
        const CString name = project.GetProjectName();
        double highest = 0;
        for (const IBidInfo* bid : project.GetBidList().GetBids()) {
            const CString bidder = bid->Get(PrjInfo::BidderName);
            // The set is this call's own copy, so striking off a name does not affect the next
            // project. If the package has A, B and C, and only A and C bid here, B is left for the
            // warning after the loop.
            packageBidders.erase(bidder);
            highest = std::max(highest, TotalPrice(*bid));
            // The unknown total is tested first, because TotalPrice would turn it into 0 and it
            // would be reported as a bid of nothing.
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
        // The missing bidders are reported even for a project without bids, but its limit has
        // nothing to judge.
        if (project.GetBidList().GetCount() == 0) return;

        const PrjInfo item = PrjInfo::ProjectLimit;
        ReviewLimit(name, SetCommand(name), ePrjInfoEnumToText(item), project.GetProjectInfo().Get(item),
                    highest);
    }

public:
    /// The 行超限 sheet judges each bidder's total over the projects of a line by the 行限价 of the line's
    /// first project alone, so a line is reviewed once, as a whole.
    void ReviewLines() {
        const CString limitKey = ePrjInfoEnumToText(PrjInfo::LineLimit);
        for (const auto& [lineKey, members] : lines_) {
            const CString& line = members.front().line;
            // One bid on any project is enough to review the line, since the first project, whose
            // limit counts, may have none itself.
            if (std::ranges::none_of(members, &LineMember::hasBids)) continue;
            const LineMember& first = members.front();
            // This is the highest single bid on any project of the line, not a bidder's sum over
            // the line. It serves only to judge the unit of the limit.
            double highest = 0;
            for (const LineMember& member : members) highest = std::max(highest, member.highest);
            // A line of one project has no other limit that could be ignored, so the ordinary
            // check is enough.
            if (members.size() == 1) {
                ReviewLimit(first.project, SetCommand(first.project), limitKey, first.limit, highest);
                continue;
            }
            const double used = ParseNumber(first.limit).value_or(0);
            std::vector<CString> names;
            std::vector<CString> unused;
            for (const LineMember& member : members) {
                names.push_back(member.project);
                const double limit = ParseNumber(member.limit).value_or(0);
                // Limits are compared as numbers, and unset ones are passed over. With 800 on the
                // first project, 900 on the second and none on the third, only the 900 is listed;
                // a second 800 would change nothing and is not mentioned.
                if (&member != &first && limit > 0 && limit != used)
                    unused.push_back(Format(L"{} ({})", member.limit, member.project));
            }
            const CString subject = Format(L"line \"{}\" of {}", line, Join(names, L", "));
            const CString ignored = unused.empty() ? CString() : L"; it does not use " + Join(unused, L", ");
            const bool inYuan = highest > 0 && used > highest * kSuspectShareOfYuan;
            // A line gets at most one warning, so the ignored limits and the doubt about the unit
            // are worked into its text.
            if (used <= 0) {
                Warn(subject,
                     L"the list judges the line by the {} of its first project, {}, which is not set to a "
                     L"number above 0, so the line's bids get no 是 or 否{}; set it in 万元: {}{}=…",
                     limitKey, first.project, ignored, SetCommand(first.project), limitKey);
            } else if (!unused.empty() || inYuan) {
                Warn(subject, L"the list judges the line by the {} = {} of its first project, {}{}{}",
                     limitKey, first.limit, first.project, ignored,
                     inYuan ? L"; that looks like yuan, but limits are in 万元" : L"");
            }
        }
    }

private:
    // What ReviewLines needs of a project, noted while the programme is at hand, since a line may
    // gather projects from several programmes.
    struct LineMember {
        /// 采购编号/行号.
        CString line;
        CString project;
        CString limit;
        bool hasBids = false;
        // In yuan, and 0 when no bid has a known total.
        double highest = 0;
    };

    static CString SetCommand(const CString& project) { return Format(L"set -p \"{}\" ", project); }

    /// The package as the list sums its totals; the edition that lists by name alone sums by name.
    CString PackageOf(const Program& program) const {
        // Programmes for which this gives the same text share one set of bidders, so NotePackage
        // and Review must both use it.
        if (edition_ == Edition::Sichuan) return L"#" + program.Get(ProgramInfo::Name);
        const ProgramInfo type =
            edition_ == Edition::Shandong ? ProgramInfo::Section : ProgramInfo::PackageType;
        return PackageKey(program.Get(type), program.Get(ProgramInfo::PackageNumber));
    }

    /// Notes the project in its line, as the 行超限 sheet groups them: by kind, 采购编号 and 行号.
    void NoteLine(const Program& program, IProject& project) {
        double highest = 0;
        for (const IBidInfo* bid : project.GetBidList().GetBids())
            highest = std::max(highest, TotalPrice(*bid));
        const IProjectInfo& info = project.GetProjectInfo();
        const bool transmission =
            program.Get(ProgramInfo::Kind) == eBaoPrjTypeEnumToText(ProgramKind::Transmission);
        const CString line = info.Get(PrjInfo::PurchaseNumber) + L"/" + info.Get(PrjInfo::LineNumber);
        // The leading digit keeps a transmission line apart from another line with the same
        // numbers: `CG01` and `3` are filed under `1CG01/3` or `0CG01/3`. The project filed first
        // supplies the limit for the line, so the order of these calls decides which limit is
        // judged.
        lines_[CString(transmission ? L"1" : L"0") + line].push_back(
            {.line = line,
             .project = project.GetProjectName(),
             .limit = info.Get(PrjInfo::LineLimit),
             .hasBids = project.GetBidList().GetCount() > 0,
             .highest = highest});
    }

    Edition edition_;
    // By PackageOf. A package that NotePackage passed over has an empty set, and so no missing
    // bidders.
    TextMap<std::set<CString>> packageBidders_;
    /// By kind and line, in the order of the workspace.
    InsertionMap<std::vector<LineMember>> lines_;
};

}  // namespace

std::vector<CString> LimitWarnings(Workspace& workspace) {
    LimitReview review(workspace.edition());
    if (workspace.edition() == Edition::Sichuan) {
        review.warnings.push_back(
            L"this edition needs a template with its keys in the second row, and sums 标包投标总价 over all "
            L"bidders");
    }
    // All programmes are noted before the first is reviewed. Otherwise a bidder who appears only
    // in a later programme of the package would not be missed in the earlier ones.
    for (Program& program : workspace.programs()) review.NotePackage(program);
    for (Program& program : workspace.programs()) review.Review(program);
    review.ReviewLines();
    // A member of a local object is not moved on return by itself, so without the move the list
    // would be copied.
    return std::move(review.warnings);
}

}  // namespace ledgerbridge::host

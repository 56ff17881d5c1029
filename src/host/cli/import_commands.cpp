#include <algorithm>

#include "host/cli/command.h"
#include "host/cli/session.h"
#include "host/services/bill_source.h"
#include "host/services/list_workbook.h"
#include "host/services/style_config.h"
#include "platform/basewerk/toolkit.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/files.h"
#include "platform/lattice/format.h"

namespace ledgerbridge::host {
namespace {

constexpr Parameter kFile = {Parameter::Required, "FILE", "A workbook (.xls, .xlsx) or a project file"};
constexpr Parameter kLimitPrice = {Parameter::Flag, "--limit-price",
                                   "The file holds the limit price (最高投标限价)"};

constexpr TextView kTenderPhaseCommand = L"\"phase 招标\" sets the phase for the tender list";
constexpr TextView kBidPhaseCommands = L"\"phase 评标\" sets the phase for all bids, \"phase 投标\" for one";

/// Only tender workbooks and project files carry a name that the plug-in compares.
void ConfirmProjectName(Session& session, Project& project, const CString& file) {
    if (IsWorkbook(file) && project.GetProjectInfo().GetPhase() != Phase::Tender) return;
    CString message;
    if (session.host().importer().CheckProjectName(file, &project, message)) return;
    // A list names no project where a tender list does; it is no tender list at all.
    if (const std::optional<ListWorkbook> list =
            IsWorkbook(file) ? RecogniseListWorkbook(file) : RecogniseListPackage(file))
        throw CCoreException(Format(L"{} is a {}, which \"{}\" imports", file, list->name, list->command));
    throw CCoreException(L"the file names another project than " + project.GetProjectName());
}

/// Fails as `Session::Require` does. When the file holds another form than the phase imports, a line below
/// the reason says so, and how to set the phase; for a list, which command imports it.
void RequireImport(Session& session, bool imported, const CString& error, const CString& file,
                   const BillSource& source, Phase wanted) {
    try {
        session.Require(imported, error, file + L" could not be imported");
    } catch (const CCoreException& failure) {
        // A list shares its sheets with a tender list, and no phase imports it.
        if (const std::optional<ListWorkbook> list =
                IsWorkbook(file) ? RecogniseListWorkbook(file) : RecogniseListPackage(file)) {
            throw CCoreException(
                failure.GetMessage() + L"\n" +
                Format(L"{} is a {}, which \"{}\" imports", file, list->name, list->command));
        }
        if (!source.form || *source.form == wanted) throw;
        const CString phase = ePrjPhaseTypeToText(session.workspace().phase());
        // A workbook is known by its sheets alone, which a price-interval list or a clarification shares.
        const TextView seems = IsWorkbook(file) ? L"has the sheets of" : L"is";
        const CString hint =
            *source.form == Phase::Tender
                ? Format(L"{} {} a tender list, but the phase is {}, which imports bids; {}", file, seems,
                         phase, kTenderPhaseCommand)
                : Format(L"{} {} a bid, but the phase is {}, which imports the tender list; {}", file, seems,
                         phase, kBidPhaseCommands);
        throw CCoreException(failure.GetMessage() + L"\n" + hint);
    }
}

/// A check runs the import itself, so that it says all that the import would, and saves nothing.
enum class Run { Import, Check };

/// The bid that an import replaces whoever's it is: in the bid phase, the current one.
const Bid* ReplacedBid(Project& project) {
    return project.GetProjectInfo().GetPhase() == Phase::Bid ? project.GetBidList().GetCurrentBid() : nullptr;
}

/// The bidder whose current bid the bid phase would replace by one of `bidder`; empty for none or the same.
CString OtherBidderReplaced(Project& project, const CString& bidder) {
    const Bid* replaced = ReplacedBid(project);
    if (!replaced || replaced->Get(PrjInfo::BidderName) == bidder) return {};
    return replaced->Get(PrjInfo::BidderName);
}

/// The bid phase keeps one bid: another bidder's goes only if the user agrees, once the file has passed, so
/// that a refused file says nothing of it. Nothing is stored before this, so No leaves the project as it was.
void ConfirmReplacedBid(Session& session, const CString& other, const CString& bidder, Run run) {
    if (other.IsEmpty()) return;
    if (run == Run::Check) {
        return session.Warn(L"the bid phase keeps one bid: an import replaces that of " + other +
                            L" only on Yes");
    }
    if (!AskYesNo(Format(L"The bid phase keeps one bid. Replace the bid of {} by that of {}?", other, bidder),
                  L"Import")) {
        throw CCoreException(
            L"the bid of " + other +
            L" stays; --yes replaces it, and \"phase 评标\" imports a bid beside the others");
    }
}

/// Makes room for the bid by any other bid of the same bidder than the one the phase replaces; gives
/// whether there was one. Nothing is stored before the user has agreed, after the import.
bool MakeRoomForBid(Project& project, const CString& bidder) {
    BidList& bids = project.GetBidList();
    const Bid* earlier = bids.GetBidByName(bidder);
    if (!earlier || earlier == ReplacedBid(project)) return false;
    bids.RemoveBidder(bidder);
    return true;
}

/// Asks, once the file has passed, whether the bid may replace the earlier one of the same bidder.
void ConfirmReplacedEarlierBid(Session& session, bool replaces, const CString& bidder, Run run) {
    if (!replaces) return;
    if (run == Run::Check) {
        return session.Warn(L"the project has a bid of " + bidder +
                            L" already, which an import replaces only on Yes");
    }
    if (!AskYesNo(L"The project has a bid of " + bidder + L" already. Replace it?", L"Import")) {
        throw CCoreException(
            L"the earlier bid stays; --yes replaces it, and for another bidder, give --bidder");
    }
}

/// The bidders, other than `bidder`, whose bid stays beside this one and is byte for byte the file. A copied
/// file under another name would make two bidders with one price.
std::vector<CString> BiddersWithTheSameFile(Project& project, const CString& file, const CString& bidder) {
    const std::optional<std::string> bytes = ReadFileBytes(file);
    std::vector<CString> same;
    if (!bytes) return same;
    for (const Attachment& stored : project.GetAttachmentMgr().items()) {
        const Bid* bid = stored.kind == AttachKind::Bid ? project.GetBidList().FindBid(stored.name) : nullptr;
        if (!bid || bid == ReplacedBid(project) || bid->Get(PrjInfo::BidderName) == bidder) continue;
        if (project.GetAttachmentMgr().Read(stored) == bytes) same.push_back(bid->Get(PrjInfo::BidderName));
    }
    return same;
}

/// Says where the sheets name another project than this one; the plug-in compares only a tender's name.
void WarnOfOtherProjects(Session& session, const BillSource& source, const Project& project) {
    const CString ours = CCommToolkit::FilterBlankChar(project.GetProjectName());
    for (const CString& named : source.projectNames) {
        if (CCommToolkit::FilterBlankChar(named) == ours) continue;
        session.Warn(Format(L"the bid's sheets name the project \"{}\", but it was imported into \"{}\"",
                            named, project.GetProjectName()));
    }
}

void ImportBid(Session& session, Project& project, const CString& file, const CString& bidder,
               const BillSource& source, Run run) {
    const CString otherReplaced = OtherBidderReplaced(project, bidder);
    const bool replacesEarlier = MakeRoomForBid(project, bidder);
    const std::vector<CString> sameFile = BiddersWithTheSameFile(project, file, bidder);
    CString name;
    CString error;
    const bool imported =
        session.host().importer().ImportAndGetName(file, &project, name, error, session.progress());
    RequireImport(session, imported, error, file, source, Phase::Bid);
    ConfirmReplacedBid(session, otherReplaced, bidder, run);
    ConfirmReplacedEarlierBid(session, replacesEarlier, bidder, run);

    Bid& bid = *project.GetBidList().FindBid(name);
    bid.Set(PrjInfo::BidderName, bidder);
    project.GetBidders().AddBidder(bidder);
    if (run == Run::Import) {
        project.Save();
        const std::optional<double> total = KnownTotalPrice(bid);
        session.out() << "Imported the bid of " << bidder << ", total "
                      << (total ? bid.Get(PrjInfo::TotalBidPrice)
                                : L"unknown: " + CString(kUnknownTotalReason))
                      << '\n';
    }
    WarnOfOtherProjects(session, source, project);
    for (const CString& other : sameFile) {
        session.Warn(Format(L"{} is byte for byte the bid of {}, which is stored already", file, other));
    }
}

/// The key and random lists of the project, which mark the items of its tender list, so that a new tender
/// list takes them with it: "the 关键清单 (10 rows, 10 items marked)" each, and empty without any.
CString ListsOfTender(Project& project) {
    std::vector<CString> lists;
    for (const ListKind kind : {ListKind::Key, ListKind::Random}) {
        const int rows = project.GetFlagList(kind, eProjectItemTypeToText(ItemType::Combined)).GetCount();
        const int marked = CStringToolkit::StrToIntW(project.GetProjectInfo().GetValue(ListCountKey(kind)));
        if (rows == 0 && marked == 0) continue;
        lists.push_back(
            Format(L"the {} ({} rows, {} items marked)", eImportBillTypeToText(kind), rows, marked));
    }
    return Join(lists, L" and ");
}

constexpr TextView kMarkListsAgain =
    L"\"import-list\" marks them again, with the key list's workbook, or with --random the random list's, or "
    L"its package";

/// A tender list imported anew takes the `lists` of the project with it, which only Yes allows. It is asked
/// once the file has passed, so that a refused file asks nothing; nothing is stored before.
void ConfirmListsGo(Session& session, const CString& lists, Run run) {
    if (lists.IsEmpty()) return;
    if (run == Run::Check) {
        return session.Warn(L"an import replaces the tender list, and only on Yes, for it removes " + lists +
                            L", which mark the items of the old one; " + CString(kMarkListsAgain));
    }
    const CString question = L"Importing the tender list again removes " + lists +
                             L", which mark the items of the old one; " + CString(kMarkListsAgain) +
                             L". Import it?";
    if (!AskYesNo(question, L"Import")) {
        throw CCoreException(L"the tender list stays as it was, with " + lists +
                             L"; --yes imports it and removes them");
    }
}

/// The name that --bidder gives, or else the file's.
CString BidderOf(const Arguments& arguments, const CString& file) {
    if (arguments.Has("--bidder")) return BidderName(arguments.Get("--bidder"));
    try {
        return BidderName(CFileToolkit::GetFileBaseName(file));
    } catch (const CCoreException& failure) {
        throw CCoreException(failure.GetMessage() + L", as the file's name gives; --bidder gives another");
    }
}

void ImportOrCheckBill(Session& session, const Arguments& arguments, Run run) {
    const CString file = arguments.File(kFile.name);
    const bool limitPrice = arguments.Has(kLimitPrice.name);
    Project& project = session.project();
    const Phase phase = project.GetProjectInfo().GetPhase();
    const bool isBid = !limitPrice && phase != Phase::Tender;
    const BillSource source = ReadBillSource(file, project);
    if (!limitPrice && source.form == Phase::LimitPrice) {
        // A name that differs from the expected one by an invisible character alone shows it.
        const CString report = CCommToolkit::ShowInvisibleChars(source.limitPriceReport);
        const CString shown = report.IsEmpty()   ? CString(L"its form says so")
                              : IsWorkbook(file) ? L"the sheet " + report
                                                 : L"the report " + report;
        throw CCoreException(
            Format(L"{} holds a limit price ({}, and no bid's summary); it is imported with "
                   L"--limit-price",
                   file, shown));
    }
    if (arguments.Has("--bidder") && !isBid) {
        throw CCoreException(L"--bidder goes with a bid, which is imported in the phase 投标 or 评标");
    }

    ConfirmProjectName(session, project, file);
    if (isBid) return ImportBid(session, project, file, BidderOf(arguments, file), source, run);

    const CString lists = limitPrice ? CString() : ListsOfTender(project);
    // Where lists would go, the import is saved only once the user has agreed.
    ImportTaskParam task{.project = &project,
                         .sourcePath = file,
                         .save = run == Run::Import && lists.IsEmpty(),
                         .limitPrice = limitPrice};
    session.host().importer().Run(&task, session.progress());
    try {
        // The phase has no say in a limit price, so its form gives no hint of a slip there.
        RequireImport(session, task.result, task.error, file, limitPrice ? BillSource{} : source,
                      limitPrice ? Phase::LimitPrice : Phase::Tender);
    } catch (const CCoreException& failure) {
        // The plug-in names the limit price's reports that the file lacks, not the form that it holds.
        if (limitPrice && source.form && *source.form != Phase::LimitPrice) {
            const bool tender = *source.form == Phase::Tender;
            throw CCoreException(
                failure.GetMessage() + L"\n" +
                Format(L"{} holds {}, not a limit price; it is imported without --limit-price, "
                       L"in the phase {}",
                       file, tender ? L"a tender list" : L"a bid", tender ? L"招标" : L"投标 or 评标"));
        }
        // The import reads the summary under its exact name, where the sheets told a limit price by a part.
        // Only a sheet with the summary's columns is offered as the summary renamed.
        if (!limitPrice || !IsWorkbook(file) || source.form != Phase::LimitPrice || source.hasSummary) throw;
        const CString named =
            source.summaryCandidate.IsEmpty()
                ? CString(L"this workbook has no sheet of that name, nor one with its columns")
                : L"this workbook names it " + CCommToolkit::ShowInvisibleChars(source.summaryCandidate);
        throw CCoreException(failure.GetMessage() + Format(L"\nThe limit price's summary is read from the "
                                                           L"sheet {}; {}",
                                                           kLimitPriceSummary, named));
    }
    ConfirmListsGo(session, lists, run);
    if (run == Run::Check) return;
    if (!lists.IsEmpty()) project.Save();
    session.out() << (limitPrice ? "Imported the limit price\n" : "Imported the tender list\n");
    if (!lists.IsEmpty()) {
        session.Warn(lists + L" went with the old tender list, and the scores lose them; " +
                     CString(kMarkListsAgain));
    }
}

/// A bill style whose configuration is missing fails, or imports nothing, with the plug-in's word alone; this
/// says which files are missing and what they hold.
void ImportOrCheck(Session& session, const Arguments& arguments, Run run) {
    const CString file = arguments.File(kFile.name);
    const bool limitPrice = arguments.Has(kLimitPrice.name);
    Project& project = session.project();
    const CString config = CFileToolkit::FormatDirectory(session.options().config);
    const std::vector<MissingConfig> missing =
        MissingBillConfig(project, IsWorkbook(file), limitPrice, config);
    if (std::ranges::any_of(missing, &MissingConfig::silent))
        throw CCoreException(L"the " + DescribeMissing(missing, config));
    try {
        ImportOrCheckBill(session, arguments, run);
    } catch (const CCoreException& failure) {
        if (missing.empty()) throw;
        throw CCoreException(failure.GetMessage() + L"\nThe " + DescribeMissing(missing, config));
    }
}

void Import(Session& session, const Arguments& arguments) {
    ImportOrCheck(session, arguments, Run::Import);
}

void Check(Session& session, const Arguments& arguments) {
    ImportOrCheck(session, arguments, Run::Check);
    session.out() << arguments.File(kFile.name) << " passes the checks of an import, and was not imported\n";
}

}  // namespace

std::vector<Command> ImportCommands() {
    return {
        {"import",
         "Import the tender list or a bid, as the phase says, or the limit price",
         "import 投标.xlsx --bidder 华源电力建设有限公司",
         {kFile, kLimitPrice, {Parameter::Value, "--bidder", "Whose bid it is (default: the file's name)"}},
         Import},
        {"check",
         "Run an import as the phase says, with every check and warning, and keep nothing",
         "check 招标工程量清单.xlsx",
         {kFile,
          kLimitPrice,
          {Parameter::Value, "--bidder", "Whose bid it would be (default: the file's name)"}},
         Check},
    };
}

}  // namespace ledgerbridge::host

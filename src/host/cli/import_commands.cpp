#include "host/cli/command.h"
#include "host/cli/session.h"
#include "host/services/project_file_converter.h"
#include "platform/lattice/files.h"

namespace ledgerbridge::host {
namespace {

constexpr Parameter kFile = {Parameter::Required, "FILE", "A workbook (.xls, .xlsx) or a project file"};
constexpr Parameter kLimitPrice = {Parameter::Flag, "--limit-price",
                                   "The file holds the limit price (最高投标限价)"};

/// Only tender workbooks and project files carry a name that the plug-in compares.
void ConfirmProjectName(Session& session, Project& project, const CString& file) {
    if (IsWorkbook(file) && project.GetProjectInfo().GetPhase() != Phase::Tender) return;
    CString message;
    if (!session.host().importer().CheckProjectName(file, &project, message)) {
        throw CCoreException(L"the file names another project than " + project.GetProjectName());
    }
}

/// A check runs the import itself, so that it says all that the import would, and saves nothing.
enum class Run { Import, Check };

/// The bid phase replaces the current bid; any other bid of the same bidder goes only if the user agrees.
void MakeRoomForBid(Session& session, Project& project, const CString& bidder, Run run) {
    BidList& bids = project.GetBidList();
    const Bid* replaced = project.GetProjectInfo().GetPhase() == Phase::Bid ? bids.GetCurrentBid() : nullptr;
    if (replaced && replaced->Get(PrjInfo::BidderName) != bidder) {
        session.Warn(L"the bid phase keeps one bid: this replaces that of " +
                     replaced->Get(PrjInfo::BidderName));
    }
    const Bid* earlier = bids.GetBidByName(bidder);
    if (!earlier || earlier == replaced) return;
    if (run == Run::Check) {
        return session.Warn(L"the project has a bid of " + bidder +
                            L" already, which an import replaces only on Yes");
    }
    if (!AskYesNo(L"The project has a bid of " + bidder + L" already. Replace it?", L"Import")) {
        throw CCoreException(L"the earlier bid stays; for another bidder, give --bidder");
    }
    bids.RemoveBidder(bidder);
}

void ImportBid(Session& session, Project& project, const CString& file, const CString& bidder, Run run) {
    MakeRoomForBid(session, project, bidder, run);
    CString name;
    CString error;
    const bool imported =
        session.host().importer().ImportAndGetName(file, &project, name, error, session.progress());
    session.Require(imported, error, file + L" could not be imported");

    Bid& bid = *project.GetBidList().FindBid(name);
    bid.Set(PrjInfo::BidderName, bidder);
    project.GetBidders().AddBidder(bidder);
    if (run == Run::Check) return;
    project.Save();
    session.out() << "Imported the bid of " << bidder << ", total " << bid.Get(PrjInfo::TotalBidPrice)
                  << '\n';
}

void ImportOrCheck(Session& session, const Arguments& arguments, Run run) {
    const CString file = arguments.File(kFile.name);
    const bool limitPrice = arguments.Has(kLimitPrice.name);
    Project& project = session.project();
    const bool isBid = !limitPrice && project.GetProjectInfo().GetPhase() != Phase::Tender;
    if (!limitPrice && IsLimitPriceProjectFile(file)) {
        throw CCoreException(file + L" holds a limit price; give --limit-price");
    }
    if (arguments.Has("--bidder") && !isBid) {
        throw CCoreException(L"--bidder goes with a bid, which is imported in the phase 投标 or 评标");
    }

    ConfirmProjectName(session, project, file);
    if (isBid)
        return ImportBid(session, project, file,
                         arguments.Get("--bidder", CFileToolkit::GetFileBaseName(file)), run);

    ImportTaskParam task{
        .project = &project, .sourcePath = file, .save = run == Run::Import, .limitPrice = limitPrice};
    session.host().importer().Run(&task, session.progress());
    session.Require(task.result, task.error, file + L" could not be imported");
    if (run == Run::Check) return;
    session.out() << (limitPrice ? "Imported the limit price\n" : "Imported the tender list\n");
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

/*
 * Implements the command that writes a bill to a file. The arguments, or else the project's phase,
 * decide the form: tender list, bid or limit price. The form then decides the suggested file name
 * and the kinds of target on offer. The chosen target is checked against the form before the
 * plug-in's exporter runs. For a bid, working out the name also makes that bid the current one,
 * which the exporter relies on.
 */
#include <algorithm>

#include "host/cli/command.h"
#include "host/cli/session.h"
#include "platform/lattice/files.h"
#include "platform/lattice/format.h"

namespace ledgerbridge::host {
namespace {

constexpr Parameter kTender = {Parameter::Flag, "--tender", "The tender list, whatever the phase"};
constexpr Parameter kLimitPrice = {Parameter::Flag, "--limit-price", "The limit price (最高投标限价)"};
constexpr Parameter kBidder = {Parameter::Value, "--bidder",
                               "That bidder's bid (default: the one imported last)"};
constexpr Parameter kProjectFile = {Parameter::Flag, "--project-file",
                                    "The project file from which the tender list was imported"};

// An explicit choice outranks the phase: --tender gives the tender list even in a project that is
// at the bid phase. The stored project file is a form of the tender list, so --project-file
// chooses that too.
Phase ChosenForm(Project& project, const Arguments& arguments) {
    if (arguments.Has(kLimitPrice.name)) return Phase::LimitPrice;
    if (arguments.Has(kTender.name) || arguments.Has(kProjectFile.name)) return Phase::Tender;
    return arguments.Has(kBidder.name) ? Phase::Bid : FormPhase(project.GetProjectInfo().GetPhase());
}

/// The plug-in exports the current bid. The choice is not saved. Names are stored without the blanks around
/// them.
CString MakeBidCurrent(Project& project, const Arguments& arguments) {
    BidList& bids = project.GetBidList();
    const CString bidder = arguments.Get(kBidder.name).Trimmed();
    Bid* bid = arguments.Has(kBidder.name) ? bids.GetBidByName(bidder) : bids.GetCurrentBid();
    // A blank name after --bidder has nothing to quote, so it gets the general message when no bid
    // is found.
    if (!bid && !bidder.IsEmpty()) throw CCoreException(L"the project has no bid of " + bidder);
    if (!bid) throw CCoreException(L"the project has no bid");
    // This is needed even though only the name is returned: the exporter is handed the project and
    // no bidder.
    bid->SetCurrent(true);
    return bid->Get(PrjInfo::BidderName);
}

// Gives the first tender attachment whose extension is of no other known report type, or null when
// there is none. The pointer leads into the project's own attachments.
const Attachment* StoredProjectFile(Project& project) {
    for (const Attachment& item : project.GetAttachmentMgr().items()) {
        if (item.kind == AttachKind::Tender && TextToRptDataType(item.extension) == RptDataType::Other)
            return &item;
    }
    return nullptr;
}

// With --project-file this is where a project without such a file stops, before a target is
// chosen.
CString StoredProjectFileName(Project& project) {
    if (const Attachment* stored = StoredProjectFile(project)) return stored->GetFileName();
    throw CCoreException(L"the tender list was not imported from a project file");
}

/// A target of the stored project file's kind gets that file, which only an import of the tender list from
/// one leaves. It holds neither a bid nor the limit price.
std::vector<FileFilter> StoredProjectFileKind(Project& project, Phase form) {
    // For a bid or the limit price the list stays empty, even if a project file is stored.
    const Attachment* stored = form == Phase::Tender ? StoredProjectFile(project) : nullptr;
    if (!stored) return {};
    const CString extension = CFileToolkit::LowerExtension(stored->GetFileName());
    return {{L"工程文件(*" + extension + L")", L"*" + extension}};
}

void RequireWritableKind(Project& project, Phase form, const CString& target) {
    // A workbook can hold each of the forms, so it needs no further check.
    if (IsWorkbook(target)) return;
    // Asks as if for the tender list, whatever the form. The messages can then tell a project
    // without a stored file from one whose file does not fit the chosen form.
    const std::vector<FileFilter> kind = StoredProjectFileKind(project, Phase::Tender);
    if (kind.empty()) {
        throw CCoreException(target +
                             L" is no workbook (.xlsx or .xls), and the tender list was not imported from a "
                             L"project file that could be written in its place");
    }
    if (form != Phase::Tender) {
        throw CCoreException(target +
                             L" is no workbook (.xlsx or .xls): only the tender list is written as the "
                             L"project file from which it was imported (--project-file)");
    }
    // Both extensions are lowered, so case makes no difference. The message below drops the star
    // of the pattern and shows the bare extension.
    if (kind.front().pattern == L"*" + CFileToolkit::LowerExtension(target)) return;
    throw CCoreException(target + L" is no workbook (.xlsx or .xls), nor a project file of the kind (" +
                         kind.front().pattern.Mid(1) + L") from which the tender list was imported");
}

// More than a name: for a bid it also selects the bid to export. `ExportBill` therefore has to
// call it even if the user has named the target. The bidder's name goes into the file name through
// `SafeFileName`, since it may hold characters that a path can't.
CString DefaultName(Project& project, Phase form, const Arguments& arguments) {
    if (arguments.Has(kProjectFile.name)) return StoredProjectFileName(project);
    const CString whose = form == Phase::Bid ? MakeBidCurrent(project, arguments) : project.GetProjectName();
    return Format(L"{}_{}报表.xlsx", SafeFileName(whose), ePrjPhaseTypeToText(form));
}

void ExportBill(Session& session, const Arguments& arguments) {
    const auto given = [&arguments](const Parameter& choice) { return arguments.Has(choice.name); };
    // Two choices, such as --tender with --limit-price, count 2 and are refused; `ChosenForm`
    // would otherwise quietly take the first it tests. With none the count is 0 and the phase
    // decides.
    if (std::ranges::count_if(std::initializer_list{kTender, kLimitPrice, kBidder, kProjectFile}, given) > 1)
        throw CCoreException(L"give only one of --tender, --limit-price, --bidder and --project-file");

    Project& project = session.project();
    const Phase form = ChosenForm(project, arguments);
    const CString target =
        session.ChooseTarget(DefaultName(project, form, arguments), StoredProjectFileKind(project, form));
    // Only now is the target known, and nothing has been written yet.
    RequireWritableKind(project, form, target);
    // The plug-in's own message blames a busy file for every failure.
    session.RequireWritten(
        target,
        [&] {
            // The text of the chosen form is passed, not that of the project's phase, so --tender
            // and --limit-price take effect. The last argument turns off the plug-in's message.
            session.host().exporter().ExportReportFile(&project, ePrjPhaseTypeToText(form), target, false);
        },
        L"it needs the imported bill, its style's template in 报表模板, and a writable target");
    session.out() << "Wrote " << target << '\n';
}

}  // namespace

std::vector<Command> BillExportCommands() {
    // These are the same four choices that `ExportBill` counts against each other; a further form
    // has to be added in both places.
    return {{"export-bill",
             "Write the tender list or a bid, as the phase says, or the limit price as a workbook",
             "export-bill -o 招标工程量清单.xlsx",
             {kTender, kLimitPrice, kBidder, kProjectFile},
             ExportBill}};
}

}  // namespace ledgerbridge::host

/*
 * Holds the commands that set up and edit a workspace: its programmes, projects, bidders, phase
 * and edition. A handler reads its arguments, makes its checks, which refuse by throwing
 * CCoreException, and only then changes the model, so a refused command leaves the model as it
 * was. Handlers that change a project save it before they report success. The Refuse helpers look
 * at names and identities as they would be once the given items are set, which is why they need
 * the whole item list and must run before SetAll.
 */
#include <iterator>

#include "api/scores.h"
#include "host/cli/command.h"
#include "host/cli/information_items.h"
#include "host/cli/session.h"
#include "host/model/table.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/format.h"

namespace ledgerbridge::host {
namespace {

using Items = std::vector<std::pair<CString, CString>>;

// Shared by the command table and the handlers, which read the arguments by `.name`, so the two
// cannot drift apart.
constexpr Parameter kItems = {Parameter::Many, "ITEMS", "Information items, each as KEY=VALUE"};
constexpr Parameter kBidder = {Parameter::Required, "BIDDER", "The bidder's name"};

/// Refuses them all when one of them would be kept and used by nothing. Keys and values are kept without
/// the blanks around them, which nobody sees.
Items ReadItems(const Arguments& arguments, ItemHolder holder) {
    // Keeps the order typed, and duplicates too. SetAll writes in that order, so the last value
    // given for a key wins, and the checks below count on it.
    Items items;
    for (const CString& item : arguments.List(kItems.name)) {
        // The first equals sign divides key from value: "A=b=c" gives the key A and the value
        // "b=c". "=x" and "x" are refused, while "A=" is accepted and gives an empty value, which
        // Report calls cleared.
        const std::size_t equals = item.Find(L"=");
        if (equals == 0 || equals == CString::npos)
            throw CCoreException(item + L" is not of the form KEY=VALUE");
        items.emplace_back(item.Left(equals).Trimmed(), item.Mid(equals + 1).Trimmed());
        // Checks the trimmed pair, which is what will be stored. Nothing has been changed yet when
        // a later item fails.
        CheckInformationItem(holder, items.back().first, items.back().second);
    }
    return items;
}

/// `-p NAME` and the key and random lists find a project by its name within its programme.
void RefuseTakenName(Session& session, const Program& program, const CString& name, const Project* renamed) {
    for (const Project* project : session.workspace().Projects()) {
        // Names need to be unique within one programme only. `renamed` is the project being
        // edited, which may keep its own name; it is null for a new project.
        if (&project->program() != &program || project == renamed) continue;
        // Both sides go through ComparableText, so a name can be taken although it is spelled
        // differently. The message therefore shows the other project's own spelling.
        if (ComparableText(project->GetProjectName()) != ComparableText(name)) continue;
        throw CCoreException(Format(L"programme {} has a project {} already, number {}", program.id(),
                                    project->GetProjectName(), project->id()));
    }
}

/// The project's name once `items` are set: the last 单项工程名称 among them, or else `current`.
CString NameAfter(const Items& items, CString current) {
    // Does not stop at the first match, because the last one is what SetAll leaves behind: with
    // the name given as A and then as B, the result is B.
    for (const auto& [key, text] : items) {
        if (key == ePrjInfoEnumToText(PrjInfo::Name)) current = text;
    }
    return current;
}

/// Tells what `set` stored, and where.
void Report(Session& session, const Items& items, const CString& holder) {
    for (const auto& [key, text] : items) {
        if (text.IsEmpty()) {
            session.out() << "Cleared " << key << " of " << holder << '\n';
        } else {
            session.out() << "Set " << key << " = " << text << " for " << holder << '\n';
        }
    }
}

/// Key lists and reports tell programmes apart by these items.
constexpr ProgramInfo kProgrammeIdentity[] = {ProgramInfo::PackageType, ProgramInfo::PackageNumber,
                                              ProgramInfo::Name};

/// The identity of `program` (none for a new one) once `items` are set: its package as the scoring tells
/// packages apart, and its name as names are compared.
std::vector<CString> IdentityAfter(const Program* program, const Items& items) {
    // Filled in the order of kProgrammeIdentity, and the return line relies on it: 0 and 1 make
    // the package key, 2 is the name. Reordering that array would mix them up without an error.
    std::vector<CString> texts;
    for (const ProgramInfo item : kProgrammeIdentity) {
        const CString key = eProgramEnumToText(item);
        // Starts from the stored value and lets the items override it. For a programme with 包号 包1
        // and the item 包号=包2, the identity is worked out with 包2, though nothing has been set.
        CString text = program ? program->GetValue(key) : CString();
        for (const auto& [itemKey, itemText] : items) {
            if (itemKey == key) text = itemText;
        }
        texts.push_back(text);
    }
    return {PackageKey(texts[0], texts[1]), ComparableText(texts[2])};
}

/// Refuses a programme that would repeat another's identity: a list would mark the items of either. Items
/// that leave the identity as it was pass.
void RefuseRepeatedProgramme(Session& session, const Program* changed, const Items& items) {
    const std::vector<CString> identity = IdentityAfter(changed, items);
    // Lets other items be edited even on a programme that already shares its identity with
    // another; only a change of identity is held against the rest.
    if (changed && identity == IdentityAfter(changed, {})) return;
    for (const Program& other : session.workspace().programs()) {
        // The others are taken as stored, with no items applied. A new programme given none of the
        // three items clashes with one whose three are all empty.
        if (&other == changed || IdentityAfter(&other, {}) != identity) continue;
        std::vector<CString> shown;
        // Shows the other programme's stored texts, as the identities can be equal while the texts
        // differ from those typed.
        for (const ProgramInfo item : kProgrammeIdentity) {
            const CString text = other.GetValue(eProgramEnumToText(item));
            shown.push_back(eProgramEnumToText(item) + L" " +
                            (text.IsEmpty() ? L"(empty)" : L"\"" + text + L"\""));
        }
        throw CCoreException(Format(L"programme {} has the same 标包类型, 包号 and 工程名称 already: {}",
                                    other.id(), Join(shown, L", ")));
    }
}

CString ProjectTitle(const Project& project) {
    return Format(L"project {}: {}", project.id(), project.GetProjectName());
}

/// The programme with the number that --programme gives, or else the last.
Program& ChosenProgram(Session& session, const Arguments& arguments) {
    auto& programs = session.workspace().programs();
    if (programs.empty()) throw CCoreException(L"the workspace has no programme; \"add-programme\" adds one");
    // Programmes are numbered from 1 by their position. With three of them and no option the
    // number is 3, and taking off 1 makes it the step from begin() to the last. The empty case is
    // refused above because no number would fit it.
    const int count = static_cast<int>(programs.size());
    return *std::next(programs.begin(), arguments.Count("--programme", count, count) - 1);
}

/// Names are stored without the blanks around them.
Bid& BidderEntry(Project& project, const CString& typed) {
    // Throws rather than returning null, so callers can use the entry at once. The reference
    // points into the project's list.
    const CString bidder = typed.Trimmed();
    Bid* entry = project.GetBidders().GetBidByName(bidder);
    if (!entry) throw CCoreException(L"the project has no bidder " + bidder);
    return *entry;
}

/// A bidder renamed to another bidder's name would hold two bids, of which a comparison or a score takes one.
void RefuseTakenBidderName(Project& project, const CString& bidder, const Items& items) {
    // `bidder` is the stored name of the one being renamed. Items without a name pass untouched.
    for (const auto& [key, text] : items) {
        if (key != ePrjInfoEnumToText(PrjInfo::BidderName)) continue;
        if (text.IsEmpty()) throw CCoreException(L"a bidder's name cannot be empty");
        for (const IBidInfo* other : project.GetBidders().Entries()) {
            const CString name = other->Get(PrjInfo::BidderName);
            // Skips the bidder's own entry, so that it can be respelled in a way that
            // ComparableText does not tell apart.
            if (name == bidder || ComparableText(name) != ComparableText(text)) continue;
            throw CCoreException(Format(L"{} has a bidder {} already", ProjectTitle(project), name));
        }
    }
}

template <class Target>
void SetAll(Target& target, const Items& items) {
    // Serves programmes, project information, bids and bidder entries alike: all it needs is
    // SetValue(key, text). It checks nothing, so ReadItems must have passed the items.
    for (const auto& [key, text] : items) target.SetValue(key, text);
}

void Init(Session& session, const Arguments&) {
    // Works from the folder option and does not ask the session for its workspace, which is only
    // being made here.
    Workspace::Create(session.options().workspace);
    session.out() << "Made the workspace " << session.options().workspace << '\n';
}

void AddProgram(Session& session, const Arguments& arguments) {
    const Items items = ReadItems(arguments, ItemHolder::Programme);
    // Must come before AddProgram(), or a refused command would leave an empty programme behind.
    // Null stands for the programme that does not exist yet.
    RefuseRepeatedProgramme(session, nullptr, items);
    Program& program = session.workspace().AddProgram();
    SetAll(program, items);
    session.out() << "Added programme " << program.id() << '\n';
}

void AddProject(Session& session, const Arguments& arguments) {
    const Items items = ReadItems(arguments, ItemHolder::Project);
    // The default is written by the same function that Choose is given to read it, so its spelling
    // cannot go out of step.
    const CString styleText = arguments.Get("--style", kdBillPrjStyleEnumToText(BillStyle::Substation));
    const BillStyle style = Choose(styleText, kdBillPrjStyleEnumToText, BillStyle::SmallWorks);
    Program& program = ChosenProgram(session, arguments);
    // Without the blanks around it, as -p and the lists would give it.
    const CString name = arguments.Get("NAME").Trimmed();
    if (name.IsEmpty()) throw CCoreException(L"a project's name cannot be empty; give it: add-project NAME");
    RefuseHiddenCharacters(name, L"a project's name");
    // An item may carry the name as well, and SetAll would put it over NAME. So "add-project A
    // 单项工程名称=B" is checked as B, the name that the project ends up with.
    RefuseTakenName(session, program, NameAfter(items, name), nullptr);
    Project& project = program.AddProject(name, style);
    // Set after the project is made, so that the items win over what it was made with, and before
    // Save(), which would otherwise miss them.
    SetAll(project.GetProjectInfo(), items);
    project.Save();
    session.out() << "Added project " << project.id() << ": " << project.GetProjectName() << '\n';
}

// Has one branch for each holder: programme, bidder, or else the project. The items are read
// inside the branch because which of them are allowed depends on the holder.
void Set(Session& session, const Arguments& arguments) {
    if (!arguments.Has(kItems.name)) throw CCoreException(L"give at least one KEY=VALUE");
    if (arguments.Has("--programme")) {
        if (arguments.Has("--bidder")) throw CCoreException(L"give --programme or --bidder, not both");
        const Items items = ReadItems(arguments, ItemHolder::Programme);
        Program& program = ChosenProgram(session, arguments);
        RefuseRepeatedProgramme(session, &program, items);
        SetAll(program, items);
        return Report(session, items, Format(L"programme {}", program.id()));
    }
    Project& project = session.project();
    if (arguments.Has("--bidder")) {
        const Items items = ReadItems(arguments, ItemHolder::Bidder);
        // Takes the stored name as a copy of its own. The items may rename the bidder, and the
        // lookups and the report below still need the old name.
        const CString bidder = BidderEntry(project, arguments.Get("--bidder")).Get(PrjInfo::BidderName);
        RefuseTakenBidderName(project, bidder, items);
        // The bid and the entry in the bidder list each keep their own items, so both are set;
        // otherwise a rename would part them. A bidder without a bid has only the entry.
        if (Bid* bid = project.GetBidList().GetBidByName(bidder)) SetAll(*bid, items);
        SetAll(BidderEntry(project, bidder), items);
        project.Save();
        return Report(session, items, L"the bidder " + bidder + L" of " + ProjectTitle(project));
    }
    const Items items = ReadItems(arguments, ItemHolder::Project);
    // The check runs only when the name really changes, so editing other items never fails over a
    // name.
    if (const CString name = NameAfter(items, project.GetProjectName()); name != project.GetProjectName())
        RefuseTakenName(session, project.program(), name, &project);
    SetAll(project.GetProjectInfo(), items);
    project.Save();
    Report(session, items, ProjectTitle(project));
}

/// Shows a setting, and what it was before when the command changed it.
void ShowSetting(Session& session, const CString& label, const CString& before, const CString& after) {
    // `before` must be read ahead of the change. Equal texts print the value alone, which also
    // covers a command that only asks; an empty `before` reads "not set".
    session.out() << label << ": " << after;
    if (before != after) session.out() << " (was " << (before.IsEmpty() ? L"not set" : before) << ')';
    session.out() << '\n';
}

void SetPhase(Session& session, const Arguments& arguments) {
    Workspace& workspace = session.workspace();
    const CString before = ePrjPhaseTypeToText(workspace.phase());
    if (arguments.Has("PHASE")) {
        workspace.SetPhase(Choose(arguments.Get("PHASE"), ePrjPhaseTypeToText, Phase::Evaluation));
    }
    // Reads the phase back from the workspace instead of echoing the argument, so it shows what is
    // in force.
    ShowSetting(session, L"Phase", before, ePrjPhaseTypeToText(workspace.phase()));
}

void SetEdition(Session& session, const Arguments& arguments) {
    Workspace& workspace = session.workspace();
    const CString before = eProviceSoftToText(workspace.edition());
    if (arguments.Has("EDITION")) {
        workspace.SetEdition(Choose(arguments.Get("EDITION"), eProviceSoftToText, Edition::Gansu));
    }
    ShowSetting(session, L"Edition", before, eProviceSoftToText(workspace.edition()));
}

void AddBidder(Session& session, const Arguments& arguments) {
    Project& project = session.project();
    const CString bidder = BidderName(arguments.Get(kBidder.name));
    // A repeated name is no error: the command says so and ends without saving, so it can be run
    // again.
    if (project.GetBidders().GetBidByName(bidder)) {
        session.out() << bidder << " is a bidder of " << ProjectTitle(project) << " already\n";
        return;
    }
    project.GetBidders().AddBidder(bidder);
    project.Save();
    session.out() << "Added the bidder " << bidder << " to " << ProjectTitle(project) << '\n';
}

void RemoveBidder(Session& session, const Arguments& arguments) {
    Project& project = session.project();
    // The stored spelling is needed, as both lists are searched by it. The copy outlives the entry
    // that is about to be removed.
    const CString bidder = BidderEntry(project, arguments.Get(kBidder.name)).Get(PrjInfo::BidderName);
    // Has to be asked before the removal, after which the answer would always be no.
    const bool hadBid = project.GetBidList().GetBidByName(bidder) != nullptr;
    project.GetBidders().RemoveBidder(bidder);
    project.GetBidList().RemoveBidder(bidder);
    project.Save();
    session.out() << "Removed the bidder " << bidder << (hadBid ? ", and its bid," : ", who had no bid,")
                  << " from " << ProjectTitle(project) << '\n';
}

void ChooseBid(Session& session, const Arguments& arguments) {
    Project& project = session.project();
    const CString bidder = arguments.Get(kBidder.name).Trimmed();
    // Searches the bids, not the bidder list, so a bidder that is listed without a bid is refused
    // here.
    Bid* bid = project.GetBidList().GetBidByName(bidder);
    if (!bid) throw CCoreException(L"the project has no bid of " + bidder);
    bid->SetCurrent(true);
    project.Save();
    session.out() << "The bid of " << bidder << " is the one that the bid phase checks and exports in "
                  << ProjectTitle(project) << '\n';
}

}  // namespace

// Each entry gives the name, the summary, an example, the parameters and the handler. A handler
// asks for its arguments by the names given here, so a name changed in one place must be changed
// in the other.
std::vector<Command> WorkspaceCommands() {
    return {
        {"init", "Make a new workspace", "-w tender init", {}, Init},
        {"add-programme",
         "Add a programme (标包): projects that are tendered together",
         "add-programme 标包类型=变电施工 包号=包1 工程名称=青禾110kV输变电工程 工程性质=输变电工程",
         {kItems},
         AddProgram},
        {"add-project",
         "Add a project (单项工程) to a programme",
         "add-project 青禾110kV变电站新建工程 单项工程限价=1200",
         {{Parameter::Required, "NAME", "The project's name"},
          kItems,
          {Parameter::Value, "--style", "The bill style (default: 变电工程)"},
          {Parameter::Value, "--programme", "The programme's number (default: the last)"}},
         AddProject},
        {"set",
         "Set information items of a project, a programme or a bidder",
         "set --bidder 华源电力建设有限公司 是否否决=1 备注=资质不符",
         {kItems,
          {Parameter::Value, "--programme", "Set those of the programme with this number"},
          {Parameter::Value, "--bidder", "Set those of this bidder of the project"}},
         Set},
        {"phase",
         "Show or set the phase, which decides what is imported and reported",
         "phase 评标",
         {{Parameter::Optional, "PHASE", "招标 (tender), 投标 (one bid) or 评标 (evaluation of all bids)"}},
         SetPhase},
        {"edition",
         "Show or set the provincial edition",
         "edition 澜岳四川",
         {{Parameter::Optional, "EDITION", "The edition's name"}},
         SetEdition},
        {"add-bidder",
         "List a bidder whose bid has not been imported",
         "add-bidder 华源电力建设有限公司",
         {kBidder},
         AddBidder},
        {"remove-bidder",
         "Remove a bidder, and the bid with it",
         "remove-bidder 华源电力建设有限公司",
         {kBidder},
         RemoveBidder},
        {"choose-bid",
         "Make a bid the one that the bid phase checks and exports",
         "choose-bid 华源电力建设有限公司",
         {kBidder},
         ChooseBid},
    };
}

}  // namespace ledgerbridge::host

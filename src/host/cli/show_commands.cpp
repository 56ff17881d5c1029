/*
 * Answers "show" in two stages. The Describe functions turn the workspace into one JSON tree, and
 * Show either dumps that tree or hands each project's branch to the Print functions, which take
 * the project's data from the JSON alone. The keys written in the first half are therefore a
 * contract with the second: renaming one means changing both, and the --json output with them.
 * Nothing here changes the workspace.
 */
#include <utility>

#include "api/scores.h"
#include "host/cli/command.h"
#include "host/cli/session.h"
#include "host/model/json.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/files.h"
#include "platform/lattice/format.h"

namespace ledgerbridge::host {
namespace {

// Counts leaves "records" an empty array; rows, items and total are worked out the same way for
// both values.
enum class Detail { Counts, Records };

// Only fields that the table lists are written, and empty values are left out, so a missing key
// means an empty value. "item" is always there and tells bill items from rows of other kinds.
Json DescribeRecord(const Table& table, const Record& record) {
    Json json = {{"item", record.GetKind() == RecordKind::BillItem}};
    for (const CString& name : table.Fields()) {
        if (const CString value = record.GetValue(name); !value.IsEmpty()) json[name.ToUtf8()] = value;
    }
    return json;
}

// "rows" counts every record, while "items" and "total" take bill items alone. A row of another
// kind with a total of 300 above two bill items of 100 and 200 gives 3 rows, 2 items and a total
// of 300, not 600.
Json DescribeTable(Table& table, Detail detail) {
    int items = 0;
    double total = 0;
    Json records = Json::array();
    for (int i = 0; i < table.GetCount(); ++i) {
        const Record& record = table.GetAt(i);
        // Comes before the test of the kind, so that the records include the rows that the sums
        // skip.
        if (detail == Detail::Records) records.push_back(DescribeRecord(table, record));
        if (record.GetKind() != RecordKind::BillItem) continue;
        ++items;
        // The sum stays unrounded here and is rounded once, after the loop, so that the rounding
        // of single rows cannot add up.
        total += CStringToolkit::StrToDouble(record.GetValue(field::kTotal));
    }
    return {{"report", table.GetReportName()},
            {"rows", table.GetCount()},
            {"items", items},
            {"total", DataConvert::FloatRound2(total, 2)},
            {"records", std::move(records)}};
}

// `part` selects whose tables are meant: empty text for the tender, a fixed identifier for the
// limit price and the price intervals, a bid's name or a clarification's part. A part without
// reports gives an empty array, by which PrintProject drops the heading.
Json DescribePart(Project& project, TextView part, Detail detail) {
    Json tables = Json::array();
    for (const CString& report : project.ReportsOf(part)) {
        tables.push_back(DescribeTable(project.GetQuantityMgr(part, report), detail));
    }
    return tables;
}

/// Why the package's scoring leaves the bidder out: in each project of the package that lists it, a missing
/// bid or a rejection takes it out of all of them.
std::vector<CString> ExclusionReasons(Workspace& workspace, const Project& project, const CString& bidder) {
    // Stays empty for a bidder that is not left out. One listed in projects 3 and 5, with no bid
    // in 3 and rejected in 5, gets "no bid here" and "rejected in project 5" when asked from
    // project 3.
    std::vector<CString> reasons;
    for (Project* listing : workspace.PackageOf(PackageKey(project))) {
        const Bid* entry = listing->GetBidders().GetBidByName(bidder);
        // A project that does not list the bidder has no say about it, not even for the missing
        // bid.
        if (!entry) continue;
        const CString where =
            listing == &project ? CString(L"here") : Format(L"in project {}", listing->id());
        // The two tests are independent: a bidder without a bid that is also marked as rejected
        // gets both reasons for the same project.
        if (!listing->GetBidList().HasBidder(bidder)) reasons.push_back(L"no bid " + where);
        // The rejection and its note are read from the entry in the bidder list, so they count
        // even when no bid exists.
        if (IsRejected(*entry)) {
            const CString note = entry->Get(PrjInfo::Note);
            reasons.push_back(L"rejected " + where + (note.IsEmpty() ? CString() : L": " + note));
        }
    }
    return reasons;
}

// An empty "method" is what PrintScoring reads as no stored scores. The bidders left out are
// worked out afresh from the lists, whatever the method says.
Json DescribeScoring(Workspace& workspace, Project& project) {
    Json leftOut = Json::array();
    for (const IBidInfo* entry : project.GetBidders().Entries()) {
        const CString bidder = entry->Get(PrjInfo::BidderName);
        const std::vector<CString> reasons = ExclusionReasons(workspace, project, bidder);
        if (!reasons.empty()) leftOut.push_back({{"bidder", bidder}, {"reasons", reasons}});
    }
    return {{"method", project.GetProjectInfo().GetValue(score_key::kMethod)},
            {"leftOut", std::move(leftOut)}};
}

Json DescribeProject(Workspace& workspace, Project& project, Detail detail) {
    Json json = {
        {"number", project.id()},
        {"information", project.values()},
        {"programme", {{"number", project.program().id()}, {"information", project.program().values()}}},
        {"tender", DescribePart(project, L"", detail)},
        {"limitPrice", DescribePart(project, kLimitPriceId, detail)},
        {"priceIntervals", DescribePart(project, eExcelTypeToText(ExcelType::PriceInterval), detail)},
        {"scoring", DescribeScoring(workspace, project)}};
    // Made up front so that the keys exist even with nothing to list. The Print functions index a
    // const Json, where operator[] must not be given a missing key.
    for (const char* list : {"bidders", "bids", "clarifications", "files"}) json[list] = Json::array();

    for (int i = 0; i < project.GetBidders().GetCount(); ++i) {
        json["bidders"].push_back(project.GetBidders().GetAt(i).values());
    }
    for (int i = 0; i < project.GetBidList().GetCount(); ++i) {
        // Must stay a reference: "current" compares addresses, and a copy would never equal the
        // current bid. With no current bid, none is marked.
        const Bid& bid = project.GetBidList().GetAt(i);
        json["bids"].push_back({{"information", bid.values()},
                                {"current", &bid == project.GetBidList().GetCurrentBid()},
                                {"reports", DescribePart(project, bid.Get(PrjInfo::BidName), detail)}});
    }
    for (const Clarification& item : project.GetClarificationMgr().items()) {
        json["clarifications"].push_back(
            {{"name", item.GetName()}, {"reports", DescribePart(project, item.Part(), detail)}});
    }
    for (const Attachment& item : project.GetAttachmentMgr().items())
        json["files"].push_back(item.GetFileName());
    return json;
}

void PrintItems(std::ostream& out, const Json& items) {
    // The values must all be strings, since get<std::string>() throws on any other JSON type.
    for (const auto& [key, text] : items.items()) {
        // Said with the scores, below.
        if (key == CString(score_key::kMethod).ToUtf8()) continue;
        out << "    " << key << ": " << text.get<std::string>() << '\n';
    }
}

void PrintScoring(std::ostream& out, const Json& project) {
    if (project["bidders"].empty()) return;
    const Json& scoring = project["scoring"];
    const std::string method = scoring["method"];
    out << (method.empty() ? "  Scores: none stored\n" : "  Scores: stored by " + method + '\n');
    for (const Json& bidder : scoring["leftOut"]) {
        out << "    left out: " << bidder["bidder"].get<std::string>() << " (";
        // The exchange yields the empty text before the first reason and "; " before each later
        // one, as in "(no bid here; rejected in project 5)".
        const char* separator = "";
        for (const Json& reason : bidder["reasons"])
            out << std::exchange(separator, "; ") << reason.get<std::string>();
        out << ")\n";
    }
}

void PrintTables(std::ostream& out, const Json& tables) {
    for (const Json& table : tables) {
        out << "    " << table["report"].get<std::string>() << ": " << table["rows"] << " rows";
        // JSON numbers compare by value across integer and floating types, so this form of test
        // also works for the total, which is a double. Zeros are not printed.
        if (table["items"] != 0) out << ", " << table["items"] << " items";
        if (table["total"] != 0) out << ", together " << DataConvert::Float2Text(table["total"], 2, true);
        out << '\n';
    }
}

/// The limit price is stored under its identifier, which means nothing to a reader: it is named by its role
/// and by the file that it came from.
CString StoredFileName(const Json& project, const std::string& stored) {
    const CString name = CString::FromUtf8(stored);
    // Only the base name is compared, so the limit price is recognised whatever its file type.
    // Other files keep their stored name.
    if (CFileToolkit::GetFileBaseName(name) != kLimitPriceId) return name;
    const std::string key = ePrjInfoEnumToText(PrjInfo::LimitPriceSource).ToUtf8();
    const Json& information = project["information"];
    // The key is looked for first because the source may not have been recorded; the text is then
    // just "the limit price".
    const CString source =
        information.contains(key) ? CString::FromUtf8(information[key].get<std::string>()) : CString();
    return L"the limit price" +
           (source.IsEmpty() ? CString() : L", from " + source + CFileToolkit::LowerExtension(name));
}

void PrintProject(std::ostream& out, const Json& project) {
    out << "\nProject " << project["number"] << '\n';
    PrintItems(out, project["information"]);
    out << "  In programme " << project["programme"]["number"] << '\n';
    PrintItems(out, project["programme"]["information"]);
    for (const auto& [key, heading] : {std::pair{"tender", "Tender list"},
                                       {"limitPrice", "Limit price"},
                                       {"priceIntervals", "Price intervals"}}) {
        // Only the heading needs the test, as PrintTables writes nothing for an empty array.
        if (!project[key].empty()) out << "  " << heading << '\n';
        PrintTables(out, project[key]);
    }
    for (const Json& clarification : project["clarifications"]) {
        out << "  Clarification " << clarification["name"].get<std::string>() << '\n';
        PrintTables(out, clarification["reports"]);
    }
    for (const Json& bidder : project["bidders"]) {
        out << "  Bidder\n";
        PrintItems(out, bidder);
    }
    const std::string totalKey = ePrjInfoEnumToText(PrjInfo::TotalBidPrice).ToUtf8();
    for (const Json& bid : project["bids"]) {
        out << (bid["current"] ? "  Bid (current)\n" : "  Bid\n");
        PrintItems(out, bid["information"]);
        // No total must not read as a total of 0.
        if (!bid["information"].contains(totalKey))
            out << "    " << totalKey << ": unknown, " << CString(kUnknownTotalReason) << '\n';
        PrintTables(out, bid["reports"]);
    }
    PrintScoring(out, project);
    if (!project["files"].empty()) out << "  Stored files\n";
    for (const Json& file : project["files"])
        out << "    " << StoredFileName(project, file.get<std::string>()) << '\n';
}

void Show(Session& session, const Arguments& arguments) {
    Workspace& workspace = session.workspace();
    // Without -p every project is shown. Both cases give a vector of pointers to projects that the
    // workspace holds, so the rest need not tell them apart.
    const auto projects =
        session.options().project.IsEmpty() ? workspace.Projects() : std::vector{&session.project()};
    const CString phase = ePrjPhaseTypeToText(workspace.phase());
    const CString edition = eProviceSoftToText(workspace.edition());

    if (arguments.Has("--json")) {
        Json json = {{"phase", phase}, {"edition", edition}, {"projects", Json::array()}};
        for (Project* project : projects)
            json["projects"].push_back(DescribeProject(workspace, *project, Detail::Records));
        // Bytes that are not valid UTF-8 come out as the replacement character; by default dump()
        // would throw and the whole answer would be lost.
        session.out() << json.dump(1, ' ', false, Json::error_handler_t::replace) << '\n';
        return;
    }
    session.out() << "Phase " << phase << ", edition " << edition << '\n';
    // The text form prints no records, so it asks for Counts and spares building them.
    for (Project* project : projects)
        PrintProject(session.out(), DescribeProject(workspace, *project, Detail::Counts));
}

}  // namespace

// The flag's name here must match the one that Show asks for.
std::vector<Command> ShowCommands() {
    return {{"show",
             "Show what the workspace holds, or one project with -p",
             "show --json",
             {{Parameter::Flag, "--json", "As JSON, with every record"}},
             Show}};
}

}  // namespace ledgerbridge::host

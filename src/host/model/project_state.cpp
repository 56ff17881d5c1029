// The small part of a project, all but its tables and files, as one JSON document.

#include "host/model/json.h"
#include "host/model/project.h"

namespace ledgerbridge::host {
namespace {

// The current entry is told by its address, not by its content, so of two bids with equal values
// just the chosen one gets the flag.
Json WriteList(BidList& list) {
    Json entries = Json::array();
    for (int i = 0; i < list.GetCount(); ++i) {
        Bid& bid = list.GetAt(i);
        entries.push_back({{"information", bid.values()}, {"current", &bid == list.GetCurrentBid()}});
    }
    return entries;
}

void ReadList(const Json& entries, BidList& list) {
    for (const Json& entry : entries) {
        // `Append` hands back the entry it has added, so the flag lands on that entry.
        list.Append(entry.at("information").get<Values>()).SetCurrent(entry.at("current").get<bool>());
    }
}

}  // namespace

std::string Project::WriteState() {
    // Each list is written even when it is empty, because `ReadState` fetches it with `at`, which
    // throws on a missing key.
    Json state = {{"information", values_},
                  {"bids", WriteList(bids_)},
                  {"bidders", WriteList(bidders_)},
                  {"attachments", Json::array()},
                  {"clarifications", Json::array()}};
    for (const Attachment& item : attachments_.items()) {
        state["attachments"].push_back(
            {{"name", item.name}, {"extension", item.extension}, {"kind", item.kind}});
    }
    for (const Clarification& item : clarifications_.items()) {
        state["clarifications"].push_back(
            {{"number", item.number()}, {"name", item.GetName()}, {"text", item.text()}});
    }
    // An indent of -1 gives one line, and `false` leaves Chinese text as UTF-8 instead of escapes.
    // With `replace`, a broken UTF-8 sequence becomes a replacement character; the default handler
    // would throw and the state could not be written.
    return state.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void Project::ReadState() {
    const Json state = Json::parse(savedState_);
    state.at("information").get_to(values_);
    // `ReadList` appends, so reading a second time would double the bids and bidders.
    ReadList(state.at("bids"), bids_);
    ReadList(state.at("bidders"), bidders_);
    for (const Json& item : state.at("attachments")) {
        attachments_.Restore({item.at("name").get<CString>(), item.at("extension").get<CString>(),
                              item.at("kind").get<AttachKind>()});
    }
    for (const Json& item : state.at("clarifications")) {
        clarifications_.Restore(item.at("number").get<int>(), item.at("name").get<CString>(),
                                item.at("text").get<CString>());
    }
}

}  // namespace ledgerbridge::host

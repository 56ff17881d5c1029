/*
 * Empties the results that scoring has left in a project, by setting their values to empty text.
 * Totals have names of their own for each list, while item values and proportional scores share
 * one name across the lists. The two kinds are therefore cleared differently when all lists go at
 * once.
 */
#include "api/scores.h"

namespace ledgerbridge {
namespace {

void ClearProportionalScores(IProject& project) {
    for (IBidInfo* bidder : project.GetBidders().Entries())
        bidder->SetValue(score_key::kProportionalScore, {});
}

/// The tender's items of the list, and what every bid offers for them.
void ClearItems(IProject& project, ListKind kind) {
    const std::vector<IBidInfo*> bids = project.GetBidList().Entries();
    for (const ItemType type : kItemTypes) {
        const CString report = eProjectItemTypeToText(type);
        std::vector<IQuantityMgr*> offers;
        // The bids' tables are collected once for each item type, then searched for each listed
        // item of the tender.
        for (const IBidInfo* bid : bids)
            offers.push_back(&project.GetQuantityMgr(bid->Get(PrjInfo::BidName), report));
        for (IQuantityRecord* item : project.GetQuantityMgr({}, report).Records()) {
            // The marks are read as they stand now: an item without the list's mark keeps its
            // values, so clear a list before its marks change.
            if (!IsListedItem(*item, kind)) continue;
            for (const TextView key : {score_key::kBasePrice, score_key::kBaseTotal, score_key::kWeight})
                item->SetValue(key, {});
            const CString itemKey = item->GetKey();
            for (IQuantityMgr* table : offers) {
                // A bid may lack the item; there is then nothing to empty.
                if (IQuantityRecord* offer = table->FindRecord(itemKey))
                    offer->SetValue(score_key::kScore, {});
            }
        }
    }
}

}  // namespace

void ClearListTotals(IProject& project, ListKind kind) {
    project.GetProjectInfo().SetValue(score_key::ListBaseTotal(kind), {});
    for (IBidInfo* bid : project.GetBidList().Entries()) bid->SetValue(score_key::ListScore(kind), {});
}

void ClearListScores(IProject& project, ListKind kind) {
    ClearListTotals(project, kind);
    // These scores are not kept by list, so clearing one list empties them whichever list they
    // came from.
    ClearProportionalScores(project);
    ClearItems(project, kind);
}

void ClearScores(IProject& project) {
    // Only the totals need the loop; one pass over the items below empties the values that the
    // lists share.
    for (const ListKind kind : kScoredLists) ClearListTotals(project, kind);
    project.GetProjectInfo().SetValue(score_key::kMethod, {});
    ClearProportionalScores(project);
    // Every item is on the list of all items.
    ClearItems(project, ListKind::All);
}

}  // namespace ledgerbridge

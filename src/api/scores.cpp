#include "api/scores.h"

namespace ledgerbridge {

void ClearListScores(IProject& project, ListKind kind) {
    project.GetProjectInfo().SetValue(score_key::ListBaseTotal(kind), {});
    for (IBidInfo* bidder : project.GetBidders().Entries())
        bidder->SetValue(score_key::kProportionalScore, {});

    const std::vector<IBidInfo*> bids = project.GetBidList().Entries();
    for (IBidInfo* bid : bids) bid->SetValue(score_key::ListScore(kind), {});
    for (const ItemType type : kItemTypes) {
        const CString report = eProjectItemTypeToText(type);
        for (IQuantityRecord* item : project.GetQuantityMgr({}, report).Records()) {
            if (!IsListedItem(*item, kind)) continue;
            for (const TextView key : {score_key::kBasePrice, score_key::kBaseTotal, score_key::kWeight})
                item->SetValue(key, {});
        }
        // A bid's item may carry other marks than the tender's, so all of them go.
        for (IBidInfo* bid : bids) {
            for (IQuantityRecord* offer :
                 project.GetQuantityMgr(bid->Get(PrjInfo::BidName), report).Records())
                offer->SetValue(score_key::kScore, {});
        }
    }
}

void ClearScores(IProject& project) {
    for (const ListKind kind : kScoredLists) ClearListScores(project, kind);
}

}  // namespace ledgerbridge

#include "host/sample/demo.h"
#include "platform/lattice/convert.h"

namespace ledgerbridge::host::sample {
namespace {

/// The scoring's check workbooks are .xls files, which hold little more than this.
constexpr std::size_t kMostScoredItems = 65'000;

/// The limit price is the limit of the one project, and so of its line and its package.
void SetLimits(const Demo& demo) {
    constexpr double kYuanPerUnit = 10000;
    const CString limit = DataConvert::Float2Text(demo.tender().limitPrice.Total() / kYuanPerUnit, 4);
    demo.Run({L"set", CString(L"单项工程限价=") + limit, CString(L"行限价=") + limit});
    demo.Run({L"set", L"--programme", L"1", CString(L"标包限价=") + limit});
}

void RejectOverpricedBids(const Demo& demo) {
    for (const Bill& bid : demo.tender().bids) {
        if (bid.Total() <= demo.tender().limitPrice.Total()) continue;
        demo.Run({L"set", L"--bidder", bid.bidder, L"是否否决=1", L"备注=报价超过最高投标限价"});
    }
}

}  // namespace

void ExportEvaluation(const Demo& demo) {
    SetLimits(demo);
    RejectOverpricedBids(demo);
    demo.Run({L"export-over-limit", L"-o", demo.Report()});
    demo.Run({L"export-deviation", L"--min-weight", L"0", L"-o", demo.Report()});
    demo.Run({L"export-share", L"--min-weight", L"1", L"-o", demo.Report()});
    demo.Run({L"export-library-check", L"-o", demo.Report()});
    demo.Run({L"export-same-price", L"-o", demo.Report()});
    if (demo.tender().list.items.size() <= kMostScoredItems)
        demo.Run({L"export-scores", L"-o", demo.Report()});
}

}  // namespace ledgerbridge::host::sample

/*
 * Runs export-checks in the tender, bid and evaluation phases, writing into the report folder; the
 * bid phase adds a second run with --compare.
 */
#include "host/sample/demo.h"

namespace ledgerbridge::host::sample {

void ExportTenderChecks(const Demo& demo) {
    demo.Run({L"export-checks", L"-o", demo.Report()});
}

void ExportBidChecks(const Demo& demo) {
    demo.Run({L"export-checks", L"-o", demo.Report()});
    demo.Run({L"export-checks", L"--compare", L"-o", demo.Report()});
}

void ExportHorizontalComparison(const Demo& demo) {
    demo.Run({L"export-checks", L"-o", demo.Report()});
}

}  // namespace ledgerbridge::host::sample

#include "host/sample/demo.h"

namespace ledgerbridge::host::sample {

void ExportTenderChecks(const Demo&) {}  // TODO(detect)

void ExportBidChecks(const Demo&) {}  // TODO(detect)

void ExportHorizontalComparison(const Demo&) {}  // TODO(detect)

}  // namespace ledgerbridge::host::sample

#include "host/sample/demo.h"

namespace ledgerbridge::host::sample {

void ExportBills(const Demo&) {}  // TODO(core)

}  // namespace ledgerbridge::host::sample

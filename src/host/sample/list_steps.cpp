#include "host/sample/demo.h"

namespace ledgerbridge::host::sample {

void ImportLists(const Demo&) {}  // TODO(lists)

}  // namespace ledgerbridge::host::sample

#include "host/sample/demo.h"

namespace ledgerbridge::host::sample {

void ExportEvaluation(const Demo&) {}  // TODO(evaluation)

}  // namespace ledgerbridge::host::sample

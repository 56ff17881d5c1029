#include "host/cli/command.h"
#include "host/cli/session.h"

namespace ledgerbridge::host {

std::vector<Command> BillExportCommands() {
    return {};  // TODO(core)
}

}  // namespace ledgerbridge::host

#include "host/cli/command.h"
#include "host/cli/session.h"

namespace ledgerbridge::host {

std::vector<Command> ListCommands() {
    return {};  // TODO(lists)
}

}  // namespace ledgerbridge::host

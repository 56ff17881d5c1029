#include "host/cli/command.h"
#include "host/cli/session.h"

namespace ledgerbridge::host {

std::vector<Command> CheckCommands() {
    return {};  // TODO(detect)
}

}  // namespace ledgerbridge::host

#include "host/cli/command.h"
#include "host/cli/session.h"

namespace ledgerbridge::host {

std::vector<Command> EvaluationCommands() {
    return {};  // TODO(evaluation)
}

}  // namespace ledgerbridge::host

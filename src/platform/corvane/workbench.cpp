#include "platform/corvane/workbench.h"

namespace ledgerbridge {

WorkbenchPlugin& WorkbenchPlugin::getDefault() {
    static WorkbenchPlugin workbench;
    return workbench;
}

}  // namespace ledgerbridge

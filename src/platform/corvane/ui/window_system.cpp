#include "platform/corvane/ui/window_system.h"

namespace ledgerbridge {

namespace {

IWindowSystem* currentWindows = nullptr;

}  // namespace

void SetWindowSystem(IWindowSystem* windows) {
    currentWindows = windows;
}

void ShowMessage(TextView text, TextView caption) {
    if (currentWindows) currentWindows->ShowMessage(text, caption);
}

bool AskYesNo(TextView text, TextView caption) {
    return currentWindows && currentWindows->Ask(text, caption);
}

std::optional<CString> ChooseSaveFile(const SaveFileRequest& request) {
    return currentWindows ? currentWindows->ChooseSaveFile(request) : std::nullopt;
}

std::optional<CString> BrowseForFolder(TextView title) {
    return currentWindows ? currentWindows->BrowseForFolder(title) : std::nullopt;
}

void RunModal(AppShell& shell) {
    if (currentWindows) currentWindows->RunModal(shell);
}

}  // namespace ledgerbridge

#include "platform/corvane/ui/window_system.h"

#include "platform/lattice/files.h"

namespace ledgerbridge {

namespace {

IWindowSystem* currentWindows = nullptr;

/// "*.xlsx" gives ".xlsx"; "*.*" gives nothing.
CString ExtensionOf(const CString& pattern) {
    const CString bare = pattern.Trimmed(L"*. ");
    return bare.IsEmpty() ? bare : CString(L".") + bare;
}

bool Matches(const CString& name, const CString& pattern) {
    const CString extension = ExtensionOf(pattern);
    return !extension.IsEmpty() && name.Lower().EndsWith(extension.Lower());
}

}  // namespace

CString SaveFileRequest::WithExtension(const CString& name) const {
    for (const FileFilter& filter : filters) {
        for (const CString& pattern : filter.pattern.Split(L';')) {
            if (Matches(name, pattern)) return name;
        }
    }
    return Matches(name, defaultExtension) ? name : name + ExtensionOf(defaultExtension);
}

CString SaveFileRequest::SuggestedName() const {
    return WithExtension(SafeFileName(defaultName));
}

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

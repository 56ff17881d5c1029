#pragma once

#include <optional>
#include <vector>

#include "platform/lattice/cstring.h"

namespace ledgerbridge {

class AppShell;

struct FileFilter {
    CString description;
    /// Such as "*.xlsx"; several are separated by ";".
    CString pattern;
};

struct SaveFileRequest {
    CString title;
    CString defaultName;
    /// "xlsx", ".xlsx" or "*.xlsx".
    CString defaultExtension;
    std::vector<FileFilter> filters;

    /// `name` with the default extension, unless it ends in that one or in one of the filters'. Any other
    /// dot belongs to the name, as in "10.5kV".
    CString WithExtension(const CString& name) const;
    /// The default name as a safe file name with its extension.
    CString SuggestedName() const;
};

/// How the host talks to its user. Every call returns when the user has answered.
class IWindowSystem {
public:
    virtual ~IWindowSystem() = default;

    /// An information box with an OK button.
    virtual void ShowMessage(TextView text, TextView caption) = 0;
    /// A question; true for Yes.
    virtual bool Ask(TextView text, TextView caption) = 0;
    /// The file to write; the user has agreed to replace it if it exists. Nothing when cancelled.
    virtual std::optional<CString> ChooseSaveFile(const SaveFileRequest& request) = 0;
    /// Nothing when cancelled.
    virtual std::optional<CString> BrowseForFolder(TextView title) = 0;
    /// Shows the shell until one of its listeners closes it or the user leaves it.
    virtual void RunModal(AppShell& shell) = 0;
};

/// Borrows the window system until the next call. With none (null) nobody is there to answer: messages
/// are dropped, questions get No and dialogs are cancelled.
void SetWindowSystem(IWindowSystem* windows);

// The operations of the current window system.
void ShowMessage(TextView text, TextView caption);
bool AskYesNo(TextView text, TextView caption);
std::optional<CString> ChooseSaveFile(const SaveFileRequest& request);
std::optional<CString> BrowseForFolder(TextView title);
void RunModal(AppShell& shell);

}  // namespace ledgerbridge

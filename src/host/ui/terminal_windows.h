#pragma once

#include <iosfwd>
#include <optional>

#include "platform/corvane/ui/window_system.h"

namespace ledgerbridge::host {

/// What the command line has answered in advance.
struct Answers {
    /// --yes or --no: the answer to every question.
    std::optional<bool> yes;
    /// -o PATH: the answer to the save dialog and the folder browser.
    CString outputPath;
};

/// Whether the request takes the file, by its extension: one of its filters does, or it has none.
bool Admits(const SaveFileRequest& request, const CString& file);

/// Windows as lines of text. What the options leave open is asked on the terminal; without one, a question
/// gets No and a dialog is cancelled, with a hint at the option that would have answered.
class TerminalWindows : public IWindowSystem {
public:
    /// Borrows both streams. `prompt` is null when there is no terminal to ask.
    TerminalWindows(Answers answers, std::istream* prompt, std::ostream& out);

    void ShowMessage(TextView text, TextView caption) override;
    bool Ask(TextView text, TextView caption) override;
    /// A folder, existing or written with a trailing separator, takes the request's default name. A file that
    /// exists is replaced only when the user says Yes, also where -o names it.
    std::optional<CString> ChooseSaveFile(const SaveFileRequest& request) override;
    std::optional<CString> BrowseForFolder(TextView title) override;
    /// Fills the dialog's fields in order and presses its default button.
    void RunModal(AppShell& shell) override;

private:
    void Print(const CString& line);
    /// Nothing without a terminal and at the end of its input.
    std::optional<CString> ReadAnswer(TextView question);
    /// The path of -o, or else a typed one, where an empty line stands for `fallback`.
    std::optional<CString> AskForPath(TextView title, const CString& fallback);
    /// False when the user gave up on the way.
    bool FillFields(const AppShell& shell);

    Answers answers_;
    std::istream* prompt_;
    std::ostream& out_;
};

}  // namespace ledgerbridge::host

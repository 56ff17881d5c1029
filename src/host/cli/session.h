#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <tuple>
#include <vector>

#include "host/cli/console.h"
#include "host/host.h"
#include "host/installation.h"
#include "host/ui/terminal_windows.h"
#include "platform/lattice/exception.h"

namespace ledgerbridge::host {

/// The options that every command takes.
struct Options {
    CString workspace = L"workspace";
    CString config = DefaultConfigFolder();
    CString project;
    Answers answers;
    bool gui = false;
};

/// What one command works with. Whatever it cannot give, it refuses with a `CCoreException`.
class Session final : private IWindowSystem, private IProgressSink {
public:
    Session(Options options, const Console& console);

    const Options& options() const { return options_; }
    const Console& console() const { return console_; }
    std::ostream& out() const { return console_.out; }
    IProgressSink* progress() { return this; }

    /// Opens the workspace and loads the plug-in on first use.
    Host& host();
    Workspace& workspace() { return host().workspace(); }
    /// The project that -p names, or else the only one.
    Project& project();

    void Warn(const CString& text) const;
    /// The message of a failure, and below it why the latest workbook could not be opened, if one could not.
    CString WithLoadFailure(const CString& message) const;
    /// The outcome of an import. After a success its `text` is a warning; a failure without one is told by
    /// `fallback`. A workbook that could not be opened is refused with the reason that its reader found, and
    /// a caption that the host refused is named beside the plug-in's message.
    void Require(bool succeeded, const CString& text, TextView fallback);
    /// Runs an operation that tells its outcome in message boxes, and fails unless the last one said success
    /// and no earlier one told of a part that failed or that the user declined to replace. `target` is the
    /// file that the operation writes when the caller chose it; else its save dialog or folder browser tells.
    /// `hint` names the likely causes where the operation took a target and then ended without a word.
    void RequireSuccessMessage(const std::function<void()>& operation, const CString& target = {},
                               TextView hint = {});
    /// Runs an operation that is silent about its outcome, and fails unless it has put a new file at `path`.
    /// `hint` names the likely causes. An operation that `makesFolder` makes the folder of `path` when it
    /// succeeds, so a folder that is missing afterwards is no cause.
    void RequireWritten(const CString& path, const std::function<void()>& operation, TextView hint = {},
                        bool makesFolder = false);

    /// For exports whose caller names the target: asks as the plug-in's own save dialog does. The extension
    /// of `defaultName` is the default one. Workbooks are asked for, and the kinds of `moreKinds` beside
    /// them.
    CString ChooseTarget(const CString& defaultName, const std::vector<FileFilter>& moreKinds = {});
    /// An output folder, by -o or from the user.
    CString ChooseFolder();

private:
    // The plug-in's windows pass through here so that the last message is known.
    void ShowMessage(TextView text, TextView caption) override;
    bool Ask(TextView text, TextView caption) override;
    /// The plug-in's save dialogs. A file of a kind that the dialog does not offer is refused: the plug-in
    /// would write its workbook under that name all the same.
    std::optional<CString> ChooseSaveFile(const SaveFileRequest& request) override;
    /// The plug-in's folder browser, where an export writes several files. A name that stands for a file is
    /// refused: the export would make a folder of that name.
    std::optional<CString> BrowseForFolder(TextView title) override;
    void RunModal(AppShell& shell) override { windows_->RunModal(shell); }

    void Begin(TextView caption, int steps) override;
    void Step(TextView text) override;
    void PrintStep(TextView text) const;
    /// Adds the captions that the host refused, where the plug-in's message names their sheets.
    CString WithRefusedCaptions(CString message);
    /// ": the folder … does not exist" when that is why nothing could be written at `target`.
    static CString MissingFolderOf(const CString& target);
    /// Remembers a chosen target, so that it is named once a file has been written there.
    void AwaitTarget(TextView caption, const CString& target);
    /// Names the awaited target, "[caption] path", if a file has been written there since it was chosen,
    /// and each file written in the watched folder.
    void NameWrittenTarget();

    Options options_;
    Console console_;
    CString lastMessage_;
    /// The file that the last save dialog chose.
    CString lastTarget_;
    /// Why the last save dialog's file was refused.
    CString refusedTarget_;
    /// The chosen target that is not named yet, with its caption and how the file stood when chosen.
    struct AwaitedTarget {
        CString caption;
        CString path;
        std::optional<std::tuple<unsigned long long, long long, long long>> before;
    };
    std::optional<AwaitedTarget> awaited_;
    using FileStamp = std::optional<std::tuple<unsigned long long, long long, long long>>;
    /// The files of a browsed folder and of the folders in it, as they stood when it was chosen.
    std::optional<std::map<CString, FileStamp>> watched_;
    CString watchedFolder_;
    /// What the operation told of parts that failed, and the questions to replace a file that got No.
    std::vector<CString> failures_;
    /// Steps that the import reports at its end, shown once it has succeeded.
    std::vector<CString> heldSteps_;
    std::unique_ptr<IWindowSystem> windows_;
    std::optional<Host> host_;
};

}  // namespace ledgerbridge::host

#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/corvane/ui/window_system.h"

namespace ledgerbridge::test {

/// Answers in place of a person, and remembers what was shown.
class ScriptedWindows final : public IWindowSystem {
public:
    // What the person does. Without an answer a question gets No and a dialog is cancelled.
    std::deque<bool> answers;
    /// A path with a trailing separator takes the dialog's default name.
    std::optional<CString> savePath;
    std::optional<CString> folder;
    std::function<void(AppShell&)> onDialog;

    // What the person saw.
    std::vector<CString> messages;
    std::vector<CString> questions;
    /// Of messages and questions alike.
    std::vector<CString> captions;
    std::vector<SaveFileRequest> saveRequests;

    void ShowMessage(TextView text, TextView caption) override {
        messages.emplace_back(text);
        captions.emplace_back(caption);
    }

    bool Ask(TextView text, TextView caption) override {
        questions.emplace_back(text);
        captions.emplace_back(caption);
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::optional<CString> ChooseSaveFile(const SaveFileRequest& request) override {
        saveRequests.push_back(request);
        if (savePath && savePath->EndsWith(L"/")) return *savePath + request.SuggestedName();
        return savePath;
    }

    std::optional<CString> BrowseForFolder(TextView) override { return folder; }

    void RunModal(AppShell& shell) override {
        if (onDialog) onDialog(shell);
    }
};

}  // namespace ledgerbridge::test

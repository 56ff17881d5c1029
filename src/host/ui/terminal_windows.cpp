#include "host/ui/terminal_windows.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <string>
#include <utility>

#include "platform/corvane/ui/widgets.h"
#include "platform/lattice/files.h"
#include "platform/lattice/format.h"

namespace ledgerbridge::host {

namespace {

/// How often a person is taken through a dialog that refuses its input.
constexpr int kDialogAttempts = 3;

CString Captioned(TextView text, TextView caption) {
    return caption.empty() ? CString(text) : Format(L"[{}] {}", caption, text);
}

bool MeansYes(const CString& answer) {
    return answer.EqualsNoCase(L"y") || answer.EqualsNoCase(L"yes") || answer == L"是";
}

/// The file that `path` stands for as an answer to `request`.
CString TargetFile(const CString& path, const SaveFileRequest& request) {
    if (path.EndsWith(L"/") || CFileToolkit::DirectoryExist(path)) {
        // A folder that cannot be made shows as a target that cannot be written, which the export reports.
        CFileToolkit::CreateDirectoryW(path);
        return CFileToolkit::FormatDirectory(path) + request.SuggestedName();
    }
    return CFileToolkit::GetFileExtendName(path).IsEmpty() ? request.WithExtension(path) : path;
}

}  // namespace

bool Admits(const SaveFileRequest& request, const CString& file) {
    const CString pattern = L"*" + CFileToolkit::LowerExtension(file);
    return request.filters.empty() ||
           std::ranges::any_of(request.filters, [&pattern](const FileFilter& filter) {
               return std::ranges::any_of(filter.pattern.Split(L';'), [&pattern](const CString& each) {
                   return each.Trimmed().Lower() == pattern;
               });
           });
}

TerminalWindows::TerminalWindows(Answers answers, std::istream* prompt, std::ostream& out)
    : answers_(std::move(answers)), prompt_(prompt), out_(out) {}

void TerminalWindows::ShowMessage(TextView text, TextView caption) {
    Print(Captioned(text, caption));
}

bool TerminalWindows::Ask(TextView text, TextView caption) {
    Print(Captioned(text, caption));
    if (answers_.yes) {
        Print(*answers_.yes ? L"Yes (--yes)" : L"No (--no)");
        return *answers_.yes;
    }
    if (const std::optional<CString> answer = ReadAnswer(L"[y/N] ")) return MeansYes(*answer);
    Print(L"No, as nobody answered. Pass --yes or --no to answer.");
    return false;
}

std::optional<CString> TerminalWindows::ChooseSaveFile(const SaveFileRequest& request) {
    const std::optional<CString> path = AskForPath(request.title, request.SuggestedName());
    if (!path) return std::nullopt;

    const CString target = TargetFile(*path, request);
    // Naming a file is no consent to lose what it holds: it may be the user's own workbook. A file of a kind
    // that the request does not take is refused by the caller, and there is nothing to ask.
    const bool replaces = CFileToolkit::FileExist(target) && Admits(request, target);
    if (replaces && !Ask(Format(L"{} exists. Replace it?", target), request.title)) return std::nullopt;
    // The caller names the target once a file has been written there.
    return target;
}

std::optional<CString> TerminalWindows::BrowseForFolder(TextView title) {
    return AskForPath(title, {});
}

void TerminalWindows::RunModal(AppShell& shell) {
    Button* accept = shell.getDefaultButton();
    if (!accept) return;
    if (prompt_ && answers_.outputPath.IsEmpty()) {
        for (const ImageTitle* banner : shell.findAll<ImageTitle>()) {
            Print(Captioned(banner->getDescription(), banner->getText()));
        }
    }
    // The options would give the same answers again.
    const int attempts = prompt_ ? kDialogAttempts : 1;
    for (int attempt = 0; attempt < attempts && !shell.isClosed(); ++attempt) {
        if (!FillFields(shell)) return;
        accept->click();
    }
}

bool TerminalWindows::FillFields(const AppShell& shell) {
    CString label;
    const Text* pickedField = nullptr;  // A field that cannot be typed into is filled by the button after it.
    for (Control* control : shell.findAll<Control>()) {
        if (dynamic_cast<Label*>(control)) {
            label = control->getText();
        } else if (auto* field = dynamic_cast<Text*>(control)) {
            pickedField = field->getEditable() ? nullptr : field;
            const bool settled = !answers_.outputPath.IsEmpty() && !field->getText().IsEmpty();
            if (pickedField || settled) continue;
            const std::optional<CString> typed = ReadAnswer(Format(L"{}[{}] ", label, field->getText()));
            if (typed && !typed->IsEmpty()) field->setText(*typed);
        } else if (auto* button = dynamic_cast<Button*>(control); button && pickedField) {
            button->click();
            if (std::exchange(pickedField, nullptr)->getText().IsEmpty()) return false;
        }
    }
    return true;
}

std::optional<CString> TerminalWindows::AskForPath(TextView title, const CString& fallback) {
    if (!answers_.outputPath.IsEmpty()) return answers_.outputPath;

    const std::optional<CString> typed =
        ReadAnswer(fallback.IsEmpty() ? Format(L"{} ", title) : Format(L"{} [{}] ", title, fallback));
    if (typed && !typed->IsEmpty()) return typed;
    if (typed && !fallback.IsEmpty()) return fallback;
    Print(L"Cancelled, as no path was given. Pass -o PATH to name one.");
    return std::nullopt;
}

std::optional<CString> TerminalWindows::ReadAnswer(TextView question) {
    if (!prompt_ || !*prompt_) return std::nullopt;
    out_ << ToUtf8(question) << std::flush;
    std::string line;
    if (std::getline(*prompt_, line)) return CString::FromUtf8(line).Trimmed();
    out_ << '\n';
    return std::nullopt;
}

void TerminalWindows::Print(const CString& line) {
    out_ << line.Replaced(L"\r\n", L"\n").Replaced(L"\r", L"\n").Trimmed(L"\n") << std::endl;
}

}  // namespace ledgerbridge::host

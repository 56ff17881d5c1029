#include "host/cli/session.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <tuple>
#include <utility>

#include "host/ui/gui_loader.h"
#include "platform/basewerk/toolkit.h"
#include "platform/lattice/convert.h"
#include "platform/lattice/files.h"
#include "platform/spreadsheet/spreadsheet.h"

namespace ledgerbridge::host {
namespace {

constexpr TextView kSuccessMessages[] = {L"导出成功！", L"导入成功！", L"导出检测报告成功！",
                                         L"导出对比报告成功！"};
constexpr TextView kNothingWritten = L"nothing was written";
/// An import reports these whether or not its work got that far, so they wait for its outcome.
constexpr TextView kClosingImportSteps[] = {L"完成报表数据生成", L"完成工程量数据解析"};
/// The plug-in's word for sheets whose captions it refused; the special-deal service knows which.
constexpr TextView kBadHeaders = L"表头不规范";

/// The plug-in tells of a part that failed in these words, also where its last message says success.
constexpr TextView kFailureWords[] = {L"失败", L"不存在"};
/// The plug-in's question before it replaces a file.
constexpr TextView kExistsWord = L"已存在";

using Stamp = std::optional<std::tuple<unsigned long long, long long, long long>>;

/// Differs after a file was replaced, since a replacement is a new file that is renamed into place.
Stamp FileIdentity(TextView path) {
    struct stat status {};
    if (stat(NativePath(path).c_str(), &status) != 0) return std::nullopt;
    return std::tuple<unsigned long long, long long, long long>(status.st_ino, status.st_mtim.tv_sec,
                                                                status.st_mtim.tv_nsec);
}

/// The plain files of the folder and of the folders directly inside it, where an export writes its reports.
std::map<CString, Stamp> FilesIn(const CString& folder) {
    std::map<CString, Stamp> files;
    std::vector<CString> found = CFileToolkit::ReadDirectory(folder);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(NativePath(folder), error)) {
        if (!entry.is_directory(error)) continue;
        for (CString& file : CFileToolkit::ReadDirectory(PathText(entry.path())))
            found.push_back(std::move(file));
    }
    for (const CString& file : found) files[file] = FileIdentity(file);
    return files;
}

/// A path that stands for a file: one that exists, or a new name with an extension and no closing separator.
bool NamesFile(const CString& path) {
    return CFileToolkit::FileExist(path) ||
           (!CFileToolkit::DirectoryExist(path) && !path.EndsWith(L"/") && !path.EndsWith(L"\\") &&
            !CFileToolkit::GetFileExtendName(path).IsEmpty());
}

/// The plug-in's texts are laid out for message boxes.
CString ForTerminal(const CString& text) {
    return text.Without(L"\r").Trimmed();
}

std::unique_ptr<IWindowSystem> MakeWindows(const Options& options, const Console& console) {
    if (options.gui) return LoadQtWindows();
    return std::make_unique<TerminalWindows>(options.answers, console.prompt, console.out);
}

}  // namespace

Session::Session(Options options, const Console& console)
    : options_(std::move(options)), console_(console), windows_(MakeWindows(options_, console_)) {
    spreadsheet::ForgetLoadFailure();  // What an earlier command met is not this one's reason.
}

Host& Session::host() {
    if (!host_) host_.emplace(options_.workspace, options_.config, static_cast<IWindowSystem&>(*this));
    return *host_;
}

Project& Session::project() {
    std::vector<Project*> projects = workspace().Projects();
    if (projects.empty()) throw CCoreException(L"the workspace has no project; \"add-project\" adds one");

    if (const CString& wanted = options_.project; !wanted.IsEmpty()) {
        std::erase_if(projects, [&](const Project* project) {
            return project->GetProjectName() != wanted && DataConvert::Long2Text(project->id()) != wanted;
        });
        if (projects.empty()) throw CCoreException(L"the workspace has no project " + wanted);
    }
    if (projects.size() > 1) {
        throw CCoreException(L"there are several such projects; give -p the number that \"show\" prints");
    }
    projects.front()->Load();
    return *projects.front();
}

void Session::Warn(const CString& text) const {
    console_.out.flush();
    console_.err << "warning: " << ForTerminal(text) << '\n';
}

void Session::Require(bool succeeded, const CString& text, TextView fallback) {
    std::vector<CString> closingSteps = std::exchange(heldSteps_, {});
    if (succeeded) {
        for (const CString& step : closingSteps) PrintStep(step);
    }
    const CString shown = WithRefusedCaptions(ForTerminal(text));
    // A service that has no error text gives its reason in a message box; the text is then only a note.
    const bool textIsReason = !succeeded && lastMessage_.IsEmpty() && !shown.IsEmpty();
    if (textIsReason) throw CCoreException(WithLoadFailure(shown));
    if (!shown.IsEmpty()) Warn(shown);
    if (!succeeded) {
        const CString reason = lastMessage_.IsEmpty() ? CString(fallback) : lastMessage_;
        throw CCoreException(WithLoadFailure(WithRefusedCaptions(reason)));
    }
}

CString Session::WithLoadFailure(const CString& message) const {
    const CString reason = spreadsheet::LastLoadFailure();
    return reason.IsEmpty() ? message : message + L"\nThe workbook cannot be opened: " + reason;
}

CString Session::WithRefusedCaptions(CString message) {
    std::vector<CString> refusals;
    for (const auto& [sheet, refusal] : host().TakeHeaderRefusals()) {
        const bool named = message.Contains(kBadHeaders) && message.Contains(StripBracketsAndBlanks(sheet));
        if (named && std::ranges::count(refusals, refusal) == 0) refusals.push_back(refusal);
    }
    for (const CString& refusal : refusals) message += L"\n" + refusal;
    return message;
}

void Session::RequireSuccessMessage(const std::function<void()>& operation, const CString& target,
                                    TextView hint) {
    lastMessage_.Clear();
    refusedTarget_.Clear();
    failures_.clear();
    lastTarget_ = target;
    operation();
    NameWrittenTarget();
    awaited_.reset();
    watched_.reset();
    // A success may go on to name, below its first line, what was left out.
    const CString said = lastMessage_.Left(lastMessage_.Find(L"\n"));
    const bool succeeded = std::ranges::count(kSuccessMessages, TextView(said)) > 0;
    // "成功" after a part that was not written tells only of the rest.
    if (succeeded && failures_.empty()) return;
    if (succeeded) throw CCoreException(L"not everything was written:\n" + Join(failures_, L"\n"));
    if (!refusedTarget_.IsEmpty()) throw CCoreException(refusedTarget_);
    if (lastMessage_.IsEmpty() && !failures_.empty())
        throw CCoreException(CString(kNothingWritten) + L":\n" + Join(failures_, L"\n"));
    // A target was taken, so the operation gave up on its own work, such as a template it could not open.
    if (lastMessage_.IsEmpty() && !lastTarget_.IsEmpty() && !hint.empty())
        throw CCoreException(WithLoadFailure(CString(kNothingWritten) + L": " + CString(hint)));
    if (lastMessage_.IsEmpty()) throw CCoreException(kNothingWritten);
    if (const CString missing = MissingFolderOf(lastTarget_); !missing.IsEmpty())
        throw CCoreException(L"the work was not done" + missing);
    // The messages went by among the others; the refusal repeats why.
    const std::vector<CString> reasons =
        failures_.empty() ? std::vector{ForTerminal(lastMessage_)} : failures_;
    throw CCoreException(L"the work was not done:\n" + Join(reasons, L"\n"));
}

void Session::RequireWritten(const CString& path, const std::function<void()>& operation, TextView hint,
                             bool makesFolder) {
    const auto before = FileIdentity(path);
    lastMessage_.Clear();
    operation();
    if (FileIdentity(path) != before) return NameWrittenTarget();
    const CString reason = makesFolder ? CString() : MissingFolderOf(path);
    if (!reason.IsEmpty()) throw CCoreException(path + L" was not written" + reason);
    // A message that is no bare failure tells why, where the hint would only guess.
    const bool toldWhy = !lastMessage_.IsEmpty() && std::ranges::none_of(kFailureWords, [&](TextView word) {
        return lastMessage_.Contains(word);
    });
    if (toldWhy) throw CCoreException(path + L" was not written: " + ForTerminal(lastMessage_));
    throw CCoreException(path + L" was not written" + (hint.empty() ? CString() : L": " + CString(hint)));
}

CString Session::MissingFolderOf(const CString& target) {
    if (target.IsEmpty()) return {};
    const CString folder = CFileToolkit::GetFileDirectory(target);
    if (folder.IsEmpty() || CFileToolkit::DirectoryExist(folder)) return {};
    return L": the folder " + folder + L" does not exist";
}

std::optional<CString> Session::ChooseSaveFile(const SaveFileRequest& request) {
    std::optional<CString> target = windows_->ChooseSaveFile(request);
    if (!target) return target;
    if (!Admits(request, *target)) {
        std::vector<CString> patterns;
        for (const FileFilter& filter : request.filters) patterns.push_back(filter.pattern);
        refusedTarget_ =
            *target + L" is no file that this export writes: give a file " + Join(patterns, L" or ");
        return std::nullopt;
    }
    // A save dialog takes no file in a folder that does not exist; the export would blame a busy file.
    if (const CString missing = MissingFolderOf(*target); !missing.IsEmpty()) {
        refusedTarget_ = *target + L" cannot be written" + missing;
        return std::nullopt;
    }
    lastTarget_ = *target;
    AwaitTarget(request.title, *target);
    return target;
}

CString Session::ChooseTarget(const CString& defaultName, const std::vector<FileFilter>& moreKinds) {
    // The callers check the kind of their own targets.
    constexpr TextView kTitle = L"导出结果";
    std::vector<FileFilter> filters = {{L"Microsoft Excel 2007 文件(*.xlsx)", L"*.xlsx"},
                                       {L"Microsoft Excel 2003 文件(*.xls)", L"*.xls"}};
    // A file of a kind that the dialog does not take would be replaced without a question.
    filters.insert(filters.end(), moreKinds.begin(), moreKinds.end());
    const auto target = windows_->ChooseSaveFile({
        .title = kTitle,
        .defaultName = defaultName,
        .defaultExtension = CFileToolkit::LowerExtension(defaultName),
        .filters = filters,
    });
    if (!target) throw CCoreException(kNothingWritten);
    if (const CString missing = MissingFolderOf(*target); !missing.IsEmpty())
        throw CCoreException(*target + L" cannot be written" + missing);
    AwaitTarget(kTitle, *target);
    return *target;
}

void Session::AwaitTarget(TextView caption, const CString& target) {
    awaited_ = AwaitedTarget{.caption = CString(caption), .path = target, .before = FileIdentity(target)};
}

void Session::NameWrittenTarget() {
    if (watched_) {
        auto now = FilesIn(watchedFolder_);
        for (const auto& [file, stamp] : now) {
            const auto before = watched_->find(file);
            if (before != watched_->end() && before->second == stamp) continue;
            console_.out << "[导出结果] " << file << std::endl;
        }
        watched_ = std::move(now);
    }
    if (!awaited_ || FileIdentity(awaited_->path) == awaited_->before) return;
    const AwaitedTarget named = *std::exchange(awaited_, std::nullopt);
    console_.out << "[" << named.caption << "] " << named.path << std::endl;
}

std::optional<CString> Session::BrowseForFolder(TextView title) {
    std::optional<CString> folder = windows_->BrowseForFolder(title);
    if (!folder) return folder;
    if (NamesFile(*folder)) {
        refusedTarget_ = *folder +
                         L" names a file, but this export writes several reports into a folder: give one "
                         L"that exists, or end the name with /";
        return std::nullopt;
    }
    watchedFolder_ = CFileToolkit::FormatDirectory(*folder);
    watched_ = FilesIn(watchedFolder_);
    return folder;
}

bool Session::Ask(TextView text, TextView caption) {
    const bool yes = windows_->Ask(text, caption);
    if (!yes && CString(text).Contains(kExistsWord)) {
        const CString question = ForTerminal(CString(text));
        const CString file = question.Left(question.Find(kExistsWord)).Trimmed();
        failures_.push_back(file + L" was kept as it was, as the answer to replacing it was No");
    }
    return yes;
}

CString Session::ChooseFolder() {
    const auto folder = windows_->BrowseForFolder(L"从下面选文件夹目录:");
    if (!folder) throw CCoreException(kNothingWritten);
    // "x.zip" would become a folder of that name, which the user took for the file.
    if (NamesFile(*folder)) {
        throw CCoreException(*folder +
                             L" names a file, but a folder is wanted here: give one that exists, or end "
                             L"the name with /");
    }
    return CFileToolkit::FormatDirectory(*folder);
}

void Session::ShowMessage(TextView text, TextView caption) {
    // The file is named before the message that tells how its export went.
    NameWrittenTarget();
    lastMessage_ = text;
    if (std::ranges::any_of(kFailureWords, [&](TextView word) { return lastMessage_.Contains(word); }))
        failures_.push_back(ForTerminal(lastMessage_));
    windows_->ShowMessage(text, caption);
}

void Session::Begin(TextView caption, int /*steps*/) {
    if (!caption.empty()) Step(caption);
}

void Session::Step(TextView text) {
    if (std::ranges::count(kClosingImportSteps, text) > 0) {
        heldSteps_.emplace_back(text);
    } else {
        PrintStep(text);
    }
}

void Session::PrintStep(TextView text) const {
    console_.out << "  " << CString(text) << std::endl;
}

}  // namespace ledgerbridge::host

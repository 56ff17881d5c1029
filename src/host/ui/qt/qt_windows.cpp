#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <array>
#include <memory>

#include "host/ui/qt/qt_text.h"
#include "host/ui/qt/shell_view.h"
#include "platform/corvane/ui/window_system.h"
#include "platform/lattice/files.h"
#include "platform/lattice/format.h"

namespace ledgerbridge::host {

namespace {

/// Qt aborts the process when none of its platforms starts. This one always does, and shows nothing.
constexpr char kBlindPlatform[] = "minimal";

QByteArray PlatformsToTry() {
    QByteArrayList platforms;
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        platforms << qgetenv("QT_QPA_PLATFORM");
    } else {
        if (!qEnvironmentVariableIsEmpty("DISPLAY")) platforms << "xcb";
        if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) platforms << "wayland";
    }
    platforms << kBlindPlatform;
    return platforms.join(';');
}

class MessageBox final : public QMessageBox {
public:
    MessageBox(Icon icon, TextView text, TextView caption)
        : QMessageBox(icon, ToQt(caption), ToQt(text), NoButton, QApplication::activeWindow()) {
        setTextFormat(Qt::PlainText);
    }
};

class FileDialog final : public QFileDialog {
public:
    FileDialog(TextView title, AcceptMode mode) : QFileDialog(QApplication::activeWindow(), ToQt(title)) {
        setAcceptMode(mode);  // Before the labels, as it makes the buttons anew.
        setLabelText(LookIn, ToQt(L"位置："));
        setLabelText(FileName, ToQt(L"名称："));
        setLabelText(FileType, ToQt(L"类型："));
        setLabelText(Accept, ToQt(mode == AcceptSave ? L"保存" : L"确定"));
        setLabelText(Reject, ToQt(L"取消"));
    }

    std::optional<CString> Choose() {
        if (exec() != Accepted || selectedFiles().isEmpty()) return std::nullopt;
        return FromQt(selectedFiles().front());
    }
};

/// Qt takes a filter's patterns from the brackets that end its description.
QString NameFilter(const FileFilter& filter) {
    const CString patterns = Format(L"({})", filter.pattern.Replaced(L";", L" "));
    return ToQt(filter.description.EndsWith(patterns) ? filter.description : filter.description + patterns);
}

class QtWindows final : public IWindowSystem {
public:
    bool HasDisplay() const { return QGuiApplication::platformName() != kBlindPlatform; }

    void ShowMessage(TextView text, TextView caption) override {
        MessageBox box(QMessageBox::Information, text, caption);
        box.addButton(QMessageBox::Ok)->setText(ToQt(L"确定"));
        box.exec();
    }

    bool Ask(TextView text, TextView caption) override {
        MessageBox box(QMessageBox::Question, text, caption);
        box.addButton(QMessageBox::Yes)->setText(ToQt(L"是"));
        box.addButton(QMessageBox::No)->setText(ToQt(L"否"));
        return box.exec() == QMessageBox::Yes;
    }

    std::optional<CString> ChooseSaveFile(const SaveFileRequest& request) override {
        FileDialog dialog(request.title, QFileDialog::AcceptSave);
        // Asked below instead, when the name has got its extension.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        QStringList filters;
        for (const FileFilter& filter : request.filters) filters << NameFilter(filter);
        dialog.setNameFilters(filters);
        dialog.selectFile(ToQt(request.SuggestedName()));

        while (const std::optional<CString> typed = dialog.Choose()) {
            SaveFileRequest chosen = request;
            // The first filter goes with the default extension; picking another one picks its extension.
            if (const qsizetype index = filters.indexOf(dialog.selectedNameFilter()); index > 0) {
                chosen.defaultExtension = request.filters[index].pattern.Split(L';').at(0);
            }
            const CString target = chosen.WithExtension(*typed);
            if (!CFileToolkit::FileExist(target) ||
                Ask(Format(L"{} 已存在，要替换它吗？", target), request.title))
                return target;
        }
        return std::nullopt;
    }

    std::optional<CString> BrowseForFolder(TextView title) override {
        FileDialog dialog(title, QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        return dialog.Choose();
    }

    void RunModal(AppShell& shell) override { ShellView(shell).exec(); }

private:
    // The application refers to its arguments for as long as it lives.
    QByteArray program_ = "ledgerbridge";
    QByteArray option_ = "-platform";
    QByteArray platforms_ = PlatformsToTry();
    std::array<char*, 4> arguments_{program_.data(), option_.data(), platforms_.data(), nullptr};
    int argumentCount_ = 3;
    QApplication application_{argumentCount_, arguments_.data()};
};

}  // namespace

/// The module's entry: a window system that the caller owns, or null when there is no display.
extern "C" [[gnu::visibility("default")]] IWindowSystem* createWindowSystem() {
    auto windows = std::make_unique<QtWindows>();
    return windows->HasDisplay() ? windows.release() : nullptr;
}

}  // namespace ledgerbridge::host

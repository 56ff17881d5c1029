/*
 * Runs the Qt windows offscreen and plays the user's part. A test queues actions with User and
 * then opens a window, which blocks in its own event loop. Meanwhile a timer started by ActSoon
 * hands the actions, one per tick, to whichever modal window is in front. The queue must be empty
 * when the next script or the end of the test comes, and a window that outlasts its script is
 * closed with a failure.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <deque>
#include <functional>

#include "host/ui/gui_loader.h"
#include "host/ui/qt/qt_text.h"
#include "platform/lattice/exception.h"
#include "platform/lattice/files.h"
#include "plugin/export/export_xj_report_files_dlg.h"
#include "support/test_host.h"

namespace ledgerbridge::host {
namespace {

/// One thing that the user does to the window in front.
using Action = std::function<void(QDialog&)>;

// The text must match exactly. If the click opens another modal window, the action returns when
// that one has closed.
Action Click(TextView text) {
    return [text](QDialog& dialog) {
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (FromQt(button->text()) == text) return button->click();
        }
        FAIL() << "no button " << CString(text);
    };
}

void SendKey(QWidget& widget, Qt::Key key, TextView text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, ToQt(text));
    QApplication::sendEvent(&widget, &press);
}

Action Press(Qt::Key key) {
    return [key](QDialog& dialog) { SendKey(dialog, key); };
}

/// Types over the content of a field.
Action Type(int field, TextView text) {
    return [=](QDialog& dialog) {
        QLineEdit& edit = *dialog.findChildren<QLineEdit*>().value(field);
        edit.selectAll();
        // An empty text types nothing, so Backspace deletes the selection instead. For other texts
        // the key code does not matter, because QLineEdit inserts the text of the event.
        SendKey(edit, text.empty() ? Qt::Key_Backspace : Qt::Key_unknown, text);
    };
}

Action Answer(TextView message, TextView button = L"确定") {
    return [=](QDialog& dialog) {
        const auto* box = qobject_cast<QMessageBox*>(&dialog);
        ASSERT_NE(box, nullptr) << CString(message);
        EXPECT_TRUE(FromQt(box->text()).Contains(message)) << FromQt(box->text());
        Click(button)(dialog);
    };
}

Action Pick(const CString& path) {
    return [path](QDialog& dialog) {
        ASSERT_NE(qobject_cast<QFileDialog*>(&dialog), nullptr);
        // fileNameEdit is the object name of the field in Qt's own file dialog; a native dialog
        // has no such child.
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText(ToQt(path));
        // accept() is virtual, so QFileDialog's own version with its checks runs, although the
        // call goes through QDialog.
        dialog.accept();
    };
}

class QtWindows : public testing::Test {
protected:
    QtWindows() {
        // The variables must be set before LoadQtWindows, which throws when it finds neither a
        // platform nor a display.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("XDG_CONFIG_HOME", folder_.Path().ToUtf8().c_str(), 1);  // The file dialog keeps a history.
        windows_ = LoadQtWindows();
        SetWindowSystem(windows_.get());
        host_.project().GetProjectInfo().Set(PrjInfo::Name, L"城东110kV变电站新建工程");
    }
    ~QtWindows() override {
        SetWindowSystem(nullptr);
        EXPECT_TRUE(actions_.empty()) << "a window closed early";
    }

    /// Performs the actions one by one as windows come to the front.
    void User(std::deque<Action> actions) {
        // Actions left over from the previous script are reported here, because the assignment
        // below would discard them unseen.
        EXPECT_TRUE(actions_.empty()) << "a window closed early";
        actions_ = std::move(actions);
        // The timer renews itself, so it is started once per fixture; a second chain would run
        // beside the first.
        if (!std::exchange(acting_, true)) ActSoon();
    }

    CString ExportPath(std::deque<Action> actions) {
        User(std::move(actions));
        CExportXjReportFilesDlg dialog(nullptr, host_.project());
        dialog.open();
        return dialog.GetExportPath();
    }

    test::TestHost host_;
    WorkingFolder folder_;

private:
    void ActSoon() {
        QTimer::singleShot(0, qApp, [this] {
            // First, because an action that opens a window returns only when that has closed.
            ActSoon();
            // This is the innermost modal window, so once 浏览... has opened the file dialog, the
            // next action goes there.
            auto* front = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // The queue stays as it is until a window appears.
            if (!front) return;
            if (actions_.empty()) {
                ADD_FAILURE() << "still open: " << FromQt(front->windowTitle());
                // Without this the window would wait for input forever and the test would hang
                // instead of failing.
                return front->reject();
            }
            // The action leaves the queue before it runs, because it may open a window whose own
            // actions are taken from the queue while this one is still executing.
            const Action action = std::move(actions_.front());
            actions_.pop_front();
            action(*front);
        });
    }

    std::unique_ptr<IWindowSystem> windows_;
    std::deque<Action> actions_;
    bool acting_ = false;
};

TEST_F(QtWindows, TheFolderDialogInsistsOnAFolderAndAName) {
    // The path without its trailing separator is what the user picks and what the expected result
    // is built from.
    const CString folder = folder_.Path().Left(folder_.Path().GetLength() - 1);
    // Typing into field 0 must have no effect, since the dialog still asks for a folder
    // afterwards. Cancelling the second 浏览... keeps the folder picked before, as the next
    // complaint is about the name.
    const CString path = ExportPath({
        Type(0, L"typed"),
        Type(1, L""),
        Click(L"确定"),
        Answer(L"请选择导出文件夹！"),  //
        Click(L"浏览..."),
        Pick(folder),
        Click(L"浏览..."),
        Click(L"取消"),  //
        Click(L"确定"),
        Answer(L"请填写文件夹名称！"),  //
        Type(1, L"一期"),
        Press(Qt::Key_Return),
    });
    // The result is joined with backslashes and ends in one, whatever separators the folder itself
    // contains.
    EXPECT_EQ(path, folder + L"\\一期\\");
}

TEST_F(QtWindows, LeavingTheFolderDialogGivesNoPath) {
    // A folder has been picked before each way out, so the empty path shows that the choice was
    // dropped.
    for (const Action& leave : {Click(L"取消"), Press(Qt::Key_Escape), Action(&QDialog::close)}) {
        EXPECT_EQ(ExportPath({Click(L"浏览..."), Pick(folder_.Path()), leave}), L"");
    }
}

// LEDGERBRIDGE_SCREENSHOT=docs/images/export-folder-dialog.png renews the picture.
TEST_F(QtWindows, TheFolderDialogFitsItsWindow) {
    const auto inspect = [](QDialog& dialog) {
        EXPECT_EQ(FromQt(dialog.windowTitle()), L"导出检测报告");
        EXPECT_EQ(dialog.size(), QSize(440, 235));
        for (const QWidget* widget : dialog.findChildren<QWidget*>()) {
            // A widget's geometry is in its parent's coordinates, hence the comparison with the
            // parent's own rectangle.
            EXPECT_TRUE(widget->parentWidget()->rect().contains(widget->geometry()));
        }
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            // The size hint is the width that the text needs; a narrower label would cut it off.
            EXPECT_GE(label->width(), label->sizeHint().width()) << FromQt(label->text());
        }
        if (const char* file = std::getenv("LEDGERBRIDGE_SCREENSHOT")) {
            EXPECT_TRUE(dialog.grab().save(file));
        }
    };
    ExportPath({inspect, Click(L"取消")});
}

TEST_F(QtWindows, OnlyTheYesButtonMeansYes) {
    // Escape presses neither button and must count as no.
    User({Answer(L"继续？", L"是"), Answer(L"继续？", L"否"), Press(Qt::Key_Escape)});
    EXPECT_TRUE(AskYesNo(L"继续？", L"提示"));
    EXPECT_FALSE(AskYesNo(L"继续？", L"提示"));
    EXPECT_FALSE(AskYesNo(L"继续？", L"提示"));
}

TEST_F(QtWindows, TheSaveDialogCompletesTheNameAndAsksBeforeReplacing) {
    // The name 10.5kV contains a dot, and ".5kV" must not pass for an extension: picking it has to
    // give 10.5kV.xlsx.
    const SaveFileRequest request{
        .title = L"导出结果",
        .defaultName = L"10.5kV",
        .defaultExtension = L"*.xlsx",
        .filters = {{L"Excel 2007 文件(*.xlsx)", L"*.xlsx"}, {L"Excel 2003 文件", L"*.xls"}}};
    const CString name = folder_.Path() + L"10.5kV";
    ASSERT_TRUE(WriteFileBytes(name + L".xlsx", "old"));
    const auto chooseOldFormat = [](QDialog& dialog) {
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        EXPECT_EQ(CFileToolkit::GetFileLogicName(FromQt(files.selectedFiles().value(0))), L"10.5kV.xlsx");
        files.selectNameFilter(ToQt(L"Excel 2003 文件(*.xls)"));
    };

    // After 否 the file dialog is still open, which is why the script needs 取消 to leave it.
    User({Pick(name), Answer(L"已存在", L"否"), Click(L"取消")});
    EXPECT_EQ(ChooseSaveFile(request), std::nullopt);
    User({Pick(name), Answer(L"已存在", L"是")});
    EXPECT_EQ(ChooseSaveFile(request), name + L".xlsx");
    // The chosen filter decides the extension. No 10.5kV.xls exists, so no question about
    // replacing is expected.
    User({chooseOldFormat, Pick(name)});
    EXPECT_EQ(ChooseSaveFile(request), name + L".xls");
}

TEST(LoadQtWindows, RefusesWithoutADisplayInsteadOfAborting) {
    // Earlier tests in the same process set QT_QPA_PLATFORM, so it has to be removed here too.
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) unsetenv(variable);
    EXPECT_THROW(LoadQtWindows(), CCoreException);
    // Naming a display is not enough. Qt ends the process when its platform plugin cannot connect,
    // so the loader has to find out beforehand and throw.
    setenv("DISPLAY", ":9731", 1);
    EXPECT_THROW(LoadQtWindows(), CCoreException);
}

}  // namespace
}  // namespace ledgerbridge::host

/*
 * Runs the text-mode replacement for windows against scripted input and reads back both the
 * answers and the printed text. The tests build a Terminal from preset options and, where a
 * terminal is wanted, the lines typed ahead. An option settles a question first, typed lines come
 * next, and with neither the answer is no or no path. The last test installs the object as the
 * current window system and lets a real dialog run on it.
 */
#include "host/ui/terminal_windows.h"

#include <gmock/gmock.h>

#include <sstream>

#include "platform/lattice/files.h"
#include "plugin/export/export_xj_report_files_dlg.h"
#include "support/test_host.h"

namespace ledgerbridge::host {
namespace {

using testing::HasSubstr;

/// The terminal's windows, with these lines typed ahead or without a terminal.
struct Terminal {
    // A null typed means there is no terminal, so windows gets no input stream. An empty string is
    // a different case: a terminal whose input has already ended.
    explicit Terminal(Answers answers, const char* typed = nullptr)
        : in(typed ? typed : ""), windows(std::move(answers), typed ? &in : nullptr, out) {}

    std::istringstream in;
    std::ostringstream out;
    // Declared last because it is built from a pointer to in and a reference to out, which must
    // both exist first.
    TerminalWindows windows;
};

const SaveFileRequest kRequest{.title = L"导出结果",
                               .defaultName = L"10.5kV/一期",
                               .defaultExtension = L"*.xlsx",
                               .filters = {{L"Excel", L"*.xlsx"}}};

TEST(TerminalWindows, AQuestionIsNoUnlessSomebodySaysYes) {
    const struct {
        std::optional<bool> option;
        const char* typed;
        bool expected;
    } cases[] = {{true, "n\n", true}, {false, "y\n", false}, {{}, " Y \n", true}, {{}, "是\n", true},
                 {{}, "\n", false},   {{}, "", false},       {{}, nullptr, false}};
    // The option wins over what is typed: yes = true with n typed still gives true. A bare line or
    // ended input counts as no.
    for (const auto& [option, typed, expected] : cases) {
        EXPECT_EQ(Terminal({.yes = option}, typed).windows.Ask(L"继续？", L"提示"), expected)
            << (typed ? typed : "no terminal");
    }
}

TEST(TerminalWindows, WithoutATerminalItNamesTheOptionThatWouldAnswer) {
    Terminal terminal({});
    terminal.windows.Ask(L"版本不同。\r\n继续？", L"确认导入");
    EXPECT_EQ(terminal.windows.ChooseSaveFile(kRequest), std::nullopt);
    EXPECT_THAT(terminal.out.str(), AllOf(HasSubstr("[确认导入] 版本不同。\n继续？\n"), HasSubstr("--yes"),
                                          HasSubstr("-o PATH")));
}

TEST(TerminalWindows, AFolderTakesTheDefaultNameAndAFileStaysAsNamed) {
    const WorkingFolder folder;
    const CString& root = folder.Path();
    const std::pair<CString, CString> cases[] = {
        {root.Left(root.GetLength() - 1), root + L"10.5kV_一期.xlsx"},
        {root + L"new/", root + L"new/10.5kV_一期.xlsx"},
        {root + L"mine.xls", root + L"mine.xls"},
        {root + L"mine", root + L"mine.xlsx"},
    };
    for (const auto& [option, target] : cases) {
        // The first option lacks its final separator and is still taken as a folder because it
        // exists. The folder new/ does not exist yet and is recognised by its separator.
        EXPECT_EQ(Terminal({.outputPath = option}).windows.ChooseSaveFile(kRequest), target);
    }
    EXPECT_TRUE(CFileToolkit::DirectoryExist(root + L"new"));
    EXPECT_EQ(Terminal({}, "\n").windows.ChooseSaveFile(kRequest), CString(L"10.5kV_一期.xlsx"));
}

TEST(TerminalWindows, AnExistingTargetNeedsConsent) {
    const WorkingFolder folder;
    const CString target = folder.Path() + kRequest.SuggestedName();
    ASSERT_TRUE(WriteFileBytes(target, "old"));

    // Naming the file itself is no consent to replace it.
    for (const CString& given : {target, folder.Path()}) {
        EXPECT_EQ(Terminal({.yes = true, .outputPath = given}).windows.ChooseSaveFile(kRequest), target);
        EXPECT_EQ(Terminal({.yes = false, .outputPath = given}).windows.ChooseSaveFile(kRequest),
                  std::nullopt);
        EXPECT_EQ(Terminal({.outputPath = given}).windows.ChooseSaveFile(kRequest), std::nullopt);
    }
    // The first line names the path and the second declines the replacement.
    const std::string typed = target.ToUtf8() + "\nn\n";
    EXPECT_EQ(Terminal({}, typed.c_str()).windows.ChooseSaveFile(kRequest), std::nullopt);
}

TEST(TerminalWindows, DrivesADialogToItsEnd) {
    const struct {
        TextView project;
        TextView option;
        const char* typed;
        TextView path;
        const char* shown;
    } cases[] = {
        {L"甲工程", L"out", nullptr, L"out\\甲工程\\", ""},
        {L"甲工程", L"out", "not read\n", L"out\\甲工程\\", ""},
        {L"甲工程", L"", "here\n\n", L"here\\甲工程\\", "文件夹名称：[甲工程]"},
        {L"甲工程", L"", "here\n..\n\n乙\n", L"here\\乙\\", "请填写文件夹名称！"},
        {L"甲工程", L"", nullptr, L"", "-o PATH"},
        {L"", L"out", nullptr, L"", "请填写文件夹名称！"},
        {L"", L"out", "", L"", "请填写文件夹名称！"},
    };
    test::TestHost host;
    for (const auto& [project, option, typed, path, shown] : cases) {
        host.project().GetProjectInfo().Set(PrjInfo::Name, project);
        Terminal terminal({.outputPath = option}, typed);
        // The pointer is global state and terminal dies with this pass of the loop, so it is set
        // before the dialog opens and cleared before the pass ends.
        SetWindowSystem(&terminal.windows);
        CExportXjReportFilesDlg dialog(nullptr, host.project());
        dialog.open();
        SetWindowSystem(nullptr);

        EXPECT_EQ(dialog.GetExportPath(), CString(path)) << terminal.out.str();
        EXPECT_THAT(terminal.out.str(), HasSubstr(shown));
    }
}

}  // namespace
}  // namespace ledgerbridge::host

/*
 * Drives the export folder dialog through its buttons and its text field and checks the path it
 * returns. The hook onDialog is set before open and acts as the user while the dialog is shown: it
 * browses to a folder, confirms and sees whether the dialog closed.
 */
#include "plugin/export/export_xj_report_files_dlg.h"

#include <gmock/gmock.h>

#include "support/test_host.h"

namespace ledgerbridge {
namespace {

TEST(ExportFolderDialog, AcceptsOnlyANameThatStaysInsideTheFolder) {
    const std::pair<TextView, CString> cases[] = {
        {L"10.5kV 一期", L"/out/\\10.5kV 一期\\"},
        {L"..甲", L"/out/\\..甲\\"},
        {L"", L""},
        {L".", L""},
        {L"..", L""},
        {L"../甲", L""},
        {L"甲\\乙", L""},
    };
    test::TestHost host;
    host.windows.folder = L"/out/";
    for (const auto& entry : cases) {
        const bool refused = entry.second.IsEmpty();
        host.windows.messages.clear();
        host.windows.onDialog = [&](AppShell& shell) {
            shell.findButton(L"浏览...")->click();
            // The name field is the last text in the dialog, so a field added after it would break
            // this lookup.
            shell.findAll<Text>().back()->setText(entry.first);
            shell.findButton(L"确定")->click();
            EXPECT_EQ(shell.isClosed(), !refused);
        };
        CExportXjReportFilesDlg dialog(nullptr, host.project());
        dialog.open();

        EXPECT_EQ(dialog.GetExportPath(), entry.second);
        EXPECT_EQ(Join(host.windows.messages, L""), refused ? L"请填写文件夹名称！" : L"");
    }
    EXPECT_THAT(host.windows.captions, testing::Each(L"提示"));
}

TEST(ExportFolderDialog, OffersTheProjectNameAsAFolderName) {
    // The proposal is cleaned beforehand: the slash becomes an underscore and ".." becomes "_".
    // Without a project name nothing is proposed, and confirming is refused.
    const std::pair<TextView, CString> cases[] = {
        {L"松岭220kV/110kV变电站扩建工程", L"/out/\\松岭220kV_110kV变电站扩建工程\\"},
        {L"..", L"/out/\\_\\"},
        {L"", L""},
    };
    test::TestHost host;
    host.windows.folder = L"/out/";
    for (const auto& [projectName, path] : cases) {
        host.info().Set(PrjInfo::Name, projectName);
        host.windows.messages.clear();
        host.windows.onDialog = [&](AppShell& shell) {
            shell.findButton(L"浏览...")->click();
            shell.findButton(L"确定")->click();
            // A refusal leaves the dialog open, and cancelling it then must leave the path empty.
            if (!shell.isClosed()) shell.findButton(L"取消")->click();
        };
        CExportXjReportFilesDlg dialog(nullptr, host.project());
        dialog.open();

        EXPECT_EQ(dialog.GetExportPath(), path);
        EXPECT_EQ(Join(host.windows.messages, L""), path.IsEmpty() ? L"请填写文件夹名称！" : L"");
    }
}

}  // namespace
}  // namespace ledgerbridge

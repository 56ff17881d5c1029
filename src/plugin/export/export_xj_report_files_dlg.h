#pragma once

#include "platform/corvane/ui/dialog.h"

namespace ledgerbridge {

class IProject;

/// Asks for a folder and for the name of a new folder in it, which is to hold a tender's detect reports.
/// Its caller keeps it on the stack, calls `open` and then reads `GetExportPath`.
class CExportXjReportFilesDlg final : public SWTDialog, public SelectionListener {
public:
    /// `parentShell` may be null. The project is borrowed.
    CExportXjReportFilesDlg(share_ptr<AppShell> parentShell, IProject& project);

    /// The new folder, with a trailing separator and not yet created; empty when the user cancelled.
    const CString& GetExportPath() const { return exportPath_; }

    void widgetSelected(const SelectionEvent& event) override;
    void widgetDefaultSelected(const SelectionEvent&) override {}

private:
    share_ptr<Control> createContents(share_ptr<Composite> parent) override;
    WindowSize getInitialSize() override { return {.width = 440, .height = 235}; }

    share_ptr<Composite> CreateFields(Composite& parent);
    share_ptr<Composite> CreateButtonBar(Composite& parent);
    share_ptr<Button> CreateButton(Composite& parent, TextView text);

    void Browse();
    void Confirm();

    share_ptr<Button> okButton_;
    share_ptr<Button> cancelButton_;
    share_ptr<Button> browseButton_;
    share_ptr<Text> nameText_;
    share_ptr<Text> folderText_;
    CString exportPath_;
    IProject& project_;
};

}  // namespace ledgerbridge

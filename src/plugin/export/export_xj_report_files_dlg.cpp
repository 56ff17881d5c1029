/*
 * Lets the user pick a parent folder and name a new one in it. createContents builds the banner,
 * the fields and the button bar and keeps the controls that are read later as members. All three
 * buttons report to widgetSelected, which tells them apart by pointer and passes on to Browse or
 * Confirm, or cancels. The result travels through `exportPath_`, which is set before the dialog
 * closes and read by the caller afterwards.
 */
#include "plugin/export/export_xj_report_files_dlg.h"

#include <utility>

#include "platform/basewerk/project.h"
#include "platform/corvane/ui/window_system.h"
#include "platform/corvane/workbench.h"
#include "platform/lattice/files.h"
#include "platform/lattice/format.h"

namespace ledgerbridge {

namespace {

constexpr TextView kTitle = L"导出检测报告";
constexpr TextView kMessageCaption = L"提示";
constexpr int kFieldWidth = 220;
constexpr int kFieldHeight = 18;

/// Stands in for a listener that a button must not own.
class CSelectionListenerAgent final : public SelectionListener {
public:
    explicit CSelectionListenerAgent(SelectionListener& handler) : handler_(handler) {}

    void widgetSelected(const SelectionEvent& event) override { handler_.widgetSelected(event); }
    void widgetDefaultSelected(const SelectionEvent& event) override {
        handler_.widgetDefaultSelected(event);
    }

private:
    // Borrowed: the dialog behind it must outlive every button that holds an agent.
    SelectionListener& handler_;
};

/// Whether the name is that of one folder directly inside the chosen one.
bool IsFolderName(const CString& name) {
    // "." and ".." would name the chosen folder itself or its parent, and a separator as in "a/b"
    // would reach more than one level down.
    return !name.IsEmpty() && name != L"." && name != L".." && !name.Contains(L"/") && !name.Contains(L"\\");
}

share_ptr<ImageTitle> CreateBanner(Composite& parent) {
    auto banner = parent.create<ImageTitle>(SWT::NONE);
    banner->setImage(WorkbenchPlugin::getImageDescriptor(L"Image\\info.png").createImage());
    banner->setText(kTitle);
    banner->setDescription(L"请选择导出文件夹，并填写导出后的文件夹名称。");
    banner->setBackground({255, 255, 255});
    return banner;
}

}  // namespace

CExportXjReportFilesDlg::CExportXjReportFilesDlg(share_ptr<AppShell> parentShell, IProject& project)
    : SWTDialog(std::move(parentShell)), project_(project) {}

share_ptr<Control> CExportXjReportFilesDlg::createContents(share_ptr<Composite> parent) {
    getShell()->setText(kTitle);
    TrimLayout layout;
    layout.addTrim(*CreateBanner(*parent), SWT::TOP);
    layout.setCenterControl(*CreateFields(*parent));
    layout.addTrim(*CreateButtonBar(*parent), SWT::BOTTOM);
    parent->setLayout(layout);
    // Has to follow CreateButtonBar, which sets `okButton_`; before that the pointer dereferenced
    // here is null.
    getShell()->setDefaultButton(*okButton_);
    return parent;
}

share_ptr<Composite> CExportXjReportFilesDlg::CreateFields(Composite& parent) {
    auto fields = parent.create<Composite>(SWT::FLAT);
    // Three columns hold label, text and browse button in the first row; in the second the name
    // field spans two, as it has no button.
    fields->setLayout(GridLayout{.numColumns = 3,
                                 .marginLeft = 10,
                                 .marginTop = 10,
                                 .marginRight = 10,
                                 .horizontalSpacing = 10,
                                 .verticalSpacing = 8});

    fields->create<Label>(SWT::LEFT)->setText(L"选择文件夹：");
    // Read-only, so the text can only come from Browse, and Confirm need only check that it is not
    // empty.
    folderText_ = fields->create<Text>(SWT::LEFT | SWT::BORDER | SWT::READ_ONLY);
    folderText_->setLayoutData({.horizontalAlignment = GridData::HORIZONTAL_ALIGN_FILL,
                                .widthHint = kFieldWidth,
                                .heightHint = kFieldHeight});
    browseButton_ = CreateButton(*fields, L"浏览...");

    fields->create<Label>(SWT::LEFT)->setText(L"文件夹名称：");
    nameText_ = fields->create<Text>(SWT::LEFT | SWT::BORDER);
    nameText_->setLayoutData({.widthHint = kFieldWidth,
                              .heightHint = kFieldHeight,
                              .horizontalSpan = 2,
                              .grabExcessHorizontalSpace = true});
    // A project name may hold a separator, as in "220kV/110kV", which no folder name can.
    const CString projectName = project_.GetProjectInfo().Get(PrjInfo::Name);
    // An empty project name bypasses `SafeFileName`, so the field surely starts blank and Confirm
    // asks for a name.
    nameText_->setText(projectName.IsEmpty() ? projectName : SafeFileName(projectName));

    fields->create<Label>(SWT::SEPARATOR | SWT::HORIZONTAL)
        ->setLayoutData({.horizontalAlignment = GridData::HORIZONTAL_ALIGN_FILL, .horizontalSpan = 5});
    return fields;
}

share_ptr<Composite> CExportXjReportFilesDlg::CreateButtonBar(Composite& parent) {
    auto bar = parent.create<Composite>(SWT::FLAT);
    // The wide margin pushes the two buttons to the right.
    bar->setLayout(
        GridLayout{.numColumns = 2, .marginWidth = 250, .marginHeight = 15, .verticalSpacing = 10});
    okButton_ = CreateButton(*bar, L"确定");
    cancelButton_ = CreateButton(*bar, L"取消");
    return bar;
}

share_ptr<Button> CExportXjReportFilesDlg::CreateButton(Composite& parent, TextView text) {
    auto button = parent.create<Button>(SWT::NONE);
    button->setText(text);
    button->setLayoutData(
        {.horizontalAlignment = GridData::HORIZONTAL_ALIGN_END, .widthHint = 80, .heightHint = 26});
    // The button shares ownership of its listener. Handing it the dialog itself would have it
    // delete an object that lives on the caller's stack, so it gets a small agent instead.
    button->addSelectionListener(make_share<CSelectionListenerAgent>(*this));
    return button;
}

// The controls are compared by address, so a new button made with CreateButton does nothing until
// it has a branch here.
void CExportXjReportFilesDlg::widgetSelected(const SelectionEvent& event) {
    if (event.widget == browseButton_.get()) {
        Browse();
    } else if (event.widget == cancelButton_.get()) {
        // Matters when the same dialog is opened again: without it, cancelling would leave the
        // path confirmed the time before.
        exportPath_.Clear();
        close();
    } else if (event.widget == okButton_.get()) {
        Confirm();
    }
}

void CExportXjReportFilesDlg::Browse() {
    // Cancelling the folder dialog keeps the folder chosen earlier.
    if (const auto folder = BrowseForFolder(L"从下面选文件夹目录:")) folderText_->setText(*folder);
}

// A failed check shows its message and leaves the dialog open with the input intact. The name is
// checked here although it was cleaned when the field was filled, because the user can edit it.
void CExportXjReportFilesDlg::Confirm() {
    if (folderText_->getText().IsEmpty()) {
        ShowMessage(L"请选择导出文件夹！", kMessageCaption);
    } else if (!IsFolderName(nameText_->getText())) {
        ShowMessage(L"请填写文件夹名称！", kMessageCaption);
    } else {
        // The folder "D:\out" and the name "A" give "D:\out\A\". The path must be stored before
        // `close`, since the caller reads it once `open` has returned.
        exportPath_ = Format(L"{}\\{}\\", folderText_->getText(), nameText_->getText());
        close();
    }
}

}  // namespace ledgerbridge

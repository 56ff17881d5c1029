#include "host/ui/qt/shell_view.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "host/ui/qt/qt_text.h"
#include "platform/lattice/files.h"

namespace ledgerbridge::host {

namespace {

constexpr int kBannerMargin = 12;
constexpr int kBannerImageSize = 40;
/// What a field's border adds to the size of its content.
constexpr int kBorderTrim = 6;

QLabel* NewLabel(TextView text) {
    auto* label = new QLabel(ToQt(text));
    label->setTextFormat(Qt::PlainText);
    return label;
}

QWidget* DrawSeparator() {
    auto* line = new QFrame;
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    return line;
}

/// This host's pictures are those of the desktop's style.
QIcon IconOf(const Image& image) {
    if (CFileToolkit::GetFileBaseName(image.path) != L"info") return {};
    return QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
}

QWidget* DrawBanner(const ImageTitle& banner) {
    auto* pane = new QWidget;
    const RGB background = banner.getBackground();
    // A palette made from the background also picks a text colour that can be read on it.
    const QPalette derived(QColor(background.red, background.green, background.blue));
    QPalette palette;
    palette.setColor(QPalette::Window, derived.color(QPalette::Window));
    palette.setColor(QPalette::WindowText, derived.color(QPalette::WindowText));
    pane->setPalette(palette);
    pane->setAutoFillBackground(true);

    QLabel* title = NewLabel(banner.getText());
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* picture = new QLabel;
    picture->setPixmap(IconOf(banner.getImage()).pixmap(kBannerImageSize));

    auto* layout = new QGridLayout(pane);
    layout->setContentsMargins(kBannerMargin, kBannerMargin, kBannerMargin, kBannerMargin);
    layout->addWidget(title, 0, 0);
    layout->addWidget(NewLabel(banner.getDescription()), 1, 0);
    layout->addWidget(picture, 0, 1, 2, 1);
    layout->setColumnStretch(0, 1);
    return pane;
}

void ApplySizeHints(const Control& control, QWidget& widget) {
    const GridData& data = control.getLayoutData();
    const int trim = control.hasStyle(SWT::BORDER) ? kBorderTrim : 0;
    if (data.widthHint != GridData::kNoHint) {
        widget.setMinimumWidth(data.widthHint + trim);
        if (data.horizontalAlignment != GridData::HORIZONTAL_ALIGN_FILL) {
            widget.setMaximumWidth(data.widthHint + trim);
        }
    }
    if (data.heightHint != GridData::kNoHint) widget.setFixedHeight(data.heightHint + trim);
}

Qt::Alignment AlignmentOf(const GridData& data) {
    if (data.horizontalAlignment == GridData::HORIZONTAL_ALIGN_FILL) return Qt::AlignVCenter;
    return Qt::AlignVCenter |
           (data.horizontalAlignment == GridData::BEGINNING ? Qt::AlignLeft : Qt::AlignRight);
}

}  // namespace

ShellView::ShellView(AppShell& shell) : QDialog(QApplication::activeWindow()), shell_(shell) {
    setWindowTitle(ToQt(shell.getText()));
    Arrange(shell, *this);
    resize(shell.getSize().width, shell.getSize().height);
}

QWidget* ShellView::Draw(Control& control) {
    if (auto* text = dynamic_cast<Text*>(&control)) return DrawField(*text);
    if (auto* button = dynamic_cast<Button*>(&control)) return DrawButton(*button);
    if (const auto* banner = dynamic_cast<ImageTitle*>(&control)) return DrawBanner(*banner);
    if (const auto* composite = dynamic_cast<Composite*>(&control)) {
        auto* pane = new QWidget;
        Arrange(*composite, *pane);
        return pane;
    }
    return control.hasStyle(SWT::SEPARATOR) ? DrawSeparator() : NewLabel(control.getText());
}

QWidget* ShellView::DrawField(Text& text) {
    auto* edit = new QLineEdit(ToQt(text.getText()));
    edit->setFrame(text.hasStyle(SWT::BORDER));
    edit->setReadOnly(!text.getEditable());
    if (!text.getEditable()) edit->setFocusPolicy(Qt::ClickFocus);
    connect(edit, &QLineEdit::textChanged, this,
            [&text](const QString& typed) { text.setText(FromQt(typed)); });
    fields_.emplace_back(&text, edit);
    return edit;
}

QWidget* ShellView::DrawButton(Button& button) {
    auto* push = new QPushButton(ToQt(button.getText()), this);
    push->setDefault(&button == shell_.getDefaultButton());
    connect(push, &QPushButton::clicked, this, [this, &button] {
        button.click();
        Refresh();
    });
    return push;
}

void ShellView::Arrange(const Composite& composite, QWidget& pane) {
    if (const auto* trim = std::get_if<TrimLayout>(&composite.getLayout())) {
        ArrangeTrim(*trim, pane);
    } else {
        ArrangeGrid(composite, std::get<GridLayout>(composite.getLayout()), pane);
    }
}

void ShellView::ArrangeTrim(const TrimLayout& trim, QWidget& pane) {
    auto* layout = new QVBoxLayout(&pane);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    for (Control* strip : trim.getTrim(SWT::TOP)) layout->addWidget(Draw(*strip));
    if (Control* center = trim.getCenterControl()) layout->addWidget(Draw(*center), 1);
    for (Control* strip : trim.getTrim(SWT::BOTTOM)) layout->addWidget(Draw(*strip));
}

void ShellView::ArrangeGrid(const Composite& composite, const GridLayout& grid, QWidget& pane) {
    auto* layout = new QGridLayout(&pane);
    // The margin width is not kept free on the right: dialogs use a large one to push controls over there.
    layout->setContentsMargins(grid.marginWidth + grid.marginLeft, grid.marginHeight + grid.marginTop,
                               grid.marginRight, grid.marginHeight);
    layout->setHorizontalSpacing(grid.horizontalSpacing);
    layout->setVerticalSpacing(grid.verticalSpacing);

    bool grabbed = false;
    int cell = 0;
    for (const auto& child : composite.getChildren()) {
        const GridData& data = child->getLayoutData();
        const int column = cell % grid.numColumns;
        const int span = std::min(data.horizontalSpan, grid.numColumns - column);
        QWidget* widget = Draw(*child);
        ApplySizeHints(*child, *widget);
        layout->addWidget(widget, cell / grid.numColumns, column, 1, span, AlignmentOf(data));
        if (data.grabExcessHorizontalSpace) {
            layout->setColumnStretch(column + span - 1, 1);
            grabbed = true;
        }
        cell += span;
    }
    if (!grabbed) layout->setColumnStretch(grid.numColumns, 1);
}

void ShellView::Refresh() {
    for (const auto& [text, edit] : fields_) {
        if (const QString wanted = ToQt(text->getText()); edit->text() != wanted) edit->setText(wanted);
    }
    if (shell_.isClosed()) accept();
}

}  // namespace ledgerbridge::host

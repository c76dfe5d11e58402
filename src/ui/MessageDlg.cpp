/*
 * Shows a message in a read-only edit above up to three buttons. AddText collects the lines
 * beforehand, while SetMode and SetDefaultButton choose the buttons. Showing the dialog runs
 * FormActivate, which places it, fills the edit, fits the size to the text and focuses the default
 * button. Each button closes the dialog through done with its own result.
 */
#include "ui/MessageDlg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace chordmill {

namespace {

// The size of the design; a long text (a list of blocks) widens and lengthens the dialog up to
// two thirds of the screen.
const QSize kDesignSize(494, 215);

// The parent owns the button and deletes it, so callers just keep the pointer.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        QStyle::StandardPixmap icon) {
    auto* button = new QPushButton(parent->style()->standardIcon(icon), caption, parent);
    button->setObjectName(name);
    button->setMinimumSize(80, 25);
    QFont font = button->font();
    font.setPixelSize(16);
    button->setFont(font);
    return button;
}

}  // namespace

TMessageDlg_Form::TMessageDlg_Form(QWidget* owner)
    : QDialog(owner),
      reditMsg(new QTextEdit(this)),
      bbtnOK(MakeButton(this, "bbtnOK", "OK", QStyle::SP_DialogOkButton)),
      bbtnCancel(MakeButton(this, "bbtnCancel", "Cancel", QStyle::SP_DialogCancelButton)),
      bbtnAbort(MakeButton(this, "bbtnAbort", "Abort", QStyle::SP_BrowserStop)),
      defaultButton_(bbtnOK) {
    setObjectName("MessageDlg_Form");
    setWindowTitle("Message");
    resize(kDesignSize);

    reditMsg->setObjectName("reditMsg");
    reditMsg->setReadOnly(true);
    reditMsg->setAcceptRichText(false);
    QFont font = reditMsg->font();
    font.setPixelSize(16);
    reditMsg->setFont(font);

    bbtnOK->setDefault(true);
    connect(bbtnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(bbtnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(bbtnAbort, &QPushButton::clicked, this, [this] { done(mrAbort); });

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 0, 0, 0);
    buttons->setSpacing(10);
    buttons->addWidget(bbtnOK);
    buttons->addWidget(bbtnCancel);
    buttons->addWidget(bbtnAbort);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 12);
    layout->addWidget(reditMsg, 1);
    layout->addLayout(buttons);
}

void TMessageDlg_Form::SetOkCaption(const QString& caption) {
    bbtnOK->setText(caption);
}

void TMessageDlg_Form::SetDefaultButton(ModalResult result) {
    // A result other than mrCancel or mrAbort selects OK. The choice is kept because FormActivate
    // gives that button the focus at each showing.
    defaultButton_ = result == mrCancel ? bbtnCancel : result == mrAbort ? bbtnAbort : bbtnOK;
    for (QPushButton* button : {bbtnOK, bbtnCancel, bbtnAbort}) {
        button->setDefault(button == defaultButton_);
    }
}

void TMessageDlg_Form::SetMode(DialogButtons mode) {
    const bool abort = mode == DialogButtons::OkCancelAbort;
    // Each flag builds on the one before: Abort brings Cancel with it, and Cancel brings OK.
    // OkCancelAbort thus shows all three buttons.
    const bool cancel = abort || mode == DialogButtons::OkCancel;
    bbtnOK->setVisible(cancel || mode == DialogButtons::Ok);
    bbtnCancel->setVisible(cancel);
    bbtnAbort->setVisible(abort);
}

void TMessageDlg_Form::AddText(std::string_view text) {
    // Copies the bytes, read as UTF-8, so the caller's text may go away before the dialog is
    // shown.
    lines_.append(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void TMessageDlg_Form::FormActivate() {
    move(OwnerLeft + 50, OwnerTop + 50);
    // Filled afresh, so showing the dialog again never repeats the text.
    reditMsg->setPlainText(lines_.join('\n').replace("\r\n", "\n"));
    // Measures the text in the edit, so it has to follow the filling.
    FitToText();
    defaultButton_->setFocus();
}

void TMessageDlg_Form::FitToText() {
    // Room around the text: the layout's margins, the frame and the scroll bar.
    const int frame = 2 * reditMsg->frameWidth();
    const int aroundWidth =
        width() - reditMsg->width() + frame + reditMsg->verticalScrollBar()->sizeHint().width();
    const int aroundHeight = height() - reditMsg->height() + frame;
    const QSize largest = screen()->availableSize() * 2 / 3;

    QTextDocument& document = *reditMsg->document();
    const QFontMetrics metrics(reditMsg->font());
    int longest = 0;
    for (const QString& line : reditMsg->toPlainText().split('\n')) {
        longest = std::max(longest, metrics.horizontalAdvance(line));
    }
    // The document keeps a margin on both sides; rounding up keeps the longest line from wrapping
    // for want of part of a pixel.
    const int textWidth = longest + static_cast<int>(std::ceil(2 * document.documentMargin()));
    // The inner max keeps the upper bound from falling below the lower, which clamp forbids: on a
    // screen 720 wide two thirds are 480, less than the design's 494, so 494 is used for both.
    const int wide = std::clamp(textWidth + aroundWidth, kDesignSize.width(),
                                std::max(kDesignSize.width(), largest.width()));
    // The height depends on where lines wrap, so the width is fixed before the document is asked
    // for its size.
    document.setTextWidth(wide - aroundWidth);
    const int high =
        std::clamp(static_cast<int>(std::ceil(document.size().height())) + aroundHeight,
                   kDesignSize.height(), std::max(kDesignSize.height(), largest.height()));
    resize(wide, high);
}

void TMessageDlg_Form::reject() {
    // Escape and closing the window arrive here, so they give the same result as the Cancel
    // button, even in a mode that hides it.
    done(mrCancel);
}

void TMessageDlg_Form::showEvent(QShowEvent* event) {
    // Runs before the base class because QDialog::showEvent chooses a position itself for a dialog
    // that hasn't been moved yet.
    FormActivate();
    QDialog::showEvent(event);
}

}  // namespace chordmill

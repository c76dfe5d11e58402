#include "ui/MessageDlg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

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
      bbtnAbort(MakeButton(this, "bbtnAbort", "Abort", QStyle::SP_BrowserStop)) {
    setObjectName("MessageDlg_Form");
    setWindowTitle("Message");
    resize(494, 215);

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

void TMessageDlg_Form::SetMode(int mode) {
    bbtnOK->hide();
    bbtnCancel->hide();
    bbtnAbort->hide();
    if (mode >= 1 && mode <= 3) {
        bbtnOK->show();
    }
    if (mode >= 2 && mode <= 3) {
        bbtnCancel->show();
    }
    if (mode == 3) {
        bbtnAbort->show();
    }
}

void TMessageDlg_Form::AddText(std::string_view text) {
    lines_.append(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void TMessageDlg_Form::FormActivate() {
    move(OwnerLeft + 50, OwnerTop + 50);
    // Filled afresh, so showing the dialog again never repeats the text.
    reditMsg->setPlainText(lines_.join('\n').replace("\r\n", "\n"));
}

void TMessageDlg_Form::reject() {
    done(mrCancel);
}

void TMessageDlg_Form::showEvent(QShowEvent* event) {
    FormActivate();
    QDialog::showEvent(event);
}

/*
 * Builds a modal information box from code: labels, two pictures, a read-only memo and an OK
 * button inside one framed panel. The constructor makes the widgets, connects them and then
 * arranges them in nested layouts. Both pictures lead to the same handlers, which open the help
 * page and change the pointer. The owner's position has to be stored in OwnerLeft and OwnerTop
 * before the box is shown, because showEvent places the box from them.
 */
#include "ui/ABOUT.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/ArcPicture.h"
#include "ui/ClickableLabel.h"
#include "ui/MessageDlg.h"
#include "ui/Shell.h"

namespace chordmill {

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setContentsMargins(4, 4, 4, 4);
    return label;
}

// Works on a copy of the label's font and sets it back, so the family stays as it was and other
// labels are not touched.
void MakeBoldItalic(QLabel* label, int pixelSize) {
    QFont font = label->font();
    font.setBold(true);
    font.setItalic(true);
    font.setPixelSize(pixelSize);
    label->setFont(font);
}

ClickableLabel* MakePicture(QWidget* parent, const char* name, QSize size) {
    auto* picture = new ClickableLabel(parent);
    picture->setObjectName(name);
    picture->setPixmap(DrawArcIntoChords(size));
    picture->setFixedSize(size);
    picture->setToolTip(TAboutBox::tr("Open the help page"));
    return picture;
}

QString MemoText() {
    return "Overview:\n" +
           TAboutBox::tr(
               "Chordmill converts circular interpolation (G02/G03) into linear "
               "interpolation (G01) in G-code, keeping every chord within the tolerance "
               "you set.") +
           "\n\n\n\n" + TAboutBox::tr("Revision history:") +
           "\n\u3000\u3000Ver1.4\u30002026-12-15 Release";
}

}  // namespace

TAboutBox::TAboutBox(QWidget* owner) : QDialog(owner) {
    setObjectName("AboutBox");
    setWindowTitle("Product Information");
    resize(426, 505);

    auto* Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);

    QLabel* ProductName = MakeLabel(Panel1, "ProductName", "Product Name: ");
    QLabel* Label1 = MakeLabel(Panel1, "Label1", "Chordmill");
    MakeBoldItalic(Label1, 16);
    QLabel* Version = MakeLabel(Panel1, "Version", "Version");
    QLabel* Label2 = MakeLabel(Panel1, "Label2", "Ver 1.4");
    MakeBoldItalic(Label2, 17);
    QLabel* Notice = MakeLabel(Panel1, "Notice", tr("Arcs into chords for milling"));
    QLabel* Label3 = MakeLabel(Panel1, "Label3", tr("Help: %1").arg("chordmill-help.html"));
    Image1 = MakePicture(Panel1, "Image1", QSize(256, 256));
    Image2 = MakePicture(Panel1, "Image2", QSize(52, 55));

    Memo = new QPlainTextEdit(MemoText(), Panel1);
    Memo->setObjectName("Memo");
    Memo->setReadOnly(true);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setMinimumHeight(150);

    OKButton = new QPushButton("OK", Panel1);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    OKButton->setMinimumSize(135, 55);

    // done ends exec with mrOk as its answer, so the caller sees the same code as from the message
    // boxes.
    connect(OKButton, &QPushButton::clicked, this, [this] { done(mrOk); });
    for (ClickableLabel* picture : {Image1, Image2}) {
        connect(picture, &ClickableLabel::clicked, this, &TAboutBox::Image2Click);
        // The clicked signal is shared, but entered does not say which picture it came from, so
        // the lambda keeps its own copy of the pointer.
        connect(picture, &ClickableLabel::entered, this,
                [this, picture] { Image2MouseEnter(picture); });
    }

    auto* name = new QVBoxLayout;
    name->addWidget(ProductName);
    name->addWidget(Label1);
    // Replaces the even margin from MakeLabel: 60 pixels on the left indent the name under its
    // caption.
    Label1->setContentsMargins(60, 4, 4, 4);

    auto* side = new QVBoxLayout;
    side->addWidget(Version);
    side->addWidget(Label2);
    side->addWidget(Image2, 0, Qt::AlignHCenter);
    side->addStretch();
    side->addWidget(Notice);
    side->addWidget(Label3);
    side->addWidget(OKButton, 0, Qt::AlignHCenter);

    auto* middle = new QHBoxLayout;
    middle->addWidget(Image1, 0, Qt::AlignTop);
    middle->addLayout(side);

    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(8, 4, 8, 8);
    panelLayout->addLayout(name);
    panelLayout->addLayout(middle);
    // The stretch of 1 gives spare height to the memo when the box is enlarged; the rows above
    // have none.
    panelLayout->addWidget(Memo, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(Panel1);
}

void TAboutBox::FormActivate() {
    // An owner at (200, 100) puts the box at (250, 150). Without values from the caller both
    // fields are 0 and the box lands at (50, 50).
    move(OwnerLeft + 50, OwnerTop + 50);
}

void TAboutBox::Image2Click() {
    OpenOrExplain(HelpPageUrl(), tr("the help page"));
}

void TAboutBox::Image2MouseEnter(ClickableLabel* picture) {
    picture->setCursor(Qt::PointingHandCursor);
}

void TAboutBox::showEvent(QShowEvent* event) {
    // QDialog's own handler centres a dialog that has not been moved yet, so the move has to come
    // first.
    FormActivate();
    QDialog::showEvent(event);
}

}  // namespace chordmill

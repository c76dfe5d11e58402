#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace chordmill {

class ClickableLabel;

// The information box: name, version, an overview and pictures that open the help page.
class TAboutBox : public QDialog {
    Q_OBJECT

  public:
    explicit TAboutBox(QWidget* owner);

    // Places the box beside its owner rather than in the middle of the screen.
    void FormActivate();
    // A click on either picture opens the help page.
    void Image2Click();
    // The entered picture shows that it can be clicked.
    void Image2MouseEnter(ClickableLabel* picture);

    int OwnerTop = 0;
    int OwnerLeft = 0;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    ClickableLabel* Image1;
    ClickableLabel* Image2;
    QPlainTextEdit* Memo;
    QPushButton* OKButton;
};

}  // namespace chordmill

#pragma once

#include <QLabel>

namespace chordmill {

// A label that reports clicks and the mouse entering it, for the panels and pictures
// that open the help page.
class ClickableLabel : public QLabel {
    Q_OBJECT

  public:
    using QLabel::QLabel;

  signals:
    void clicked();
    void entered();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
};

}  // namespace chordmill

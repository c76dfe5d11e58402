#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include "platform/Progress.h"

class QLineEdit;

namespace chordmill {

// Shows a reading's progress in a line edit. The reader reports every line, so the edit
// is repainted at most every few milliseconds; the last text always reaches it. Set the
// edit's text only through this adapter, or a late update may bring an old text back.
class TEditProgress : public ProgressControl {
  public:
    explicit TEditProgress(QLineEdit& edit);

    String GetText() const override { return text_; }
    void SetText(const String& text) override;
    Color GetColor() const override;
    void SetColor(Color color) override;
    void Clear();  // empties the edit at once
    void Flush();  // shows a text still waiting for its turn at once

  private:
    void ShowText();

    QLineEdit& edit_;
    String text_;
    QElapsedTimer sinceShown_;
    QTimer pendingText_;
};

}  // namespace chordmill

#pragma once

#include <QDialog>
#include <QStringList>
#include <string_view>

class QPushButton;
class QTextEdit;

namespace chordmill {

// Modal results of the program's dialogs.
enum ModalResult { mrOk = 1, mrCancel = 2, mrAbort = 3 };

// The buttons a dialog shows; the numbers are the dialog's modes. Any other number shows none.
enum class DialogButtons { None = 0, Ok = 1, OkCancel = 2, OkCancelAbort = 3 };

// The program's own message box: a text area and up to three buttons. The caller sets
// OwnerTop/OwnerLeft, picks the buttons with SetMode, adds the text and shows it modally;
// the result is mrOk, mrCancel (also when closed by the window button) or mrAbort.
class TMessageDlg_Form : public QDialog {
    Q_OBJECT

  public:
    explicit TMessageDlg_Form(QWidget* owner);

    void SetMode(DialogButtons mode);
    // For a question whose answer is an action: the OK button then says it ("Replace").
    void SetOkCaption(const QString& caption);
    // The button that Enter presses, and that has the focus when the dialog shows: OK unless
    // set otherwise (Cancel for a question whose OK would destroy something).
    void SetDefaultButton(ModalResult result);
    // One entry of the text; "\r\n" inside it starts a new line.
    void AddText(std::string_view text);

    // Places the dialog beside its owner and shows the text.
    void FormActivate();

    int OwnerTop = 0;
    int OwnerLeft = 0;

    // Closing with the window button or Escape answers like Cancel.
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FitToText();

    QTextEdit* reditMsg;
    QPushButton* bbtnOK;
    QPushButton* bbtnCancel;
    QPushButton* bbtnAbort;
    QPushButton* defaultButton_;
    QStringList lines_;
};

}  // namespace chordmill

#include <QApplication>
#include <QMessageBox>
#include <QSettings>
#include <exception>

#include "platform/ExitHandler.h"
#include "platform/Messages.h"
#include "ui/ArcPicture.h"
#include "ui/Chordmill_.h"

using namespace chordmill;

namespace {

// An error that leaves an event handler is shown, and the window carries on as it was.
class ChordmillApplication : public QApplication {
  public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const ProgramEnded&) {
            quit();  // asked for where no run could unwind: end all the same
        } catch (const std::exception& error) {
            ShowError(QString::fromUtf8(error.what()));
        } catch (...) {
            ShowError({});
        }
        return false;
    }

  private:
    static void ShowError(const QString& text) {
        QMessageBox::critical(activeWindow(), "Chordmill", text);
    }
};

void ShowMessageInBox(const String& text, const String& caption, const String& detail) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Ok, QApplication::activeWindow());
    // Shown at once, not behind a button: the user needs it to mend the program.
    box.setInformativeText(QString::fromStdString(detail));
    box.exec();
}

}  // namespace

int main(int argc, char* argv[]) {
    ChordmillApplication application(argc, argv);
    application.setWindowIcon(QIcon(DrawArcIntoChords(QSize(64, 64))));
    SetMessageHandler(ShowMessageInBox);
    // Ending the program (the user's abort, unbalanced comments) unwinds the run, which closes
    // the window; the process then ends through Qt's own shutdown with the code asked for.
    int endCode = 0;
    SetExitHandler([&endCode](int code) { endCode = code; });

    TChordmill_Form1 form(QApplication::arguments().value(1));
    form.UseSettings(std::make_unique<QSettings>("Chordmill", "chordmill"));
    form.show();
    application.exec();
    return endCode;
}

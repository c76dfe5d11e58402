// Takes the README's picture of the window: drops an NC program, converts it, shows the
// converted tab and saves the window's image.
//   chordmill-screenshot PROGRAM.nc IMAGE.png
#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <cstdio>

#include "ui/Chordmill_.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: chordmill-screenshot PROGRAM.nc IMAGE.png\n");
        return 2;
    }
    TChordmill_Form1 form(arguments[1]);
    form.show();
    int status = 1;
    QTimer::singleShot(200, [&] {
        form.findChild<QPushButton*>("bbtnDataRead")->click();
        form.findChild<QTabBar*>("TabSet1")->setCurrentIndex(1);
        QTimer::singleShot(200, [&] {
            if (form.grab().save(arguments[2])) {
                status = 0;
            } else {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(arguments[2]));
            }
            QApplication::quit();
        });
    });
    application.exec();
    return status;
}

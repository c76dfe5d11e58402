// Takes the README's pictures of the window: drops an NC program, converts it, shows a tab
// (the converted program unless told otherwise; 2 is the tool path) and saves the window's
// image.
//   chordmill-screenshot PROGRAM.nc IMAGE.png [TAB]
#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <cstdio>

#include "ui/Chordmill_.h"
#include "ui/ToolPathPanel.h"

using namespace chordmill;

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3 && arguments.size() != 4) {
        std::fprintf(stderr, "usage: chordmill-screenshot PROGRAM.nc IMAGE.png [TAB]\n");
        return 2;
    }
    const int tab = arguments.size() == 4 ? arguments[3].toInt() : 1;
    TChordmill_Form1 form(arguments[1]);
    form.show();
    int status = 1;
    const auto save = [&] {
        if (form.grab().save(arguments[2])) {
            status = 0;
        } else {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(arguments[2]));
        }
        QApplication::quit();
    };
    QTimer::singleShot(200, [&] {
        form.findChild<QPushButton*>("bbtnDataRead")->click();
        form.findChild<QTabBar*>("TabSet1")->setCurrentIndex(tab);
        auto* toolPath = form.findChild<TToolPathPanel*>();
        if (tab == 2 && toolPath->Building()) {
            QObject::connect(toolPath, &TToolPathPanel::pathShown,
                             [&] { QTimer::singleShot(200, save); });
        } else {
            QTimer::singleShot(200, save);
        }
    });
    application.exec();
    return status;
}

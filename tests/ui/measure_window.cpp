// Measures a conversion run from the window on a big program (not a test: its figures
// depend on the machine). Answers the window's dialogs with OK, presses the run button and
// reports the time until both tabs are filled, how often the window handled its events and
// repainted meanwhile, the longest wait between two event rounds and the peak memory; then
// shows the end of the converted tab; with --tool-path shows the tool path tab and waits for
// the path to be built; with --create writes the converted program (and with --dxf both
// drawings) beside the input.
//   QT_QPA_PLATFORM=offscreen chordmill-measure-window [--tool-path] [--create [--dxf]] PROGRAM.nc
#include <sys/resource.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "ui/Chordmill_.h"
#include "ui/LineView.h"
#include "ui/ToolPathPanel.h"
#include "ui/ToolPathView.h"

using namespace chordmill;

namespace {

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in kilobytes
}

// Counts paint events anywhere in the application.
class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QStringList arguments = QApplication::arguments();
    const bool create = arguments.removeAll("--create") > 0;
    const bool dxf = arguments.removeAll("--dxf") > 0;
    const bool toolPath = arguments.removeAll("--tool-path") > 0;
    if (arguments.size() != 2) {
        std::fprintf(stderr,
                     "usage: chordmill-measure-window [--tool-path] [--create [--dxf]] "
                     "PROGRAM.nc\n");
        return 2;
    }
    TChordmill_Form1 form;
    form.SetDialogRunner([](QDialog&) { return 1; });
    form.show();
    QApplication::processEvents();
    form.AcceptDroppedFile(arguments[1]);
    auto* memo1 = form.findChild<TLineView*>("Memo1");
    auto* memo2 = form.findChild<TLineView*>("Memo2");
    const double startMegabytes = PeakMegabytes();

    PaintCounter counter;
    application.installEventFilter(&counter);
    QElapsedTimer clock;
    qint64 lastRound = 0;
    qint64 longestWait = 0;
    qint64 readingEnded = -1;
    int rounds = 0;
    QTimer everyRound;  // an interval of 0 fires once in every round of events
    everyRound.setInterval(0);
    QObject::connect(&everyRound, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (now - lastRound > 100) {
            std::printf("a wait of %lld ms for events, ending %.2f s into the run while %s\n",
                        now - lastRound, now / 1000.0,
                        memo1->LineCount() == 0 ? "reading" : "converting");
        }
        longestWait = std::max(longestWait, now - lastRound);
        lastRound = now;
        ++rounds;
        if (readingEnded < 0 && memo1->LineCount() > 0) {
            readingEnded = now;
        }
    });

    everyRound.start();
    clock.start();
    form.findChild<QPushButton*>("bbtnDataRead")->click();
    const qint64 converted = clock.elapsed();
    everyRound.stop();
    longestWait = std::max(longestWait, converted - lastRound);

    std::printf("lines read %d, converted lines %d\n", memo1->LineCount(), memo2->LineCount());
    std::printf("button to both tabs filled: %.2f s (reading %.2f s, converting %.2f s)\n",
                converted / 1000.0, readingEnded / 1000.0, (converted - readingEnded) / 1000.0);
    std::printf(
        "event rounds during the run: %d (%.0f per second), longest wait %lld ms, "
        "paint events %d\n",
        rounds, rounds * 1000.0 / std::max<qint64>(converted, 1), longestWait, counter.paints);
    std::printf("peak memory: %.0f MB (%.0f MB before the run)\n", PeakMegabytes(), startMegabytes);

    clock.restart();
    form.findChild<QTabBar*>("TabSet1")->setCurrentIndex(1);
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(memo2, &end);
    memo2->viewport()->grab();
    std::printf("converted tab shown and scrolled to its end: %lld ms, last line \"%s\"\n",
                clock.elapsed(), qPrintable(memo2->Line(memo2->LineCount() - 1)));

    if (toolPath) {
        clock.restart();
        form.findChild<QTabBar*>("TabSet1")->setCurrentIndex(2);
        auto* view = form.findChild<TToolPathPanel*>("pnlToolPath")->View();
        while (view->Path() == nullptr) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        }
        view->grab();
        std::printf("tool path built and shown: %.2f s, peak memory %.0f MB\n",
                    clock.elapsed() / 1000.0, PeakMegabytes());
    }
    if (create) {
        if (dxf) {
            form.findChild<QCheckBox*>("cboxDxf")->click();
        }
        clock.restart();
        form.findChild<QPushButton*>("bbntCreateFile")->click();
        std::printf("Create File: %.2f s, peak memory %.0f MB\n", clock.elapsed() / 1000.0,
                    PeakMegabytes());
    }
    return 0;
}

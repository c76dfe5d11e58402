/*
 * Drives the main form through the keys and menu actions a user would press, then reads back what
 * its widgets show. The tests write a small program into a temporary folder, give it to a new form
 * and run it; Memo1 then holds the source and Memo2 the converted lines. Widgets and actions are
 * looked up by object name, so renaming one in the form breaks these tests. An Answers object,
 * made after its form, collects the dialogs shown and can supply replies.
 */
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

#include "WindowTestSupport.h"
#include "ui/LineView.h"

using namespace chordmill;

namespace {

// The arc starts at 10,0 and I-10 J0 puts its centre at 0,0, so the radius is 10 and the end point
// 0,10 lies on the circle, a quarter turn on.
const QStringList kQuarterCircle = {"G01 X10. Y0. F500.", "G03 X0. Y10. I-10. J0.", "M30"};

// Arcs whose end points lie off their circles on lines 3 and 5: the run names them.
const QStringList kOffCircle = {"G01 X10. Y0. F300.",      "G01 X10. Y0.",
                                "G03 X0. Y11. I-10. J0.",  "G01 X0. Y0.",
                                "G02 X0. Y-12. I0. J-10.", "M30"};

TLineView& Memo(QWidget& form, const char* name) {
    return *Part<TLineView>(form, name);
}

// qFatal ends the whole test program when the name is unknown, so callers use the pointer without
// a check.
QAction* Action(QWidget& form, const char* name) {
    auto* action = form.findChild<QAction*>(name);
    if (action == nullptr) {
        qFatal("no action %s", name);
    }
    return action;
}

// The window as it is after a run: every part of the work in sight.
void Convert(TChordmill_Form1& form, const QString& path) {
    form.AcceptDroppedFile(path);
    ClickRun(form);
}

// A widget's own geometry is relative to its parent. Mapping into the form gives parts from
// different group boxes one set of coordinates, so their rectangles can be compared.
QRect PlaceInWindow(QWidget& form, QWidget& part) {
    return QRect(part.mapTo(&form, QPoint(0, 0)), part.size());
}

}  // namespace

// QtTest finds the private slots through the meta-object and runs them in the order declared. Each
// test builds its own form and temporary folder, so none depends on an earlier one.
class WindowKeyboardTest : public QObject {
    Q_OBJECT

  private slots:
    void enterInTheToleranceBoxConverts() {
        QTemporaryDir temp;
        const QString path = WriteProgram(temp.filePath("PART.NC"), kQuarterCircle);
        TChordmill_Form1 form;
        form.show();
        Answers answers(form);
        auto* tolerance = Part<QLineEdit>(form, "leditTolerance");
        QTest::keyClick(tolerance, Qt::Key_Return);  // nothing dropped yet: nothing to run
        QVERIFY(answers.shownDialogs.isEmpty());
        QCOMPARE(Memo(form, "Memo1").LineCount(), 0);

        form.AcceptDroppedFile(path);
        tolerance->setText("0.01");
        QTest::keyClick(tolerance, Qt::Key_Enter);

        QCOMPARE(Memo(form, "Memo1").LineCount(), 3);
        QVERIFY(Memo(form, "Memo2").LineCount() > 3);
        QVERIFY2(form.statusBar()->currentMessage().contains(" 0.01 mm"),
                 qPrintable(form.statusBar()->currentMessage()));
    }

    void tabFollowsTheWork() {
        QTemporaryDir temp;
        TChordmill_Form1 form;
        form.show();
        // Keyboard focus exists only in the active window. Without this wait
        // QApplication::focusWidget() could be null, and the loop below dereferences it.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        Convert(form, WriteProgram(temp.filePath("PART.NC"), kQuarterCircle));
        Part<QLineEdit>(form, "leditConvertArcs")->setFocus();
        QStringList order;
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(order, QStringList({"leditKeepArcs", "cboxRewriteIjk", "cboxRewriteHalf",
                                     "cboxRewriteQuadrant", "leditTolerance", "bbtnDataRead",
                                     "TabSet1", "Memo1", "cboxDxf", "bbntCreateFile", "bbtnAbort",
                                     "sbtnExplorerOpen"}));
    }

    void theLayoutHoldsFromItsSmallestSizeUp_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1024x600") << QSize(1024, 600);
        QTest::newRow("1024x540, held at the smallest size") << QSize(1024, 540);
        QTest::newRow("design size") << QSize(838, 680);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void theLayoutHoldsFromItsSmallestSizeUp() {
        QFETCH(QSize, size);
        QTemporaryDir temp;
        TChordmill_Form1 form;
        form.show();
        Answers answers(form);
        Convert(form, WriteProgram(temp.filePath("PART.NC"), kQuarterCircle));
        // resize() does not go below the form's minimum size, so a row that asks for less gets the
        // minimum instead. The next check keeps that minimum within 1024x600.
        form.resize(size);
        QVERIFY(form.minimumWidth() <= 1024 && form.minimumHeight() <= 600);
        // Pending resize and layout events must run before positions are read, or the old places
        // would be measured.
        QCoreApplication::processEvents();

        const char* const left[] = {"leditOrgFile",   "leditRepFile", "gboxWhichArcs",
                                    "leditTolerance", "editProgress", "bbtnAbort",
                                    "bbtnDataRead",   "gboxDxf",      "bbntCreateFile"};
        QList<QRect> places;
        for (const char* name : left) {
            QWidget* part = Part<QWidget>(form, name);
            QVERIFY2(part->isVisible(), name);
            // No box squeezed to a sliver.
            QVERIFY2(part->height() >= part->minimumSizeHint().height(), name);
            QVERIFY2(part->width() >= part->minimumSizeHint().width(), name);
            places.append(PlaceInWindow(form, *part));
        }
        // Starting j at i + 1 compares each pair once, 36 pairs for the nine parts. Rectangles
        // that lie side by side share no pixel and do not count as intersecting.
        for (int i = 0; i < places.size(); ++i) {
            for (int j = i + 1; j < places.size(); ++j) {
                QVERIFY2(!places[i].intersects(places[j]),
                         qPrintable(QString(left[i]) + " overlaps " + left[j]));
            }
        }
        // The DXF boxes lie inside their group.
        auto* group = Part<QGroupBox>(form, "gboxDxf");
        for (const char* name : {"cboxDxf", "leditOrgDxf", "leditRepDxf"}) {
            QWidget* part = Part<QWidget>(form, name);
            QVERIFY2(group->rect().contains(QRect(part->mapTo(group, QPoint(0, 0)), part->size())),
                     name);
        }
        const QRect tabs = PlaceInWindow(form, *Part<QWidget>(form, "TabSet1"));
        const QRect memo = PlaceInWindow(form, Memo(form, "Memo1"));
        QVERIFY(!tabs.intersects(memo));
        QVERIFY(memo.height() > 100);
        QVERIFY(form.rect().contains(memo));
    }

    void goToLineTakesTheShownProgramToTheLine() {
        QTemporaryDir temp;
        TChordmill_Form1 form;
        form.resize(838, 640);
        form.show();
        // The last argument holds the line numbers to answer with: 30 for the first trigger, 2 for
        // the second. The third finds none left, which acts as cancelling.
        Answers answers(form, {}, {30, 2});
        Convert(form, WriteProgram(temp.filePath("PART.NC"), kQuarterCircle));
        Part<QTabBar>(form, "TabSet1")->setCurrentIndex(1);
        QCOMPARE(Action(form, "GoToLine1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));

        Action(form, "GoToLine1")->trigger();

        TLineView& converted = Memo(form, "Memo2");
        QCOMPARE(converted.SelectedText(), converted.Line(29) + "\n");
        QVERIFY(converted.TopLine() <= 29 &&
                29 < converted.TopLine() + converted.verticalScrollBar()->pageStep());
        Part<QTabBar>(form, "TabSet1")->setCurrentIndex(0);
        Action(form, "GoToLine1")->trigger();
        QCOMPARE(Memo(form, "Memo1").SelectedText(), kQuarterCircle[1] + "\n");
        Action(form, "GoToLine1")->trigger();  // cancelled: the pick stays
        QCOMPARE(Memo(form, "Memo1").SelectedText(), kQuarterCircle[1] + "\n");
    }

    void f8GoesToEachBlockThatAMessageNames() {
        QTemporaryDir temp;
        TChordmill_Form1 form;
        form.show();
        Answers answers(form);
        Convert(form, WriteProgram(temp.filePath("OFF.NC"), kOffCircle));
        QCOMPARE(answers.shownDialogs.size(), 1);
        QVERIFY2(answers.shownDialogs[0].text.contains("the end point is off the arc's circle by "
                                                       "1.0000: G03 X0. Y11. I-10. J0."),
                 qPrintable(answers.shownDialogs[0].text));
        // With the converted program in front, F8 has to bring back the source tab itself; the
        // check after the loop looks for that.
        Part<QTabBar>(form, "TabSet1")->setCurrentIndex(1);
        QCOMPARE(Action(form, "NextNamedBlock1")->shortcut(), QKeySequence(Qt::Key_F8));

        QStringList visited;
        for (int i = 0; i < 3; ++i) {
            Action(form, "NextNamedBlock1")->trigger();
            visited.append(Memo(form, "Memo1").SelectedText());
        }
        QCOMPARE(Part<QTabBar>(form, "TabSet1")->currentIndex(), 0);
        QCOMPARE(visited,
                 QStringList({kOffCircle[2] + "\n", kOffCircle[4] + "\n", kOffCircle[2] + "\n"}));
    }

    void theLinesThatReplaceAnArcAreShaded() {
        QTemporaryDir temp;
        TChordmill_Form1 form;
        form.show();
        Convert(form, WriteProgram(temp.filePath("PART.NC"), kQuarterCircle));
        TLineView& converted = Memo(form, "Memo2");
        // One G01, 40 chords and M30. Each chord spans 2.25 degrees, and at radius 10 it strays 10
        // * (1 - cos 1.125 degrees) = 0.00193 from the arc, inside the default tolerance of 0.002;
        // 39 chords would stray 0.00203. Changing that default can change this count.
        QCOMPARE(converted.LineCount(), 42);
        QVERIFY(!converted.IsShaded(0));
        for (int i = 1; i <= 40; ++i) {
            QVERIFY2(converted.IsShaded(i), qPrintable(QString::number(i)));
        }
        QVERIFY(!converted.IsShaded(41));
    }

    void settingsRememberToleranceOpenFolderAndPlace() {
        QTemporaryDir temp;
        const QString path = WriteProgram(temp.filePath("job/PART.NC"), kQuarterCircle);
        const QString file = temp.filePath("settings.ini");
        // UseSettings takes over the QSettings object, so each form needs a new one. Both open the
        // same file, which carries the values from the first form to the second.
        const auto settings = [&] {
            return std::make_unique<QSettings>(file, QSettings::IniFormat);
        };
        {
            TChordmill_Form1 form;
            form.UseSettings(settings());
            form.show();
            Answers answers(form);
            form.SetFileChooser([&](QWidget*, const QString&) { return path; });
            Action(form, "Open1")->trigger();
            Part<QLineEdit>(form, "leditTolerance")->setText("0.005");
            ClickRun(form);
            Part<QLineEdit>(form, "leditTolerance")->setText("abc");  // never run: not kept
            form.resize(900, 650);
            form.close();
        }
        TChordmill_Form1 form;
        form.UseSettings(settings());
        form.show();
        QCOMPARE(Part<QLineEdit>(form, "leditTolerance")->text(), QString("0.005"));
        QCOMPARE(form.size(), QSize(900, 650));
        QString startFolder;
        // Notes the folder the dialog would start in, then returns an empty name, as a cancelled
        // file dialog does.
        form.SetFileChooser([&](QWidget*, const QString& folder) {
            startFolder = folder;
            return QString();
        });
        Action(form, "Open1")->trigger();
        QCOMPARE(startFolder, temp.filePath("job"));

        TChordmill_Form1 forgetful;  // without settings: the design's tolerance
        QCOMPARE(Part<QLineEdit>(forgetful, "leditTolerance")->text(), QString("0.002"));
    }
};

QTEST_MAIN(WindowKeyboardTest)
#include "window_keyboard_test.moc"

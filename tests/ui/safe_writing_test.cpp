/*
 * Drives the main window through drop, run and Create File in temporary folders and compares the
 * files on disk with what the user was asked and told. Most tests write a small program, drop it
 * on the form, click run, change something such as the tolerance or a file in the way, and click
 * Create File. Dialogs are answered and recorded by Answers, which is set up before the clicks
 * that raise them, and some messages are caught by MessageRecorder instead. Expected program bytes
 * come from ConvertedByCore, which runs the same conversion without a window.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "WindowTestSupport.h"
#include "convert/ConvertBlocks.h"
#include "convert/LineSink.h"
#include "support/MessageRecorder.h"
#include "ui/Language.h"
#include "ui/Shell.h"

using namespace chordmill;

namespace {

// A counter-clockwise quarter circle from (10, 0) to (0, 10); I-10 J0 puts the centre at (0, 0),
// so the radius is 10. The counts expected below (3 lines read, 1 arc, 40 chords) follow from
// these lines and change with them.
const QStringList kQuarterCircle = {"G01 X10. Y0. F500.", "G03 X0. Y10. I-10. J0.", "M30"};
// Only a marker: the tests compare it byte for byte to see whether the file was touched.
const QByteArray kCustomerDrawing = "0\nSECTION\n(the customer's drawing)\n";

// The converted program as the window-free conversion writes it.
QByteArray ConvertedByCore(const QString& path, double tolerance) {
    kNcGeometry geometry;
    geometry.ReadFile(path.toStdString(), nullptr, {}, {});
    TStringList converted;
    StringListSink sink(converted);
    ConversionReport report;
    ConvertBlocks(geometry, tolerance, {}, sink, report);
    QByteArray bytes;
    // Each line gets the list's own line break, the last one included, so comparing with the
    // written file checks the line endings as well as the text.
    for (int i = 0; i < converted.Count(); ++i) {
        bytes += QByteArray::fromStdString(converted.Strings(i)) +
                 QByteArray::fromStdString(std::string(converted.LineBreak()));
    }
    return bytes;
}

QLineEdit* Tolerance(TChordmill_Form1& form) {
    return Part<QLineEdit>(form, "leditTolerance");
}

// isVisibleTo asks whether the widget would show if the form did, so the answer does not depend on
// the form being open.
bool Shown(QWidget& form, const char* name) {
    return Part<QWidget>(form, name)->isVisibleTo(&form);
}

}  // namespace

// Nothing the user has is overwritten without a question, and what is written is what the
// window shows.
class SafeWritingTest : public QObject {
    Q_OBJECT

  private slots:
    void anExistingFileIsReplacedOnlyWhenTheUserSaysSo_data() {
        QTest::addColumn<QString>("existing");  // made after the drop
        QTest::addColumn<bool>("dxf");
        QTest::addColumn<int>("answer");
        QTest::newRow("the customer's drawing, Replace") << "PART.dxf" << true << int(mrOk);
        QTest::newRow("the customer's drawing, Cancel") << "PART.dxf" << true << int(mrCancel);
        QTest::newRow("a program made under the converted name, Cancel")
            << "PART_R01.NC" << false << int(mrCancel);
    }
    void anExistingFileIsReplacedOnlyWhenTheUserSaysSo() {
        QFETCH(QString, existing);
        QFETCH(bool, dxf);
        QFETCH(int, answer);
        QTemporaryDir temp;
        const QString path = WriteProgram(temp.filePath("PART.NC"), kQuarterCircle);
        TChordmill_Form1 form;
        form.show();
        Answers answers(form, {answer});
        form.AcceptDroppedFile(path);
        ClickRun(form);
        if (dxf) {
            Part<QCheckBox>(form, "cboxDxf")->click();
        }
        // Put there after the drop and the run, so the window can only notice it by looking at the
        // disk when Create File is clicked.
        WriteBytes(temp.filePath(existing), kCustomerDrawing);

        ClickCreate(form);

        QVERIFY(!answers.shownDialogs.isEmpty());
        const Answers::Shown& question = answers.shownDialogs[0];
        QCOMPARE(question.text, temp.filePath(existing) + " exists and would be replaced\n\n" +
                                    TChordmill_Form1::tr("Replace it? Cancel writes nothing."));
        QCOMPARE(question.okCaption, TChordmill_Form1::tr("Replace"));
        QCOMPARE(question.buttons, QStringList({"bbtnOK", "bbtnCancel"}));
        const bool replaced = answer == mrOk;
        // After Cancel the old bytes must still be there; after Replace they must be gone.
        QCOMPARE(ReadBytes(temp.filePath(existing)) == kCustomerDrawing, !replaced);
        // Replace leaves four files: PART.NC, PART_R01.NC, PART.dxf and PART_R01.dxf. Cancel
        // leaves two, the input and the file that was in the way, so the other outputs must not
        // have been started either.
        QCOMPARE(QDir(temp.path()).entryList(QDir::Files).size(), replaced ? 4 : 2);
        // The window closes after a successful Create File and stays open when the user backs out.
        QCOMPARE(form.isVisible(), !replaced);
        QCOMPARE(answers.shownDialogs.size(), replaced ? 2 : 1);  // then the report
    }

    void aDrawingDroppedAsTheProgramIsRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("pocket.dxf") << "pocket.dxf";
        // The extension has to be recognised in capitals too.
        QTest::newRow("POCKET.DXF") << "POCKET.DXF";
    }
    void aDrawingDroppedAsTheProgramIsRefused() {
        QFETCH(QString, name);
        QTemporaryDir temp;
        const QString program = WriteProgram(temp.filePath("PART.NC"), kQuarterCircle);
        const QString drawing = temp.filePath(name);
        WriteBytes(drawing, kCustomerDrawing);
        TChordmill_Form1 form;
        form.show();
        Answers answers(form);
        form.AcceptDroppedFile(program);

        form.AcceptDroppedFile(drawing);

        // One dialog in all, so the program dropped first raised none and the drawing raised
        // exactly one.
        QCOMPARE(answers.shownDialogs.size(), 1);
        QCOMPARE(answers.shownDialogs[0].text,
                 drawing +
                     " is a DXF drawing, not an NC program. Choose the NC program; the "
                     "drawings are made from it.");
        // A refused drop must leave the earlier program selected, both in the field and in the
        // names used for reading.
        QCOMPARE(Part<QLineEdit>(form, "leditOrgFile")->text(), QString("PART.NC"));
        QCOMPARE(QString::fromStdString(form.Names().fileToRead), program);
        QCOMPARE(ReadBytes(drawing), kCustomerDrawing);
    }

    void aToleranceChangedAfterTheRunMarksTheResultAndCreateConvertsAgain() {
        QTemporaryDir temp;
        const QString path = WriteProgram(temp.filePath("PART.NC"), kQuarterCircle);
        TChordmill_Form1 form;
        form.show();
        Answers answers(form);
        form.AcceptDroppedFile(path);
        ClickRun(form);
        auto* tabs = Part<QTabBar>(form, "TabSet1");
        // Taken while the result is fresh, as the reference for the marked and the restored tab
        // colour.
        const QColor plain = tabs->tabTextColor(1);
        QVERIFY(!form.ResultIsStale());

        Tolerance(form)->setText("0.01");
        QVERIFY(form.ResultIsStale());
        QVERIFY(tabs->tabTextColor(1) != plain);
        const QString note = TChordmill_Form1::tr(
                                 "Out of date: converted at the tolerance %1. "
                                 "Create File converts again at %2 first.")
                                 .arg("0.002", "0.01");
        QCOMPARE(tabs->tabToolTip(1), note);
        QCOMPARE(form.statusBar()->currentMessage(), note);
        // Going back to the tolerance of the run makes the result current again without a new run,
        // so staleness depends on the value and not on the field having been edited.
        Tolerance(form)->setText("0.002");
        QVERIFY(!form.ResultIsStale());
        QCOMPARE(tabs->tabTextColor(1), plain);
        QVERIFY(tabs->tabToolTip(1).isEmpty());

        // Create File is clicked without another run, so the file can only match the 0.01
        // conversion if Create File converts again first.
        Tolerance(form)->setText("0.01");
        ClickCreate(form);

        QCOMPARE(ReadBytes(temp.filePath("PART_R01.NC")), ConvertedByCore(path, 0.01));
        // Guards the comparison above: if both tolerances gave the same bytes, it would pass even
        // with the old result written.
        QVERIFY(ConvertedByCore(path, 0.01) != ConvertedByCore(path, 0.002));
        QCOMPARE(answers.shownDialogs.size(), 1);  // the report only
        QVERIFY(!form.isVisible());
    }

    void aRefusedToleranceAtCreateWritesNothing() {
        QTemporaryDir temp;
        const QString path = WriteProgram(temp.filePath("PART.NC"), kQuarterCircle);
        TChordmill_Form1 form;
        form.show();
        Answers answers(form);
        form.AcceptDroppedFile(path);
        ClickRun(form);
        // A decimal comma is refused, not read as 0.01 or cut to 0. The only dialog is the
        // refusal, nothing is written, and the result stays marked as stale.
        Tolerance(form)->setText("0,01");

        ClickCreate(form);

        QCOMPARE(answers.shownDialogs.size(), 1);
        QVERIFY(answers.shownDialogs[0].text.startsWith("The tolerance \"0,01\" cannot be used"));
        QVERIFY(!QFile::exists(temp.filePath("PART_R01.NC")));
        QVERIFY(form.isVisible());
        QVERIFY(form.ResultIsStale());
    }

    void aCoarseToleranceIsWarnedOfBeforeCreateFile_data() {
        QTest::addColumn<QString>("tolerance");
        QTest::addColumn<QString>("arcs");
        // A chord over the angle a strays 10 * (1 - cos(a / 2)) from the arc. At 2 one chord may
        // span about 1.29 rad, so the quarter circle of 1.57 rad needs only 2 chords.
        QTest::newRow("2 instead of 0.002") << "2"
                                            << "1 arc becomes fewer than 4 chords";
        // Far larger than the radius, where the chord formula has no solution; the arc must still
        // be counted as too coarse.
        QTest::newRow("1e9") << "1e9"
                             << "1 arc becomes fewer than 4 chords";
        // Here a chord may span about 0.22 rad, which gives 8 chords. The warning still appears,
        // with a count of 0, so it does not depend on that count alone.
        QTest::newRow("0.06") << "0.06"
                              << "0 arcs become fewer than 4 chords";
    }
    void aCoarseToleranceIsWarnedOfBeforeCreateFile() {
        QFETCH(QString, tolerance);
        QFETCH(QString, arcs);
        QTemporaryDir temp;
        const QString path = WriteProgram(temp.filePath("PART.NC"), kQuarterCircle);
        TChordmill_Form1 form;
        form.show();
        Answers answers(form);
        form.AcceptDroppedFile(path);
        Tolerance(form)->setText(tolerance);

        ClickRun(form);

        QCOMPARE(answers.shownDialogs.size(), 1);
        const QString warning = answers.shownDialogs[0].text;
        QVERIFY2(warning.startsWith("The tolerance "), qPrintable(warning));
        QVERIFY2(warning.contains(arcs), qPrintable(warning));
        // At the run the warning only informs, hence no Cancel; nothing has been written yet.
        QCOMPARE(answers.shownDialogs[0].buttons, QStringList{"bbtnOK"});
        QVERIFY(Shown(form, "bbntCreateFile"));  // the user can still go on
    }

    void aCoarseToleranceAtCreateCanStopTheWriting_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("OK") << int(mrOk);
        QTest::newRow("Cancel") << int(mrCancel);
    }
    void aCoarseToleranceAtCreateCanStopTheWriting() {
        QFETCH(int, answer);
        QTemporaryDir temp;
        const QString path = WriteProgram(temp.filePath("PART.NC"), kQuarterCircle);
        TChordmill_Form1 form;
        form.show();
        Answers answers(form, {answer});
        form.AcceptDroppedFile(path);
        ClickRun(form);
        // The run used the starting tolerance, so the coarse value is first met when Create File
        // converts again. This time the dialog offers Cancel, because going on writes the file.
        Tolerance(form)->setText("2");

        ClickCreate(form);

        QVERIFY(answers.shownDialogs[0].text.contains("1 arc becomes fewer than 4 chords"));
        QCOMPARE(answers.shownDialogs[0].buttons, QStringList({"bbtnOK", "bbtnCancel"}));
        const bool written = answer == mrOk;
        QCOMPARE(QFile::exists(temp.filePath("PART_R01.NC")), written);
        if (written) {
            // After OK the file must hold the coarse conversion the user agreed to, not the finer
            // one from the run.
            QCOMPARE(ReadBytes(temp.filePath("PART_R01.NC")), ConvertedByCore(path, 2));
        }
        QCOMPARE(form.isVisible(), !written);
    }

    void theStatusBarSummarisesTheRun() {
        QTemporaryDir temp;
        const QString path = WriteProgram(temp.filePath("PART.NC"), kQuarterCircle);
        TChordmill_Form1 form;
        form.show();
        form.AcceptDroppedFile(path);
        QVERIFY(form.statusBar()->currentMessage().isEmpty());

        ClickRun(form);

        const QString summary = form.statusBar()->currentMessage();
        // These parts go through tr() and are checked in any language; the full English wording is
        // checked only when English is in use. At 0.002 a chord may span about 0.04 rad, and
        // 1.5708 / 0.04 is about 39.3, rounded up to 40 chords.
        for (const QString& part :
             {TChordmill_Form1::tr("%1 lines read").arg(3), TChordmill_Form1::tr("1 arc converted"),
              TChordmill_Form1::tr("%1 chord lines written").arg(40), QString(" 0.002 mm")}) {
            QVERIFY2(summary.contains(part), qPrintable(summary + " lacks " + part));
        }
        // Four digits after "0.00" match only the measured deviation, about 0.0019 written with
        // six decimals, and not the tolerance "0.002 mm".
        QVERIFY2(QRegularExpression(" 0\\.00[0-9]{4} mm").match(summary).hasMatch(),
                 qPrintable(summary));
        if (CurrentLanguage() == "en") {
            QVERIFY2(summary.startsWith("3 lines read, 1 arc converted, 40 chord lines written, "
                                        "largest chord deviation 0.00"),
                     qPrintable(summary));
            QVERIFY2(summary.contains(
                         " mm (tolerance 0.002 mm; chord points are rounded to 4 decimals), "),
                     qPrintable(summary));
            QVERIFY2(summary.endsWith(" s"), qPrintable(summary));
        }
        // Dropping even the same file again must clear the summary, since it described a run that
        // no longer applies.
        form.AcceptDroppedFile(path);
        QVERIFY(form.statusBar()->currentMessage().isEmpty());  // a new file, no run yet
    }

    void aFailedSaveNamesTheFilesWrittenAndNot() {
        QTemporaryDir temp;
        const QString path = WriteProgram(temp.filePath("PART.NC"), kQuarterCircle);
        MessageRecorder recorder;
        TChordmill_Form1 form;
        form.show();
        Answers answers(form);
        form.AcceptDroppedFile(path);
        ClickRun(form);
        Part<QCheckBox>(form, "cboxDxf")->click();
        // A folder with the drawing's name makes that one file impossible to write, while the
        // other two can still be saved. The message then has to sort the three names into written
        // and not written, and the window stays open.
        QVERIFY(QDir(temp.path()).mkdir("PART_R01.dxf"));

        ClickCreate(form);

        QCOMPARE(recorder.messages.size(), std::size_t{1});
        const QString message = QString::fromStdString(recorder.messages[0].text);
        for (const QString& line :
             {"written: " + temp.filePath("PART_R01.NC"), "written: " + temp.filePath("PART.dxf"),
              "not written: " + temp.filePath("PART_R01.dxf")}) {
            QVERIFY2(message.contains(line + "\n"), qPrintable(message));
        }
        QVERIFY(form.isVisible());
    }

    void theExplorerButtonSaysWhenNothingCanOpenTheFolder() {
        QTemporaryDir temp;
        const QString path = WriteProgram(temp.filePath("PART.NC"), kQuarterCircle);
        MessageRecorder recorder;
        // Stands in for the desktop's opener and reports failure, so no file manager is started
        // and the error path is reached on every machine.
        const UrlOpener previous = SetUrlOpener([](const QUrl&) { return false; });
        TChordmill_Form1 form;
        form.show();
        form.AcceptDroppedFile(path);
        QTest::mouseClick(Part<QToolButton>(form, "sbtnExplorerOpen"), Qt::LeftButton);
        SetUrlOpener(previous);

        QCOMPARE(recorder.messages.size(), std::size_t{1});
        const QString message = QString::fromStdString(recorder.messages[0].text);
        // The message holds the folder twice, inside this phrase and as the bare path to open by
        // hand.
        const QString folder = TChordmill_Form1::tr("the folder %1").arg(temp.path());
        QVERIFY2(message.startsWith(QCoreApplication::translate(
                                        "chordmill::Shell",
                                        "Nothing on this system could open %1. Open it with a "
                                        "file manager or a browser: %2")
                                        .arg(folder, temp.path())),
                 qPrintable(message));
    }
};

// Provides main() with a QApplication, which the form needs; the .moc include below completes the
// Q_OBJECT class declared in this source file.
QTEST_MAIN(SafeWritingTest)
#include "safe_writing_test.moc"

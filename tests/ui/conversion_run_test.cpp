/*
 * Runs the main window through whole conversions, from the drop of a program to the files that
 * Create File writes, and checks what it shows at each stage. The expected lines and drawings come
 * mostly from the conversion core called without a window, so the window is compared with the core
 * and not with stored results. Dialogs are answered from a list, while messages and exit codes are
 * read from a recorder. A click on the run button returns only when the run is over, yet the
 * window handles events meanwhile; EventTicks uses that to act in the middle of a run.
 */
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "convert/ConvertBlocks.h"
#include "convert/LineSink.h"
#include "convert/OutputFiles.h"
#include "convert/Tolerance.h"
#include "interpreter/Ncgeometry.h"
#include "support/MessageRecorder.h"
#include "support/WholeDrawings.h"
#include "ui/Chordmill_.h"
#include "ui/LineView.h"
#include "ui/MessageDlg.h"

using namespace chordmill;

namespace {

const QString kInstructions =
    " 1.Set tolerances. \n"
    " 2.Drop the NC file into the dialog.\n"
    " 3. <Nc file Import and Convert >\n"
    "    Button Click!";
const QString kSizeWarning = "Given the file size, it is expected to take some time.  ";

// The worked example of an arc: a quarter circle of radius 10 at tolerance 0.002.
const QStringList kQuarterCircle = {"G01 X10. Y0. F500.", "G03 X0. Y10. I-10. J0."};

// Looks a part up by object name and type, and ends the test program with the name when there is
// none, so no test goes on with a null part.
template <typename T>
T* Part(QWidget& form, const char* name) {
    T* part = form.findChild<T*>(name);
    if (part == nullptr) {
        qFatal("no component %s", name);
    }
    return part;
}

TLineView& Memo(QWidget& form, const char* name) {
    return *Part<TLineView>(form, name);
}

// Copies the view's lines out, for comparing them and for keeping them past a later run.
QStringList Lines(const TLineView& view) {
    QStringList lines;
    for (int i = 0; i < view.LineCount(); ++i) {
        lines.append(view.Line(i));
    }
    return lines;
}

// Makes the folder when it is absent and ends each line with a single line feed on every platform,
// as the file is not opened in text mode. An empty list gives an empty file.
QString WriteProgram(const QString& path, const QStringList& lines) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qFatal("cannot write %s", qPrintable(path));
    }
    for (const QString& line : lines) {
        file.write(line.toUtf8() + "\n");
    }
    return path;
}

// Moves along a line and back around a half circle, as often as needed.
QStringList ArcProgram(int blocks) {
    QStringList lines = {"G90 G17 G01 X10. Y0. F800."};
    while (lines.size() < blocks) {
        lines.append("G03 X-10. Y0. I-10. J0.");
        lines.append("G01 Y-1.");
        lines.append("G03 X10. Y-1. I10. J0.");
        lines.append("G01 Y0.");
    }
    // The groups of four can overshoot and are cut back: for 2000 blocks, 1 + 500 * 4 = 2001 lines
    // lose the last G01 Y0.
    lines.resize(blocks);
    return lines;
}

// Long enough that the window handles events many times while it is read and converted on the
// worker thread (and so long that the size warning is asked first): a few arcs, then many short
// moves.
QStringList LongProgram() {
    // This makes 102000 lines. The repeated move alone takes 8 bytes a line in the file, some
    // 800000 bytes in all, where the size warning starts above 100000. Only the first of these
    // moves changes the position, from Y-1. back to Y0.
    return ArcProgram(2000) + QStringList(100000, "G01 Y0.");
}

// A program of exactly the given size in bytes: moves, then a comment that fills up.
QString WriteProgramOfSize(const QString& path, qint64 bytes) {
    const QByteArray move = "G01 X1. Y1.\n";
    QByteArray text;
    // The 3 bytes kept back are for the brackets and the line feed of the closing comment. For
    // 100001 bytes, 8333 moves of 12 bytes make 99996; two brackets, two letters and the line feed
    // fill the last 5.
    while (text.size() + move.size() + 3 <= bytes) {
        text += move;
    }
    text += "(" + QByteArray(bytes - text.size() - 3, 'C') + ")\n";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != bytes) {
        qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

// A missing file reads as an empty one, so where the difference matters a test has to ask for the
// file's existence as well.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList FileLines(const QString& path) {
    // Meant for files that end in a line break: two lines with their breaks split into three
    // parts, the last one empty, and that part goes. Without the final break the last real line
    // would be lost.
    QStringList lines = QString::fromUtf8(ReadBytes(path)).split('\n');
    lines.removeLast();  // after the last line break
    return lines;
}

// The converted program as the window-free conversion makes it.
QStringList ConvertedByCore(const QString& path, double tolerance) {
    // No window, tolerance box or dialog takes part here, so a difference from the view's lines
    // points to the window's side.
    kNcGeometry geometry;
    geometry.ReadFile(path.toStdString(), nullptr, {}, {});
    TStringList converted;
    StringListSink sink(converted);
    ConversionReport report;
    ConvertBlocks(geometry, tolerance, {}, sink, report);
    QStringList lines;
    for (int i = 0; i < converted.Count(); ++i) {
        lines.append(QString::fromStdString(converted.Strings(i)));
    }
    return lines;
}

// Both drawings of the program drawn whole, written into folder.
void DrawByCore(const QString& path, const QString& folder) {
    kNcGeometry geometry;
    geometry.ReadFile(path.toStdString(), nullptr, {}, {});
    TStringList converted;
    StringListSink sink(converted);
    ConversionReport report;
    ConvertBlocks(geometry, 0.002, {}, sink, report);
    // Starts from the names the input would get and replaces the ones the calling test expects:
    // PART_R01.NC is already taken there, so the output is number 02. The function therefore fits
    // only that test's PART.NC at tolerance 0.002.
    OutputNames names = NamesForInput(path.toStdString());
    names.convertedFileName = "PART_R02.NC";
    names.convertedDxfName = "PART_R02.dxf";
    // Sends the drawings to a folder of their own, so they cannot overwrite the ones under test.
    names.workingFolder = folder.toStdString();
    WriteWholeDrawings(*geometry.GetTexts(), converted, names);
}

// The lines as a converted program of the given program is written: with its line breaks.
QByteArray AsWrittenFor(const QString& programPath, const QStringList& lines) {
    QFile program(programPath);
    program.open(QIODevice::ReadOnly);
    const QByteArray text = program.readAll();
    // The first line break found in the program is expected after each converted line. It comes as
    // a view, which may point into text, so text has to stay alive until the loop is done.
    const std::string_view lineBreak =
        FirstLineBreak(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes +=
            line.toUtf8() + QByteArray(lineBreak.data(), static_cast<qsizetype>(lineBreak.size()));
    }
    return bytes;
}

// Answers the window's dialogs in turn (OK once the given answers are used up) and keeps
// what each one showed.
class DialogAnswers {
  public:
    struct Shown {
        QString text;
        QStringList buttons;
    };

    explicit DialogAnswers(TChordmill_Form1& form, QList<int> answers = {})
        : answers_(std::move(answers)) {
        // The window calls this in place of running a dialog, so nothing waits for a user. It
        // holds on to this object and to the form, so both must still exist whenever a dialog
        // comes up.
        form.SetDialogRunner([this, &form](QDialog& dialog) {
            // The buttons of a dialog that is not showing count as invisible, so without this the
            // list of buttons would stay empty.
            dialog.show();
            Shown shown;
            if (auto* text = dialog.findChild<QTextEdit*>("reditMsg")) {
                shown.text = text->toPlainText();
            }
            for (const char* name : {"bbtnOK", "bbtnCancel", "bbtnAbort"}) {
                auto* button = dialog.findChild<QPushButton*>(name);
                if (button != nullptr && button->isVisible()) {
                    shown.buttons.append(name);
                }
            }
            ownerChecks.append(dialog.parentWidget() == &form);
            dialog.hide();
            shownDialogs.append(shown);
            return answers_.isEmpty() ? int(mrOk) : answers_.takeFirst();
        });
    }

    QList<Shown> shownDialogs;
    QList<bool> ownerChecks;

  private:
    QList<int> answers_;
};

// The size warning of a run offers all three; the one that Create File raises has no Abort.
const QStringList kWarningButtons = {"bbtnOK", "bbtnCancel", "bbtnAbort"};

// Returns only after the run has ended, so a test can check the result on its next line. Whatever
// should happen during the run has to be set up before.
void ClickRun(TChordmill_Form1& form) {
    QTest::mouseClick(Part<QPushButton>(form, "bbtnDataRead"), Qt::LeftButton);
}

void ClickCreate(TChordmill_Form1& form) {
    QTest::mouseClick(Part<QPushButton>(form, "bbntCreateFile"), Qt::LeftButton);
}

// Whether the part shows while the window does: a closed window keeps its parts' states.
bool Shown(QWidget& form, const char* name) {
    return Part<QWidget>(form, name)->isVisibleTo(&form);
}

// The state a drop leaves: names shown, nothing converted yet.
void VerifyWaitingForARun(TChordmill_Form1& form) {
    // The tests call this after a run that was refused or cancelled, to show that it left no
    // trace.
    QCOMPARE(Part<QLabel>(form, "stextDropMsg")->text(), kInstructions);
    QCOMPARE(Part<QWidget>(form, "pnlDropMsg")->palette().color(QPalette::Window),
             QColor(255, 255, 0));
    QVERIFY(Shown(form, "pnlDataInport"));
    QVERIFY(!Shown(form, "gboxDxf"));
    QVERIFY(!Shown(form, "bbntCreateFile"));
    QVERIFY(!Shown(form, "Memo1"));
    QCOMPARE(Memo(form, "Memo1").LineCount(), 0);
    QCOMPARE(Memo(form, "Memo2").LineCount(), 0);
}

// Checks the state after a finished run: both texts, the drop panel empty and no longer yellow,
// the DXF box and Create File on offer, and the original's tab in front even if the other one was
// chosen before.
void VerifyConverted(TChordmill_Form1& form, const QStringList& original,
                     const QStringList& converted) {
    QCOMPARE(Lines(Memo(form, "Memo1")), original);
    QCOMPARE(Lines(Memo(form, "Memo2")), converted);
    QVERIFY(Part<QLabel>(form, "stextDropMsg")->text().isEmpty());
    QVERIFY(Part<QWidget>(form, "pnlDropMsg")->palette().color(QPalette::Window) !=
            QColor(255, 255, 0));
    QVERIFY(Shown(form, "gboxDxf"));
    QVERIFY(Shown(form, "bbntCreateFile"));
    QCOMPARE(Part<QTabBar>(form, "TabSet1")->currentIndex(), 0);
    QVERIFY(Shown(form, "Memo1"));
    QVERIFY(!Shown(form, "Memo2"));
    // The box shows at once what the reader left in it, not an older text.
    QCOMPARE(Part<QLineEdit>(form, "editProgress")->text(),
             QString::fromStdString(form.Progress().GetText()));
}

// Calls tick each time the window hands events to Qt during a run.
class EventTicks {
  public:
    // A timer with interval 0 fires whenever the event loop comes round, and the run keeps that
    // loop going, so tick is called again and again until this object is destroyed. It runs on the
    // window's own thread, so it may look at the window's parts and press them.
    explicit EventTicks(std::function<void()> tick) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, std::move(tick));
        timer_.start();
    }

  private:
    QTimer timer_;
};

}  // namespace

class ConversionRunTest : public QObject {
    Q_OBJECT

  private slots:
    void smallFileConvertsWithoutADialog() {
        QTemporaryDir temp;
        const QStringList program = kQuarterCircle + QStringList{"G01 X-5.", "M30"};
        const QString path = WriteProgram(temp.filePath("PART.NC"), program);
        MessageRecorder recorder;
        TChordmill_Form1 form;
        form.show();
        DialogAnswers answers(form);
        form.AcceptDroppedFile(path);

        ClickRun(form);

        QVERIFY(answers.shownDialogs.isEmpty());
        QVERIFY(recorder.messages.empty());
        const QStringList converted = ConvertedByCore(path, 0.002);
        VerifyConverted(form, program, converted);
        // The quarter circle became 39 chords and its closing line.
        QCOMPARE(converted.size(), 1 + 40 + 2);
        // The first chord ends at 10 * cos 0.04 = 9.9920 and 10 * sin 0.04 = 0.3999. It carries
        // the feed; the next line does not repeat it.
        QCOMPARE(converted[1], QString("G01X9.9920 Y0.3999 F500."));
        QCOMPARE(converted[2], QString("G01X9.9680 Y0.7992 "));
        // The last line goes to the arc's programmed end, so the rounding of the chords is not
        // carried into the next block.
        QCOMPARE(converted[40], QString("G01X0.0000 Y10.0000"));

        auto* tabs = Part<QTabBar>(form, "TabSet1");
        // First a real click on the second tab, then a change of index from code: both ways must
        // switch the memos, with one of them showing at a time.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QVERIFY(Shown(form, "Memo2"));
        QVERIFY(!Shown(form, "Memo1"));
        tabs->setCurrentIndex(0);
        QVERIFY(Shown(form, "Memo1"));
        QVERIFY(!Shown(form, "Memo2"));
    }

    void droppedFolderConvertsItsNcFile() {
        QTemporaryDir temp;
        WriteProgram(temp.filePath("job/NcFile.NC"), kQuarterCircle);
        TChordmill_Form1 form;
        form.show();
        DialogAnswers answers(form);
        // A folder is dropped here and not a file: NcFile.NC is the program taken from it, and the
        // output goes beside that program.
        form.AcceptDroppedFile(temp.filePath("job"));
        ClickRun(form);
        VerifyConverted(form, kQuarterCircle,
                        ConvertedByCore(temp.filePath("job/NcFile.NC"), 0.002));
        ClickCreate(form);
        QCOMPARE(ReadBytes(temp.filePath("job/NcFile_R01.NC")),
                 AsWrittenFor(temp.filePath("job/NcFile.NC"), Lines(Memo(form, "Memo2"))));
    }

    void fileWithoutBlocksIsRefused_data() {
        QTest::addColumn<QStringList>("program");
        QTest::newRow("empty file") << QStringList{};
        // Blanks and tabs make no block, so a file that is not empty can still hold nothing to
        // convert.
        QTest::newRow("blank lines") << QStringList{"", "   ", "\t"};
    }
    void fileWithoutBlocksIsRefused() {
        QFETCH(QStringList, program);
        QTemporaryDir temp;
        const QString path = WriteProgram(temp.filePath("EMPTY.NC"), program);
        TChordmill_Form1 form;
        form.show();
        DialogAnswers answers(form);
        form.AcceptDroppedFile(path);
        ClickRun(form);
        QCOMPARE(answers.shownDialogs.size(), 1);
        QCOMPARE(answers.shownDialogs[0].text,
                 path +
                     " holds no NC block, so there is nothing to convert. Choose the NC "
                     "program.");
        VerifyWaitingForARun(form);
    }

    void runAgainWithAnotherTolerance() {
        QTemporaryDir temp;
        const QString path = WriteProgram(temp.filePath("PART.NC"), kQuarterCircle);
        TChordmill_Form1 form;
        form.show();
        DialogAnswers answers(form);
        form.AcceptDroppedFile(path);
        ClickRun(form);
        const QStringList first = Lines(Memo(form, "Memo2"));
        // The second run must start afresh; lines left over from the first would make the result
        // longer.
        ClickRun(form);
        QCOMPARE(Lines(Memo(form, "Memo2")), first);

        // Puts the converted tab in front, so that VerifyConverted can show that a run brings the
        // first tab back.
        Part<QTabBar>(form, "TabSet1")->setCurrentIndex(1);
        Part<QLineEdit>(form, "leditTolerance")->setText("0.1");
        ClickRun(form);
        VerifyConverted(form, kQuarterCircle, ConvertedByCore(path, 0.1));
        QVERIFY(Memo(form, "Memo2").LineCount() < first.size());
        // Only the coarse tolerance drew a word of warning.
        QCOMPARE(answers.shownDialogs.size(), 1);
        QVERIFY(answers.shownDialogs[0].text.startsWith("The tolerance 0.1 mm is coarse"));
    }

    void sizeWarningAnswers_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("converted");
        QTest::addColumn<bool>("ended");
        // The warning starts above 100000 bytes, so the two sizes sit on either side of the limit.
        // The answer in this row is not used, since nothing is asked.
        QTest::newRow("100000 bytes: no question") << qint64(100000) << 0 << false << true << false;
        QTest::newRow("100001 bytes, OK") << qint64(100001) << int(mrOk) << true << true << false;
        QTest::newRow("100001 bytes, Cancel")
            << qint64(100001) << int(mrCancel) << true << false << false;
        QTest::newRow("100001 bytes, Abort")
            << qint64(100001) << int(mrAbort) << true << false << true;
    }
    void sizeWarningAnswers() {
        QFETCH(qint64, size);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, converted);
        QFETCH(bool, ended);
        QTemporaryDir temp;
        const QString path = WriteProgramOfSize(temp.filePath("BIG.NC"), size);
        MessageRecorder recorder;
        TChordmill_Form1 form;
        form.show();
        DialogAnswers answers(form, {answer});
        form.AcceptDroppedFile(path);

        ClickRun(form);

        QCOMPARE(answers.shownDialogs.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(answers.shownDialogs[0].text, kSizeWarning);
            QCOMPARE(answers.shownDialogs[0].buttons, kWarningButtons);
            QCOMPARE(answers.ownerChecks, QList<bool>{true});
        }
        // Abort ends the program with exit code -1 and closes the window, whereas Cancel gives up
        // this run only and leaves the window as it was after the drop.
        QCOMPARE(recorder.exitCodes, ended ? std::vector<int>{-1} : std::vector<int>{});
        QCOMPARE(form.isVisible(), !ended);
        QCOMPARE(form.AbortFlag(), ended ? '\1' : '\0');
        if (converted) {
            VerifyConverted(form, FileLines(path), ConvertedByCore(path, 0.002));
        } else {
            VerifyWaitingForARun(form);
        }
    }

    void rejectedToleranceChangesNothing_data() {
        QTest::addColumn<QString>("tolerance");
        // Empty, not a number, zero, negative, positive but too small, and beyond the range of a
        // double.
        for (const char* text : {"", "abc", "0", "-0.01", "0.00005", "1e999"}) {
            QTest::newRow(text) << QString(text);
        }
    }
    void rejectedToleranceChangesNothing() {
        QFETCH(QString, tolerance);
        QTemporaryDir temp;
        const QString path = WriteProgram(temp.filePath("PART.NC"), kQuarterCircle);
        MessageRecorder recorder;
        TChordmill_Form1 form;
        form.show();
        DialogAnswers answers(form);
        form.AcceptDroppedFile(path);
        Part<QLineEdit>(form, "leditTolerance")->setText(tolerance);

        ClickRun(form);

        double unused = 0;
        String expected;
        // Also proves that the parser refuses the value; its message is then what the dialog has
        // to show.
        QVERIFY(!ParseTolerance(tolerance.toStdString(), unused, expected));
        QCOMPARE(answers.shownDialogs.size(), 1);
        QCOMPARE(answers.shownDialogs[0].text, QString::fromStdString(expected));
        QCOMPARE(answers.shownDialogs[0].buttons, QStringList{"bbtnOK"});
        QVERIFY(recorder.messages.empty());
        QCOMPARE(Part<QLineEdit>(form, "leditTolerance")->text(), tolerance);
        VerifyWaitingForARun(form);
    }

    void missingFileAtRunTimeChangesNothing_data() {
        QTest::addColumn<bool>("convertedBefore");
        QTest::newRow("after a drop") << false;
        QTest::newRow("after a conversion") << true;
    }
    void missingFileAtRunTimeChangesNothing() {
        QFETCH(bool, convertedBefore);
        QTemporaryDir temp;
        const QString path = WriteProgram(temp.filePath("PART.NC"), kQuarterCircle);
        MessageRecorder recorder;
        TChordmill_Form1 form;
        form.show();
        DialogAnswers answers(form);
        form.AcceptDroppedFile(path);
        if (convertedBefore) {
            ClickRun(form);
        }
        // The file goes only after the drop was accepted, so the run is the first to find it
        // missing.
        QVERIFY(QFile::remove(path));

        ClickRun(form);

        QCOMPARE(recorder.messages.size(), std::size_t{1});
        QCOMPARE(recorder.messages[0].text, "No Open " + path.toStdString());
        QCOMPARE(recorder.messages[0].caption, std::string("File Open Error"));
        QVERIFY(answers.shownDialogs.isEmpty());
        if (convertedBefore) {
            // The expected converted lines are taken from the view itself and so match in any
            // case. The count below is what shows that the earlier result is still there: one move
            // and 40 lines for the arc make 41.
            VerifyConverted(form, kQuarterCircle, Lines(Memo(form, "Memo2")));
            QVERIFY(Memo(form, "Memo2").LineCount() > 40);
        } else {
            VerifyWaitingForARun(form);
        }
    }

    void folderWithoutNcFileSaysSoAtTheRun() {
        QTemporaryDir temp;
        WriteProgram(temp.filePath("job/other.NC"), kQuarterCircle);
        MessageRecorder recorder;
        TChordmill_Form1 form;
        form.show();
        form.AcceptDroppedFile(temp.filePath("job"));
        ClickRun(form);
        QCOMPARE(recorder.messages.size(), std::size_t{1});
        QCOMPARE(recorder.messages[0].text,
                 "No Open " + temp.filePath("job/NcFile.NC").toStdString());
        VerifyWaitingForARun(form);
    }

    void unformableArcsAreListedAndNothingIsOffered() {
        QTemporaryDir temp;
        QStringList program = {"G01 X0. Y0. F300."};
        for (int i = 1; i <= 25; ++i) {
            program.append(QString("G02 X%1. Y0.").arg(i));  // neither offsets nor a radius
        }
        const QString path = WriteProgram(temp.filePath("BAD.NC"), program);
        TChordmill_Form1 form;
        form.show();
        DialogAnswers answers(form);
        form.AcceptDroppedFile(path);
        ClickRun(form);

        QCOMPARE(answers.shownDialogs.size(), 1);
        QCOMPARE(answers.shownDialogs[0].buttons, QStringList{"bbtnOK"});
        const QString text = answers.shownDialogs[0].text;
        QVERIFY2(text.contains(path + ":2: "), qPrintable(text));
        QVERIFY2(text.contains(path + ":21: "), qPrintable(text));
        QVERIFY2(!text.contains(path + ":22: "), qPrintable(text));
        QVERIFY2(text.contains("... and 5 more"), qPrintable(text));
        QVERIFY(text.contains("G02 X1. Y0."));
        // The original stays in sight so the listed lines can be found; nothing can be written.
        QCOMPARE(Lines(Memo(form, "Memo1")), program);
        QVERIFY(Shown(form, "Memo1"));
        QCOMPARE(Memo(form, "Memo2").LineCount(), 0);
        QVERIFY(!Shown(form, "gboxDxf"));
        QVERIFY(!Shown(form, "bbntCreateFile"));
        // The translation is looked up by the source text with its carriage returns, so they may
        // be taken out only afterwards, to match the label's plain line feeds.
        QCOMPARE(Part<QLabel>(form, "stextDropMsg")->text(),
                 TChordmill_Form1::tr(" Some blocks cannot be\r\n"
                                      " converted: correct them\r\n"
                                      " and convert again.")
                     .replace("\r\n", "\n"));

        WriteProgram(path, kQuarterCircle);  // corrected
        // There is no new drop: the same path is read again, and the earlier refusal must leave
        // nothing behind.
        ClickRun(form);
        VerifyConverted(form, kQuarterCircle, ConvertedByCore(path, 0.002));
    }

    void arcsEndingOffTheirCircleAreConvertedWithAWarning() {
        QTemporaryDir temp;
        // The arc starts 10 from its centre at X0 Y0 but ends 11 from it, so its end lies 1 off
        // the circle. Its centre is known all the same, so it is converted, unlike an arc with
        // neither offsets nor radius.
        const QStringList program = {"G01 X10. Y0. F300.", "G03 X0. Y11. I-10. J0."};
        const QString path = WriteProgram(temp.filePath("OFF.NC"), program);
        TChordmill_Form1 form;
        form.show();
        DialogAnswers answers(form);
        form.AcceptDroppedFile(path);
        ClickRun(form);
        VerifyConverted(form, program, ConvertedByCore(path, 0.002));
        QCOMPARE(answers.shownDialogs.size(), 1);
        QCOMPARE(answers.shownDialogs[0].buttons, QStringList{"bbtnOK"});
        QVERIFY(answers.shownDialogs[0].text.contains(path + ":2: "));
        QVERIFY(answers.shownDialogs[0].text.contains("G03 X0. Y11. I-10. J0."));
    }

    void createFileWritesAndReports_data() {
        QTest::addColumn<bool>("dxf");
        QTest::newRow("converted program only") << false;
        QTest::newRow("with both drawings") << true;
    }
    void createFileWritesAndReports() {
        QFETCH(bool, dxf);
        QTemporaryDir temp;
        const QString path = WriteProgram(temp.filePath("PART.NC"), kQuarterCircle);
        // Occupies the first name, so the output must move on to PART_R02.NC and leave this file
        // as it was.
        WriteProgram(temp.filePath("PART_R01.NC"), {"taken"});
        TChordmill_Form1 form;
        form.show();
        DialogAnswers answers(form);
        form.AcceptDroppedFile(path);
        ClickRun(form);
        if (dxf) {
            Part<QCheckBox>(form, "cboxDxf")->click();
            QVERIFY(form.DxfOption());
        }

        ClickCreate(form);

        QCOMPARE(ReadBytes(temp.filePath("PART_R02.NC")),
                 AsWrittenFor(path, ConvertedByCore(path, 0.002)));
        QCOMPARE(ReadBytes(temp.filePath("PART_R01.NC")), QByteArray("taken\n"));
        // A second folder, since the expected drawings have the same names as the ones under test.
        QTemporaryDir expected;
        if (dxf) {
            DrawByCore(path, expected.path());
        }
        for (const char* drawing : {"PART.dxf", "PART_R02.dxf"}) {
            QCOMPARE(QFileInfo::exists(temp.filePath(drawing)), dxf);
            if (dxf) {
                const QByteArray bytes = ReadBytes(temp.filePath(drawing));
                // A DXF file closes with EOF, so a drawing cut short would fail here.
                QVERIFY(bytes.endsWith("EOF\r\n"));
                QCOMPARE(bytes, ReadBytes(expected.filePath(drawing)));
            }
        }
        QCOMPARE(answers.shownDialogs.size(), 1);
        QCOMPARE(answers.shownDialogs[0].buttons, QStringList{"bbtnOK"});
        // The folder, a blank line, the files, a rule and a closing sentence; the rule and the
        // sentence differ between one file and several.
        const QString report =
            temp.path() + "\n\nPART_R02.NC\n" +
            (dxf ? "PART.dxf\nPART_R02.dxf\n-------------------------\nI created multiple files."
                 : "-----------------\nI created a file.");
        QCOMPARE(answers.shownDialogs[0].text, report);
        QVERIFY(!form.isVisible());
    }

    void createFileAsksFirstForABigFile_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("OK") << int(mrOk);
        QTest::newRow("Cancel") << int(mrCancel);
    }
    void createFileAsksFirstForABigFile() {
        QFETCH(int, answer);
        QTemporaryDir temp;
        const QString path = WriteProgramOfSize(temp.filePath("BIG.NC"), 100001);
        TChordmill_Form1 form;
        form.show();
        // The first answer takes the run past its size warning; the second is for the warning that
        // Create File raises.
        DialogAnswers answers(form, {mrOk, answer});
        form.AcceptDroppedFile(path);
        ClickRun(form);
        ClickCreate(form);

        QVERIFY(answers.shownDialogs.size() >= 2);
        QCOMPARE(answers.shownDialogs[1].text, kSizeWarning);
        QCOMPARE(answers.shownDialogs[1].buttons, QStringList({"bbtnOK", "bbtnCancel"}));
        const bool written = answer == mrOk;
        QCOMPARE(QFileInfo::exists(temp.filePath("BIG_R01.NC")), written);
        // When written there are two warnings and the closing report, when cancelled the two
        // warnings only.
        QCOMPARE(answers.shownDialogs.size(), written ? 3 : 2);
        QCOMPARE(form.isVisible(), !written);
        if (!written) {
            QVERIFY(Shown(form, "bbntCreateFile"));
        }
    }

    void saveErrorsKeepTheWindowOpen_data() {
        QTest::addColumn<QString>("inTheWay");  // a folder where a file is to be written
        QTest::addColumn<bool>("dxf");
        QTest::addColumn<QStringList>("written");
        // The rows show the order of writing: converted program, drawing of the original, drawing
        // of the converted one. A failure stops what comes after it and keeps what is already
        // written. The names within a row are sorted as entryList gives them, not by order of
        // writing.
        QTest::newRow("converted program") << "PART_R01.NC" << false << QStringList{};
        QTest::newRow("first drawing") << "PART.dxf" << true << QStringList{"PART_R01.NC"};
        QTest::newRow("second drawing")
            << "PART_R01.dxf" << true << QStringList{"PART.dxf", "PART_R01.NC"};
    }
    void saveErrorsKeepTheWindowOpen() {
        QFETCH(QString, inTheWay);
        QFETCH(bool, dxf);
        QFETCH(QStringList, written);
        QTemporaryDir temp;
        const QString path = WriteProgram(temp.filePath("PART.NC"), kQuarterCircle);
        MessageRecorder recorder;
        TChordmill_Form1 form;
        form.show();
        DialogAnswers answers(form);
        form.AcceptDroppedFile(path);
        ClickRun(form);
        if (dxf) {
            Part<QCheckBox>(form, "cboxDxf")->click();
        }
        // A folder of that name cannot be written as a file, so the save fails. It is made only
        // after the run, and Create File must report it and not go on to another number.
        QVERIFY(QDir(temp.path()).mkdir(inTheWay));

        ClickCreate(form);

        QCOMPARE(recorder.messages.size(), std::size_t{1});
        QCOMPARE(recorder.messages[0].caption,
                 TChordmill_Form1::tr("File Save Error").toStdString());
        const QString message = QString::fromStdString(recorder.messages[0].text);
        QVERIFY2(message.contains(temp.filePath(inTheWay)), qPrintable(message));
        QVERIFY2(message.contains("Create File"), qPrintable(message));
        QVERIFY(answers.shownDialogs.isEmpty());
        QVERIFY(form.isVisible());
        QVERIFY(Shown(form, "bbntCreateFile"));
        QStringList files = QDir(temp.path()).entryList(QDir::Files);
        files.removeOne("PART.NC");
        QCOMPARE(files, written);  // whole files only, no temporary left behind
        if (!written.isEmpty()) {
            QCOMPARE(ReadBytes(temp.filePath("PART_R01.NC")),
                     AsWrittenFor(temp.filePath("PART.NC"), Lines(Memo(form, "Memo2"))));
        }
    }

    void vanishedFolderWritesNothing() {
        QTemporaryDir temp;
        const QString path = WriteProgram(temp.filePath("job/PART.NC"), kQuarterCircle);
        MessageRecorder recorder;
        TChordmill_Form1 form;
        form.show();
        DialogAnswers answers(form);
        form.AcceptDroppedFile(path);
        ClickRun(form);
        QVERIFY(QDir(temp.filePath("job")).removeRecursively());

        ClickCreate(form);

        QCOMPARE(recorder.messages.size(), std::size_t{1});
        QCOMPARE(recorder.messages[0].text, "No Open " + path.toStdString());
        // The save must not bring the folder back in order to have somewhere to write.
        QVERIFY(!QFileInfo::exists(temp.filePath("job")));
        QVERIFY(answers.shownDialogs.isEmpty());
        QVERIFY(form.isVisible());
    }

    void abortDuringReadingEndsTheProgram() {
        QTemporaryDir temp;
        const QString path = WriteProgram(temp.filePath("LONG.NC"), LongProgram());
        MessageRecorder recorder;
        TChordmill_Form1 form;
        form.show();
        DialogAnswers sizeWarningAnswered(form);
        form.AcceptDroppedFile(path);
        // Queued before the click, as ClickRun returns only when the run is over; the press comes
        // in once the run handles events.
        QTimer::singleShot(0, Part<QPushButton>(form, "bbtnAbort"), &QPushButton::click);

        ClickRun(form);

        QCOMPARE(recorder.exitCodes, std::vector<int>{-1});
        QVERIFY(!form.isVisible());
        QCOMPARE(Memo(form, "Memo1").LineCount(), 0);  // the reading never finished
        QVERIFY(!Shown(form, "bbntCreateFile"));
    }

    void abortBeforeTheRunEndsItAtOnce() {
        QTemporaryDir temp;
        const QString path = WriteProgram(temp.filePath("PART.NC"), kQuarterCircle);
        MessageRecorder recorder;
        TChordmill_Form1 form;
        form.show();
        form.AcceptDroppedFile(path);
        Part<QPushButton>(form, "bbtnAbort")->click();
        // Abort was pressed with nothing running, and the press must still count: there is one
        // exit code in all, and the program's text does not reach the view.
        ClickRun(form);
        QCOMPARE(recorder.exitCodes, std::vector<int>{-1});
        QVERIFY(!form.isVisible());
        QCOMPARE(Memo(form, "Memo1").LineCount(), 0);
    }

    void unbalancedCommentsEndTheProgramAfterTheMessage() {
        QTemporaryDir temp;
        const QString path =
            WriteProgram(temp.filePath("PART.NC"), {"G01 X1. (a))", "G01 X2.", "G01 X3."});
        MessageRecorder recorder;
        TChordmill_Form1 form;
        form.show();
        form.AcceptDroppedFile(path);
        ClickRun(form);
        // This message comes through the recorder and not through the dialog runner, so no answers
        // were set up.
        QCOMPARE(recorder.messages.size(), std::size_t{1});
        QCOMPARE(recorder.messages[0].text, std::string("コメント構文エラー"));
        QCOMPARE(recorder.messages[0].caption, std::string("Message"));
        // Beneath the text: the file, the line and the line itself, to mend it by.
        const QString detail = QString::fromStdString(recorder.messages[0].detail);
        QVERIFY2(detail.startsWith(TChordmill_Form1::tr("%1, line %2:").arg(path).arg(1)) &&
                     detail.endsWith(":\nG01 X1. (a))"),
                 qPrintable(detail));
        QCOMPARE(recorder.exitCodes, std::vector<int>{-1});
        QVERIFY(!form.isVisible());
        QCOMPARE(Memo(form, "Memo1").LineCount(), 0);
    }

    void windowHandlesEventsWhileReadingAndWhileConverting() {
        QTemporaryDir temp;
        // Long enough that reading it outlasts the progress's way to the window several times.
        const QStringList program = ArcProgram(2000) + QStringList(400000, "G01 Y0.");
        const QString path = WriteProgram(temp.filePath("LONG.NC"), program);
        TChordmill_Form1 form;
        form.show();
        DialogAnswers sizeWarningAnswered(form);
        form.AcceptDroppedFile(path);
        auto* createButton = Part<QPushButton>(form, "bbntCreateFile");
        int whileReading = 0;
        int whileConverting = 0;
        QStringList progressSeen;
        EventTicks ticks([&] {
            // The stages are told apart from outside: Memo1 is filled once the reading is done,
            // and Create File appears once the converting is done.
            if (Memo(form, "Memo1").LineCount() == 0) {
                ++whileReading;
                progressSeen.append(QString::fromStdString(form.Progress().GetText()));
            } else if (!createButton->isVisible()) {
                ++whileConverting;
            }
        });

        ClickRun(form);

        // Each count shows that the window got events in that stage; a count of 0 would mean that
        // it stood still throughout.
        QVERIFY(whileReading > 0);
        QVERIFY(whileConverting > 0);
        const QString lines = QString::number(program.size());
        // The box is left two short of the total, here at 401998/402000.
        QCOMPARE(Part<QLineEdit>(form, "editProgress")->text(),
                 QString::number(program.size() - 2) + "/" + lines);
        QVERIFY2(progressSeen.last().endsWith("/" + lines), qPrintable(progressSeen.join('|')));
        VerifyConverted(form, program, ConvertedByCore(path, 0.002));
    }

    // Running again reads the program again: meanwhile the tab keeps showing it as it was.
    void programStaysInSightWhileReadAgain() {
        QTemporaryDir temp;
        const QStringList program = LongProgram();
        const QString path = WriteProgram(temp.filePath("LONG.NC"), program);
        TChordmill_Form1 form;
        form.show();
        DialogAnswers sizeWarningAnswered(form);
        form.AcceptDroppedFile(path);
        ClickRun(form);
        const TLineView& original = Memo(form, "Memo1");
        QCOMPARE(original.LineCount(), program.size());

        auto* createButton = Part<QPushButton>(form, "bbntCreateFile");
        int duringRun = 0;
        QStringList seen;
        EventTicks ticks([&] {
            // Create File is hidden during a run, so ticks from before its start or after its end
            // are passed over.
            if (createButton->isVisible()) {
                return;
            }
            ++duringRun;
            const int last = original.LineCount() - 1;
            // Only the count and the first and last lines are compared, as going through 102000
            // lines at each tick would be slow; the full comparison follows after the run.
            if (last != program.size() - 1 || original.Line(0) != program.first() ||
                original.Line(last) != program.last()) {
                seen.append(QString::number(last + 1) + ": " + original.Line(0));
            }
        });
        ClickRun(form);

        QVERIFY(duringRun > 0);
        // Differences are gathered in the lambda and judged here, since a failing QVERIFY inside
        // it would leave only the lambda and not the test.
        QVERIFY2(seen.isEmpty(), qPrintable(seen.join('|')));
        QCOMPARE(Lines(original), program);
    }

    void dropsPressesAndOpenWaitForTheRun() {
        QTemporaryDir temp;
        const QString path = WriteProgramOfSize(temp.filePath("BIG.NC"), 150000);
        const QString other = WriteProgram(temp.filePath("OTHER.NC"), kQuarterCircle);
        TChordmill_Form1 form;
        form.show();
        DialogAnswers answers(form);
        int chooserCalls = 0;
        // Hands back a program that exists, so an Open that got through would show both in the
        // count and in the names.
        form.SetFileChooser([&](QWidget*, const QString&) {
            ++chooserCalls;
            return other;
        });
        form.AcceptDroppedFile(path);
        bool triedOnce = false;
        EventTicks ticks([&] {
            if (triedOnce) {
                return;
            }
            triedOnce = true;
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(other)});
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
            // The event starts out refused, so it counts as accepted only if the form takes it.
            enter.ignore();
            QCoreApplication::sendEvent(&form, &enter);
            QVERIFY(!enter.isAccepted());
            form.AcceptDroppedFile(other);
            // A direct call gets past a disabled button, so the handler itself has to turn the
            // second run away.
            form.bbtnDataReadClick();
            Part<QMenuBar>(form, "MainMenu1")->findChild<QAction*>("Open1")->trigger();
        });

        ClickRun(form);

        QVERIFY(triedOnce);
        QCOMPARE(answers.shownDialogs.size(), 1);  // the size warning of the one run
        QCOMPARE(chooserCalls, 0);
        QCOMPARE(QString::fromStdString(form.Names().fileToRead), path);
        QCOMPARE(Part<QLineEdit>(form, "leditOrgFile")->text(), QString("BIG.NC"));
        VerifyConverted(form, FileLines(path), ConvertedByCore(path, 0.002));
    }

    void closingDuringARunStopsItAndCloses_data() {
        QTest::addColumn<bool>("whileReading");
        QTest::newRow("while reading") << true;
        QTest::newRow("while converting") << false;
    }
    void closingDuringARunStopsItAndCloses() {
        QFETCH(bool, whileReading);
        QTemporaryDir temp;
        const QString path = WriteProgram(temp.filePath("LONG.NC"), LongProgram());
        MessageRecorder recorder;
        TChordmill_Form1 form;
        form.show();
        DialogAnswers sizeWarningAnswered(form);
        form.AcceptDroppedFile(path);
        bool closed = false;
        EventTicks ticks([&] {
            // An empty Memo1 means reading and a filled one converting, so the window is closed
            // once, in the stage the row names.
            const bool reading = Memo(form, "Memo1").LineCount() == 0;
            if (!closed && reading == whileReading) {
                closed = true;
                form.close();
                QVERIFY(form.isVisible());  // not before the run has stopped
            }
        });

        ClickRun(form);

        QVERIFY(closed);
        QVERIFY(!form.isVisible());
        // Closing is not aborting: the window goes, but no exit code is given.
        QVERIFY(recorder.exitCodes.empty());
        QVERIFY(!Shown(form, "bbntCreateFile"));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the code moc makes for it has to be
// included after it.
QTEST_MAIN(ConversionRunTest)
#include "conversion_run_test.moc"

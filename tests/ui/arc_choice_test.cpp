/*
 * Holds the window's choice of arcs to what the command line does with the same choice. A sample
 * program is dropped on the window and run, the choice goes into the two lists and the boxes, and
 * the converted program or the arc report is compared byte for byte with what RunTool gives for
 * matching arguments. A list of kinds that is refused must write nothing, and the choice of the
 * last run must come back through the settings file. Changing the choice after a run makes the
 * result out of date, so what is written then comes from a fresh conversion.
 */
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "convert/ArcSelection.h"
#include "support/CliRunner.h"
#include "ui/LineView.h"

using namespace chordmill;

namespace {

// An arc in each of G17 and G18, a whole circle and an R arc.
const QStringList kArcsOfEveryKind = {"G90 G17 G00 X10. Y0. Z5.",
                                      "G01 Z0. F200.",
                                      "G03 X0. Y10. I-10. J0.",
                                      "G18 G02 X-10. Z-10. I-10. K0.",
                                      "G17 G03 I0. J-5.",
                                      "G03 X-20. Y0. R10.",
                                      "G01 Z5.",
                                      "M30"};

// Ends the test program on an unknown name, as Part does, since a null action would crash at its
// first use.
QAction* Action(QWidget& form, const char* name) {
    auto* action = form.findChild<QAction*>(name);
    if (action == nullptr) {
        qFatal("no action %s", name);
    }
    return action;
}

// Sets the group as a user would: the two lists, and a tick in each box named.
void Choose(TChordmill_Form1& form, const QString& convert, const QString& keep,
            const QStringList& ticked) {
    Part<QLineEdit>(form, "leditConvertArcs")->setText(convert);
    Part<QLineEdit>(form, "leditKeepArcs")->setText(keep);
    for (const char* name : {"cboxRewriteIjk", "cboxRewriteHalf", "cboxRewriteQuadrant"}) {
        Part<QCheckBox>(form, name)->setChecked(ticked.contains(name));
    }
}

// Counts the lines that hold an arc word, each line once at most. The pattern takes G2, G02, G3
// and G03; the look-ahead refuses a further digit or a point, so G28, G30 or G02.1 do not count.
int ArcLinesIn(const QByteArray& program) {
    static const QRegularExpression arc("G0?[23](?![0-9.])");
    int count = 0;
    for (const QByteArray& line : program.split('\n')) {
        count += arc.match(QString::fromUtf8(line)).hasMatch() ? 1 : 0;
    }
    return count;
}

std::vector<std::string> Args(const QStringList& args) {
    std::vector<std::string> converted;
    for (const QString& arg : args) {
        converted.push_back(arg.toStdString());
    }
    return converted;
}

// What the command line's parser says of a list of kinds it refuses.
QString WhyRefused(const QString& kinds) {
    ArcKinds parsed;
    std::string why;
    // The wording comes from the parser itself, which ties the window to the command line's
    // reasons. A list that parses has no reason to give and ends the test program, since the row
    // that uses it would be wrong.
    if (ArcKinds::Parse(kinds.toStdString(), parsed, why)) {
        qFatal("%s is a list of kinds", qPrintable(kinds));
    }
    return QString::fromStdString(why);
}

}  // namespace

class ArcChoiceTest : public QObject {
    Q_OBJECT

  private slots:
    // The window converts with the defaults first, then the group changes: the result is out of
    // date, and Create File converts again with the group's choice before it writes.
    void createFileWritesWhatTheCommandLineWritesForTheGroupsChoice_data() {
        QTest::addColumn<QString>("convert");
        QTest::addColumn<QString>("keep");
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QStringList>("cliArgs");
        QTest::addColumn<int>("arcLines");
        // No arguments are passed, as the tool's defaults are the window's. The empty list also
        // tells the test that the choice did not change.
        QTest::newRow("defaults: every arc converted")
            << "all"
            << "none" << QStringList() << QStringList() << 0;
        // Three of the four arcs lie in G17: the first quarter, the whole circle and the R arc.
        QTest::newRow("keep xy: the G18 arc converted, the G17 arcs kept")
            << "all"
            << "xy" << QStringList() << QStringList({"--keep", "xy"}) << 3;
        // Two are kept: the arc given by R, and the whole circle, whose J-5. makes its radius 5
        // and so below 6. The other two have offsets and a radius of 10.
        QTest::newRow("keep R and small radii, written with blanks and capitals")
            << "all"
            << " R, radius-below:6" << QStringList() << QStringList({"--keep", "r,radius-below:6"})
            << 2;
        // Six lines come from four arcs: the G18 arc sweeps 270 degrees and the circle 360, so
        // each becomes two, while the two quarters stay whole: 1 + 2 + 2 + 1.
        QTest::newRow("halves: the arcs over 180 degrees in two pieces each")
            << "none"
            << "none" << QStringList({"cboxRewriteHalf"})
            << QStringList({"--convert", "none", "--rewrite", "half"}) << 6;
        // Nine lines: the first quarter stays one piece, the 270 degrees of the G18 arc give
        // three, the circle four and the R arc, another quarter, one: 1 + 3 + 4 + 1.
        QTest::newRow("quadrants and IJK: pieces at the quadrants, the R arc with its centre")
            << "none"
            << "none" << QStringList({"cboxRewriteIjk", "cboxRewriteQuadrant"})
            << QStringList({"--convert", "none", "--rewrite", "ijk,quadrant"}) << 9;
    }
    void createFileWritesWhatTheCommandLineWritesForTheGroupsChoice() {
        QFETCH(QString, convert);
        QFETCH(QString, keep);
        QFETCH(QStringList, ticked);
        QFETCH(QStringList, cliArgs);
        QFETCH(int, arcLines);
        QTemporaryDir temp;
        const QString path = WriteProgram(temp.filePath("PART.NC"), kArcsOfEveryKind);
        TChordmill_Form1 form;
        form.show();
        Answers answers(form);
        form.AcceptDroppedFile(path);
        ClickRun(form);
        QVERIFY(!form.ResultIsStale());

        Choose(form, convert, keep, ticked);
        const bool changed = !cliArgs.isEmpty();
        // Setting the same texts again must not make the result stale; only a real difference may.
        QCOMPARE(form.ResultIsStale(), changed);
        if (changed) {
            QCOMPARE(form.statusBar()->currentMessage(),
                     TChordmill_Form1::tr("Out of date: converted with another choice of arcs. "
                                          "Create File converts again with the arcs chosen now "
                                          "first."));
        }
        ClickCreate(form);

        const QByteArray written = ReadBytes(temp.filePath("PART_R01.NC"));
        const CliResult cli =
            RunTool(Args(QStringList({"--stdout"}) + cliArgs + QStringList(path)));
        QCOMPARE(cli.status, 0);
        QCOMPARE(written, QByteArray::fromStdString(cli.out));
        // Equal bytes alone would also pass if both sides ignored the choice; the count of arc
        // lines shows that it took effect.
        QCOMPARE(ArcLinesIn(written), arcLines);
    }

    void aWrongListOfKindsIsNamedAndNothingIsWritten_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("problem");
        // Built as the window builds its message, with the parser's reason put in for %1.
        const QString convert = TChordmill_Form1::tr("The arcs to convert are not clear: %1.");
        const QString keep = TChordmill_Form1::tr("The arcs to keep are not clear: %1.");
        // The test of the remembered choice spells this plane zx; xz must be refused and not
        // quietly taken for it.
        QTest::newRow("a plane named the other way round") << "leditConvertArcs"
                                                           << "xz" << convert.arg(WhyRefused("xz"));
        QTest::newRow("nothing to convert given") << "leditConvertArcs"
                                                  << "" << convert.arg(WhyRefused(""));
        QTest::newRow("a radius of 0")
            << "leditKeepArcs"
            << "radius-below:0" << keep.arg(WhyRefused("radius-below:0"));
        QTest::newRow("none beside a kind") << "leditKeepArcs"
                                            << "none,xy" << keep.arg(WhyRefused("none,xy"));
    }
    void aWrongListOfKindsIsNamedAndNothingIsWritten() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, problem);
        QTemporaryDir temp;
        const QString path = WriteProgram(temp.filePath("PART.NC"), kArcsOfEveryKind);
        TChordmill_Form1 form;
        form.show();
        Answers answers(form);
        form.AcceptDroppedFile(path);
        auto* edit = Part<QLineEdit>(form, qPrintable(field));
        const QString good = edit->text();
        bool reportAsked = false;
        // Stands in for the file dialog and notes whether it was reached: a wrong list must be
        // refused before a name is asked for.
        form.SetReportNameChooser([&](QWidget*, const QString&) {
            reportAsked = true;
            return temp.filePath("PART-arcs.csv");
        });

        // Refused at the run: nothing converted.
        edit->setText(typed);
        ClickRun(form);
        QCOMPARE(answers.shownDialogs.size(), 1);
        QCOMPARE(answers.shownDialogs[0].text, problem);
        QCOMPARE(form.focusWidget(), edit);
        QCOMPARE(Part<TLineView>(form, "Memo2")->LineCount(), 0);
        QVERIFY(!Action(form, "SaveArcReport1")->isEnabled());

        // Refused when Create File or the report would convert again: nothing written.
        edit->setText(good);
        // Create File and the report need a converted program, so a good run comes first; the
        // wrong text then makes its result out of date.
        ClickRun(form);
        edit->setText(typed);
        ClickCreate(form);
        Action(form, "SaveArcReport1")->trigger();
        // One dialog came from the first run and one each from Create File and the report; the
        // good run in between asked nothing.
        QCOMPARE(answers.shownDialogs.size(), 3);
        QCOMPARE(answers.shownDialogs[1].text, problem);
        QCOMPARE(answers.shownDialogs[2].text, problem);
        QVERIFY(!reportAsked);
        QVERIFY(!QFile::exists(temp.filePath("PART_R01.NC")));
        QVERIFY(form.isVisible());
    }

    void theChoiceOfTheLastRunIsRememberedInANewWindow() {
        QTemporaryDir temp;
        const QString path = WriteProgram(temp.filePath("PART.NC"), kArcsOfEveryKind);
        const QString file = temp.filePath("settings.ini");
        {
            // The inner scope destroys the first window and its settings before the second window
            // reads the same file.
            TChordmill_Form1 form;
            form.UseSettings(std::make_unique<QSettings>(file, QSettings::IniFormat));
            form.show();
            Answers answers(form);
            form.AcceptDroppedFile(path);
            Choose(form, "zx,helix", "radius-below:0.5",
                   {"cboxRewriteHalf", "cboxRewriteQuadrant"});
            ClickRun(form);
            Choose(form, "all", "junk", {});  // never run: not kept
            form.close();
        }
        TChordmill_Form1 form;
        form.UseSettings(std::make_unique<QSettings>(file, QSettings::IniFormat));
        QCOMPARE(Part<QLineEdit>(form, "leditConvertArcs")->text(), QString("zx,helix"));
        QCOMPARE(Part<QLineEdit>(form, "leditKeepArcs")->text(), QString("radius-below:0.5"));
        QVERIFY(!Part<QCheckBox>(form, "cboxRewriteIjk")->isChecked());
        QVERIFY(Part<QCheckBox>(form, "cboxRewriteHalf")->isChecked());
        QVERIFY(Part<QCheckBox>(form, "cboxRewriteQuadrant")->isChecked());

        TChordmill_Form1 forgetful;  // without settings: every arc converted, none rewritten
        QCOMPARE(Part<QLineEdit>(forgetful, "leditConvertArcs")->text(), QString("all"));
        QCOMPARE(Part<QLineEdit>(forgetful, "leditKeepArcs")->text(), QString("none"));
        for (const char* name : {"cboxRewriteIjk", "cboxRewriteHalf", "cboxRewriteQuadrant"}) {
            QVERIFY2(!Part<QCheckBox>(forgetful, name)->isChecked(), name);
        }
    }

    void theSavedReportIsTheCommandLinesAndReplacesOnlyWhenTold_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("CSV") << "PART-arcs.csv";
        QTest::newRow("JSON") << "Part arcs.JSON";
    }
    void theSavedReportIsTheCommandLinesAndReplacesOnlyWhenTold() {
        QFETCH(QString, name);
        QTemporaryDir temp;
        const QString path = WriteProgram(temp.filePath("PART.NC"), kArcsOfEveryKind);
        const QString target = temp.filePath(name);
        // The prefix goes in front so that the ending, and with it the format, is the same as in
        // the window's file: cli-PART-arcs.csv is CSV, cli-Part arcs.JSON is JSON.
        const QString cliReport = temp.filePath("cli-" + name);
        const CliResult cli = RunTool(Args({"--keep", "xy", "--rewrite", "half", "--report",
                                            cliReport, "-o", temp.filePath("CLI.NC"), path}));
        QCOMPARE(cli.status, 0);
        TChordmill_Form1 form;
        form.show();
        // The two answers serve the two replace questions; the third dialog, about the .txt name,
        // finds the list used up and gets OK.
        Answers answers(form, {mrCancel, mrOk});
        QString suggested;
        QString chosen = target;
        // chosen is captured by reference, so a new value given to it later is the name the next
        // save gets.
        form.SetReportNameChooser([&](QWidget*, const QString& offered) {
            suggested = offered;
            return chosen;
        });
        form.AcceptDroppedFile(path);
        Choose(form, "all", "xy", {"cboxRewriteHalf"});
        QVERIFY(!Action(form, "SaveArcReport1")->isEnabled());
        ClickRun(form);
        QVERIFY(Action(form, "SaveArcReport1")->isEnabled());
        WriteBytes(target, "customer's\n");

        Action(form, "SaveArcReport1")->trigger();  // the replace question: Cancel
        // The name offered is made from the program's and ends in .csv, also in the row that then
        // chooses JSON.
        QCOMPARE(suggested, temp.filePath("PART-arcs.csv"));
        QCOMPARE(answers.shownDialogs.size(), 1);
        QCOMPARE(answers.shownDialogs[0].okCaption, TChordmill_Form1::tr("Replace"));
        QVERIFY(answers.shownDialogs[0].buttons.contains("bbtnCancel"));
        QCOMPARE(ReadBytes(target), QByteArray("customer's\n"));

        Action(form, "SaveArcReport1")->trigger();  // Replace
        QCOMPARE(ReadBytes(target), ReadBytes(cliReport));
        // Two files that cannot be read would compare as equal too, since ReadBytes gives nothing
        // for either. Looking for the kept arcs of --keep xy shows there is a real report.
        QVERIFY(ReadBytes(target).contains("kept"));

        // A report is CSV or JSON by its name, as on the command line.
        chosen = temp.filePath("PART-arcs.txt");
        Action(form, "SaveArcReport1")->trigger();
        QCOMPARE(answers.shownDialogs.size(), 3);
        QCOMPARE(answers.shownDialogs[2].text,
                 TChordmill_Form1::tr("%1: the report is written as CSV or JSON by the ending of "
                                      "its name. Give a name that ends in .csv or .json.")
                     .arg(chosen));
        QVERIFY(!QFile::exists(chosen));
    }
};

QTEST_MAIN(ArcChoiceTest)
#include "arc_choice_test.moc"

/*
 * Qt tests that run the main window TChordmill_Form1 as a user would: files are dropped on it,
 * buttons, tabs and menus are used, and the state of its parts is read back. Parts are found by
 * object name, so those names are a contract between the form and these tests. File dialogs and
 * message boxes are replaced by callbacks given to the form, which lets a test answer them without
 * a person. Tests with files work in a temporary folder of their own, and the expected names
 * follow from what that folder holds before the drop.
 */
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include "OpenedUrls.h"
#include "ui/ABOUT.h"
#include "ui/Chordmill_.h"
#include "ui/ClickableLabel.h"
#include "ui/LineView.h"
#include "ui/MessageDlg.h"

using namespace chordmill;

namespace {

// Compared character by character with the label, so the leading and trailing spaces count.
const QString kInstructions =
    " 1.Set tolerances. \n"
    " 2.Drop the NC file into the dialog.\n"
    " 3. <Nc file Import and Convert >\n"
    "    Button Click!";

// Searches the whole widget tree by object name and type; a part of the right name but another
// type counts as missing. A miss ends the whole test program, which is why callers use the result
// without a check.
template <typename T>
T* Part(QWidget& form, const char* name) {
    T* part = form.findChild<T*>(name);
    if (part == nullptr) {
        qFatal("no component %s", name);
    }
    return part;
}

QString Text(QWidget& form, const char* name) {
    return Part<QLineEdit>(form, name)->text();
}

// Drags urls onto the form and drops them; answers whether the form took the drop.
bool Drop(QWidget& form, const QList<QUrl>& urls) {
    // The events keep a pointer to this data, so it has to live until both have been handled.
    QMimeData data;
    data.setUrls(urls);
    const QPoint centre = form.rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Cleared before sending, so an accepted event afterwards can only be the form's doing. The
    // drop below is treated alike.
    enter.ignore();
    QCoreApplication::sendEvent(&form, &enter);
    // A refused drag never becomes a drop, as with a real one, so both kinds of refusal give
    // false.
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    drop.ignore();
    QCoreApplication::sendEvent(&form, &drop);
    return drop.isAccepted();
}

bool DropPath(QWidget& form, const QString& path) {
    return Drop(form, {QUrl::fromLocalFile(path)});
}

void CreateFiles(const QTemporaryDir& folder, const QStringList& names) {
    for (const QString& name : names) {
        // Opening a file does not create its folder, so names such as "job/NcFile.NC" need this
        // first.
        QDir().mkpath(QFileInfo(folder.filePath(name)).path());
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Exactly one line, which is the count the reset test expects in Memo1 after a conversion.
        file.write("G01X1.Y1.\n");
    }
}

QColor WindowColour(QWidget& widget) {
    return widget.palette().color(QPalette::Window);
}

// Changes what a user can change after a conversion: tab 1, the DXF option on, the abort
// flag set, a progress text.
void MessUp(TChordmill_Form1& form) {
    Part<QTabBar>(form, "TabSet1")->setCurrentIndex(1);
    // A click toggles the box, so this turns the option on only if it was off before.
    Part<QCheckBox>(form, "cboxDxf")->click();
    Part<QPushButton>(form, "bbtnAbort")->click();
    form.Progress().SetText("10/20");
}

}  // namespace

// Each test builds a form of its own, so no window state passes from one to the next. A slot
// ending in _data fills the rows for the slot of the same name, which then runs once for each row.
class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void everyComponentIsThere_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        const char* const parts[][2] = {
            {"MainMenu1", "QMenuBar"},
            {"pnlTop", "QFrame"},
            {"sbtnExplorerOpen", "QToolButton"},
            {"leditWorkingDir", "QLineEdit"},
            {"splitTop", "QSplitter"},
            {"pnlBottom", "ClickableLabel"},
            {"splitBottom", "QSplitter"},
            {"pnlLeft", "QFrame"},
            {"splitLeft", "QSplitter"},
            {"Panel1", "QFrame"},
            {"leditOrgFile", "QLineEdit"},
            {"leditRepFile", "QLineEdit"},
            {"leditTolerance", "QLineEdit"},
            {"editProgress", "QLineEdit"},
            {"bbtnAbort", "QPushButton"},
            {"pnlDataInport", "QFrame"},
            {"bbtnDataRead", "QPushButton"},
            {"pnlDropMsg", "QFrame"},
            {"stextDropMsg", "QLabel"},
            {"gboxDxf", "QGroupBox"},
            {"cboxDxf", "QCheckBox"},
            {"leditOrgDxf", "QLineEdit"},
            {"leditRepDxf", "QLineEdit"},
            {"pnlCreateBtn", "QFrame"},
            {"bbntCreateFile", "QPushButton"},
            {"pnlClient", "QFrame"},
            {"TabSet1", "QTabBar"},
            {"Memo1", "TLineView"},
            {"Memo2", "TLineView"},
        };
        // The row bears the part's name, so a failure tells which part is concerned.
        for (const auto& part : parts) {
            QTest::newRow(part[0]) << part[0] << part[1];
        }
    }
    // Looks the part up directly instead of through Part, so a missing one fails its own row and
    // the other rows still run. The class must match exactly: a class derived from QFrame would
    // not pass for "QFrame".
    void everyComponentIsThere() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        TChordmill_Form1 form;
        auto* part = form.findChild<QWidget*>(name);
        QVERIFY(part != nullptr);
        // The program's own widgets live in its namespace.
        QCOMPARE(QString(part->metaObject()->className()).remove("chordmill::"), kind);
    }

    // The row is named after the field, but for line edits the object looked up is the separate
    // label beside it, such as "leditOrgFileLabel". Trailing spaces in the captions are part of
    // the expected text.
    void captionsAndLabels_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("bbtnDataRead") << "bbtnDataRead"
                                      << "Nc file Import and Convert ";
        QTest::newRow("bbntCreateFile") << "bbntCreateFile"
                                        << "Create File ";
        QTest::newRow("bbtnAbort") << "bbtnAbort"
                                   << "Abort";
        QTest::newRow("cboxDxf") << "cboxDxf"
                                 << "Add DXF file creation";
        QTest::newRow("leditWorkingDir") << "leditWorkingDirLabel"
                                         << "Working Folder  ";
        QTest::newRow("leditOrgFile") << "leditOrgFileLabel"
                                      << "Original file";
        QTest::newRow("leditRepFile") << "leditRepFileLabel"
                                      << "Converted file";
        QTest::newRow("leditTolerance") << "leditToleranceLabel"
                                        << "Tolerance";
        QTest::newRow("leditOrgDxf") << "leditOrgDxfLabel"
                                     << "Original DXF file";
        QTest::newRow("leditRepDxf") << "leditRepDxfLabel"
                                     << "Converted DXF file";
    }
    void captionsAndLabels() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        TChordmill_Form1 form;
        QWidget* part = Part<QWidget>(form, name.toUtf8().constData());
        // Read as a property because the buttons, the check box and the labels share no base class
        // with a text method.
        const QString shown = part->property("text").toString();
        QCOMPARE(shown, text);
    }

    void startsWaitingForADrop() {
        TChordmill_Form1 form;
        form.show();
        QCOMPARE(form.windowTitle(), QString("Chordmill_Form1 Ver1.4 "));
        QCOMPARE(Text(form, "leditTolerance"), QString("0.002"));
        QVERIFY(!Part<QLineEdit>(form, "leditTolerance")->isReadOnly());
        // These fields are only filled by the program; the tolerance is the one field here that
        // can be typed into.
        for (const char* name : {"leditWorkingDir", "leditOrgFile", "leditRepFile", "editProgress",
                                 "leditOrgDxf", "leditRepDxf"}) {
            QVERIFY2(Text(form, name).isEmpty(), name);
            QVERIFY2(Part<QLineEdit>(form, name)->isReadOnly(), name);
        }
        // Both memos are hidden although tab 0 is already selected: a memo appears when the tab
        // changes, not because a tab is current.
        for (const char* name : {"Memo1", "Memo2"}) {
            QVERIFY2(Part<TLineView>(form, name)->LineCount() == 0, name);
            QVERIFY2(!Part<TLineView>(form, name)->isVisible(), name);
        }
        auto* tabs = Part<QTabBar>(form, "TabSet1");
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0), QString("original Data"));
        QCOMPARE(tabs->tabText(1), QString("converted Data"));
        // Expected through tr, so the check holds in whatever language is loaded; the two tabs
        // above have fixed texts.
        QCOMPARE(tabs->tabText(2), TChordmill_Form1::tr("Tool path"));
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(form.AbortFlag(), '\0');
        QCOMPARE(WindowColour(*Part<QFrame>(form, "pnlDropMsg")), QColor(255, 255, 0));
        QCOMPARE(Part<QLabel>(form, "stextDropMsg")->text(), kInstructions);
        // A widget counts as visible only when its window is shown, so without the show above this
        // would fail and the negative checks would prove nothing.
        QVERIFY(Part<QLabel>(form, "stextDropMsg")->isVisible());
        QVERIFY(!Part<QFrame>(form, "pnlDataInport")->isVisible());
        QVERIFY(!Part<QGroupBox>(form, "gboxDxf")->isVisible());
        QVERIFY(!Part<QPushButton>(form, "bbntCreateFile")->isVisible());
        QVERIFY(!Part<QCheckBox>(form, "cboxDxf")->isChecked());
        QVERIFY(!form.DxfOption());
        QVERIFY(!Part<QLineEdit>(form, "leditOrgDxf")->isEnabled());
        QVERIFY(!Part<QLineEdit>(form, "leditRepDxf")->isEnabled());
        QVERIFY(!Part<ClickableLabel>(form, "pnlBottom")->text().isEmpty());
        QVERIFY(Part<ClickableLabel>(form, "pnlBottom")->isVisible());
    }

    void menusOfferOpenAndAbout() {
        TChordmill_Form1 form;
        auto* menu = Part<QMenuBar>(form, "MainMenu1");
        QCOMPARE(form.menuBar(), menu);
        // Every item has a mnemonic: Alt and the underlined letter reach it.
        const QList<QAction*> items = menu->actions();
        // The size is checked before the items are indexed: a mismatch leaves the test here
        // instead of reading past the end. The lists below are handled the same way.
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0]->text(), TChordmill_Form1::tr("&File"));
        QCOMPARE(items[1]->text(), TChordmill_Form1::tr("&View"));
        QCOMPARE(items[2]->objectName(), QString("About1"));
        QCOMPARE(items[2]->text(), QString("&About"));
        const QList<QAction*> fileItems = items[0]->menu()->actions();
        QCOMPARE(fileItems.size(), 2);
        QCOMPARE(fileItems[0]->objectName(), QString("Open1"));
        QCOMPARE(fileItems[0]->text(), TChordmill_Form1::tr("&Open..."));
        QCOMPARE(fileItems[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
        QCOMPARE(fileItems[1]->objectName(), QString("SaveArcReport1"));
        QCOMPARE(fileItems[1]->text(), TChordmill_Form1::tr("Save &Arc Report..."));
        QVERIFY(!fileItems[1]->isEnabled());  // until a conversion
        const QList<QAction*> viewItems = items[1]->menu()->actions();
        QCOMPARE(viewItems.size(), 4);
        QCOMPARE(viewItems[0]->text(), TChordmill_Form1::tr("&Go to Line..."));
        QCOMPARE(viewItems[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
        QCOMPARE(viewItems[1]->text(), TChordmill_Form1::tr("&Next Block Named in a Message"));
        QCOMPARE(viewItems[1]->shortcut(), QKeySequence(Qt::Key_F8));
        QCOMPARE(viewItems[2]->menu()->objectName(), QString("TextEncoding1"));
        QCOMPARE(viewItems[2]->text(), TChordmill_Form1::tr("Text &Encoding"));
        QCOMPARE(viewItems[3]->menu()->objectName(), QString("Language1"));
        QCOMPARE(viewItems[3]->text(), TChordmill_Form1::tr("&Language"));
        for (QAction* item : items + fileItems + viewItems) {
            QVERIFY2(item->text().contains('&'), qPrintable(item->text()));
        }
    }

    // The converted name is the original with _R and a two-digit number put before the last point.
    // The DXF names take the same stems with .dxf, so the converted file and its DXF carry the
    // same number.
    void dropSetsTheNames_data() {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QString>("folder");  // the working folder, inside the temporary one
        QTest::addColumn<QString>("toRead");
        QTest::addColumn<QStringList>("shown");  // original, converted, original and converted DXF
        QTest::newRow("file") << QStringList{"PART.NC"} << "PART.NC"
                              << ""
                              << "PART.NC"
                              << QStringList{"PART.NC", "PART_R01.NC", "PART.dxf", "PART_R01.dxf"};
        QTest::newRow("first number taken")
            << QStringList{"PART.NC", "PART_R01.NC"} << "PART.NC"
            << ""
            << "PART.NC" << QStringList{"PART.NC", "PART_R02.NC", "PART.dxf", "PART_R02.dxf"};
        // The lowest free number wins, not the one after the highest: with only R02 present the
        // result is R01.
        QTest::newRow("only a later number taken")
            << QStringList{"PART.NC", "PART_R02.NC"} << "PART.NC"
            << ""
            << "PART.NC" << QStringList{"PART.NC", "PART_R01.NC", "PART.dxf", "PART_R01.dxf"};
        // Without a point the suffix goes at the end, giving PART_R01, while the DXF names still
        // get their extension.
        QTest::newRow("no extension")
            << QStringList{"PART"} << "PART"
            << ""
            << "PART" << QStringList{"PART", "PART_R01", "PART.dxf", "PART_R01.dxf"};
        // For a dropped folder the file to read is NcFile.NC inside it, and the folder itself
        // becomes the working folder.
        QTest::newRow("folder") << QStringList{"job/NcFile.NC"} << "job"
                                << "job"
                                << "job/NcFile.NC"
                                << QStringList{"NcFile.NC", "NcFile_R01.NC", "NcFile.dxf",
                                               "NcFile_R01.dxf"};
        QTest::newRow("folder with an earlier result")
            << QStringList{"job/NcFile.NC", "job/NcFile_R01.NC"} << "job"
            << "job"
            << "job/NcFile.NC"
            << QStringList{"NcFile.NC", "NcFile_R02.NC", "NcFile.dxf", "NcFile_R02.dxf"};
        // The folder is taken even though NcFile.NC is not there; other.NC is not chosen in its
        // place.
        QTest::newRow("folder without NcFile.NC")
            << QStringList{"empty/other.NC"} << "empty"
            << "empty"
            << "empty/NcFile.NC"
            << QStringList{"NcFile.NC", "NcFile_R01.NC", "NcFile.dxf", "NcFile_R01.dxf"};
        // Only the last point separates the extension, so the stem is a.b and the result
        // a.b_R01.nc.
        QTest::newRow("two points in the name")
            << QStringList{"sub/a.b.nc"} << "sub/a.b.nc"
            << "sub"
            << "sub/a.b.nc" << QStringList{"a.b.nc", "a.b_R01.nc", "a.b.dxf", "a.b_R01.dxf"};
    }
    void dropSetsTheNames() {
        QFETCH(QStringList, existing);
        QFETCH(QString, dropped);
        QFETCH(QString, folder);
        QFETCH(QString, toRead);
        QFETCH(QStringList, shown);
        QTemporaryDir temp;
        CreateFiles(temp, existing);
        // An empty column means the temporary folder itself, whose path is not known when the rows
        // are made.
        const QString workingDir = folder.isEmpty() ? temp.path() : temp.filePath(folder);
        TChordmill_Form1 form;
        form.show();

        QVERIFY(DropPath(form, temp.filePath(dropped)));

        QCOMPARE(Text(form, "leditWorkingDir"), workingDir);
        QCOMPARE(Text(form, "leditOrgFile"), shown[0]);
        QCOMPARE(Text(form, "leditRepFile"), shown[1]);
        QCOMPARE(Text(form, "leditOrgDxf"), shown[2]);
        QCOMPARE(Text(form, "leditRepDxf"), shown[3]);
        // The names are checked twice, in the fields and here as full paths, so what the user sees
        // and what the form hands out cannot drift apart.
        const OutputNames& names = form.Names();
        QCOMPARE(QString::fromStdString(names.workingFolder), workingDir);
        QCOMPARE(QString::fromStdString(names.fileToRead), temp.filePath(toRead));
        QCOMPARE(QString::fromStdString(names.ConvertedPath()), workingDir + "/" + shown[1]);
        QCOMPARE(QString::fromStdString(names.OriginalDxfPath()), workingDir + "/" + shown[2]);
        QCOMPARE(QString::fromStdString(names.ConvertedDxfPath()), workingDir + "/" + shown[3]);
        // A drop opens only the import step; the DXF group and the create button stay hidden.
        QVERIFY(Part<QFrame>(form, "pnlDataInport")->isVisible());
        QVERIFY(!Part<QGroupBox>(form, "gboxDxf")->isVisible());
        QVERIFY(!Part<QPushButton>(form, "bbntCreateFile")->isVisible());
        QCOMPARE(Part<QLabel>(form, "stextDropMsg")->text(), kInstructions);
    }

    void dropTakesTheFirstLocalFile() {
        QTemporaryDir temp;
        CreateFiles(temp, {"A.NC", "B.NC"});
        TChordmill_Form1 form;
        form.show();
        // The web address comes first and has to be skipped, and B.NC after the first local file
        // is ignored.
        QVERIFY(Drop(form,
                     {QUrl("https://example.org/C.NC"), QUrl::fromLocalFile(temp.filePath("A.NC")),
                      QUrl::fromLocalFile(temp.filePath("B.NC"))}));
        QCOMPARE(Text(form, "leditOrgFile"), QString("A.NC"));
    }

    void dropOfNoLocalFileIsRefused() {
        TChordmill_Form1 form;
        form.show();
        form.findChild<QLineEdit*>("leditTolerance")->setText("0.01");
        // One list holds only a web address and the other nothing at all; neither may change the
        // window.
        QVERIFY(!Drop(form, {QUrl("https://example.org/C.NC")}));
        QVERIFY(!Drop(form, {}));
        QVERIFY(Text(form, "leditOrgFile").isEmpty());
        QVERIFY(!Part<QFrame>(form, "pnlDataInport")->isVisible());
    }

    // The reset hides the memos and goes back to tab 0. From tab 1 that is a change of tab, which
    // shows Memo1 again, now empty; from tab 0 nothing changes, so no memo reappears.
    void dropResetsTheWindowButKeepsTheTolerance_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("memo1Shown");
        QTest::newRow("from tab 1 the empty Memo1 shows") << 1 << true;
        QTest::newRow("from tab 0 both memos stay hidden") << 0 << false;
    }
    void dropResetsTheWindowButKeepsTheTolerance() {
        QFETCH(int, tab);
        QFETCH(bool, memo1Shown);
        QTemporaryDir temp;
        CreateFiles(temp, {"A.NC", "B.NC"});
        TChordmill_Form1 form;
        form.show();
        QVERIFY(DropPath(form, temp.filePath("A.NC")));
        Part<QLineEdit>(form, "leditTolerance")->setText("0.01");
        // Fills Memo1 first; otherwise the empty memo after the second drop would prove nothing.
        QTest::mouseClick(Part<QPushButton>(form, "bbtnDataRead"), Qt::LeftButton);
        QCOMPARE(Part<TLineView>(form, "Memo1")->LineCount(), 1);
        MessUp(form);
        // MessUp leaves tab 1 selected, so this matters for the row that starts from tab 0.
        Part<QTabBar>(form, "TabSet1")->setCurrentIndex(tab);

        // From here on, what the first file and MessUp left behind must be gone, apart from the
        // tolerance.
        QVERIFY(DropPath(form, temp.filePath("B.NC")));

        QCOMPARE(Text(form, "leditTolerance"), QString("0.01"));
        QCOMPARE(Text(form, "leditOrgFile"), QString("B.NC"));
        QCOMPARE(Part<QTabBar>(form, "TabSet1")->currentIndex(), 0);
        QCOMPARE(Part<TLineView>(form, "Memo1")->isVisible(), memo1Shown);
        QCOMPARE(Part<TLineView>(form, "Memo1")->LineCount(), 0);
        QCOMPARE(Part<TLineView>(form, "Memo2")->LineCount(), 0);
        QVERIFY(!Part<TLineView>(form, "Memo2")->isVisible());
        QVERIFY(!Part<QGroupBox>(form, "gboxDxf")->isVisible());
        QVERIFY(!Part<QPushButton>(form, "bbntCreateFile")->isVisible());
        QCOMPARE(form.AbortFlag(), '\0');
        QVERIFY(!form.DxfOption());
        QVERIFY(!Part<QCheckBox>(form, "cboxDxf")->isChecked());
        QVERIFY(!Part<QLineEdit>(form, "leditOrgDxf")->isEnabled());
        QVERIFY(Text(form, "editProgress").isEmpty());
        QCOMPARE(Text(form, "leditRepDxf"), QString("B_R01.dxf"));
    }

    void dropGivesTheFocusToTheRunButton() {
        QTemporaryDir temp;
        CreateFiles(temp, {"A.NC"});
        TChordmill_Form1 form;
        form.show();
        // Only an active window can give a widget the focus, so waiting for exposure would not be
        // enough.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QVERIFY(DropPath(form, temp.filePath("A.NC")));
        // Retried while events are processed, because the focus may arrive a little after the drop
        // returns.
        QTRY_VERIFY(Part<QPushButton>(form, "bbtnDataRead")->hasFocus());
    }

    void startPathIsTakenAsADrop_data() {
        QTest::addColumn<QString>("argument");
        // Not a path: the test puts the temporary file's full path in its place, as that is
        // unknown when the rows are made.
        QTest::newRow("absolute") << "ABSOLUTE";
        QTest::newRow("relative to the current folder") << "job/P1.NC";
        QTest::newRow("folder with a closing slash") << "job/";
    }
    void startPathIsTakenAsADrop() {
        QFETCH(QString, argument);
        QTemporaryDir temp;
        CreateFiles(temp, {"job/P1.NC", "job/NcFile.NC"});
        const QString previousFolder = QDir::currentPath();
        // The current folder belongs to the whole process. It is set before the form is built, so
        // that a relative path resolves, and restored before the first check, since a failed check
        // would leave the test with the folder still changed.
        QDir::setCurrent(temp.path());
        const QString startPath = argument == "ABSOLUTE" ? temp.filePath("job/P1.NC") : argument;
        TChordmill_Form1 form(startPath);
        form.show();
        QDir::setCurrent(previousFolder);
        QCOMPARE(Text(form, "leditWorkingDir"), temp.filePath("job"));
        // The closing slash marks the row that names a folder, so the file is NcFile.NC. The
        // working folder is shown without that slash in all rows.
        QCOMPARE(Text(form, "leditOrgFile"),
                 QString(argument.endsWith('/') ? "NcFile.NC" : "P1.NC"));
        QVERIFY(Part<QFrame>(form, "pnlDataInport")->isVisible());
    }

    void tabsSwitchTheMemos() {
        TChordmill_Form1 form;
        form.show();
        auto* tabs = Part<QTabBar>(form, "TabSet1");
        auto* memo1 = Part<TLineView>(form, "Memo1");
        auto* memo2 = Part<TLineView>(form, "Memo2");
        // One switch is made with the mouse and the next from code; both must swap the memos.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QCOMPARE(tabs->currentIndex(), 1);
        QVERIFY(memo2->isVisible());
        QVERIFY(!memo1->isVisible());
        tabs->setCurrentIndex(0);
        QVERIFY(memo1->isVisible());
        QVERIFY(!memo2->isVisible());
    }

    void dxfOptionFollowsTheCheckBox() {
        TChordmill_Form1 form;
        form.show();
        auto* box = Part<QCheckBox>(form, "cboxDxf");
        // Three clicks cover on, off and on again, and end with the option on, so the reset below
        // has something to undo.
        for (bool checked : {true, false, true}) {
            box->click();
            QCOMPARE(box->isChecked(), checked);
            QCOMPARE(form.DxfOption(), checked);
            QCOMPARE(Part<QLineEdit>(form, "leditOrgDxf")->isEnabled(), checked);
            QCOMPARE(Part<QLineEdit>(form, "leditRepDxf")->isEnabled(), checked);
        }
        form.ResetWindow();
        QVERIFY(!box->isChecked());
        QVERIFY(!form.DxfOption());
        QVERIFY(!Part<QLineEdit>(form, "leditRepDxf")->isEnabled());
    }

    void abortButtonSetsTheFlagUntilTheNextReset() {
        TChordmill_Form1 form;
        form.show();
        QTest::mouseClick(Part<QPushButton>(form, "bbtnAbort"), Qt::LeftButton);
        QCOMPARE(form.AbortFlag(), '\1');
        // A second click leaves the flag at 1: the button sets it and does not toggle it.
        QTest::mouseClick(Part<QPushButton>(form, "bbtnAbort"), Qt::LeftButton);
        QCOMPARE(form.AbortFlag(), '\1');
        form.ResetWindow();
        QCOMPARE(form.AbortFlag(), '\0');
    }

    void openMenuTreatsTheChosenFileAsADrop() {
        QTemporaryDir temp;
        CreateFiles(temp, {"A.NC", "sub/B.NC"});
        TChordmill_Form1 form;
        form.show();
        QStringList startFolders;
        QString answer = temp.filePath("A.NC");
        // The answer is captured by reference, so changing the variable later changes what the
        // next opening gets back.
        form.SetFileChooser([&](QWidget* parent, const QString& folder) {
            // QCOMPARE contains a plain return, which does not compile in a function that returns
            // a value. The inner lambda returns nothing and so can hold it.
            [&] { QCOMPARE(parent, &form); }();
            startFolders.append(folder);
            return answer;
        });
        auto* open = Part<QMenuBar>(form, "MainMenu1")->findChild<QAction*>("Open1");

        open->trigger();
        QCOMPARE(Text(form, "leditOrgFile"), QString("A.NC"));
        answer.clear();  // cancelled: nothing changes
        open->trigger();
        QCOMPARE(Text(form, "leditOrgFile"), QString("A.NC"));
        answer = temp.filePath("sub/B.NC");
        open->trigger();
        QCOMPARE(Text(form, "leditWorkingDir"), temp.filePath("sub"));
        // The first opening starts in the home folder, as there is no working folder yet. The
        // cancelled one changes nothing, so the third starts in the same folder as the second; sub
        // was only chosen then and would show in a fourth.
        QCOMPARE(startFolders, QStringList({QDir::homePath(), temp.path(), temp.path()}));
    }

    void explorerButtonOpensHomeThenTheWorkingFolder() {
        QTemporaryDir temp;
        CreateFiles(temp, {"job/A.NC"});
        OpenedUrls opened;
        TChordmill_Form1 form;
        form.show();
        auto* button = Part<QToolButton>(form, "sbtnExplorerOpen");
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(DropPath(form, temp.filePath("job/A.NC")));
        QTest::mouseClick(button, Qt::LeftButton);
        // The first click comes before any drop and gives the home folder; the second gives the
        // folder of the dropped file, not the file itself.
        QCOMPARE(opened.urls, QList<QUrl>({QUrl::fromLocalFile(QDir::homePath()),
                                           QUrl::fromLocalFile(temp.filePath("job"))}));
    }

    void bottomPanelOpensTheHelpPage() {
        OpenedUrls opened;
        TChordmill_Form1 form;
        form.show();
        auto* panel = Part<ClickableLabel>(form, "pnlBottom");
        // Sent by hand, because no real pointer moves over the panel in the test.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(panel, &enter);
        QCOMPARE(panel->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(panel, Qt::LeftButton);
        QCOMPARE(opened.urls, QList<QUrl>{HelpPageUrl()});
        // The page is a local file and has to be present where the tests run.
        QVERIFY(QFile::exists(HelpPageUrl().toLocalFile()));
    }

    void aboutOpensTheAboutBoxBesideTheWindow() {
        TChordmill_Form1 form;
        form.move(200, 100);
        form.show();
        int shown = 0;
        // The runner receives the finished dialog and returns its result at once, so no modal loop
        // waits for a click.
        form.SetDialogRunner([&](QDialog& dialog) {
            auto* box = qobject_cast<TAboutBox*>(&dialog);
            // A failed check leaves only this inner lambda, so the runner still counts the call
            // and returns its number.
            [&] {
                QVERIFY(box != nullptr);
                QCOMPARE(dialog.parentWidget(), &form);
                dialog.show();
                // Read after the dialog is shown: with the window at (200, 100) the box belongs at
                // about (250, 150), measured from the window's actual position.
                QCOMPARE(dialog.pos(), form.pos() + QPoint(50, 50));
            }();
            ++shown;
            return 1;
        });
        Part<QMenuBar>(form, "MainMenu1")->findChild<QAction*>("About1")->trigger();
        // Without this count the test would pass if no dialog came up, since the checks above
        // would never run.
        QCOMPARE(shown, 1);
    }

    // The mode decides which buttons show: 1 gives OK, 2 adds Cancel and 3 adds Abort. The answer
    // is what the runner returns, and it has to come back to the caller unchanged.
    void messageDialogShowsModeAndTextsAndAnswers_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("report") << 1 << int(mrOk) << QStringList{"bbtnOK"};
        QTest::newRow("warning, cancelled")
            << 2 << int(mrCancel) << QStringList{"bbtnOK", "bbtnCancel"};
        QTest::newRow("warning, aborted")
            << 3 << int(mrAbort) << QStringList{"bbtnOK", "bbtnCancel", "bbtnAbort"};
    }
    void messageDialogShowsModeAndTextsAndAnswers() {
        QFETCH(int, mode);
        QFETCH(int, answer);
        QFETCH(QStringList, buttons);
        TChordmill_Form1 form;
        form.move(150, 90);
        form.show();
        QString text;
        QStringList shownButtons;
        QPoint shownAt;
        // Everything of interest is copied out here, while the runner has the dialog in hand; the
        // comparisons follow after the call.
        form.SetDialogRunner([&](QDialog& dialog) {
            dialog.show();
            shownAt = dialog.pos();
            text = dialog.findChild<QTextEdit*>("reditMsg")->toPlainText();
            for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
                // Only visible buttons count, so a button that exists but is hidden in this mode
                // is left out.
                if (button->isVisible()) {
                    shownButtons.append(button->objectName());
                }
            }
            return answer;
        });
        // The two texts are joined with a line break, and each CR LF pair ends up as one line
        // break: "/jobs" is followed by one empty line, not by three.
        QCOMPARE(form.ShowMessageDlg(static_cast<DialogButtons>(mode),
                                     {"/jobs\r\n\r\nPART_R01.NC", "-----\r\nI created a file."}),
                 answer);
        QCOMPARE(text, QString("/jobs\n\nPART_R01.NC\n-----\nI created a file."));
        // Both lists are sorted, so the order in which Qt finds the buttons does not matter.
        shownButtons.sort();
        buttons.sort();
        QCOMPARE(shownButtons, buttons);
        QCOMPARE(shownAt, form.pos() + QPoint(50, 50));
    }

    void progressShowsTheLastTextAndColour() {
        TChordmill_Form1 form;
        form.show();
        ProgressControl& progress = form.Progress();
        auto* edit = Part<QLineEdit>(form, "editProgress");
        // Many quick updates with no event handling in between. The control must give the last
        // text at once, while the edit may show it later, hence the retried comparison below.
        for (int line = 1; line <= 1000; ++line) {
            progress.SetText(std::to_string(line) + "/1000");
        }
        QCOMPARE(progress.GetText(), std::string("1000/1000"));
        QTRY_COMPARE(edit->text(), QString("1000/1000"));
        progress.SetColor(clYellow);
        QCOMPARE(progress.GetColor(), clYellow);
        // The base colour of the palette is the background behind the edit's text, here pure red
        // plus green.
        QCOMPARE(edit->palette().color(QPalette::Base), QColor(255, 255, 0));
    }

    void resetClearsTheProgressForGood() {
        TChordmill_Form1 form;
        form.show();
        ProgressControl& progress = form.Progress();
        auto* edit = Part<QLineEdit>(form, "editProgress");
        // Two texts in quick succession, so that the second can still be held back when the reset
        // comes.
        progress.SetText("1/2");
        progress.SetText("2/2");  // may still be waiting for its turn on the screen
        // Clearing only the edit would not do: a text still held back would appear once the delay
        // ended. The edit is therefore checked at once and again after the wait.
        form.ResetWindow();
        QVERIFY(edit->text().isEmpty());
        QTest::qWait(100);  // longer than the edit's refresh delay
        QVERIFY(edit->text().isEmpty());
        QVERIFY(progress.GetText().empty());
    }
};

// Supplies main with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"

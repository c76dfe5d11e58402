/*
 * Drives the real main window the way an operator does: a program is written to a temporary
 * folder, dropped on the form, converted, and the outcome is read back from the widgets or the
 * files on disk. Where a check depends on the conversion, the drop comes first and ClickRun after
 * it, and the output file appears after ClickCreate. Each test builds its own form, so the tests
 * share no window state; the interface language is process-wide, and the test that changes it puts
 * it back.
 */
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

#include "WindowTestSupport.h"
#include "ui/Language.h"
#include "ui/LineView.h"
#include "ui/ToolPathPanel.h"
#include "ui/ToolPathView.h"

using namespace chordmill;

namespace {

// The lookup goes by object name through the form's children. qFatal ends the whole run on an
// unknown name, so callers use the result without a null check.
QAction* Action(QWidget& form, const char* name) {
    auto* action = form.findChild<QAction*>(name);
    if (action == nullptr) {
        qFatal("no action %s", name);
    }
    return action;
}

// A pocket with its comments in the encoding a shop saves them in.
QByteArray Pocket(const QByteArray& title, const QByteArray& arcComment) {
    return "%\r\nO0001 " + title + "\r\nG90G17G00X10.Y0.Z5.\r\nG01Z0.F200\r\n" +
           "G03 X0. Y10. I-10. J0. " + arcComment + "\r\nG01X0.Y20.\r\nM30\r\n%\r\n";
}

}  // namespace

class ShopFloorTest : public QObject {
    Q_OBJECT

  private slots:
    void programTextShowsInItsEncodingAndIsWrittenBackAsItWas_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("arcComment");
        QTest::addColumn<QString>("encoding");
        QTest::newRow("Shift-JIS") << Pocket(
                                          "(\x83\x7C\x83\x50\x83\x62\x83\x67\x89\xC1\x8D\x48 "
                                          "\x8D\x72\x8E\xE6\x82\xE8)",
                                          "(\x89\x7E\x8C\xCA R10)")
                                   << "O0001 (ポケット加工 荒取り)"
                                   << "(円弧 R10)"
                                   << "Shift-JIS";
        QTest::newRow("UTF-8 with a byte-order mark")
            << "\xEF\xBB\xBF" + Pocket("(ポケット加工 荒取り)", "(円弧 R10)")
            << "O0001 (ポケット加工 荒取り)"
            << "(円弧 R10)"
            << "UTF-8";
        // The literals are split because a hex escape takes in every hex digit that follows:
        // "\xD8" directly before "10", or "\xC9" before "BA", would be read as one longer escape.
        QTest::newRow("Latin-1") << Pocket(
                                        "(FRAISE \xD8"
                                        "10)",
                                        "(\xC9"
                                        "BAUCHE \xE0 2 mm)")
                                 << "O0001 (FRAISE Ø10)"
                                 << "(ÉBAUCHE à 2 mm)"
                                 << "Latin-1";
    }
    void programTextShowsInItsEncodingAndIsWrittenBackAsItWas() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, title);
        QFETCH(QString, arcComment);
        QFETCH(QString, encoding);
        QTemporaryDir temp;
        const QString path = WriteBytes(temp.filePath("PART.NC"), bytes);
        TChordmill_Form1 form;
        form.show();
        Answers answers(form);
        form.AcceptDroppedFile(path);
        ClickRun(form);

        auto* original = Part<TLineView>(form, "Memo1");
        QCOMPARE(original->Line(0), QString("%"));  // no byte-order mark in sight
        QCOMPARE(original->Line(1), title);
        QCOMPARE(original->Line(4), "G03 X0. Y10. I-10. J0. " + arcComment);
        auto* converted = Part<TLineView>(form, "Memo2");
        QVERIFY(converted->Line(4).endsWith(" F200 " + arcComment));
        QVERIFY2(Part<QLabel>(form, "lblEncoding")->text().contains(encoding),
                 qPrintable(Part<QLabel>(form, "lblEncoding")->text()));

        ClickCreate(form);
        const QByteArray written = ReadBytes(temp.filePath("PART_R01.NC"));
        // Everything before the arc must match byte for byte, including a byte-order mark, the
        // title's encoding and the CR LF line ends. The tail is checked separately because the
        // chords in between differ from the input.
        QVERIFY(written.startsWith(bytes.left(bytes.indexOf("G03"))));
        QVERIFY(written.endsWith("G01X0.Y20.\r\nM30\r\n%\r\n"));
        QCOMPARE(ReadBytes(path), bytes);  // the input is untouched
    }

    void theUserCanOverrideTheEncodingRead() {
        QTemporaryDir temp;
        // The title's two bytes, 95 5C, are one character in Shift-JIS, but its second byte is a
        // backslash in ASCII. Read as Latin-1 they become U+0095 and a backslash, so the two
        // readings are easy to tell apart.
        const QString path =
            WriteBytes(temp.filePath("PART.NC"), Pocket("(\x95\x5C)", "(\x89\x7E\x8C\xCA R10)"));
        TChordmill_Form1 form;
        form.show();
        Answers answers(form);
        form.AcceptDroppedFile(path);
        ClickRun(form);
        auto* original = Part<TLineView>(form, "Memo1");
        QCOMPARE(original->Line(1), QString("O0001 (表)"));
        QCOMPARE(form.ReadEncoding(), TextEncoding::ShiftJis);

        Action(form, "EncodingLatin11")->trigger();
        QCOMPARE(form.ShownEncoding(), TextEncoding::Latin1);
        QCOMPARE(original->Line(1), QString("O0001 (\u0095\\)"));
        // After the override the label names both encodings: the one the file was read as and the
        // one it is shown in.
        QVERIFY(Part<QLabel>(form, "lblEncoding")->text().contains("Shift-JIS"));
        QVERIFY(Part<QLabel>(form, "lblEncoding")->text().contains("Latin-1"));

        // Going back to automatic must bring back the detected reading without dropping the file
        // again.
        Action(form, "EncodingAutomatic1")->trigger();
        QCOMPARE(original->Line(1), QString("O0001 (表)"));
    }

    void anInchProgramShowsInchesAndIsWarnedAtTheDefaultTolerance() {
        QTemporaryDir temp;
        const QString path = WriteProgram(temp.filePath("PART.NC"),
                                          {"G20 G90 G17 G01 X1. Y0. F20.", "G03 X0. Y1. I-1. J0."});
        TChordmill_Form1 form;
        form.show();
        Answers answers(form);
        form.AcceptDroppedFile(path);
        // Dropping the file does not change the unit yet; the label turns to inches with the
        // conversion, which meets the G20.
        QCOMPARE(Part<QLabel>(form, "lblToleranceUnit")->text(), QString("mm"));
        ClickRun(form);

        QCOMPARE(Part<QLabel>(form, "lblToleranceUnit")->text(), QString("in"));
        QCOMPARE(answers.shownDialogs.size(), 1);
        // The tolerance box is left at its default, which is taken as inches here: 0.002 x 25.4 =
        // 0.0508 mm.
        QVERIFY2(answers.shownDialogs[0].text.contains(
                     "0.002 in is 0.0508 mm: finishing in inch takes 0.0005 in or less"),
                 qPrintable(answers.shownDialogs[0].text));
        QVERIFY(form.statusBar()->currentMessage().contains(" 0.002 in"));
    }

    void replaceQuestionsAnswerCancelToEnter() {
        QTemporaryDir temp;
        const QString path = WriteProgram(temp.filePath("PART.NC"),
                                          {"G90 G17 G01 X10. Y0. F500.", "G03 X0. Y10. I-10. J0."});
        TChordmill_Form1 form;
        form.show();
        form.AcceptDroppedFile(path);
        // Made after the drop, so the converted program would replace it.
        WriteBytes(temp.filePath("PART_R01.NC"), "customer's\n");
        // -1 is no dialog result the test expects, so it fails if the replace question never comes
        // up.
        int entered = -1;
        bool cancelHadFocus = false;
        // This runner stands in for the Answers helper. A message with a visible Cancel button is
        // taken for the question; any other dialog is answered with OK so that the run goes on.
        form.SetDialogRunner([&](QDialog& dialog) {
            if (auto* question = qobject_cast<TMessageDlg_Form*>(&dialog);
                question != nullptr &&
                !question->findChild<QPushButton*>("bbtnCancel")->isHidden()) {
                dialog.show();
                cancelHadFocus =
                    dialog.focusWidget() == question->findChild<QPushButton*>("bbtnCancel");
                // The dialog is shown without its own event loop, so the key is sent straight to
                // it and the result can be read on the next line.
                QTest::keyClick(&dialog, Qt::Key_Return);
                entered = dialog.result();
                return entered;
            }
            return int(mrOk);
        });
        ClickRun(form);
        ClickCreate(form);
        QCOMPARE(entered, int(mrCancel));
        QVERIFY(cancelHadFocus);
        QCOMPARE(ReadBytes(temp.filePath("PART_R01.NC")), QByteArray("customer's\n"));
    }

    void theDxfNameBoxesAreReadOnly() {
        TChordmill_Form1 form;
        for (const char* name : {"leditOrgDxf", "leditRepDxf"}) {
            auto* box = Part<QLineEdit>(form, name);
            QVERIFY(box->isReadOnly());
            // The background is that of the window, so the box does not look like one to type in.
            QCOMPARE(box->palette().color(QPalette::Base), box->palette().color(QPalette::Window));
        }
    }

    void keysSwitchTabsAndFFitsTheToolPath() {
        QTemporaryDir temp;
        const QString path = WriteProgram(temp.filePath("PART.NC"),
                                          {"G90 G17 G01 X10. Y0. F500.", "G03 X0. Y10. I-10. J0."});
        TChordmill_Form1 form;
        form.show();
        // The keys below go to whichever widget has the focus, which needs the window on screen
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Answers answers(form);
        form.AcceptDroppedFile(path);
        ClickRun(form);
        auto* tabs = Part<QTabBar>(form, "TabSet1");
        QWidget* focus = Part<QLineEdit>(form, "leditTolerance");
        focus->setFocus();
        // The steps build on each other: 1, 2, then Ctrl+Tab wraps from the last tab to 0, and
        // Ctrl+Shift+Tab wraps back to 2. Qt reports Tab with Shift as Key_Backtab.
        const struct {
            QKeyCombination keys;
            int tab;
        } steps[] = {{Qt::CTRL | Qt::Key_Tab, 1},    {Qt::CTRL | Qt::Key_PageDown, 2},
                     {Qt::CTRL | Qt::Key_Tab, 0},    {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, 2},
                     {Qt::CTRL | Qt::Key_PageUp, 1}, {Qt::CTRL | Qt::Key_PageDown, 2}};
        for (const auto& step : steps) {
            QTest::keyClick(QApplication::focusWidget(), step.keys.key(),
                            step.keys.keyboardModifiers());
            QCOMPARE(tabs->currentIndex(), step.tab);
        }
        auto* panel = form.findChild<TToolPathPanel*>();
        QSignalSpy shown(panel, &TToolPathPanel::pathShown);
        // The path may have been shown before the spy was connected, and then no further signal
        // would come; the wait is for the other case.
        QVERIFY(panel->View()->Path() != nullptr || shown.wait(10000));
        TToolPathView* view = panel->View();
        const double fitted = view->View().Scale();
        // 480 is four wheel notches of 120, enough to move the scale well away from the fitted
        // one.
        QWheelEvent wheel(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), {}, {0, 480},
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
        QVERIFY(view->View().Scale() > fitted * 1.5);
        // The focus is not in the view: F fits all the same.
        Part<QTabBar>(form, "TabSet1")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F);
        QCOMPARE(view->View().Scale(), fitted);
    }

    void theHintRowIsNeverCutOff() {
        TChordmill_Form1 form;
        // At the smallest size the text wraps into the most lines, so this is where the row would
        // be cut first.
        form.resize(form.minimumSize());
        form.show();
        Part<QTabBar>(form, "TabSet1")->setCurrentIndex(2);
        auto* hint = Part<QLabel>(form, "lblToolPathHint");
        QVERIFY(hint->isVisible());
        QVERIFY(hint->wordWrap());
        QVERIFY2(hint->height() >= hint->heightForWidth(hint->width()),
                 qPrintable(QString::number(hint->height())));
        QVERIFY(hint->text().contains(
            TToolPathPanel::tr("Wheel: zoom. Drag: pan. Right drag: turn (isometric). Click: find "
                               "the line. F: fit.")));
    }

    void viewLanguageSwitchesTheWindowAndIsRemembered() {
        const QString before = CurrentLanguage();
        QTemporaryDir temp;
        const QString file = temp.filePath("settings.ini");
        {
            // The inner scope destroys the first window, so the second can learn the choice just
            // from the settings file.
            TChordmill_Form1 form;
            form.UseSettings(std::make_unique<QSettings>(file, QSettings::IniFormat));
            Action(form, "Language_ja")->trigger();
            // Qt posts the language change to the windows, and no event loop runs here to deliver
            // it, so it is flushed before the captions are read.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
            QCOMPARE(Part<QTabBar>(form, "TabSet1")->tabText(2), QString("工具経路"));
            QCOMPARE(Part<QPushButton>(form, "btnFit")->text(), QString("全体表示"));
            // The design's own captions stay as they are.
            QCOMPARE(Part<QTabBar>(form, "TabSet1")->tabText(0), QString("original Data"));
            QCOMPARE(Part<QPushButton>(form, "bbtnDataRead")->text(),
                     QString("Nc file Import and Convert "));

            Action(form, "Language_en")->trigger();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
            QCOMPARE(Part<QTabBar>(form, "TabSet1")->tabText(2), QString("Tool path"));
            Action(form, "Language_ja")->trigger();
        }
        // Without this the application would still be in Japanese, and the check below would pass
        // even if nothing had been remembered.
        InstallLanguage("en");
        TChordmill_Form1 form;
        form.UseSettings(std::make_unique<QSettings>(file, QSettings::IniFormat));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(CurrentLanguage(), QString("ja"));
        QVERIFY(Action(form, "Language_ja")->isChecked());
        QCOMPARE(Part<QTabBar>(form, "TabSet1")->tabText(2), QString("工具経路"));
        InstallLanguage(before);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }
};

// Q_OBJECT in a .cpp file needs its moc output included at the end; the macro supplies main with a
// QApplication.
QTEST_MAIN(ShopFloorTest)
#include "shop_floor_test.moc"

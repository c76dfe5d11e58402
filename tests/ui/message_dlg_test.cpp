/*
 * Checks TMessageDlg_Form from the outside: the tests set its mode, text and owner position, then
 * look up its child widgets by object name. Tests of its looks call show(), which returns at once,
 * while tests that need a modal result go through RunAndAnswer, which queues an action and then
 * blocks in exec() until that action ends the dialog. Where a test has a twin ending in _data, Qt
 * Test runs the twin first and repeats the test for each of its rows. Each test builds its own
 * dialogs, so no state carries over.
 */
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "ui/MessageDlg.h"

using namespace chordmill;

namespace {

// Finds the button by object name, so a button renamed in the dialog has to be renamed in these
// tests too.
QPushButton* Button(TMessageDlg_Form& dialog, const char* name) {
    return dialog.findChild<QPushButton*>(name);
}

// Shows the dialog modally and lets answer act on it once it is up.
int RunAndAnswer(TMessageDlg_Form& dialog, const std::function<void()>& answer) {
    // Queued before exec(), because exec() does not return until the dialog is finished. The zero
    // timer fires in exec()'s own event loop, when the dialog is already shown. The answer must
    // end the dialog, or the test waits here.
    QTimer::singleShot(0, &dialog, answer);
    return dialog.exec();
}

}  // namespace

class MessageDlgTest : public QObject {
    Q_OBJECT

  private slots:
    void startsWithItsDesign() {
        TMessageDlg_Form dialog(nullptr);
        QCOMPARE(dialog.windowTitle(), QString("Message"));
        QCOMPARE(Button(dialog, "bbtnOK")->text(), QString("OK"));
        QCOMPARE(Button(dialog, "bbtnCancel")->text(), QString("Cancel"));
        QCOMPARE(Button(dialog, "bbtnAbort")->text(), QString("Abort"));
        // The default button is what Return presses; the "Return picks OK" row further down relies
        // on it.
        QVERIFY(Button(dialog, "bbtnOK")->isDefault());
        QVERIFY(dialog.findChild<QTextEdit*>("reditMsg")->isReadOnly());
    }

    void modeChoosesTheButtons_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("abort");
        QTest::newRow("1: OK") << 1 << true << false << false;
        QTest::newRow("2: OK, Cancel") << 2 << true << true << false;
        QTest::newRow("3: OK, Cancel, Abort") << 3 << true << true << true;
        // Numbers outside 1 to 3 must leave the dialog without any button instead of falling back
        // to OK.
        QTest::newRow("0: none") << 0 << false << false << false;
        QTest::newRow("4: none") << 4 << false << false << false;
        QTest::newRow("-1: none") << -1 << false << false << false;
    }
    void modeChoosesTheButtons() {
        QFETCH(int, mode);
        QFETCH(bool, ok);
        QFETCH(bool, cancel);
        QFETCH(bool, abort);
        TMessageDlg_Form dialog(nullptr);
        dialog.SetMode(DialogButtons::OkCancelAbort);  // every mode starts by hiding what an
                                                       // earlier one showed
        dialog.SetMode(static_cast<DialogButtons>(mode));
        // isVisible() is false for every child of a hidden window, so without show() the rows that
        // expect a button would fail.
        dialog.show();
        QCOMPARE(Button(dialog, "bbtnOK")->isVisible(), ok);
        QCOMPARE(Button(dialog, "bbtnCancel")->isVisible(), cancel);
        QCOMPARE(Button(dialog, "bbtnAbort")->isVisible(), abort);
    }

    // Hiding Abort must not let the other buttons slide into its place, so the two-button dialog
    // is compared with the full one. Both are shown first so that their geometry is settled.
    void buttonsKeepTheirPlacesInEveryMode() {
        TMessageDlg_Form full(nullptr);
        full.SetMode(DialogButtons::OkCancelAbort);
        full.show();
        TMessageDlg_Form two(nullptr);
        two.SetMode(DialogButtons::OkCancel);
        two.show();
        QCOMPARE(Button(two, "bbtnOK")->geometry(), Button(full, "bbtnOK")->geometry());
        QCOMPARE(Button(two, "bbtnCancel")->geometry(), Button(full, "bbtnCancel")->geometry());
        QVERIFY(Button(full, "bbtnOK")->geometry().right() <
                Button(full, "bbtnCancel")->geometry().left());
        QVERIFY(Button(full, "bbtnCancel")->geometry().right() <
                Button(full, "bbtnAbort")->geometry().left());
    }

    void answersWithTheModalResult_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("result");
        QTest::newRow("OK button") << 3 << "bbtnOK" << int(mrOk);
        QTest::newRow("Cancel button") << 3 << "bbtnCancel" << int(mrCancel);
        QTest::newRow("Abort button") << 3 << "bbtnAbort" << int(mrAbort);
        QTest::newRow("window button") << 3 << "close" << int(mrCancel);
        // With no button on show, closing the window is still a way out and must count as Cancel.
        QTest::newRow("window button, no buttons shown") << 0 << "close" << int(mrCancel);
        QTest::newRow("Escape") << 1 << "escape" << int(mrCancel);
        QTest::newRow("Return picks OK") << 2 << "return" << int(mrOk);
    }
    void answersWithTheModalResult() {
        QFETCH(int, mode);
        QFETCH(QString, answer);
        QFETCH(int, result);
        TMessageDlg_Form dialog(nullptr);
        dialog.SetMode(static_cast<DialogButtons>(mode));
        dialog.AddText("Given the file size, it is expected to take some time.  ");
        // The keys go to the dialog itself and not to a button, so its own handling of Escape and
        // Return is tested. Capturing by reference works because exec() returns before these
        // locals go away.
        const int answered = RunAndAnswer(dialog, [&] {
            if (answer == "close") {
                dialog.close();
            } else if (answer == "escape") {
                QTest::keyClick(&dialog, Qt::Key_Escape);
            } else if (answer == "return") {
                QTest::keyClick(&dialog, Qt::Key_Return);
            } else {
                QTest::mouseClick(Button(dialog, answer.toUtf8().constData()), Qt::LeftButton);
            }
        });
        QCOMPARE(answered, result);
        QVERIFY(!dialog.isVisible());
    }

    // Each AddText starts a new line, CR LF becomes a single line break and an empty line stays,
    // so the first text gives three lines. Showing the dialog a second time must not append the
    // texts again.
    void showsEveryTextAsItsOwnLinesOnce() {
        TMessageDlg_Form dialog(nullptr);
        auto* text = dialog.findChild<QTextEdit*>("reditMsg");
        dialog.AddText("/home/user/jobs\r\n\r\nPART_R01.NC");
        dialog.AddText("-----------------\r\nI created a file.");
        dialog.AddText("\u65e5\u672c\u8a9e");
        QVERIFY(text->toPlainText().isEmpty());  // the text arrives with the showing
        const QString expected =
            "/home/user/jobs\n\nPART_R01.NC\n-----------------\nI created a file.\n"
            "\u65e5\u672c\u8a9e";
        dialog.show();
        QCOMPARE(text->toPlainText(), expected);
        dialog.hide();
        dialog.show();
        QCOMPARE(text->toPlainText(), expected);
    }

    void growsToShowALongTextUpToTwoThirdsOfTheScreen_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("designSize");
        QTest::newRow("one short line") << 1 << 20 << true;
        QTest::newRow("a list of blocks") << 21 << 90 << false;
        QTest::newRow("more than the screen holds") << 400 << 1000 << false;
    }
    void growsToShowALongTextUpToTwoThirdsOfTheScreen() {
        QFETCH(int, lines);
        QFETCH(int, length);
        QFETCH(bool, designSize);
        TMessageDlg_Form dialog(nullptr);
        dialog.SetMode(DialogButtons::Ok);
        for (int i = 0; i < lines; ++i) {
            dialog.AddText(std::string(static_cast<std::size_t>(length), 'W'));
        }
        dialog.show();
        const QSize largest = dialog.screen()->availableSize() * 2 / 3;
        if (designSize) {
            QCOMPARE(dialog.size(), QSize(494, 215));
            return;
        }
        QVERIFY(dialog.width() > 494);
        // On a small screen two thirds can be less than the design size, which then stays the
        // limit: 600 pixels of width give 400, so 494 applies.
        QVERIFY(dialog.width() <= std::max(494, largest.width()));
        QVERIFY(dialog.height() <= std::max(215, largest.height()));
        auto* text = dialog.findChild<QTextEdit*>("reditMsg");
        // Half the largest height leaves room for the buttons and margins. With 15 pixels a line
        // and a limit of 720, 21 lines need 315, less than 360, so nothing may scroll; 400 lines
        // need 6000 and skip the check.
        const bool fitsOnScreen = lines * text->fontMetrics().lineSpacing() < largest.height() / 2;
        if (fitsOnScreen) {
            QCOMPARE(text->verticalScrollBar()->maximum(), 0);  // every line in sight
        }
    }

    void opensBesideItsOwner_data() {
        QTest::addColumn<QPoint>("owner");
        QTest::newRow("near the corner") << QPoint(0, 0);
        QTest::newRow("inside the screen") << QPoint(340, 120);
        // The dialog is expected at (2950, 1950): the offset of 50 is applied as it is, without
        // pulling the window back onto the screen.
        QTest::newRow("past the screen's edge") << QPoint(2900, 1900);
    }
    void opensBesideItsOwner() {
        QFETCH(QPoint, owner);
        TMessageDlg_Form dialog(nullptr);
        dialog.OwnerLeft = owner.x();
        dialog.OwnerTop = owner.y();
        dialog.SetMode(DialogButtons::Ok);
        QPoint shownAt;
        RunAndAnswer(dialog, [&] {
            // Read while the dialog is up, since the position wanted is the one it was shown at.
            shownAt = dialog.pos();
            dialog.accept();
        });
        QCOMPARE(shownAt, owner + QPoint(50, 50));
    }
};

// Supplies main() with the application object that widgets need. The .moc include must follow the
// class because Q_OBJECT is used in a source file.
QTEST_MAIN(MessageDlgTest)
#include "message_dlg_test.moc"

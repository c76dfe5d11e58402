/*
 * Drives the real main window with awkward input: each test writes or picks a path in a fresh
 * temporary directory, drops it on the form and clicks the read button, then checks what was
 * reported and which files exist. A message recorder collects message boxes and exit codes, while
 * Told answers the form's own dialogs and gathers their text. Both must be in place before the
 * drop, so that nothing waits for a user.
 */
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include "WindowTestSupport.h"
#include "support/MessageRecorder.h"
#include "ui/Chordmill_.h"
#include "ui/LineView.h"
#include "ui/MessageDlg.h"

using namespace chordmill;

namespace {

QByteArray Repeat(const QByteArray& text, int times) {
    QByteArray result;
    for (int i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

// Everything the window told the user: its own dialogs and the plain message boxes.
class Told {
  public:
    // The runner captures this, so the object must stay at the same address for as long as the
    // form may open a dialog. Only text from a QTextEdit named reditMsg is gathered; any other
    // dialog is just answered with mrOk.
    explicit Told(TChordmill_Form1& form) {
        form.SetDialogRunner([this](QDialog& dialog) {
            dialog.show();
            if (auto* text = dialog.findChild<QTextEdit*>("reditMsg")) {
                all += text->toPlainText() + "\n";
            }
            dialog.hide();
            return int(mrOk);
        });
    }
    QString all;
};

}  // namespace

// Odd and hostile files dropped on the window: it says what is wrong, writes nothing it
// should not, and stays usable.
class HostileDropTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt calls this before survivesOddFiles and runs that test once per row. Values must follow
    // the column order, and QFETCH there relies on the same names and types.
    void survivesOddFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("converts");
        QTest::addColumn<QString>("told");
        const QByteArray digits(400, '9');
        QTest::newRow("empty file") << QByteArray() << false << "holds no NC block";
        // The explicit length keeps the bytes after the first NUL, where a plain C string would
        // stop. The literal is split because \x7f would otherwise take the E as another hex digit.
        QTest::newRow("binary garbage") << QByteArray(
                                               "G01X1.\n\x7f"
                                               "ELF\0\0\x01\xff\n",
                                               15)
                                        << false << "the line holds NUL bytes";
        QTest::newRow("400-digit number") << "G00X0Y0\nG01X" + digits + ".\n"
                                          << false << "a number is too large to be a position";
        // 5000 repeats of two arcs make 10000 faulty lines; the expected 9980 more leaves 20
        // before the cut-off.
        QTest::newRow("10000 arcs without centre")
            << "G00X0Y0\n" + Repeat("G02X10.Y0F100\nG02X0Y0\n", 5000) << false
            << "... and 9980 more";
        QTest::newRow("Shift-JIS comment")
            << QByteArray("G00X0Y0(\x83\x65\x83\x58)\nM30\n") << true << QString();
        QTest::newRow("lines ending in CR only")
            << QByteArray("G00X10.Y0\rG03X0Y10.I-10.J0F100\rM30\r") << true << QString();
    }

    void survivesOddFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, converts);
        QFETCH(QString, told);
        QTemporaryDir temp;
        // Every row gets its own directory, so an output file left by another row cannot affect
        // the existence checks below.
        const QString path = WriteBytes(temp.filePath("ODD.NC"), bytes);
        MessageRecorder recorder;
        TChordmill_Form1 form;
        form.show();
        Told dialogs(form);
        form.AcceptDroppedFile(path);
        QTest::mouseClick(form.findChild<QPushButton*>("bbtnDataRead"), Qt::LeftButton);

        QVERIFY(form.isVisible());
        QVERIFY(recorder.exitCodes.empty());
        QVERIFY2(dialogs.all.contains(told), qPrintable(dialogs.all));
        QCOMPARE(form.findChild<QWidget*>("bbntCreateFile")->isVisibleTo(&form), converts);
        if (converts) {
            QTest::mouseClick(form.findChild<QPushButton*>("bbntCreateFile"), Qt::LeftButton);
            QVERIFY(QFile::exists(temp.filePath("ODD_R01.NC")));
        } else {
            QVERIFY(!QFile::exists(temp.filePath("ODD_R01.NC")));
            QCOMPARE(form.findChild<TLineView*>("Memo2")->LineCount(), 0);
        }
    }

    void aFolderWithoutTheProgramIsReportedAndNothingChanges() {
        QTemporaryDir temp;
        MessageRecorder recorder;
        TChordmill_Form1 form;
        form.show();
        Told dialogs(form);
        form.AcceptDroppedFile(temp.path());
        QTest::mouseClick(form.findChild<QPushButton*>("bbtnDataRead"), Qt::LeftButton);
        QVERIFY(form.isVisible());
        // Exactly one message is expected, and checking the size first keeps the messages[0] reads
        // in range.
        QCOMPARE(recorder.messages.size(), size_t(1));
        QVERIFY(QString::fromStdString(recorder.messages[0].text).endsWith("NcFile.NC"));
        QCOMPARE(recorder.messages[0].caption, std::string("File Open Error"));
        QVERIFY(!form.findChild<QWidget*>("bbntCreateFile")->isVisibleTo(&form));
    }

    void unbalancedCommentsEndTheProgramWithMinusOne() {
        QTemporaryDir temp;
        const QString path = WriteBytes(temp.filePath("BAD.NC"), "G00X0(A))\nG01X1.\n");
        MessageRecorder recorder;
        TChordmill_Form1 form;
        form.show();
        Told dialogs(form);
        form.AcceptDroppedFile(path);
        QTest::mouseClick(form.findChild<QPushButton*>("bbtnDataRead"), Qt::LeftButton);
        // Comparing the whole list demands a single exit request with code -1, not merely one
        // among several.
        QCOMPARE(recorder.exitCodes, std::vector<int>{-1});
        QVERIFY(!QFile::exists(temp.filePath("BAD_R01.NC")));
    }
};

// Supplies main with the application object that widgets need; the moc include follows because the
// Q_OBJECT class lives in a .cpp file.
QTEST_MAIN(HostileDropTest)
#include "hostile_drop_test.moc"

/*
 * Checks the About box as a user meets it: its texts, its memo, where it opens, what its button
 * answers and where its pictures lead. Each test builds a box without a parent and finds the parts
 * by object name. A slot whose name ends in _data fills a table of rows, and Qt Test then runs the
 * slot of the same name once per row, which fetches the columns by name.
 */
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "OpenedUrls.h"
#include "ui/ABOUT.h"
#include "ui/ClickableLabel.h"
#include "ui/Shell.h"

using namespace chordmill;

namespace {

// Puts each pixel's colour into a set and returns its size. An empty pixmap gives 0, so a picture
// that is absent is told from a drawn one.
int DistinctColours(const QPixmap& picture) {
    const QImage image = picture.toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return static_cast<int>(colours.size());
}

}  // namespace

class AboutBoxTest : public QObject {
    Q_OBJECT

  private slots:
    void showsItsTexts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("ProductName") << "ProductName"
                                     << "Product Name: ";
        QTest::newRow("Label1") << "Label1"
                                << "Chordmill";
        QTest::newRow("Version") << "Version"
                                 << "Version";
        QTest::newRow("Label2") << "Label2"
                                << "Ver 1.4";
    }
    void showsItsTexts() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        TAboutBox box(nullptr);
        QCOMPARE(box.windowTitle(), QString("Product Information"));
        auto* label = box.findChild<QLabel*>(name);
        QVERIFY(label != nullptr);
        QCOMPARE(label->text(), text);
    }

    void memoHoldsOverviewAndRevision() {
        TAboutBox box(nullptr);
        auto* memo = box.findChild<QPlainTextEdit*>("Memo");
        QVERIFY(memo->isReadOnly());
        const QStringList lines = memo->toPlainText().split('\n');
        // Seven lines: the heading, the text, three blank ones, one that is not blank and the
        // version line.
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines[0], QString("Overview:"));
        QVERIFY(lines[1].contains("circular interpolation"));
        QVERIFY(lines[1].contains("linear interpolation"));
        QVERIFY(lines[1].contains("G-code"));
        QCOMPARE(lines.mid(2, 3), QStringList({"", "", ""}));
        QVERIFY(!lines[5].trimmed().isEmpty());
        const QString ideographicSpace(QChar(0x3000));
        QVERIFY(
            lines[6].startsWith(ideographicSpace + ideographicSpace + "Ver1.4" + ideographicSpace));
        QVERIFY(lines[6].endsWith(" Release"));
    }

    void okAnswersOneAndBoxOpensBesideOwner() {
        TAboutBox box(nullptr);
        box.OwnerTop = 70;
        box.OwnerLeft = 310;
        QPoint shownAt;
        // exec blocks until the box closes, so the look at its position and the click are queued
        // beforehand and run inside its event loop.
        QTimer::singleShot(0, &box, [&] {
            shownAt = box.pos();
            QTest::mouseClick(box.findChild<QPushButton*>("OKButton"), Qt::LeftButton);
        });
        QCOMPARE(box.exec(), 1);
        // The box opens 50 to the right of and 50 below the owner's corner: 310 + 50 = 360 and 70
        // + 50 = 120.
        QCOMPARE(shownAt, QPoint(360, 120));
    }

    void picturesAreDrawn_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("Image1") << "Image1" << QSize(256, 256);
        QTest::newRow("Image2") << "Image2" << QSize(52, 55);
    }
    void picturesAreDrawn() {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        TAboutBox box(nullptr);
        auto* picture = box.findChild<ClickableLabel*>(name);
        QCOMPARE(picture->pixmap().size(), size);
        QVERIFY(DistinctColours(picture->pixmap()) > 3);  // an arc and chords, not a blank
    }

    void picturesOpenTheHelpPage_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("Image1") << "Image1";
        QTest::newRow("Image2") << "Image2";
    }
    void picturesOpenTheHelpPage() {
        QFETCH(QString, name);
        // Takes the place of the desktop's opener, so the click is recorded and no browser starts.
        OpenedUrls opened;
        TAboutBox box(nullptr);
        box.show();
        auto* picture = box.findChild<ClickableLabel*>(name);
        QVERIFY(picture->cursor().shape() != Qt::PointingHandCursor);
        // Sent by hand, because the test does not move the real pointer; the hand cursor may
        // appear only after this event.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(picture, &enter);
        QCOMPARE(picture->cursor().shape(), Qt::PointingHandCursor);

        QTest::mouseClick(picture, Qt::LeftButton);
        QCOMPARE(opened.urls, QList<QUrl>{HelpPageUrl()});
        // The build puts the page beside the programs, so the link leads somewhere.
        QVERIFY(HelpPageUrl().isLocalFile());
        QVERIFY(QFile::exists(HelpPageUrl().toLocalFile()));
    }
};

QTEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"

/*
 * Qt tests that drive TLineView through its public calls and through synthetic key, mouse and
 * wheel events. A test fills a TStringList, or a source that makes its lines on demand, passes its
 * address to SetLines, and reads back line texts, scroll bars, the selection or painted pixels.
 * The source is declared before the view and so outlives it. A changed list is passed to SetLines
 * again before the view is asked about it. Tests that need the number of lines in sight wait until
 * the window is exposed.
 */
#include <QClipboard>
#include <QScrollBar>
#include <QtTest>
#include <memory>
#include <string>
#include <string_view>

#include "platform/LineSource.h"
#include "platform/TStringList.h"
#include "ui/LineView.h"

using namespace chordmill;

namespace {

// The text carries its own index, so a test can tell from it which list line was read: Numbered(5)
// runs from "N0 G01X0." to "N4 G01X4.".
TStringList Numbered(int count, const std::string& prefix = "N") {
    TStringList lines;
    for (int i = 0; i < count; ++i) {
        lines.Add(prefix + std::to_string(i) + " G01X" + std::to_string(i) + ".");
    }
    return lines;
}

// The key goes to the view itself, whereas the mouse and wheel events below go to its viewport.
void Press(QWidget& view, int key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(&view, static_cast<Qt::Key>(key), modifiers);
}

// Lines made when they are read, as the converted program's chords are; reads counts the
// lines made.
class MadeLines : public LineSource {
  public:
    // The widest line is whatever the caller claims; no line is measured. The counter is held by
    // reference and must outlive the source and its cursors.
    MadeLines(int count, int widest, int& reads) : count_(count), widest_(widest), reads_(reads) {}
    int Count() const override { return count_; }
    int WidestLine() const override { return widest_; }
    // Cursors share the one counter but have a text buffer each, so reading through one leaves the
    // other's text alone.
    std::unique_ptr<LineCursor> NewCursor() const override {
        return std::make_unique<Cursor>(reads_);
    }

  private:
    class Cursor : public LineCursor {
      public:
        explicit Cursor(int& reads) : reads_(reads) {}
        // The result points into line_, so it holds only until the next call on the same cursor or
        // the cursor's end. Reading one index twice counts as two reads.
        std::string_view Line(int index) override {
            ++reads_;
            const std::string number = std::to_string(index);
            line_.assign("N").append(number).append(" G01X").append(number).append(".");
            return line_;
        }

      private:
        int& reads_;
        std::string line_;
    };

    const int count_;
    const int widest_;
    int& reads_;
};

// Counts rows from the top of the viewport, not from the top of the list. With a line height of
// 16, row 4 gives y = 4 * 16 + 8 = 72, the middle of the row, so rounding cannot hit a neighbour.
QPoint LineCentre(TLineView& view, int lineInSight) {
    const int height = view.fontMetrics().lineSpacing();
    return {20, lineInSight * height + height / 2};
}

}  // namespace

class LineViewTest : public QObject {
    Q_OBJECT

  private slots:
    void showsTheListFromItsFirstLine() {
        const TStringList lines = Numbered(5);
        TLineView view;
        QCOMPARE(view.LineCount(), 0);
        view.SetLines(&lines, 1);
        QCOMPARE(view.LineCount(), 4);
        QCOMPARE(view.Line(0), QString("N1 G01X1."));
        QCOMPARE(view.Line(3), QString("N4 G01X4."));
        // An index outside the list gives a null string, which isNull tells apart from a line that
        // is merely empty.
        QVERIFY(view.Line(4).isNull());
        QVERIFY(view.Line(-1).isNull());
        view.SetLines(&lines);
        QCOMPARE(view.LineCount(), 5);
        view.Clear();
        QCOMPARE(view.LineCount(), 0);
        QVERIFY(view.Line(0).isNull());
    }

    void showsTheTextAsItsBytesSay() {
        TStringList lines;
        lines.Add("G01 X1. (\xE5\x88\x87\xE5\x89\x8A)");  // UTF-8 comment
        lines.Add("");
        lines.Add("G01\tX2.");
        TLineView view;
        view.SetLines(&lines);
        // The six bytes in the brackets are two characters of three bytes each, so the view has to
        // decode UTF-8 rather than take a byte for a character.
        QCOMPARE(view.Line(0), QString::fromUtf8("G01 X1. (\xE5\x88\x87\xE5\x89\x8A)"));
        QCOMPARE(view.Line(1), QString(""));
        QCOMPARE(view.Line(2), QString("G01\tX2."));
    }

    void followsTheListWhenToldOfAChange() {
        TStringList lines = Numbered(3);
        TLineView view;
        view.SetLines(&lines, 1);
        lines.Add("M30");
        view.SetLines(&lines, 1);
        QCOMPARE(view.LineCount(), 3);
        QCOMPARE(view.Line(2), QString("M30"));
    }

    void scrollsByLinesPagesAndToTheEnds() {
        const TStringList lines = Numbered(1000);
        TLineView view;
        view.resize(300, 200);
        view.SetLines(&lines);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QScrollBar* bar = view.verticalScrollBar();
        // The bar counts in lines, and its page step is the number of lines in sight. The largest
        // top line is therefore 1000 - inSight, which leaves the last page full.
        const int inSight = bar->pageStep();
        QVERIFY(inSight > 1);
        QCOMPARE(bar->maximum(), 1000 - inSight);

        Press(view, Qt::Key_Down);
        QCOMPARE(view.TopLine(), 1);
        // A page is exactly inSight lines with no overlap: the top goes from 1 to 1 + inSight, and
        // Up then takes it back to inSight.
        Press(view, Qt::Key_PageDown);
        QCOMPARE(view.TopLine(), 1 + inSight);
        Press(view, Qt::Key_Up);
        QCOMPARE(view.TopLine(), inSight);
        Press(view, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(view.TopLine(), 1000 - inSight);
        Press(view, Qt::Key_PageDown);
        QCOMPARE(view.TopLine(), 1000 - inSight);
        Press(view, Qt::Key_Home);
        QCOMPARE(view.TopLine(), 0);

        view.ScrollToLine(500);
        QCOMPARE(view.TopLine(), 500);
        // A line beyond the end is held to the last full page instead of being refused.
        view.ScrollToLine(5000);
        QCOMPARE(view.TopLine(), 1000 - inSight);

        view.ScrollToLine(10);
        // An angle delta of -120 is one notch of a usual wheel towards the user, and Qt's setting
        // says how many lines that is. With a setting of 3 the top goes from 10 to 13.
        QWheelEvent wheel(QPointF(20, 20), view.mapToGlobal(QPointF(20, 20)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view.viewport(), &wheel);
        QCOMPARE(view.TopLine(), 10 + QApplication::wheelScrollLines());

        view.SetLines(&lines, 1);  // a new list starts at its top
        QCOMPARE(view.TopLine(), 0);
    }

    void scrollsSidewaysOnlyWhenALineIsWiderThanTheView() {
        TStringList lines = Numbered(10);
        TLineView view;
        view.resize(300, 200);
        view.SetLines(&lines);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.horizontalScrollBar()->maximum(), 0);

        lines.Add(std::string(400, 'X'));
        view.SetLines(&lines);
        const int charWidth = view.fontMetrics().horizontalAdvance('X');
        // A lower bound only, so the view may add room of its own beside the text. At 8 pixels a
        // character the long line alone needs 3200.
        QVERIFY(view.horizontalScrollBar()->maximum() >=
                400 * charWidth - view.viewport()->width());
        Press(view, Qt::Key_Right);
        QCOMPARE(view.horizontalScrollBar()->value(), charWidth);
    }

    void typingChangesNothing() {
        const TStringList lines = Numbered(3);
        TLineView view;
        view.SetLines(&lines);
        view.show();
        QTest::keyClicks(&view, "M30");
        Press(view, Qt::Key_Delete);
        Press(view, Qt::Key_Backspace);
        QCOMPARE(view.LineCount(), 3);
        QCOMPARE(view.Line(0), QString("N0 G01X0."));
        QCOMPARE(lines.Strings(0), std::string("N0 G01X0."));
    }

    void copiesThePickedLines() {
        const TStringList lines = Numbered(100);
        TLineView view;
        view.resize(300, 300);
        view.SetLines(&lines);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.ScrollToLine(10);
        QVERIFY(view.SelectedText().isEmpty());

        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, LineCentre(view, 4));
        QCOMPARE(view.SelectedText(), QString("N14 G01X14.\n"));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, LineCentre(view, 2));
        QCOMPARE(view.SelectedText(), QString("N12 G01X12.\nN13 G01X13.\nN14 G01X14.\n"));

        // Emptied first, so text left from before cannot satisfy the comparison.
        QApplication::clipboard()->clear();
        Press(view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), view.SelectedText());

        view.SetLines(&lines);  // a new list drops the pick
        QVERIFY(view.SelectedText().isEmpty());
    }

    void picksWithTheKeyboard() {
        const TStringList lines = Numbered(100);
        TLineView view;
        view.resize(300, 200);
        view.SetLines(&lines);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.ScrollToLine(10);

        // With nothing picked, the pick starts at the top line: the first press covers 10 and 11,
        // the second adds 12.
        Press(view, Qt::Key_Down, Qt::ShiftModifier);
        Press(view, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(view.SelectedText(), QString("N10 G01X10.\nN11 G01X11.\nN12 G01X12.\n"));
        Press(view, Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(view.SelectedText(), QString("N10 G01X10.\nN11 G01X11.\n"));
        Press(view, Qt::Key_Down);  // without Shift the arrows still scroll
        QCOMPARE(view.TopLine(), 11);
        QCOMPARE(view.SelectedText(), QString("N10 G01X10.\nN11 G01X11.\n"));

        const int inSight = view.verticalScrollBar()->pageStep();
        for (int i = 0; i < 3; ++i) {
            Press(view, Qt::Key_PageDown, Qt::ShiftModifier);
        }
        const int picked = 11 + 3 * (inSight - 1);
        QCOMPARE(view.SelectedText().count('\n'), picked - 10 + 1);
        // The view has to follow the free end, not the fixed one.
        QVERIFY(view.TopLine() <= picked && picked < view.TopLine() + inSight);

        Press(view, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(view.SelectedText().count('\n'), 100);
        QVERIFY(view.SelectedText().startsWith("N0 G01X0.\n"));
    }

    void goesToALineAndPicksIt() {
        const TStringList lines = Numbered(1000);
        TLineView view;
        view.resize(300, 200);
        view.SetLines(&lines);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const int inSight = view.verticalScrollBar()->pageStep();
        // A middle line, both ends, and one past the end, which must land on 999.
        for (int line : {500, 0, 999, 5000}) {
            view.GoToLine(line);
            const int shown = std::min(line, 999);
            QCOMPARE(view.SelectedText(), view.Line(shown) + "\n");
            QVERIFY2(view.TopLine() <= shown && shown < view.TopLine() + inSight,
                     qPrintable(QString::number(line)));
        }
    }

    void shadesTheGivenLinesUntilANewList() {
        const TStringList lines = Numbered(20);
        TLineView view;
        view.SetLines(&lines);
        // Each pair is a first line and a count: {2, 3} shades 2, 3 and 4, and {10, 1} shades only
        // 10.
        view.SetShadedLines({{2, 3}, {10, 1}});
        QList<int> shaded;
        for (int i = 0; i < 20; ++i) {
            if (view.IsShaded(i)) {
                shaded.append(i);
            }
        }
        QCOMPARE(shaded, QList<int>({2, 3, 4, 10}));
        view.SetLines(&lines);
        QVERIFY(!view.IsShaded(3));
    }

    void numbersTheLinesInAMargin() {
        TStringList blank;
        TLineView view;
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QRect margin(0, 0, 30, view.fontMetrics().lineSpacing() * 3);
        // The lines added later are empty, so a difference from this picture must come from
        // something other than line text.
        view.SetLines(&blank);
        const QImage withoutLines = view.viewport()->grab(margin).toImage();
        for (int i = 0; i < 3; ++i) {
            blank.Add("");
        }
        view.SetLines(&blank);
        const QImage numbered = view.viewport()->grab(margin).toImage();
        QVERIFY2(numbered != withoutLines, "empty lines still show their numbers");
    }

    // Lines made when read are made only where they are shown or copied: the widest comes
    // from the source.
    void readsOnlyTheLinesItShows() {
        int reads = 0;
        const MadeLines lines(10'000'000, 400, reads);
        TLineView view;
        view.resize(300, 200);
        view.SetLines(&lines);
        // Taking the source must not make a line: the count and the width are asked of the source
        // itself.
        QCOMPARE(reads, 0);
        QCOMPARE(view.LineCount(), 10'000'000);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const int charWidth = view.fontMetrics().horizontalAdvance('X');
        QVERIFY(view.horizontalScrollBar()->maximum() >=
                400 * charWidth - view.viewport()->width());

        view.ScrollToLine(5'000'000);
        // Grabbing forces a paint at the new place. The limit on reads leaves room for several
        // paints but not for a walk through the list.
        view.viewport()->grab();
        QCOMPARE(view.Line(5'000'000), QString("N5000000 G01X5000000."));
        view.PickLines(5'000'001, 5'000'002);
        QCOMPARE(view.SelectedText(), QString("N5000001 G01X5000001.\nN5000002 G01X5000002.\n"));
        QVERIFY2(reads < 1000, qPrintable(QString::number(reads)));
    }

    void paintsWhereverItIsScrolledInAHugeList() {
        TStringList lines = Numbered(2'000'000);
        TLineView view;
        view.resize(300, 200);
        view.SetLines(&lines);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage top = view.viewport()->grab().toImage();
        Press(view, Qt::Key_End);
        const QImage bottom = view.viewport()->grab().toImage();
        QVERIFY(top != bottom);
        // The last line in sight is the top line plus the page step less one, here the last of the
        // list.
        QCOMPARE(view.Line(view.TopLine() + view.verticalScrollBar()->pageStep() - 1),
                 QString("N1999999 G01X1999999."));
    }
};

QTEST_MAIN(LineViewTest)
#include "line_view_test.moc"

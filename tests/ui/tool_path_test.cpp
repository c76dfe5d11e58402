/*
 * Checks the drawn tool path by its pixels: a short program is converted in the real window, its
 * tool path shown, and machine positions are projected through the view's own transform to find
 * where a line, a colour or blank paper must appear. ShownPath does that setup for each test and
 * returns once the path is on screen. Other tests send wheel, mouse and key events and compare
 * projections before and after, or render a PathFrame directly and compare it with a fresh one.
 * Picks are followed both ways between the drawing and the two text views.
 */
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "WindowTestSupport.h"
#include "ui/Chordmill_.h"
#include "ui/LineView.h"
#include "ui/ToolPathPanel.h"
#include "ui/ToolPathView.h"

using namespace chordmill;

namespace {

// A rapid along X, a feed down and across, and a full circle of radius 20 about (0, 0).
const QStringList kCircleProgram = {"G90 G17 G00 X-60. Y-30. Z5.", "X-20. Y-30.", "G01 Z-1. F300.",
                                    "X20. Y0.", "G03 X20. Y0. I-20. J0."};
// The second arc has no centre: it cannot be converted.
const QStringList kBrokenProgram = {"G90 G17 G00 X0. Y0. Z5.", "G01 Z-1. F300.",
                                    "G02 X10. Y10. I10. J0.", "G01 X40. Y10.", "G02 X60. Y30."};

// The paper colour. Comparisons with it are exact, so any other pixel counts as drawn.
const QColor kWhite(255, 255, 255);

// Where a machine position shows in the view.
QPointF OnScreen(const TToolPathView& view, double x, double y, double z) {
    // The path's vertices are stored relative to its origin, so a machine position has to be
    // brought into the same frame before it is projected.
    const double* origin = view.Path()->origin;
    const ScreenPoint point = view.View().Project(x - origin[0], y - origin[1], z - origin[2]);
    return {point.x, point.y};
}

// Unlike OnScreen this subtracts no origin, as the layer's vertices are already relative to it.
QPointF VertexOnScreen(const TToolPathView& view, const PathLayer& layer, int k) {
    const ScreenPoint point = view.View().Project(layer.Vertex(k).data());
    return {point.x, point.y};
}

QColor PixelAt(const QImage& image, QPointF point) {
    return image.pixelColor(point.toPoint());
}

// Whether any pixel within reach of point has the colour (or, without one, is not white).
bool ColourNear(const QImage& image, QPointF point, int reach, const QColor& colour = {}) {
    // The search covers a square: reach 1 looks at 3 x 3 pixels, reach 0 at the one pixel alone.
    // Positions off the image are skipped, so a point outside it simply finds nothing.
    const QPoint centre = point.toPoint();
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint at = centre + QPoint(dx, dy);
            if (!image.rect().contains(at)) {
                continue;
            }
            const QColor found = image.pixelColor(at);
            // A default QColor is invalid, and that is what selects the "not white" test.
            if (colour.isValid() ? found == colour : found != kWhite) {
                return true;
            }
        }
    }
    return false;
}

QColor Colour(MoveStyle style) {
    const Rgb rgb = StyleColour(style);
    return {rgb.red, rgb.green, rgb.blue};
}

// A converted and shown program, the Tool path tab in front.
class ShownPath {
  public:
    // The order matters: the tolerance is set after the drop and before the conversion that reads
    // it, and the spy is connected before the tab switch that leads to the path being shown.
    ShownPath(const QStringList& program, const QString& tolerance) {
        // Every dialog is answered with 1, the accepted result, so that none waits for a user.
        form.SetDialogRunner([](QDialog&) { return 1; });
        form.resize(1000, 760);
        form.show();
        form.AcceptDroppedFile(WriteProgram(folder.filePath("PART.NC"), program));
        form.findChild<QLineEdit*>("leditTolerance")->setText(tolerance);
        form.bbtnDataReadClick();
        panel = form.findChild<TToolPathPanel*>();
        QSignalSpy shown(panel, &TToolPathPanel::pathShown);
        form.findChild<QTabBar*>("TabSet1")->setCurrentIndex(2);
        // wait() reports a signal that arrives while it runs, so the panel has to send pathShown
        // from the event loop, after the tab switch has returned.
        if (!shown.wait(10000)) {
            qFatal("the tool path was not shown");
        }
        view = panel->View();
        memo1 = form.findChild<TLineView*>("Memo1");
        memo2 = form.findChild<TLineView*>("Memo2");
    }

    // A snapshot: take a new one after anything that changes the view.
    QImage Picture() const { return view->grab().toImage(); }

    // Declared before the form, so the folder is removed after the form is destroyed.
    QTemporaryDir folder;
    TChordmill_Form1 form;
    TToolPathPanel* panel = nullptr;
    TToolPathView* view = nullptr;
    TLineView* memo1 = nullptr;
    TLineView* memo2 = nullptr;
};

// The middle of the longest chord on screen: the move and where it shows.
int LongestChord(const TToolPathView& view) {
    // Style k belongs to the line from vertex k - 1 to vertex k, so the loop starts at 1. Lengths
    // are measured on screen, the first of equals wins, and -1 means the program has no chord.
    const PathLayer& chords = view.Path()->converted;
    int longest = -1;
    double length = 0;
    for (int k = 1; k < chords.VertexCount(); ++k) {
        const double l =
            QLineF(VertexOnScreen(view, chords, k - 1), VertexOnScreen(view, chords, k)).length();
        if (IsChord(chords.Style(k)) && l > length) {
            longest = k;
            length = l;
        }
    }
    return longest;
}

// k names the line that ends at vertex k, so it must be at least 1.
QPointF MiddleOf(const TToolPathView& view, const PathLayer& layer, int k) {
    return (VertexOnScreen(view, layer, k - 1) + VertexOnScreen(view, layer, k)) / 2;
}

}  // namespace

// Each private slot runs as a test of its own and builds its own ShownPath, so zooms, pans and
// picks do not carry over.
class ToolPathTest : public QObject {
    Q_OBJECT

  private slots:
    void theCircleLiesWhereItsCentreAndRadiusSay() {
        ShownPath shown(kCircleProgram, "0.002");
        const QImage image = shown.Picture();
        for (int degrees = 0; degrees < 360; degrees += 20) {
            const double a = qDegreesToRadians(static_cast<double>(degrees));
            // Eighteen points around the circle at the cutting depth, Z-1; at 0 degrees this is
            // (20, 0, -1), where the arc starts and ends. Chords within 0.002 of the circle are
            // far closer to it than the one pixel allowed.
            const QPointF on = OnScreen(*shown.view, 20 * std::cos(a), 20 * std::sin(a), -1);
            QVERIFY2(ColourNear(image, on, 1), qPrintable(QString::number(degrees)));
        }
        // Nothing is drawn between the circle and its centre.
        const QPointF centre = OnScreen(*shown.view, 0, 0, -1);
        // (10, 10) lies 14.1 from the centre, well inside the radius of 20.
        const QPointF inside = OnScreen(*shown.view, 10, 10, -1);
        QCOMPARE(PixelAt(image, centre), kWhite);
        QCOMPARE(PixelAt(image, inside), kWhite);
    }

    void aRapidIsDashedAndFaint() {
        ShownPath shown(kCircleProgram, "0.002");
        const QImage image = shown.Picture();
        // The rapid runs from X-60 to X-20 at Y-30 and Z5. Sampling stops 2 short of each end,
        // clear of the moves that join it.
        const QPointF from = OnScreen(*shown.view, -58, -30, 5);
        const QPointF to = OnScreen(*shown.view, -22, -30, 5);
        int faint = 0;
        int gaps = 0;
        for (int i = 0; i <= 100; ++i) {
            // The line lies on the pixel row nearest its position, which may round either way.
            const QPointF at = from + (to - from) * (i / 100.0);
            // A sample is a dash if one of the three rows has the rapid's colour, and a gap if all
            // three are white. A solid line would give no gaps and a missing one no dashes, so
            // both counts are required.
            bool dash = false;
            bool gap = true;
            for (const double dy : {-0.5, 0.0, 0.5}) {
                const QColor pixel = PixelAt(image, at + QPointF(0, dy));
                dash = dash || pixel == Colour(kRapid);
                gap = gap && pixel == kWhite;
            }
            faint += dash;
            gaps += gap;
        }
        QVERIFY2(faint > 20 && gaps > 20, qPrintable(QString("%1 %2").arg(faint).arg(gaps)));
    }

    void chordsAreColouredByTheirDeviation() {
        // A coarse tolerance gives long chords: ten of them stray by the tolerance, the
        // closing one, half as long, by a quarter of it.
        ShownPath shown(kCircleProgram, "0.888");
        const QImage image = shown.Picture();
        const PathLayer& chords = shown.view->Path()->converted;
        int checked = 0;
        QSet<int> bins;
        for (int k = 1; k < chords.VertexCount(); ++k) {
            // The rapids and feeds are in the same layer and are passed over.
            if (!IsChord(chords.Style(k))) {
                continue;
            }
            const PathPoint p = chords.Vertex(k - 1);
            const PathPoint q = chords.Vertex(k);
            // The vertices are relative to the path's origin; adding it back makes the distance
            // below one from the circle's centre at (0, 0).
            const double* origin = shown.view->Path()->origin;
            // Both ends lie on the circle; the chord's middle is where it strays most.
            const double mx = (p[0] + q[0]) / 2 + origin[0];
            const double my = (p[1] + q[1]) / 2 + origin[1];
            // For a full chord the middle is 19.112 from the centre, which gives the tolerance,
            // 0.888. Such a chord spans about 34.3 degrees, so ten cover 343 and the closing one
            // gets the remaining 17, straying about 0.23.
            const double deviation = 20 - std::hypot(mx, my);
            const MoveStyle expected = ChordStyle(deviation, 0.888);
            if (QLineF(VertexOnScreen(*shown.view, chords, k - 1),
                       VertexOnScreen(*shown.view, chords, k))
                    .length() < 12) {
                continue;  // too short to tell its colour from its neighbours'
            }
            // A line lands on the pixel of its middle or on one beside it.
            QVERIFY2(ColourNear(image, MiddleOf(*shown.view, chords, k), 1, Colour(expected)),
                     qPrintable(QString("chord %1 of deviation %2").arg(k).arg(deviation)));
            bins.insert(expected);
            ++checked;
        }
        // Eleven is every chord of the circle, so this also shows that none was skipped as too
        // short.
        QCOMPARE(checked, 11);
        // Two colours in all: the last bin for chords that use up the tolerance, and a low one for
        // the closing chord.
        QCOMPARE(bins, QSet<int>({kFirstChord + kDeviationBins - 1, kFirstChord + 2}));
    }

    void aBlockThatCannotBeConvertedIsRed() {
        ShownPath shown(kBrokenProgram, "0.002");
        const QImage image = shown.Picture();
        // The arc without a centre is expected as a straight line from (40, 10) to its end at (60,
        // 30), so its middle is at (50, 20).
        const QPointF broken =
            (OnScreen(*shown.view, 40, 10, -1) + OnScreen(*shown.view, 60, 30, -1)) / 2;
        QCOMPARE(PixelAt(image, broken), Colour(kUnconverted));
        // The feed just before it, sampled at (25, 10), must keep its ordinary colour: one bad
        // block does not mark its neighbours.
        const QPointF fine =
            (OnScreen(*shown.view, 10, 10, -1) + OnScreen(*shown.view, 40, 10, -1)) / 2;
        QCOMPARE(PixelAt(image, fine), Colour(kFeed));
    }

    void fitKeyAndButtonShowTheWholePath() {
        ShownPath shown(kCircleProgram, "0.002");
        TToolPathView& view = *shown.view;
        const auto wholePathInSight = [&] {
            // The bottom 40 points of the view are not counted as room for the path.
            const QRectF area(0, 0, view.width(), view.height() - 40);
            const PathBox box = view.Path()->Bounds();
            for (int corner = 0; corner < 8; ++corner) {
                // The bits of corner choose low or high for X, Y and Z: corner 5, binary 101, is
                // high X, low Y, high Z. The box is projected as it stands, being relative to the
                // origin like the vertices.
                const float point[3] = {corner & 1 ? box.high[0] : box.low[0],
                                        corner & 2 ? box.high[1] : box.low[1],
                                        corner & 4 ? box.high[2] : box.low[2]};
                const ScreenPoint at = view.View().Project(point);
                if (!area.contains(QPointF(at.x, at.y))) {
                    return false;
                }
            }
            return true;
        };
        // Showing the path has already fitted it, before any key or button.
        QVERIFY(wholePathInSight());
        const std::function<void()> fits[] = {
            [&] { QTest::keyClick(&view, Qt::Key_F); },
            [&] { shown.panel->findChild<QPushButton*>("btnFit")->click(); }};
        for (const auto& fit : fits) {
            QWheelEvent wheel(QPointF(100, 100), view.mapToGlobal(QPointF(100, 100)), {}, {0, 600},
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&view, &wheel);
            // The zoom must first push part of the path out of sight, or the fit that follows
            // would prove nothing.
            QVERIFY(!wholePathInSight());
            fit();
            QVERIFY(wholePathInSight());
        }
    }

    void theWheelZoomsAboutTheCursor() {
        ShownPath shown(kCircleProgram, "0.002");
        TToolPathView& view = *shown.view;
        // The cursor is put on a known point of the path, so the same machine position can be
        // projected again after the zoom.
        const QPointF cursor = OnScreen(view, 20, 0, -1);
        const double scale = view.View().Scale();
        QWheelEvent wheel(cursor, view.mapToGlobal(cursor), {}, {0, 120}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &wheel);
        QVERIFY(view.View().Scale() > scale * 1.1);
        const QPointF after = OnScreen(view, 20, 0, -1);
        QVERIFY2(QLineF(cursor, after).length() < 0.01, "the point under the cursor moved");
        // Scale is pixels per unit, so the radius spans 20 x scale on screen. It has to grow by
        // the same factor, which shows that the drawing was enlarged and not just the number; 0.01
        // allows for rounding.
        QVERIFY(QLineF(OnScreen(view, 0, 0, -1), cursor).length() > 20 * scale * 1.1 - 0.01);
    }

    void aDragPansAndTheViewsShowTheirPlanes() {
        ShownPath shown(kCircleProgram, "0.002");
        TToolPathView& view = *shown.view;
        const QPointF before = OnScreen(view, 0, 0, -1);
        QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(300, 300));
        // Two moves, (20, 10) and then (20, 15), must add up to the whole drag of (40, 25).
        QTest::mouseMove(&view, QPoint(320, 310));
        QTest::mouseMove(&view, QPoint(340, 325));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(340, 325));
        QVERIFY(QLineF(OnScreen(view, 0, 0, -1) - before, QPointF(40, 25)).length() < 0.01);

        // The circle lies in XY: flat in XZ and YZ, round in XY, an ellipse seen from aside.
        auto* views = shown.panel->findChild<QComboBox*>("cboxView");
        struct Case {
            int index;
            bool wide, tall;
        } cases[] = {{0, true, true}, {1, true, false}, {2, true, false}, {3, true, true}};
        for (const Case& c : cases) {
            views->setCurrentIndex(c.index);
            // Two diameters, one along X and one along Y, stand for the circle. Seen along Y the
            // second shrinks to a point, and seen along X the first does, which leaves an extent
            // with width and no height.
            const QLineF across(OnScreen(view, -20, 0, -1), OnScreen(view, 20, 0, -1));
            const QLineF upDown(OnScreen(view, 0, -20, -1), OnScreen(view, 0, 20, -1));
            // normalized() is needed because the end points come in either order on screen, and a
            // negative width or height would fail the comparison.
            const QRectF extent = QRectF(across.p1(), across.p2())
                                      .normalized()
                                      .united(QRectF(upDown.p1(), upDown.p2()).normalized());
            QCOMPARE(extent.width() > 50, c.wide);
            QCOMPARE(extent.height() > 50, c.tall);
        }
        // A right drag turns the isometric view.
        const QPointF xAxis = OnScreen(view, 20, 0, -1);
        // The loop ends on index 3, the isometric view, which this part relies on.
        QTest::mousePress(&view, Qt::RightButton, {}, QPoint(300, 300));
        QTest::mouseMove(&view, QPoint(360, 300));
        QTest::mouseRelease(&view, Qt::RightButton, {}, QPoint(360, 300));
        QVERIFY(QLineF(OnScreen(view, 20, 0, -1), xAxis).length() > 5);
    }

    void aPanMovesTheLastFrameAsAFreshOneWouldShowIt() {
        ShownPath shown(kCircleProgram, "0.888");
        const ToolPath& path = *shown.view->Path();
        PathView view = shown.view->View();
        const QSize size(500, 400);
        PathFrame moving;
        // This first frame gives the later calls something to shift.
        moving.Render(path, view, size);
        for (const QPoint step : {QPoint(37, -23), QPoint(-120, 0), QPoint(0, 55)}) {
            // The steps add up, since the same view is panned each time: (37, -23), then (-83,
            // -23), then (-83, 32). An error left in one moved frame would therefore be carried
            // into the next.
            view.Pan(step.x(), step.y());
            const QImage moved = moving.Render(path, view, size);
            // A new PathFrame has no earlier picture to reuse, so it paints everything and serves
            // as the reference.
            PathFrame fresh;
            const QImage expected = fresh.Render(path, view, size);
            int differing = 0;
            int drawn = 0;
            for (int y = 0; y < size.height(); ++y) {
                for (int x = 0; x < size.width(); ++x) {
                    differing += moved.pixel(x, y) != expected.pixel(x, y);
                    drawn += expected.pixelColor(x, y) != kWhite;
                }
            }
            // Guards against comparing two nearly empty pictures.
            QVERIFY(drawn > 300);
            // Lines cut at a strip's edge may step a pixel differently; nothing else differs.
            QVERIFY2(differing < 20, qPrintable(QString::number(differing)));
        }
    }

    void roughFramesFollowAGestureAndTheFrameAtRestIsExact() {
        ShownPath shown(kCircleProgram, "0.888");
        const ToolPath& path = *shown.view->Path();
        const QSize size(500, 400);
        PathView start;
        FitToolPath(path, start, size.width(), size.height(), 12);
        // Zooming about the circle's centre keeps the circle around the same spot, so part of it
        // remains in view.
        const ScreenPoint middle =
            start.Project(-path.origin[0], -path.origin[1], -1 - path.origin[2]);  // the circle's
        struct Case {
            const char* name;
            std::function<void(PathView&)> gesture;
        } cases[] = {
            {"zoom in, stretched", [&](PathView& v) { v.ZoomAbout(middle.x, middle.y, 1.5); }},
            {"zoom out, edges painted", [&](PathView& v) { v.ZoomAbout(50, 40, 0.6); }},
            {"zoom beyond a stretch", [&](PathView& v) { v.ZoomAbout(middle.x, middle.y, 0.3); }},
            {"turn",
             [&](PathView& v) {
                 // The view is made isometric before it is turned.
                 v.SetKind(ViewKind::Iso);
                 v.Turn(30, 10);
             }},
        };
        for (const Case& c : cases) {
            // Each case starts from the same fit with a frame of its own, so no gesture builds on
            // the one before.
            PathView view = start;
            PathFrame frame;
            // The rough frame is made from this picture, so it has to be painted before the
            // gesture.
            frame.Render(path, view, size);
            c.gesture(view);
            const QImage rough = frame.RenderRough(path, view, size);
            int checked = 0;
            for (int degrees = 0; degrees < 360; degrees += 30) {
                const double a = qDegreesToRadians(static_cast<double>(degrees));
                const double* origin = path.origin;
                const ScreenPoint on = view.Project(20 * std::cos(a) - origin[0],
                                                    20 * std::sin(a) - origin[1], -1 - origin[2]);
                // A zoom can carry points off the image; the 2 pixel border keeps the whole search
                // square inside it.
                if (!rough.rect().adjusted(2, 2, -2, -2).contains(QPoint(on.x, on.y))) {
                    continue;
                }
                QVERIFY2(ColourNear(rough, QPointF(on.x, on.y), 2),
                         qPrintable(QString("%1 at %2").arg(c.name).arg(degrees)));
                ++checked;
            }
            // Of the 12 points at least 4 must have been looked at, or the case would pass without
            // testing anything.
            QVERIFY2(checked >= 4, c.name);
            // At rest the frame is painted exactly, as a fresh frame shows it.
            const QImage exact = frame.Render(path, view, size);
            PathFrame fresh;
            // Equal to the last pixel: nothing of the rough picture may be left in the frame at
            // rest.
            QVERIFY2(exact == fresh.Render(path, view, size), c.name);
        }
    }

    void theFrameHasTheScreensOwnPixels() {
        // Run at the screen's ratio; the suite runs it again with QT_SCALE_FACTOR=2.
        ShownPath shown(kCircleProgram, "0.002");
        const TToolPathView& view = *shown.view;
        const double ratio = view.devicePixelRatioF();
        const QImage image = shown.Picture();
        QCOMPARE(image.size(), view.size() * ratio);
        const QRect pathArea(0, 0, view.width(), view.height() - 40);
        for (int degrees = 0; degrees < 360; degrees += 20) {
            const double a = qDegreesToRadians(static_cast<double>(degrees));
            // Projection works in points and the image in screen pixels, hence the factor.
            const QPointF on = OnScreen(view, 20 * std::cos(a), 20 * std::sin(a), -1) * ratio;
            QVERIFY2(ColourNear(image, on, 1), qPrintable(QString::number(degrees)));
        }
        // Lines one screen pixel wide: about ratio times the pixels of a frame at one pixel per
        // point, where a frame stretched to the screen would set ratio squared times as many.
        PathFrame logical;
        // The same view painted at one pixel per point, as the measure for the count.
        const QImage plain = logical.Render(*view.Path(), view.View(), pathArea.size());
        const auto drawn = [](const QImage& picture, QRect area) {
            int count = 0;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    count += picture.pixelColor(x, y) != kWhite;
                }
            }
            return count;
        };
        const int atOne = drawn(plain, pathArea);
        // The area starts at (0, 0), so scaling its size is enough.
        const QRect screenArea(pathArea.topLeft(), pathArea.size() * ratio);
        const int atRatio = drawn(image, screenArea);
        QVERIFY(atOne > 300);
        // With a ratio of 2 and 1000 pixels at one per point, 1400 to 2600 pass; a stretched frame
        // would have about 4000.
        QVERIFY2(atRatio < atOne * ratio * 1.3 && atRatio > atOne * ratio * 0.7,
                 qPrintable(QString("%1 %2").arg(atOne).arg(atRatio)));
    }

    void aClickPicksTheLinesOfTheMove() {
        // At tolerance 0.5 a full chord is about 8.9 long on the radius of 20, which makes it easy
        // to hit with a click.
        ShownPath shown(kCircleProgram, "0.5");
        TToolPathView& view = *shown.view;
        // A chord: its converted line, and the arc block it replaces.
        const int chord = LongestChord(view);
        QTest::mouseClick(&view, Qt::LeftButton, {},
                          MiddleOf(view, view.Path()->converted, chord).toPoint());
        // Vertex 0 is the start and each line of this program makes one move, so the move ending
        // at vertex k is on row k - 1.
        QCOMPARE(shown.memo2->SelectedText(), shown.memo2->Line(chord - 1) + '\n');
        QCOMPARE(shown.memo1->SelectedText(), QString("G03 X20. Y0. I-20. J0.\n"));
        // A feed: its block and its line in the converted program.
        const QPointF feed = (OnScreen(view, -20, -30, -1) + OnScreen(view, 20, 0, -1)) / 2;
        QTest::mouseClick(&view, Qt::LeftButton, {}, feed.toPoint());
        QCOMPARE(shown.memo1->SelectedText(), QString("X20. Y0.\n"));
        QCOMPARE(shown.memo2->SelectedText(), QString("X20. Y0.\n"));
        // Empty paper picks nothing new.
        QTest::mouseClick(&view, Qt::LeftButton, {}, OnScreen(view, 0, 0, -1).toPoint());
        QCOMPARE(shown.memo1->SelectedText(), QString("X20. Y0.\n"));
    }

    void linesPickedInTheTextAreHighlighted() {
        ShownPath shown(kCircleProgram, "0.5");
        TToolPathView& view = *shown.view;
        const QColor highlight = Colour(kHighlight);
        const QPointF feed = (OnScreen(view, -20, -30, -1) + OnScreen(view, 20, 0, -1)) / 2;
        const int chord = LongestChord(view);
        const QPointF chordMiddle = MiddleOf(view, view.Path()->converted, chord);
        // Checked before any pick, so that the highlight found later is known to come from the
        // pick.
        QVERIFY(!ColourNear(shown.Picture(), feed, 0, highlight));

        shown.memo1->PickLines(3, 3);  // the feed block, row 4
        QImage image = shown.Picture();
        QVERIFY(ColourNear(image, feed, 0, highlight));
        // Picking the feed must not light up the arc's chords.
        QVERIFY(!ColourNear(image, chordMiddle, 0, highlight));

        // The same row rule as for a click, the other way round: row chord - 1 of the converted
        // program is the move that ends at vertex chord.
        shown.memo2->PickLines(chord - 1, chord - 1);
        image = shown.Picture();
        QVERIFY(ColourNear(image, chordMiddle, 0, highlight));
    }
};

// The macro writes main with a QApplication, which the widgets need; the moc output follows
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(ToolPathTest)
#include "tool_path_test.moc"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "ConvertTestSupport.h"
#include "convert/PathDrawing.h"
#include "convert/SvgPicture.h"
#include "convert/ToolPath.h"

using namespace chordmill;

// The tool path of both programs: which converted lines each row gave, how each move is drawn,
// the coarser copies for big programs, and what a view sends to the canvas.

namespace {

struct Converted {
    std::unique_ptr<kNcGeometry> geometry;
    TStringList lines;
    std::vector<int> firstLines;
    ConversionReport report;
};

Converted ConvertTracked(const std::vector<std::string>& program, double tolerance) {
    Converted result;
    result.geometry = Interpret(program);
    StringListSink sink(result.lines);
    ConvertBlocks(*result.geometry, tolerance, {}, sink, result.report, {}, &result.firstLines);
    return result;
}

ToolPath PathOf(const Converted& converted, double tolerance) {
    const StringListLines lines(converted.lines);
    ToolPathSource source;
    source.original = converted.geometry.get();
    source.convertedLines = &lines;
    source.firstConvertedLines = converted.firstLines;
    source.tolerance = tolerance;
    return BuildToolPath(source);
}

// A pocket corner: rapid in, feed down, a quarter arc, a feed out, and a rapid up.
const std::vector<std::string> kCorner = {"G90 G17 G00 X0. Y0. Z5.", "X-10. Y0.", "G01 Z-1. F300.",
                                          "G02 X0. Y10. I10. J0.",   "G01 X30.",  "G00 Z5."};

class RecordingCanvas : public PathCanvas {
  public:
    void Line(MoveStyle style, ScreenPoint from, ScreenPoint to) override {
        lines.push_back({style, from, to});
    }
    void Dot(MoveStyle style, ScreenPoint at) override { lines.push_back({style, at, at}); }

    struct Drawn {
        MoveStyle style;
        ScreenPoint from, to;
    };
    std::vector<Drawn> lines;
};

}  // namespace

TEST(ToolPath, EachRowKnowsItsConvertedLines) {
    const Converted converted = ConvertTracked(kCorner, 0.01);
    ASSERT_EQ(converted.firstLines.size(), kCorner.size() + 2u) << "rows 0 to 6 and the count";
    EXPECT_EQ(converted.firstLines.back(), converted.lines.Count());
    for (int row = 1; row <= 6; ++row) {
        const int count = converted.firstLines[row + 1] - converted.firstLines[row];
        if (row == 4) {
            EXPECT_GT(count, 10) << "the arc's chords";
            EXPECT_EQ(converted.lines[converted.firstLines[row]].substr(0, 3), "G01");
        } else {
            EXPECT_EQ(count, 1) << row;
            EXPECT_EQ(converted.lines[converted.firstLines[row]], kCorner[row - 1]);
        }
    }
}

TEST(ToolPath, MovesAreDrawnByKind) {
    const Converted converted = ConvertTracked(kCorner, 0.01);
    const ToolPath path = PathOf(converted, 0.01);
    const MoveStyle expected[] = {kNoMove, kNoMove, kRapid, kFeed, kArc, kFeed, kRapid};
    ASSERT_EQ(path.original.VertexCount(), 7);
    for (int row = 1; row < 7; ++row) {
        EXPECT_EQ(path.original.Style(row), expected[row]) << row;
    }
    ASSERT_NE(path.original.ArcOf(4), nullptr);
    EXPECT_DOUBLE_EQ(path.original.ArcOf(4)->radius, 10);
    EXPECT_NEAR(path.original.ArcOf(4)->sweep, -M_PI / 2, 1e-12) << "clockwise, a quarter";

    // The chords of the arc, and only they, are drawn in the converted layer; each by the
    // deviation of its middle from the circle.
    const auto [first, end] = path.ConvertedLinesOfRow(4);
    for (int k = 1; k < path.converted.VertexCount(); ++k) {
        const int line = k - 1;
        EXPECT_EQ(IsChord(path.converted.Style(k)), line >= first && line < end) << line;
        if (IsChord(path.converted.Style(k))) {
            const PathPoint p = path.converted.Vertex(k - 1);
            const PathPoint q = path.converted.Vertex(k);
            const double mx = (p[0] + q[0]) / 2 + path.origin[0];
            const double my = (p[1] + q[1]) / 2 + path.origin[1];
            const double deviation = std::fabs(10 - std::hypot(mx, my - 0));
            EXPECT_EQ(path.converted.Style(k), ChordStyle(deviation, 0.01)) << line;
            EXPECT_EQ(path.RowOfConvertedLine(line), 4);
        }
    }
    // The last chord ends where the arc does.
    const PathPoint last = path.converted.Vertex(end);
    EXPECT_NEAR(last[0] + path.origin[0], 0, 1e-4);
    EXPECT_NEAR(last[1] + path.origin[1], 10, 1e-4);
}

TEST(ToolPath, BlocksThatGaveNoLinesAreUnconverted) {
    std::vector<std::string> program = kCorner;
    program.push_back("G01 Z-1.");
    program.push_back("G02 X50. Y20.");                 // no centre
    program.push_back("G01 X" + std::string(40, '9'));  // no machine's position
    program.push_back("G01 X60. Y20.");
    const Converted converted = ConvertTracked(program, 0.01);
    ASSERT_TRUE(converted.report.HasErrors());
    const ToolPath path = PathOf(converted, 0.01);
    EXPECT_EQ(path.original.Style(8), kUnconverted);
    EXPECT_EQ(path.original.Style(4), kArc);
    // The far block cannot be drawn; the path around it keeps its size.
    EXPECT_EQ(path.original.Style(9), kNoMove);
    EXPECT_EQ(path.original.Style(10), kFeed);
    const PathBox box = path.Bounds();
    EXPECT_NEAR(box.high[0] + path.origin[0], 60, 1e-4);
    EXPECT_NEAR(box.low[0] + path.origin[0], -10, 1e-4);
}

TEST(ToolPath, ChordStylesSpreadTheToleranceOverTheBins) {
    const struct {
        double deviation;
        int bin;
    } cases[] = {{0, 0},       {0.00024, 0}, {0.00026, 1}, {0.001, 4},
                 {0.00199, 7}, {0.002, 7},   {0.5, 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(ChordStyle(c.deviation, 0.002), kFirstChord + c.bin) << c.deviation;
    }
}

TEST(ToolPath, CoarserCopiesKeepTheShapeWithFewerMoves) {
    // Many small circles side by side: far more moves than pixels at the whole view.
    std::vector<std::string> program = {"G90 G17 G01 X0. Y0. Z-1. F500."};
    for (int i = 0; i < 6000; ++i) {
        const double x = (i % 80) * 3.0;
        const double y = (i / 80) * 3.0;
        program.push_back("G01 X" + std::to_string(x) + " Y" + std::to_string(y));
        program.push_back("G03 X" + std::to_string(x) + " Y" + std::to_string(y) + " I1. J0.");
    }
    const Converted converted = ConvertTracked(program, 0.002);
    const ToolPath path = PathOf(converted, 0.002);
    const PathLayer& chords = path.converted;
    ASSERT_FALSE(chords.Coarser().empty());
    int finer = chords.VertexCount();
    for (const PathLayer& coarser : chords.Coarser()) {
        EXPECT_LT(coarser.VertexCount(), finer);
        finer = coarser.VertexCount();
        for (int axis = 0; axis < 2; ++axis) {
            EXPECT_NEAR(coarser.Bounds().low[axis], chords.Bounds().low[axis], coarser.Spacing());
            EXPECT_NEAR(coarser.Bounds().high[axis], chords.Bounds().high[axis], coarser.Spacing());
        }
    }
}

TEST(ToolPath, CoarserCopiesDrawRepeatedPassesOnce) {
    // 250 passes round a square of 100 in moves of 4: at one depth the passes lie on each
    // other, one below the other they do not.
    constexpr int kPasses = 250;
    constexpr int kPassMoves = 100;
    for (const bool deeper : {false, true}) {
        std::vector<std::string> program = {"G90 G17 G00 X0. Y0. Z5.", "G01 Z-1. F500."};
        for (int pass = 0; pass < kPasses; ++pass) {
            for (int i = 0; i < kPassMoves; ++i) {
                const int side = i / 25;
                const double t = (i % 25 + 1) * 4.0;
                const double x[] = {t, 100, 100 - t, 0};
                const double y[] = {0, t, 100, 100 - t};
                std::string block =
                    "G01 X" + std::to_string(x[side]) + " Y" + std::to_string(y[side]);
                if (deeper && i == 0) {
                    block += " Z" + std::to_string(-1.0 - pass);
                }
                program.push_back(block);
            }
        }
        const Converted converted = ConvertTracked(program, 0.002);
        const PathLayer& full = PathOf(converted, 0.002).original;
        if (deeper) {
            for (const PathLayer& coarser : full.Coarser()) {
                if (coarser.Spacing() < 1) {
                    EXPECT_GT(coarser.VertexCount(), kPasses * kPassMoves * 9 / 10);
                }
            }
            continue;
        }
        ASSERT_FALSE(full.Coarser().empty());
        const PathLayer& finest = full.Coarser().front();
        EXPECT_LT(finest.Spacing(), 1) << "merged by place, not by length";
        EXPECT_LT(finest.VertexCount(), 2 * kPassMoves + 10);
        // Every point of the program stays in the copy.
        for (int k = 1; k < full.VertexCount(); ++k) {
            double nearest = 1e9;
            for (int j = 0; j < finest.VertexCount(); ++j) {
                double squared = 0;
                for (int axis = 0; axis < 3; ++axis) {
                    const double d = full.Vertex(k)[axis] - finest.Vertex(j)[axis];
                    squared += d * d;
                }
                nearest = std::min(nearest, squared);
            }
            ASSERT_LE(std::sqrt(nearest), 2 * finest.Spacing()) << k;
        }
    }
}

// Repeated passes are found a part of the moves at a time, on two threads: the copies are the
// ones found with all moves at once.
TEST(PathLayer, CoarserCopiesAreTheSameSortedInParts) {
    PathLayer layer;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> jitter(-0.02f, 0.02f);
    float point[3] = {0, 0, 0};
    layer.AddVertex(point, kNoMove);
    for (int pass = 0; pass < 40; ++pass) {
        for (int i = 0; i < 1000; ++i) {
            // A ring walked again and again, with now and then a long jump across.
            const double angle = i * 2 * std::numbers::pi / 1000;
            const bool jump = i % 97 == 0;
            point[0] = static_cast<float>(50 * std::cos(angle)) + jitter(random) + (jump ? 400 : 0);
            point[1] = static_cast<float>(50 * std::sin(angle)) + jitter(random);
            point[2] = static_cast<float>(-(pass % 3));
            layer.AddVertex(point, jump ? kRapid : static_cast<MoveStyle>(kFirstChord + i % 8));
        }
    }
    layer.BuildBoxes();
    PathLayer inParts = layer;
    layer.BuildCoarser();
    inParts.BuildCoarser(997);
    ASSERT_FALSE(layer.Coarser().empty());
    ASSERT_EQ(inParts.Coarser().size(), layer.Coarser().size());
    for (std::size_t copy = 0; copy < layer.Coarser().size(); ++copy) {
        const PathLayer& whole = layer.Coarser()[copy];
        const PathLayer& parts = inParts.Coarser()[copy];
        ASSERT_EQ(parts.VertexCount(), whole.VertexCount()) << copy;
        for (int k = 0; k < whole.VertexCount(); ++k) {
            ASSERT_EQ(parts.Style(k), whole.Style(k)) << copy << " " << k;
            for (int axis = 0; axis < 3; ++axis) {
                ASSERT_EQ(parts.Vertex(k)[axis], whole.Vertex(k)[axis]) << copy << " " << k;
            }
        }
    }
    // Repeated passes were dropped, not only merged.
    EXPECT_LT(layer.Coarser().front().VertexCount(), layer.VertexCount() / 4);
}

TEST(ToolPath, TheFitCoversTheProgramsMovesNotTheAssumedStart) {
    // Row 0 assumes the tool at X0 Y0 Z500; this program names Z only from its third block.
    const std::vector<std::string> program = {
        "%", "G90 G54 G00 X10. Y10.", "G43 H1 Z50.", "G01 Z-1. F100.", "X40. Y30.", "G00 Z50."};
    const Converted converted = ConvertTracked(program, 0.01);
    const ToolPath path = PathOf(converted, 0.01);
    const PathPoint start = path.original.Vertex(0);
    EXPECT_NEAR(start[0] + path.origin[0], 10, 1e-4);
    EXPECT_NEAR(start[1] + path.origin[1], 10, 1e-4);
    EXPECT_NEAR(start[2] + path.origin[2], 50, 1e-4);
    const double own[][3] = {{10, 10, 50}, {10, 10, -1}, {40, 30, -1}, {40, 30, 50}};
    constexpr double kWidth = 400, kHeight = 300, kMargin = 10;
    for (const ViewKind kind : {ViewKind::XY, ViewKind::XZ, ViewKind::YZ, ViewKind::Iso}) {
        PathView view;
        view.SetKind(kind);
        FitToolPath(path, view, kWidth, kHeight, kMargin);
        double low[2] = {1e9, 1e9};
        double high[2] = {-1e9, -1e9};
        for (const auto& point : own) {
            const ScreenPoint at = view.Project(
                point[0] - path.origin[0], point[1] - path.origin[1], point[2] - path.origin[2]);
            low[0] = std::min(low[0], at.x);
            low[1] = std::min(low[1], at.y);
            high[0] = std::max(high[0], at.x);
            high[1] = std::max(high[1], at.y);
        }
        // The program's moves fill the view to its margin on one side or the other.
        EXPECT_GE(low[0], kMargin - 1e-6);
        EXPECT_GE(low[1], kMargin - 1e-6);
        EXPECT_LE(high[0], kWidth - kMargin + 1e-6);
        EXPECT_LE(high[1], kHeight - kMargin + 1e-6);
        const double filled = std::max((high[0] - low[0]) / (kWidth - 2 * kMargin),
                                       (high[1] - low[1]) / (kHeight - 2 * kMargin));
        EXPECT_NEAR(filled, 1, 1e-6) << static_cast<int>(kind);
    }
}

TEST(ToolPath, ThreadsReadTheConvertedLinesAsOneDoes) {
    // Arcs in both distance modes between feeds, and a far block that cannot be drawn.
    std::vector<std::string> program = {"G90 G17 G00 X0. Y0. Z5.", "G01 Z-1. F500."};
    for (int i = 0; i < 3000; ++i) {
        // The incremental arc right after a feed: its chords move from where it starts.
        program.push_back("G90 G01 X" + std::to_string(i % 50) + " Y0.");
        program.push_back("G91 G02 X2. Y0. I1. J0.");
        program.push_back("G90 G03 X" + std::to_string(i % 50 + 2) + " Y4. I0. J2.");
        if (i % 700 == 0) {
            program.push_back("G90 G01 X" + std::string(40, '9'));
        }
    }
    const Converted converted = ConvertTracked(program, 0.002);
    const StringListLines lines(converted.lines);
    const auto build = [&](int threads, int linesAtOnce) {
        ToolPathSource source;
        source.original = converted.geometry.get();
        source.convertedLines = &lines;
        source.firstConvertedLines = converted.firstLines;
        source.threads = threads;
        source.linesAtOnce = linesAtOnce;
        return BuildToolPath(source);
    };
    const PathLayer one = build(1, 1 << 30).converted;
    ASSERT_EQ(one.VertexCount(), converted.lines.Count() + 1);
    // Read in slices of many parts, a few lines at once, and lines fewer than an arc's.
    for (const auto& [threads, linesAtOnce] :
         {std::pair{2, 1 << 30}, std::pair{3, 40000}, std::pair{7, 5000}, std::pair{2, 10}}) {
        const PathLayer many = build(threads, linesAtOnce).converted;
        ASSERT_EQ(many.VertexCount(), one.VertexCount()) << threads;
        for (int k = 0; k < one.VertexCount(); ++k) {
            ASSERT_EQ(many.Style(k), one.Style(k)) << threads << " " << k;
            for (int axis = 0; axis < 3; ++axis) {
                ASSERT_EQ(many.Vertex(k)[axis], one.Vertex(k)[axis]) << threads << " " << k;
            }
        }
    }
}

// Short chords and long rapids, in both units: every vertex comes back within half a unit,
// those on the unit's grid as they were, the last one moved where it was moved to.
TEST(PathLayer, GivesBackEveryVertexWithinHalfItsUnit) {
    for (const double unit : {PathLayer::kMetricUnit, PathLayer::kInchUnit}) {
        PathLayer layer(unit);
        std::vector<std::array<float, 3>> added;
        std::vector<bool> onGrid;
        double at[3] = {0, 0, 0};
        for (int k = 0; k < 1000; ++k) {
            const bool rapid = k % 97 == 0;
            const bool grid = k % 3 != 0;
            for (int axis = 0; axis < 3; ++axis) {
                const double step = rapid ? 900.0 * (axis + 1) : 0.37 * std::sin(k * 0.1 + axis);
                at[axis] += step;
                if (grid) {
                    at[axis] = std::round(at[axis] / unit) * unit;
                }
            }
            std::array<float, 3> point;
            for (int axis = 0; axis < 3; ++axis) {
                point[axis] = static_cast<float>(at[axis]);
            }
            if (k % 64 == 63 || k == 999) {
                // Moved after it was added, at the end of a leaf too.
                layer.AddVertex(point.data(), kFeed);
                point[0] += static_cast<float>(7 * unit);
                layer.MoveLastVertex(point.data());
            } else {
                layer.AddVertex(point.data(), kFeed);
            }
            added.push_back(point);
            onGrid.push_back(grid);
        }
        ASSERT_EQ(layer.VertexCount(), 1000);
        for (int k = 0; k < layer.VertexCount(); ++k) {
            for (int axis = 0; axis < 3; ++axis) {
                const float given = added[static_cast<std::size_t>(k)][axis];
                const float back = layer.Vertex(k)[axis];
                // Float's own rounding of large positions, besides the half unit.
                const double slack = std::fabs(given) * 1e-6;
                EXPECT_LE(std::fabs(back - given), (onGrid[k] ? 0 : unit / 2) + slack)
                    << unit << " vertex " << k << " axis " << axis;
            }
        }
    }
}

TEST(ToolPath, OnlyWhatIsOnScreenIsDrawn) {
    // A row of circles of radius 5, 20 apart.
    std::vector<std::string> program = {"G90 G17 G01 X5. Y0. Z-1. F500."};
    for (int i = 0; i < 200; ++i) {
        program.push_back("G01 X" + std::to_string(20 * i + 5) + " Y0.");
        program.push_back("G03 X" + std::to_string(20 * i + 5) + " Y0. I-5. J0.");
    }
    const Converted converted = ConvertTracked(program, 0.002);
    const ToolPath path = PathOf(converted, 0.002);
    PathView view;
    FitToolPath(path, view, 400, 300, 10);
    RecordingCanvas whole;
    DrawToolPath(path, view, {0, 0, 400, 300}, whole);
    // The first circle fills the screen.
    const double centre[3] = {0 - path.origin[0], 0 - path.origin[1], -1 - path.origin[2]};
    const ScreenPoint at = view.Project(centre[0], centre[1], centre[2]);
    view.ZoomAbout(at.x, at.y, 200 / (5 * view.Scale()) / 2);
    view.Pan(200 - at.x, 150 - at.y);
    RecordingCanvas zoomed;
    DrawToolPath(path, view, {0, 0, 400, 300}, zoomed);
    const auto onScreen = [](const RecordingCanvas::Drawn& line) {
        return std::max(line.from.x, line.to.x) >= -1 && std::min(line.from.x, line.to.x) <= 401;
    };
    int seen = 0;
    for (const auto& line : zoomed.lines) {
        seen += onScreen(line);
    }
    EXPECT_GT(seen, 100) << "the circle, drawn fine";
    EXPECT_LT(zoomed.lines.size(), 2u * seen) << "little beside it";
    EXPECT_GT(whole.lines.size(), 200u);
}

TEST(ToolPath, APickFindsTheNearestMove) {
    const Converted converted = ConvertTracked(kCorner, 0.002);
    const ToolPath path = PathOf(converted, 0.002);
    PathView view;
    FitToolPath(path, view, 400, 300, 10);
    const auto middle = [&](int k) {
        const ScreenPoint a = view.Project(path.original.Vertex(k - 1).data());
        const ScreenPoint b = view.Project(path.original.Vertex(k).data());
        return ScreenPoint{(a.x + b.x) / 2, (a.y + b.y) / 2};
    };
    for (int row : {2, 5}) {
        const ScreenPoint at = middle(row);
        EXPECT_EQ(PickMove(path.original, view, at.x + 2, at.y + 2, 5), row);
        EXPECT_EQ(PickMove(path.original, view, at.x + 40, at.y + 40, 5), -1);
    }
}

TEST(ToolPath, TheUnitIsThePrograms) {
    const struct {
        std::vector<std::string> program;
        const char* unit;
    } cases[] = {{{"G90 G20 G00 X1. Y1.", "G01 X2."}, "in"},
                 {{"G21 G90 G00 X1. Y1.", "G20 G01 X2."}, "mm"},
                 {{"G90 G00 X1. Y1. (G20)", "G01 X2."}, "mm"},
                 {kCorner, "mm"}};
    for (const auto& c : cases) {
        const Converted converted = ConvertTracked(c.program, 0.01);
        EXPECT_EQ(UnitName(PathOf(converted, 0.01)), c.unit) << c.program.front();
    }
}

TEST(ToolPath, ScaleBarLengthsAreRound) {
    const struct {
        double pixels, perUnit, length;
    } cases[] = {{120, 10, 10}, {120, 4, 20}, {120, 1, 100}, {120, 0.5, 200}, {100, 3, 20}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(RoundScaleLength(c.pixels, c.perUnit), c.length) << c.perUnit;
    }
    ViewKind kind = ViewKind::XY;
    EXPECT_TRUE(ParseViewKind("iso", kind));
    EXPECT_EQ(kind, ViewKind::Iso);
    EXPECT_FALSE(ParseViewKind("XY", kind));
}

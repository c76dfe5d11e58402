#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ConvertTestSupport.h"

using namespace chordmill;

// Many generated arcs, converted and read back: every chord point on the arc, every chord
// within the tolerance, the end point kept exactly, the turn in the right direction.

namespace {

// A point printed with four decimals on two axes is at most this far from where it was meant.
constexpr double kPrintingResolution = 0.00005 * std::numbers::sqrt2;
constexpr double kFloatMargin = 1e-9;
constexpr int kArcCount = 2000;
constexpr char kAxisLetters[] = {'X', 'Y', 'Z'};
constexpr char kOffsetLetters[] = {'I', 'J', 'K'};

double Degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}
double Radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

// The plane's axes with G03 turning from u towards v, seen from the positive normal axis.
struct Frame {
    int u, v, normal;
};

Frame FrameOfPlane(int plane) {
    switch (plane) {
        case 18:
            return {2, 0, 1};
        case 19:
            return {1, 2, 0};
        default:
            return {0, 1, 2};
    }
}

std::string Printed(std::int64_t units, int decimals) {
    const std::uint64_t magnitude =
        units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    std::string digits = std::to_string(magnitude);
    const std::size_t width = static_cast<std::size_t>(decimals) + 1;
    if (digits.size() < width) {
        digits = std::string(width - digits.size(), '0') + digits;
    }
    const std::size_t split = digits.size() - static_cast<std::size_t>(decimals);
    std::string text = units < 0 ? "-" : "";
    text.append(digits, 0, split);
    text += '.';
    text.append(digits, split);
    return text;
}

struct GeneratedArc {
    int plane = 17;
    bool clockwise = false;
    bool incremental = false;
    bool helix = false;
    int decimals = 3;
    double tolerance = 0.002;
    double intendedSweep = 0;          // degrees, negative for G02
    std::int64_t start[3]{};           // in units of the program's last decimal
    std::int64_t end[3]{};             // programmed end point, same units
    std::int64_t centreOffset[3]{};    // centre minus start on the plane's axes, same units
    std::vector<std::string> program;  // the start move, the modes, the arc

    double Unit() const { return std::pow(10.0, -decimals); }
    std::int64_t ToMillionths(std::int64_t units) const {
        return units * static_cast<std::int64_t>(std::pow(10.0, 6 - decimals) + 0.5);
    }
};

class ArcGenerator {
  public:
    explicit ArcGenerator(std::uint64_t seed) : random_(seed) {}

    GeneratedArc Next() {
        GeneratedArc arc;
        arc.plane = 17 + Pick(3);
        arc.clockwise = Pick(2) == 0;
        arc.incremental = Pick(3) == 0;
        arc.helix = Pick(3) == 0;
        arc.decimals = 3 + Pick(4);
        arc.tolerance = LogUniform(0.0001, 1);
        const double unit = arc.Unit();
        const Frame frame = FrameOfPlane(arc.plane);
        const bool fullCircle = Pick(6) == 0;

        for (auto& axis : arc.start) {
            axis = Units(Uniform(-500, 500), unit);
        }
        // Resample until the end point, rounded to the program's decimals, still leaves no
        // doubt about the sweep (a whole turn needs no such room).
        double radius = 0;
        double sweep = 360;
        do {
            radius = LogUniform(0.01, 5000);
            if (!fullCircle) {
                sweep = Pick(3) == 0 ? LogUniform(0.001, 1)
                                     : (Pick(2) == 0 ? Uniform(1, 359) : Uniform(359, 359.999));
            }
        } while (!fullCircle && (radius * Radians(sweep) < 20 * unit ||
                                 radius * Radians(360 - sweep) < 20 * unit));
        arc.intendedSweep = arc.clockwise ? -sweep : sweep;

        const double startAngle = Uniform(-180, 180);
        arc.centreOffset[frame.u] = Units(-radius * std::cos(Radians(startAngle)), unit);
        arc.centreOffset[frame.v] = Units(-radius * std::sin(Radians(startAngle)), unit);
        for (int axis = 0; axis < 3; ++axis) {
            arc.end[axis] = arc.start[axis];
        }
        if (!fullCircle) {
            // The circle that the printed centre offsets give, walked from the printed start.
            const double ou = static_cast<double>(arc.centreOffset[frame.u]) * unit;
            const double ov = static_cast<double>(arc.centreOffset[frame.v]) * unit;
            const double actualRadius = std::hypot(ou, ov);
            const double endAngle = std::atan2(-ov, -ou) + Radians(arc.intendedSweep);
            arc.end[frame.u] =
                arc.start[frame.u] + Units(ou + actualRadius * std::cos(endAngle), unit);
            arc.end[frame.v] =
                arc.start[frame.v] + Units(ov + actualRadius * std::sin(endAngle), unit);
        }
        if (arc.helix) {
            std::int64_t rise = 0;
            while (rise == 0) {
                rise = Units(Uniform(-50, 50), unit);
            }
            arc.end[frame.normal] += rise;
        }
        arc.program = ProgramOf(arc, frame);
        return arc;
    }

  private:
    static std::vector<std::string> ProgramOf(const GeneratedArc& arc, const Frame& frame) {
        std::string startMove = "G90G17G01";
        for (int axis = 0; axis < 3; ++axis) {
            startMove += kAxisLetters[axis];
            startMove += Printed(arc.start[axis], arc.decimals);
        }
        startMove += "F1200.";
        std::string modes = arc.plane == 17 ? "G17" : arc.plane == 18 ? "G18" : "G19";
        if (arc.incremental) {
            modes += "G91";
        }
        std::string block = arc.clockwise ? "G02" : "G03";
        for (int axis = 0; axis < 3; ++axis) {
            if (axis == frame.u || axis == frame.v || (arc.helix && axis == frame.normal)) {
                const std::int64_t value =
                    arc.incremental ? arc.end[axis] - arc.start[axis] : arc.end[axis];
                block += kAxisLetters[axis];
                block += Printed(value, arc.decimals);
            }
        }
        for (int axis = 0; axis < 3; ++axis) {
            if (axis == frame.u || axis == frame.v) {
                block += kOffsetLetters[axis];
                block += Printed(arc.centreOffset[axis], arc.decimals);
            }
        }
        return {startMove, modes, block};
    }

    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
    double Uniform(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random_);
    }
    double LogUniform(double low, double high) {
        return std::exp(Uniform(std::log(low), std::log(high)));
    }
    static std::int64_t Units(double value, double unit) {
        return static_cast<std::int64_t>(std::llround(value / unit));
    }

    std::mt19937_64 random_;
};

// How far apart the arc between the angles a0 and a1 (degrees about the centre c, a1 - a0
// the signed span) and the chord p-q are: the farthest any point of one is from the other.
// The arc is a spiral when its end lies off the start's circle: its radius changes evenly
// with the angle, from startRadius at startAngle to endRadius a sweep later.
class ChordGauge {
  public:
    ChordGauge(double cu, double cv, double startRadius, double endRadius, double startAngle,
               double sweep)
        : cu_(cu),
          cv_(cv),
          startRadius_(startRadius),
          endRadius_(endRadius),
          startAngle_(startAngle),
          sweep_(sweep) {}

    double Deviation(double a0, double a1, const double p[2], const double q[2]) const {
        low_ = std::min(a0, a1);
        high_ = std::max(a0, a1);
        ends_[0][0] = cu_ + RadiusAt(a0) * std::cos(Radians(a0));
        ends_[0][1] = cv_ + RadiusAt(a0) * std::sin(Radians(a0));
        ends_[1][0] = cu_ + RadiusAt(a1) * std::cos(Radians(a1));
        ends_[1][1] = cv_ + RadiusAt(a1) * std::sin(Radians(a1));
        const double du = q[0] - p[0];
        const double dv = q[1] - p[1];
        const double lengthSquared = du * du + dv * dv;
        // Arc to chord: at its ends, where the circle runs parallel to the chord, or opposite
        // the chord's middle (which is all a very short chord has).
        double farthest = 0;
        const double normal = Degrees(std::atan2(dv, du)) - 90;
        const double middle = Degrees(std::atan2((p[1] + q[1]) / 2 - cv_, (p[0] + q[0]) / 2 - cu_));
        for (double angle : {a0, a1, normal, normal + 180, middle + 180}) {
            if (InSpan(angle)) {
                const double x = cu_ + RadiusAt(angle) * std::cos(Radians(angle));
                const double y = cv_ + RadiusAt(angle) * std::sin(Radians(angle));
                farthest = std::max(farthest, ToSegment(x, y, p, q));
            }
        }
        // Chord to arc: at its ends, or at its point nearest the centre.
        double t = lengthSquared > 0 ? ((cu_ - p[0]) * du + (cv_ - p[1]) * dv) / lengthSquared : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double nearest[2] = {p[0] + t * du, p[1] + t * dv};
        for (const double* point : {p, q, nearest}) {
            farthest = std::max(farthest, ToArc(point));
        }
        return farthest;
    }

  private:
    // The direction, turned by whole turns into the span where that reaches it.
    double IntoSpan(double angle) const { return angle + 360 * std::ceil((low_ - angle) / 360); }
    bool InSpan(double angle) const { return IntoSpan(angle) <= high_ + 1e-12; }
    double RadiusAt(double angle) const {
        if (sweep_ == 0) {
            return startRadius_;
        }
        return startRadius_ + (endRadius_ - startRadius_) *
                                  std::clamp((IntoSpan(angle) - startAngle_) / sweep_, 0.0, 1.0);
    }

    static double ToSegment(double x, double y, const double p[2], const double q[2]) {
        const double du = q[0] - p[0];
        const double dv = q[1] - p[1];
        const double lengthSquared = du * du + dv * dv;
        double t = lengthSquared > 0 ? ((x - p[0]) * du + (y - p[1]) * dv) / lengthSquared : 0;
        t = std::clamp(t, 0.0, 1.0);
        return std::hypot(x - (p[0] + t * du), y - (p[1] + t * dv));
    }

    double ToArc(const double point[2]) const {
        const double du = point[0] - cu_;
        const double dv = point[1] - cv_;
        if ((du != 0 || dv != 0) && InSpan(Degrees(std::atan2(dv, du)))) {
            return std::fabs(std::hypot(du, dv) - RadiusAt(Degrees(std::atan2(dv, du))));
        }
        return std::min(std::hypot(point[0] - ends_[0][0], point[1] - ends_[0][1]),
                        std::hypot(point[0] - ends_[1][0], point[1] - ends_[1][1]));
    }

    double cu_, cv_, startRadius_, endRadius_, startAngle_, sweep_;
    mutable double low_ = 0, high_ = 0;
    mutable double ends_[2][2]{};
};

struct Figures {
    long long arcs = 0;
    long long chords = 0;
    long long helices = 0;
    long long incremental = 0;
    long long fullCircles = 0;
    double worstDeviation = 0;
    double worstExcess = -1;  // beyond the tolerance and the end point's own rounding
    double worstVertexOffCircle = 0;
};

void CheckArc(const GeneratedArc& arc, Figures& figures) {
    ConversionReport report;
    const std::vector<std::string> out = Convert(arc.program, arc.tolerance, &report);
    ASSERT_EQ(report.errorCount, 0) << report.errors.front().reason;
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out[0], arc.program[0]);
    EXPECT_EQ(out[1], arc.program[1]);
    const std::vector<std::string> chords(out.begin() + 2, out.end());
    const int count = static_cast<int>(chords.size());
    EXPECT_EQ(report.chords.arcs, 1);
    EXPECT_EQ(report.chords.chordLines, count);

    const Frame frame = FrameOfPlane(arc.plane);
    const double unit = arc.Unit();

    // The words: G01 only, the plane's axes in X, Y, Z order (all three for a helix), four
    // decimals on chord points, the block's own precision on the end point, F on the first
    // intermediate line.
    std::int64_t printedSum[3]{};
    std::vector<Word> lastWords;
    for (int line = 0; line < count; ++line) {
        const std::vector<Word> words = ReadWords(chords[line]);
        ASSERT_FALSE(words.empty()) << chords[line];
        EXPECT_EQ(words[0].letter, 'G');
        EXPECT_EQ(words[0].value, "01") << chords[line];
        std::string axes;
        for (const Word& word : words) {
            if (word.letter == 'G') {
                EXPECT_EQ(word.value, "01") << chords[line];
            }
            if (word.letter < 'X') {
                continue;
            }
            axes += word.letter;
            const bool closing = line == count - 1;
            EXPECT_EQ(DecimalsOf(word.value), closing ? std::max(4, arc.decimals) : 4)
                << chords[line];
            printedSum[word.letter - 'X'] += Millionths(word.value);
        }
        std::string expectedAxes;
        for (int axis = 0; axis < 3; ++axis) {
            if (axis == frame.u || axis == frame.v || arc.helix) {
                expectedAxes += kAxisLetters[axis];
            }
        }
        EXPECT_EQ(axes, expectedAxes) << chords[line];
        const bool hasFeed = chords[line].find("F1200.") != std::string::npos;
        EXPECT_EQ(hasFeed, line == 0 && count > 1) << chords[line];
        lastWords = words;
    }

    // The end point exactly as programmed: the same printed value, or increments that add
    // up to the programmed increment.
    for (int axis = 0; axis < 3; ++axis) {
        if (arc.incremental) {
            EXPECT_EQ(printedSum[axis], arc.ToMillionths(arc.end[axis] - arc.start[axis]))
                << kAxisLetters[axis] << " in " << arc.program[2];
        } else {
            for (const Word& word : lastWords) {
                if (word.letter == kAxisLetters[axis]) {
                    EXPECT_EQ(Millionths(word.value), arc.ToMillionths(arc.end[axis]))
                        << arc.program[2];
                }
            }
        }
    }

    // Read the converted program back: every row is a G01 move to a chord vertex.
    const auto reread = Interpret(out);
    ASSERT_EQ(reread->GetCount(), static_cast<int>(out.size()) + 1);
    std::vector<std::array<double, 3>> vertices;
    for (int row = 2; row < reread->GetCount(); ++row) {
        if (row >= 3) {
            EXPECT_EQ(reread->GetMotion(row), 1) << out[row - 1];
        }
        vertices.push_back(PositionOf(*reread, row));
    }
    const double cu = static_cast<double>(arc.start[frame.u]) * unit +
                      static_cast<double>(arc.centreOffset[frame.u]) * unit;
    const double cv = static_cast<double>(arc.start[frame.v]) * unit +
                      static_cast<double>(arc.centreOffset[frame.v]) * unit;
    const double radius = std::hypot(static_cast<double>(arc.centreOffset[frame.u]) * unit,
                                     static_cast<double>(arc.centreOffset[frame.v]) * unit);
    const auto angleOf = [&](const std::array<double, 3>& p) {
        return Degrees(std::atan2(p[frame.v] - cv, p[frame.u] - cu));
    };

    // Walk the vertices, turning in the arc's direction.
    const double printingAngle = Degrees(2 * kPrintingResolution / radius);
    const double direction = arc.clockwise ? -1 : 1;
    std::vector<double> turned = {0};
    for (std::size_t k = 1; k < vertices.size(); ++k) {
        double delta = angleOf(vertices[k]) - angleOf(vertices[k - 1]);
        delta -= 360 * std::round(delta / 360);
        // Chords of more than half a turn (a tolerance above the radius) unwrap the other way.
        // A rounded last point may lie a hair past an end point that is a whole number of
        // steps away; the closing line then steps back by less than the printing resolution.
        const double noise = k >= 2 ? printingAngle : 1e-9;
        if (delta * direction < -noise) {
            delta += 360 * direction;
        }
        turned.push_back(turned.back() + delta);
    }
    // A whole turn written as its closing line alone has no vertex to show the turn.
    const bool wholeTurn = std::fabs(arc.intendedSweep) == 360;
    if (wholeTurn && count == 1) {
        turned.back() = arc.intendedSweep;
    }
    const double sweep = turned.back();
    const double angleSlack = Degrees(2 * unit / radius) + 1e-7;
    EXPECT_NEAR(sweep, arc.intendedSweep, angleSlack) << arc.program[2];

    const double resolutionAngle = Degrees(kPrintingResolution / radius) + 1e-7;
    // The end point, rounded to the program's decimals, lies a little off the start's circle:
    // the chords follow the spiral from one radius to the other, with the larger one's step.
    const double endRadius = wholeTurn
                                 ? radius
                                 : std::hypot(static_cast<double>(arc.end[frame.u]) * unit - cu,
                                              static_cast<double>(arc.end[frame.v]) * unit - cv);
    const double stepRadius = std::max(radius, endRadius);
    const auto spiralRadius = [&](double turnedDegrees) {
        return radius + (endRadius - radius) * turnedDegrees / sweep;
    };
    const bool chordsPossible = arc.tolerance < 2 * stepRadius;
    // Below about 0.0014 the step leaves room for the rounding of the printed points.
    const double sagitta = std::min(arc.tolerance, 1.05 * arc.tolerance - kPrintingResolution);
    const double step =
        chordsPossible ? Degrees(2 * std::acos((stepRadius - sagitta) / stepRadius)) : 360;
    const double stepsInSweep = std::fabs(sweep) / step;
    if (std::fabs(stepsInSweep - std::round(stepsInSweep)) > 1e-6) {
        EXPECT_EQ(count - 1, static_cast<int>(stepsInSweep)) << arc.program[2];
    }
    const double start[3] = {static_cast<double>(arc.start[0]) * unit,
                             static_cast<double>(arc.start[1]) * unit,
                             static_cast<double>(arc.start[2]) * unit};
    const double rise = static_cast<double>(arc.end[frame.normal] - arc.start[frame.normal]) * unit;
    for (int k = 1; k + 1 < static_cast<int>(vertices.size()); ++k) {
        const auto& vertex = vertices[k];
        const double offCircle = std::fabs(std::hypot(vertex[frame.u] - cu, vertex[frame.v] - cv) -
                                           spiralRadius(direction * k * step));
        EXPECT_LE(offCircle, kPrintingResolution + kFloatMargin) << chords[k - 1];
        figures.worstVertexOffCircle = std::max(figures.worstVertexOffCircle, offCircle);
        // Equal steps of the angle whose chord strays by exactly the tolerance.
        EXPECT_NEAR(turned[k], direction * k * step, resolutionAngle) << chords[k - 1];
        // A helix rises in step with the angle; a planar arc keeps its normal axis.
        const double expectedNormal =
            arc.helix ? start[frame.normal] + rise * (direction * k * step) / sweep
                      : start[frame.normal];
        EXPECT_NEAR(vertex[frame.normal], expectedNormal, 0.00005 + kFloatMargin) << chords[k - 1];
    }

    // Every chord within the tolerance; the closing chord ends on the programmed point,
    // which may itself lie off the circle by the rounding of its decimals.
    const auto& endVertex = vertices.back();
    const double endOffCircle =
        std::fabs(std::hypot(endVertex[frame.u] - cu, endVertex[frame.v] - cv) - endRadius);
    const ChordGauge gauge(cu, cv, radius, endRadius, angleOf(vertices[0]), sweep);
    double measured = 0;
    bool longChord = false;
    for (std::size_t k = 1; k < vertices.size(); ++k) {
        const double p[2] = {vertices[k - 1][frame.u], vertices[k - 1][frame.v]};
        const double q[2] = {vertices[k][frame.u], vertices[k][frame.v]};
        const double a0 = angleOf(vertices[0]) + turned[k - 1];
        const double a1 = angleOf(vertices[0]) + turned[k];
        const double deviation = gauge.Deviation(a0, a1, p, q);
        // Within 1.05 times the tolerance, whatever the rounding of the printed points.
        const double allowed = std::min(arc.tolerance + kPrintingResolution, 1.05 * arc.tolerance) +
                               kFloatMargin + (k + 1 == vertices.size() ? endOffCircle : 0);
        EXPECT_LE(deviation, allowed) << chords[k - 1] << " of " << arc.program[2];
        measured = std::max(measured, deviation);
        longChord = longChord || std::fabs(a1 - a0) > 180 - printingAngle;
        figures.worstExcess =
            std::max(figures.worstExcess, deviation - allowed + kPrintingResolution);
    }
    // The report claims no less than what is measured. For a chord of about half a turn or
    // more it gives a bound that is exact for ends on the circle and may exceed the
    // measurement by as much as the ends lie off it.
    // On a spiral its radius between a chord's ends is off by at most their difference.
    const double spiralSlack =
        std::fabs(endRadius - radius) * std::min(1.0, step / std::fabs(sweep));
    EXPECT_GE(report.chords.maxDeviation, measured - kFloatMargin - spiralSlack) << arc.program[2];
    const double boundSlack = (longChord ? kPrintingResolution + endOffCircle : 0) + spiralSlack;
    EXPECT_LE(report.chords.maxDeviation, measured + kFloatMargin + boundSlack) << arc.program[2];

    figures.worstDeviation = std::max(figures.worstDeviation, measured);
    ++figures.arcs;
    figures.chords += count;
    figures.helices += arc.helix ? 1 : 0;
    figures.incremental += arc.incremental ? 1 : 0;
    figures.fullCircles += wholeTurn ? 1 : 0;
}

TEST(ArcProperties, GeneratedArcsKeepPathEndAndTolerance) {
    ArcGenerator generator(20240611);
    Figures figures;
    for (int n = 0; n < kArcCount; ++n) {
        const GeneratedArc arc = generator.Next();
        std::ostringstream trace;
        trace.precision(17);
        trace << "arc " << n << ": " << arc.program[0] << " / " << arc.program[1] << " / "
              << arc.program[2] << " tolerance " << arc.tolerance;
        SCOPED_TRACE(trace.str());
        CheckArc(arc, figures);
        if (HasFatalFailure() || HasNonfatalFailure()) {
            break;  // one arc's failures say enough
        }
    }
    EXPECT_EQ(figures.arcs, kArcCount);
    std::cout << "arcs " << figures.arcs << " (helices " << figures.helices << ", incremental "
              << figures.incremental << ", full circles " << figures.fullCircles << "), chords "
              << figures.chords << ", worst deviation " << figures.worstDeviation
              << ", worst deviation beyond tolerance (and end point rounding) "
              << figures.worstExcess << ", worst chord point off circle "
              << figures.worstVertexOffCircle << "\n";
}

}  // namespace

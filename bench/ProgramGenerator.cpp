/*
 * Generates a random but repeatable milling program and hands it line by line to the caller's
 * sink. After a fixed header, a loop changes the tool whenever the current one has used up its
 * sections, then picks the next section by weighted chance. Sections draw from one seeded
 * generator, build their text in one shared line buffer and track the X, Y, Z position, so each
 * continues where the last one ended. Lines beyond the body's budget are dropped, which keeps room
 * for the fixed ending.
 */
#include "ProgramGenerator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <random>
#include <string>

namespace chordmill {

namespace {

constexpr std::string_view kProgramEnd[] = {"M30", "%"};

double RoundToMicrons(double value) {
    return std::round(value * 1000.0) / 1000.0;
}

class ProgramWriter {
  public:
    // Two lines are set aside for the ending: 100 lines leave 98 for the body, 1 or 2 leave none.
    // endLines_ is computed from bodyLeft_, so bodyLeft_ must stay declared before it. The sink is
    // held by reference and must outlive the writer.
    ProgramWriter(std::size_t lines, unsigned seed,
                  const std::function<void(std::string_view)>& sink)
        : sink_(sink),
          bodyLeft_(lines > 2 ? lines - 2 : 0),
          endLines_(lines - bodyLeft_),
          random_(seed) {}

    void Write() {
        Line("%");
        Line("O1000");
        Line("(CHORDMILL GENERATED PART)");
        Line("G90G80G40G49G17");
        // Every section offers at least one line, so the loop ends. A section may run past the
        // budget; Line drops the excess, so the body can stop partway through one.
        while (bodyLeft_ > 0) {
            if (toolLeft_ == 0) {
                ToolChange();
            }
            Section();
        }
        // These lines bypass Line, which passes nothing on once bodyLeft_ is 0. With endLines_ at
        // 1 the loop starts at n = 1 and writes only the closing "%"; at 0 it writes nothing.
        for (std::size_t n = 2 - endLines_; n < 2; ++n) {
            sink_(kProgramEnd[n]);
        }
    }

  private:
    void Section() {
        // The limits below are running totals out of 100: picks 0 to 33 give linear runs 34
        // percent, 34 to 61 give arcs 28 percent, and Reposition gets the last 11.
        const int pick = Uniform(0, 99);
        if (pick < 34) {
            LinearRun();
        } else if (pick < 62) {
            ArcRun();
        } else if (pick < 67) {
            Helix();
        } else if (pick < 72) {
            SideArc();
        } else if (pick < 78) {
            Incremental();
        } else if (pick < 81) {
            Dwell();
        } else if (pick < 83) {
            ReferenceReturn();
        } else if (pick < 89) {
            Drilling();
        } else {
            Reposition();
        }
        --toolLeft_;
    }

    void ToolChange() {
        ++tool_;
        spaced_ = Uniform(0, 2) == 0;
        // Counts sections, not lines. It starts at 0, so a tool change comes before the first
        // section.
        toolLeft_ = Uniform(150, 600);
        const int diameter = Uniform(2, 20);
        Start("(T").Int(tool_).Text(" D=").Int(diameter).Text(". R=0.5)");
        Finish();
        Start("(ROUGH POCKET ").Int(tool_).Text(")");
        Finish();
        Number().Word("T").Int(tool_).Text("M06");
        Finish();
        z_ = 500.0;
        x_ = RoundToMicrons(Real(-50, 50));
        y_ = RoundToMicrons(Real(-50, 50));
        Start("G90").Word("G54").Word("G00").Axis("X", x_).Axis("Y", y_);
        Finish();
        Start("G43").Word("H").Int(tool_).Axis("Z", 50.0);
        Finish();
        Start("S").Int(Uniform(20, 120) * 100).Word("M03");
        Finish();
        z_ = 5.0;
        Start("G00").Axis("Z", z_);
        Finish();
        Plunge();
    }

    void Plunge() {
        z_ = RoundToMicrons(Real(-10, -0.5));
        Start("G01").Axis("Z", z_).Feed(Uniform(1, 5) * 100);
        Finish();
    }

    void LinearRun() {
        Number().Word("G01").Axis("X", Step(x_)).Axis("Y", Step(y_)).Feed(Uniform(5, 40) * 100);
        Finish();
        for (int n = Uniform(4, 30); n > 0; --n) {
            Start("");
            if (Uniform(0, 3) > 0) {
                // x_ is stepped only when X is printed, so it still matches the program's position
                // when the word is left out.
                Axis("X", Step(x_));
            }
            Axis("Y", Step(y_));
            if (Uniform(0, 9) == 0) {
                Text(" (FINISH PASS)");
            }
            Finish();
        }
    }

    void ArcRun() {
        Number().Word("G17");
        Finish();
        for (int n = Uniform(2, 20); n > 0; --n) {
            const double radius = Real(0.5, 30);
            const double toCentre = Real(0, 2 * std::numbers::pi);
            const double offsetA = RoundToMicrons(radius * std::cos(toCentre));
            const double offsetB = RoundToMicrons(radius * std::sin(toCentre));
            const bool clockwise = Uniform(0, 1) == 0;
            double endA = x_;
            double endB = y_;
            ArcEnd(endA, endB, offsetA, offsetB, clockwise, Real(0.1, 3.0));
            Start(clockwise ? "G02" : "G03").Axis("X", endA).Axis("Y", endB);
            Axis("I", offsetA).Axis("J", offsetB);
            // n counts down, so a run of 12 arcs gets a feed at n = 10 and n = 5.
            if (n % 5 == 0) {
                Feed(Uniform(5, 40) * 100);
            }
            Finish();
            x_ = endA;
            y_ = endB;
        }
    }

    // A full circle in XY that descends in Z.
    void Helix() {
        const double radius = RoundToMicrons(Real(1, 15));
        // The old x_ becomes the centre: from X10. with radius 4 the tool feeds to X14., and I-4.
        // points back to 10. Each turn then ends at the X and Y where it began, only lower.
        Number().Word("G17").Word("G01").Axis("X", x_ + radius).Feed(Uniform(2, 10) * 100);
        Finish();
        x_ = RoundToMicrons(x_ + radius);
        for (int turn = Uniform(2, 6); turn > 0; --turn) {
            z_ = RoundToMicrons(z_ - Real(0.2, 1.5));
            Start("G03")
                .Axis("X", x_)
                .Axis("Y", y_)
                .Axis("Z", z_)
                .Axis("I", -radius)
                .Axis("J", 0.0);
            Finish();
        }
    }

    // An arc in the ZX (G18) or YZ (G19) plane, then back to XY.
    void SideArc() {
        const bool zx = Uniform(0, 1) == 0;
        // A reference, so storing the arc's end below updates whichever of x_ and y_ the chosen
        // plane uses.
        double& across = zx ? x_ : y_;
        const double radius = Real(1, 10);
        const double toCentre = Real(0, 2 * std::numbers::pi);
        const double offsetA = RoundToMicrons(radius * std::cos(toCentre));
        const double offsetB = RoundToMicrons(radius * std::sin(toCentre));
        const bool clockwise = Uniform(0, 1) == 0;
        double endA = across;
        double endB = z_;
        ArcEnd(endA, endB, offsetA, offsetB, clockwise, Real(0.2, 1.5));
        Number().Word(zx ? "G18" : "G19").Word(clockwise ? "G02" : "G03");
        Axis(zx ? "X" : "Y", endA).Axis("Z", endB).Axis(zx ? "I" : "J", offsetA).Axis("K", offsetB);
        Finish();
        across = endA;
        z_ = endB;
        Start("G17");
        Finish();
    }

    void Incremental() {
        Number().Word("G91").Word("G01");
        Finish();
        for (int n = Uniform(3, 12); n > 0; --n) {
            // Rounded before use, so the tracked position grows by exactly the increments that are
            // printed.
            const double dx = RoundToMicrons(Real(-5, 5));
            const double dy = RoundToMicrons(Real(-5, 5));
            Start("").Axis("X", dx).Axis("Y", dy);
            Finish();
            x_ = RoundToMicrons(x_ + dx);
            y_ = RoundToMicrons(y_ + dy);
        }
        // The other sections print absolute coordinates, so the incremental mode must not outlast
        // this one.
        Start("G90");
        Finish();
    }

    void Dwell() {
        if (Uniform(0, 1) == 0) {
            Number().Word("G04").Axis("X", Uniform(1, 20) * 0.1);
        } else {
            Number().Word("G04").Word("P").Int(Uniform(1, 20) * 100);
        }
        Finish();
    }

    void ReferenceReturn() {
        // With G91, Z0. makes the intermediate point the current height, so Z goes straight to the
        // reference position.
        Number().Word("G28").Word("G91").Axis("Z", 0.0);
        Finish();
        Start("G90");
        Finish();
        z_ = 500.0;
        Reposition();
    }

    void Drilling() {
        const bool peck = Uniform(0, 1) == 0;
        const double depth = RoundToMicrons(Real(-30, -3));
        constexpr double kRLevel = 2.0;
        const bool toR = Uniform(0, 1) == 1;
        Number().Word(toR ? "G99" : "G98").Word(peck ? "G83" : "G81");
        Axis("X", Step(x_)).Axis("Y", Step(y_)).Axis("Z", depth).Axis("R", kRLevel);
        // Every hole ends at the return level: R with G99, the level it started from with G98.
        z_ = toR ? kRLevel : std::max(z_, kRLevel);
        if (peck) {
            Axis("Q", 1.5);
        }
        Feed(Uniform(1, 3) * 100);
        Finish();
        for (int n = Uniform(2, 12); n > 0; --n) {
            // The cycle is modal, so a line with only X and Y drills another hole at the same
            // depth, until G80 cancels it.
            Start("").Axis("X", Step(x_)).Axis("Y", Step(y_));
            Finish();
        }
        Start("G80");
        Finish();
    }

    void Reposition() {
        z_ = 5.0;
        // Z rises before X and Y move, so the rapid does not cross at cutting depth.
        Number().Word("G00").Axis("Z", z_);
        Finish();
        Start("").Axis("X", Step(x_)).Axis("Y", Step(y_));
        Finish();
        Plunge();
    }

    // The end of an arc from (a, b) about (a, b) + offset, turning by sweep radians.
    static void ArcEnd(double& a, double& b, double offsetA, double offsetB, bool clockwise,
                       double sweep) {
        const double centreA = a + offsetA;
        const double centreB = b + offsetB;
        const double radius = std::hypot(offsetA, offsetB);
        // The negated offsets point from the centre back to the start. From (0, 0) with offset (0,
        // 10) the start angle is -pi/2; a counterclockwise quarter turn makes it 0, and the end is
        // (10, 10).
        const double angle = std::atan2(-offsetB, -offsetA) + (clockwise ? -sweep : sweep);
        a = RoundToMicrons(centreA + radius * std::cos(angle));
        b = RoundToMicrons(centreB + radius * std::sin(angle));
    }

    // Moves the tracked axis by up to 8 either way and returns the new value, so call it once per
    // printed word.
    double Step(double& axis) {
        axis = RoundToMicrons(axis + Real(-8, 8));
        return axis;
    }

    int Uniform(int low, int high) {
        // Both ends are included. Each call draws from random_, so adding, removing or reordering
        // calls changes the rest of the program for a given seed.
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    double Real(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random_);
    }

    ProgramWriter& Start(std::string_view text) {
        line_.clear();
        return Text(text);
    }
    ProgramWriter& Number() {
        sequence_ += 10;
        Start("N");
        return Int(sequence_);
    }
    ProgramWriter& Text(std::string_view text) {
        line_.append(text);
        return *this;
    }
    // A word that follows another, with a blank in the spaced style.
    ProgramWriter& Word(std::string_view address) {
        if (spaced_ && !line_.empty()) {
            line_.push_back(' ');
        }
        return Text(address);
    }
    ProgramWriter& Int(int value) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        line_.append(digits, end);
        return *this;
    }
    // Three decimals with trailing zeros dropped, the point always kept: 12.5, 10., -0.25.
    ProgramWriter& Axis(std::string_view address, double value) {
        Word(address);
        char digits[32];
        // Rounding can give negative zero, as for -0.0004; the test below replaces it with 0.0, so
        // that "0." is printed and not "-0.".
        const double rounded = RoundToMicrons(value);
        auto end = std::to_chars(digits, digits + sizeof digits, rounded == 0 ? 0.0 : rounded,
                                 std::chars_format::fixed, 3)
                       .ptr;
        // Stops at the decimal point at the latest, so zeros before it survive: 10.000 becomes
        // "10.".
        while (end[-1] == '0') {
            --end;
        }
        line_.append(digits, end);
        return *this;
    }
    ProgramWriter& Feed(int feed) {
        Word("F");
        return Int(feed);
    }
    void Finish() { Line(line_); }

    // The view usually points into line_, which the next Start clears, so a sink must copy any
    // text it wants to keep.
    void Line(std::string_view line) {
        if (bodyLeft_ > 0) {
            sink_(line);
            --bodyLeft_;
        }
    }

    const std::function<void(std::string_view)>& sink_;
    std::size_t bodyLeft_;
    std::size_t endLines_;
    std::mt19937 random_;
    std::string line_;
    // The position after the last section in absolute coordinates, kept to three decimals as
    // printed.
    double x_ = 0.0;
    double y_ = 0.0;
    double z_ = 500.0;
    int tool_ = 0;
    int toolLeft_ = 0;
    int sequence_ = 0;
    bool spaced_ = false;
};

}  // namespace

void GenerateProgram(std::size_t lines, unsigned seed,
                     const std::function<void(std::string_view)>& sink) {
    ProgramWriter(lines, seed, sink).Write();
}

}  // namespace chordmill

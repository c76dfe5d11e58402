/*
 * Converts one small program with --picture and checks the SVG or PNG that results, as well as the
 * runs that must be refused. RunPictureCli calls RunCli in the test's own process and hands back
 * its two output streams; Group and OutlinePoints then take the SVG apart as text, while the PNG
 * is read back through Qt and judged by its pixels. The refusal tests compare the directory's
 * contents or the old file's text, so that a run that stops with an error is also shown to have
 * left things alone.
 */
#include <gtest/gtest.h>

#include <QImageReader>
#include <QString>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include "cli/CliRun.h"
#include "support/TempDir.h"

using namespace chordmill;

namespace {

// A feed down and along, a quarter arc in XY, a half circle in ZX and a rapid up.
const char* const kProgram =
    "G90G17G00X-30.Y0.Z5.\n"
    "G01Z0.F200\n"
    "X10.\n"
    "G03X0.Y10.I-10.J0.F500\n"
    "G18G02X20.Z0.I10.K0.\n"
    "G00Z5.\n"
    "M30\n";

// Returns the exit status. Either pointer may be null when the caller does not need that stream.
// The strings are overwritten, not appended to, so one pair can serve several runs and holds the
// text of the last.
int RunPictureCli(const std::vector<std::string>& args, std::string* err = nullptr,
                  std::string* out = nullptr) {
    std::ostringstream output;
    std::ostringstream errors;
    const int status = RunCli(args, output, errors);
    if (err != nullptr) {
        *err = errors.str();
    }
    if (out != nullptr) {
        *out = output.str();
    }
    return status;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Names without their directory, from the top level only. Comparing the whole set also catches a
// file nobody thought to test for, such as a temporary one left behind.
std::set<std::string> FileNames(const TempDir& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// The text of the group with the id, up to its end.
std::string Group(const std::string& svg, const std::string& id) {
    // The closing quote is part of the search, so an id that merely begins with the same letters
    // does not match.
    const std::size_t start = svg.find("<g id=\"" + id + "\"");
    // The first closing tag after the start ends the group, so a group nested inside would cut the
    // text short.
    const std::size_t end = svg.find("</g>", start);
    // A missing group gives an empty string; without the test for npos, substr would throw. With
    // no closing tag the text runs to the end of the SVG.
    return start == std::string::npos ? std::string() : svg.substr(start, end - start);
}

// Every point of every path outline in the text.
std::vector<std::pair<double, double>> OutlinePoints(const std::string& text) {
    std::vector<std::pair<double, double>> points;
    // Matches an absolute M or L command followed by two numbers with one space between them:
    // "M12.5 -3L7 0" gives (12.5, -3) and (7, 0). Points written with a comma or in exponent form
    // would be missed or misread.
    const std::regex point("[ML](-?[0-9.]+) (-?[0-9.]+)");
    for (std::sregex_iterator it(text.begin(), text.end(), point), end; it != end; ++it) {
        points.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
    }
    return points;
}

}  // namespace

TEST(CliPicture, SvgHoldsBothPathsInItsViewBox) {
    TempDir dir;
    const std::string input = dir.Write("PART.NC", kProgram);
    // The four runs share a directory, so from the second on PART_R01.NC already exists and the
    // run must still succeed. The picture gets a name of its own for each view, since an existing
    // one is replaced only with --force.
    for (const char* view : {"xy", "xz", "yz", "iso"}) {
        SCOPED_TRACE(view);
        const std::string picture = dir / (std::string(view) + ".svg");
        std::string err;
        ASSERT_EQ(RunPictureCli({"-q", "--picture", picture, "--view", view, "--picture-size",
                                 "800x600", input},
                                &err),
                  0)
            << err;
        const std::string svg = TempDir::Read(picture);
        EXPECT_NE(svg.find("viewBox=\"0 0 800 600\""), std::string::npos) << svg;
        const std::string original = Group(svg, "original");
        const std::string converted = Group(svg, "converted");
        for (const char* kind : {"class=\"rapid\"", "class=\"feed\"", "class=\"arc\""}) {
            EXPECT_NE(original.find(kind), std::string::npos) << kind;
        }
        // The quote is left open because more text may follow "deviation" in the class name.
        EXPECT_NE(converted.find("class=\"chord deviation"), std::string::npos);
        const auto points = OutlinePoints(original + converted);
        ASSERT_GT(points.size(), 20u);
        // Each limit starts at the opposite edge, so the first point inside the view box moves all
        // four.
        double left = 800, right = 0, top = 600, bottom = 0;
        for (const auto& [x, y] : points) {
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        // Inside the view box, above the legend, and filling it one way or the other.
        EXPECT_GE(left, 0);
        EXPECT_LE(right, 800);
        EXPECT_GE(top, 0);
        EXPECT_LE(bottom, 600 - 40);
        // The drawing must span more than 700 of the 800 units across, or more than 480 of the 560
        // above the legend.
        EXPECT_TRUE(right - left > 700 || bottom - top > 480)
            << left << ' ' << right << ' ' << top << ' ' << bottom;
    }
}

// The picture explains itself as the tab does: the colour scale, the key of rapids and
// unconverted blocks, and a scale bar drawn as a line with its length, never filled.
TEST(CliPicture, SvgLegendHasTheKeyAndAScaleBar) {
    TempDir dir;
    // The program has no unit word of its own, so the line put before it decides the unit shown.
    // The first element spells out std::pair because the type of the list cannot be deduced from
    // braces alone.
    for (const auto& [unitWord, unit] : {std::pair{"G21", " mm"}, {"G20", " in"}}) {
        SCOPED_TRACE(unitWord);
        const std::string input = dir.Write("PART.NC", std::string(unitWord) + "\n" + kProgram);
        const std::string picture = dir / (std::string(unitWord) + ".svg");
        std::string err;
        ASSERT_EQ(RunPictureCli({"-q", "--stdout", "--picture", picture, input}, &err), 0) << err;
        const std::string legend = Group(TempDir::Read(picture), "legend");
        for (const std::string& part : std::vector<std::string>{
                 "class=\"key rapid\"", ">rapid</text>", "class=\"key unconverted\"",
                 ">not converted</text>", std::string(unit) + " chord deviation</text>"}) {
            EXPECT_TRUE(Has(legend, part)) << part << " in\n" << legend;
        }
        // The order of the attributes counts: fill must follow class directly, and d must come
        // last. [^>]* keeps the match inside a single tag.
        const std::regex scaleBar("<path class=\"scale\" fill=\"none\" [^>]*d=\"M[^\"]+\"/>");
        EXPECT_TRUE(std::regex_search(legend, scaleBar)) << legend;
        const std::regex scaleLength("<text class=\"scale\"[^>]*>[0-9.]+" + std::string(unit) +
                                     "</text>");
        EXPECT_TRUE(std::regex_search(legend, scaleLength)) << legend;
    }
}

TEST(CliPicture, PngIsAnImageOfTheAskedSize) {
    TempDir dir;
    const std::string input = dir.Write("PART.NC", kProgram);
    const std::string picture = dir / "part.png";
    std::string err;
    ASSERT_EQ(RunPictureCli({"-q", "--picture", picture, "--picture-size", "640x480", "--view",
                             "iso", "--stdout", input},
                            &err),
              0)
        << err;
    QImageReader reader(QString::fromStdString(picture));
    EXPECT_EQ(reader.format(), "png");
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(image.size(), QSize(640, 480));
    // Both paths are drawn: the feeds dark, the chords in the colours of their deviation.
    int dark = 0;
    int coloured = 0;
    // The bottom 40 rows are left out because the colour scale in the legend would count as
    // coloured even if no chord were drawn.
    for (int y = 0; y < image.height() - 40; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Only the exact grey counts as dark, so blended edge pixels are ignored. A grey has
            // saturation 0 and so cannot count as coloured as well.
            dark += pixel == QColor(40, 40, 40);
            coloured += pixel.saturation() > 100;
        }
    }
    EXPECT_GT(dark, 50);
    EXPECT_GT(coloured, 50);
}

TEST(CliPicture, WrongPictureOptionsAreUsageErrors) {
    TempDir dir;
    const std::string input = dir.Write("PART.NC", kProgram);
    // Mistakes in the options themselves end with status 2, unlike the status 1 of a run that
    // fails or is refused later.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--picture", dir / "p.jpg", input}, "ending in .svg or .png"},
        {{"--picture", dir / "p.svg", "--view", "top", input}, "--view takes xy, xz, yz or iso"},
        {{"--picture", dir / "p.svg", "--picture-size", "12x9000000", input}, "WIDTHxHEIGHT"},
        {{"--picture", dir / "p.svg", "--table", input}, "exactly one input"},
        {{"--picture", dir / "p.svg", input, input}, "exactly one input"},
    };
    for (const auto& c : cases) {
        std::string err;
        EXPECT_EQ(RunPictureCli(c.args, &err), 2) << c.message;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
    std::string err;
    // The options are valid here, but the directory "missing" does not exist. The program is saved
    // before the picture fails, so the run ends with status 1 and has to name both what was
    // written and what was not.
    EXPECT_EQ(RunPictureCli({"-q", "--picture", dir / "missing/p.svg", input}, &err), 1);
    EXPECT_NE(err.find("cannot write the picture"), std::string::npos) << err;
    EXPECT_TRUE(Has(err, "written: " + dir / "PART_R01.NC" + "\n")) << err;
    EXPECT_TRUE(Has(err, "not written: " + dir / "missing/p.svg" + "\n")) << err;
}

TEST(CliPicture, AnExistingPictureIsReplacedOnlyWithForce) {
    const std::string old = "<svg>the picture of another run</svg>";
    // With --stdout the clash must hold back the program text too, so the refused run leaves out
    // empty in both rounds.
    for (const bool toStdout : {false, true}) {
        SCOPED_TRACE(toStdout ? "--stdout" : "to a file");
        TempDir dir;
        const std::string input = dir.Write("PART.NC", kProgram);
        const std::string picture = dir.Write("part.svg", old);
        std::vector<std::string> args = {"-q", "--picture", picture, input};
        if (toStdout) {
            args.push_back("--stdout");
        }

        std::string err;
        std::string out;
        EXPECT_EQ(RunPictureCli(args, &err, &out), 1);
        EXPECT_TRUE(Has(err, picture + " exists and would be replaced\n")) << err;
        EXPECT_TRUE(Has(err, "give --force to replace them, or move them away")) << err;
        EXPECT_TRUE(Has(err, "nothing written")) << err;
        EXPECT_EQ(out, "");
        EXPECT_EQ(TempDir::Read(picture), old);
        EXPECT_EQ(FileNames(dir), (std::set<std::string>{"PART.NC", "part.svg"}));

        // The same arguments again, now with --force. It stands after the input, so options must
        // be accepted there as well.
        args.push_back("--force");
        ASSERT_EQ(RunPictureCli(args, &err, &out), 0) << err;
        EXPECT_TRUE(Has(TempDir::Read(picture), "<g id=\"converted\""));
        // kProgram contains no "G01X" (its feed along X is a bare X10.), so finding one shows
        // converted chords.
        EXPECT_EQ(Has(out, "G01X"), toStdout);
        EXPECT_EQ(std::filesystem::exists(dir / "PART_R01.NC"), !toStdout);
    }
}

TEST(CliPicture, APictureClashingWithTheInputOrProgramIsRefusedEvenWithForce) {
    TempDir dir;
    // A program may carry any extension, a picture's among them.
    const std::string input = dir.Write("part.svg", kProgram);
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--picture", input}, input + " is the program being converted"},
        {{"--stdout", "--picture", input}, input + " is the program being converted"},
        {{"-o", dir / "out.svg", "--picture", dir / "out.svg"},
         dir / "out.svg" + " would be written twice"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // --force is added to every case to show that it does not lift these refusals.
        args.insert(args.end(), {"--force", input});
        std::string err;
        std::string out;
        EXPECT_EQ(RunPictureCli(args, &err, &out), 1) << c.message;
        EXPECT_TRUE(Has(err, c.message)) << err;
        EXPECT_TRUE(Has(err, "choose another name with --picture")) << err;
        EXPECT_EQ(out, "");
        EXPECT_EQ(TempDir::Read(input), kProgram);
        // In the last case out.svg must be missing altogether: the clash is found before either of
        // its two writers has saved anything.
        EXPECT_EQ(FileNames(dir), std::set<std::string>{"part.svg"});
    }
}

#include <gtest/gtest.h>

#include <QImageReader>
#include <QString>
#include <regex>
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

int RunPictureCli(const std::vector<std::string>& args, std::string* err = nullptr) {
    std::ostringstream out;
    std::ostringstream errors;
    const int status = RunCli(args, out, errors);
    if (err != nullptr) {
        *err = errors.str();
    }
    return status;
}

// The text of the group with the id, up to its end.
std::string Group(const std::string& svg, const std::string& id) {
    const std::size_t start = svg.find("<g id=\"" + id + "\"");
    const std::size_t end = svg.find("</g>", start);
    return start == std::string::npos ? std::string() : svg.substr(start, end - start);
}

// Every point of every path outline in the text.
std::vector<std::pair<double, double>> OutlinePoints(const std::string& text) {
    std::vector<std::pair<double, double>> points;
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
        EXPECT_NE(converted.find("class=\"chord deviation"), std::string::npos);
        const auto points = OutlinePoints(original + converted);
        ASSERT_GT(points.size(), 20u);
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
        EXPECT_TRUE(right - left > 700 || bottom - top > 480)
            << left << ' ' << right << ' ' << top << ' ' << bottom;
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
    for (int y = 0; y < image.height() - 40; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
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
    EXPECT_EQ(RunPictureCli({"-q", "--picture", dir / "missing/p.svg", input}, &err), 1);
    EXPECT_NE(err.find("cannot write the picture"), std::string::npos) << err;
}

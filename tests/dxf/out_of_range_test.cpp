#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dxf/Nctodxf.h"
#include "interpreter/Ncgeometry.h"
#include "platform/TStringList.h"
#include "support/TempDir.h"

using namespace chordmill;

namespace {

// 1 followed by 400 zeros reads as an infinite number.
const std::string kHuge = "1" + std::string(400, '0');

class OutOfRangeDrawing : public ::testing::Test {
  protected:
    OutOfRangeDrawing() {
        folder.Write("Hedder.dat", "HEADER\n");
        folder.Write("Footer.dat", "FOOTER\n");
    }

    // The whole drawing, one entry per entity between the template lines.
    std::vector<std::string> Draw(const std::vector<std::string>& program) {
        TStringList lines;
        for (const std::string& line : program) {
            lines.Add(line);
        }
        geometry.Reset();
        geometry.ReadLines(lines);
        kNcToDxf writer(&geometry, folder.path().string());
        TStringList drawing;
        writer.MakeDxf(drawing);
        std::vector<std::string> entries;
        for (int i = 0; i < drawing.Count(); ++i) {
            entries.emplace_back(drawing[i]);
        }
        return entries;
    }

    TempDir folder;
    kNcGeometry geometry;
};

// Positions, centres and diameters that read as infinite, or as no number at all, are left out
// of the drawing and of its axes instead of being written as inf or nan.
TEST_F(OutOfRangeDrawing, NumbersTooLargeForAPositionAreNotDrawn) {
    struct Case {
        const char* what;
        std::vector<std::string> program;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"an infinite end point",
         {"G01 X" + kHuge + " Y1.", "G01 X2. Y3."},
         {"HEADER", kNcToDxf::LineText(0, 0, 2, 3, 6), kNcToDxf::LineText(2, 0, 2, 0, 1),
          kNcToDxf::LineText(0, 1, 0, 3, 1), "FOOTER"}},
        {"an infinite increment taken back: no number",
         {"G91 G01 X" + kHuge, "X-" + kHuge, "G90 G01 X1. Y1."},
         {"HEADER", kNcToDxf::LineText(0, 0, 1, 1, 6), kNcToDxf::LineText(1, 0, 1, 0, 1),
          kNcToDxf::LineText(0, 1, 0, 1, 1), "FOOTER"}},
        {"an arc with an infinite centre offset is drawn as its chord",
         {"G01 X1. Y1.", "G02 X2. Y1. I" + kHuge + " J0"},
         {"HEADER", kNcToDxf::LineText(0, 0, 1, 1, 6), kNcToDxf::LineText(1, 1, 2, 1, 6),
          kNcToDxf::LineText(1, 0, 2, 0, 1), kNcToDxf::LineText(0, 1, 0, 1, 1), "FOOTER"}},
        {"a hole of an infinite tool diameter is marked by a point",
         {"(D=" + kHuge + ")", "G81 X1. Y1. Z-1. R1."},
         {"HEADER", kNcToDxf::LineText(0, 0, 0, 0, 3), kNcToDxf::PointText(1, 1, 8),
          kNcToDxf::LineText(0, 0, 1, 1, 3), kNcToDxf::LineText(1, 0, 1, 0, 1),
          kNcToDxf::LineText(0, 1, 0, 1, 1), "FOOTER"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Draw(c.program), c.expected) << c.what;
    }
}

}  // namespace

#include "dxf/DxfStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "convert/ConvertBlocks.h"
#include "convert/LineSink.h"
#include "dxf/Nctodxf.h"
#include "interpreter/Ncgeometry.h"
#include "platform/FileError.h"
#include "platform/RunError.h"
#include "platform/TStringList.h"
#include "support/MessageRecorder.h"
#include "support/OurPrograms.h"
#include "support/TempDir.h"

using namespace chordmill;

namespace {

std::string BytesOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Draws the lines both ways: from the whole table, and row by row with every earlier row
// forgotten at once. Answers whether the two files are the same; nothing when reading ended.
std::optional<bool> SameDrawing(const TStringList& lines, const std::string& templates,
                                const TempDir& folder) {
    kNcGeometry whole;
    kNcGeometry streamed;
    kNcToDxf wholeWriter(&whole, templates);
    kNcToDxf streamedWriter(&streamed, templates);
    DxfStream stream(streamedWriter, folder / "streamed.dxf");
    for (int i = 0; i < lines.Count(); ++i) {
        try {
            whole.AddBlock(lines[i]);
        } catch (const RunError&) {
            return std::nullopt;
        }
        streamed.ForgetRowsBefore(stream.ReadLine(streamed, lines[i]));
    }
    TStringList drawing;
    wholeWriter.MakeDxf(drawing);
    drawing.SaveToFile(folder / "whole.dxf");
    stream.Save(streamed);
    return BytesOf(folder / "whole.dxf") == BytesOf(folder / "streamed.dxf");
}

TEST(DxfStream, DrawsEveryProgramAsTheWholeTableDoes) {
    const MessageRecorder quiet;
    const TempDir folder;
    const std::string templates = std::string(CHORDMILL_BIN_DIR) + "/TempFile";
    int drawn = 0;
    for (const auto& path : OurPrograms()) {
        TStringList lines;
        lines.LoadFromFile(path);
        const std::optional<bool> same = SameDrawing(lines, templates, folder);
        EXPECT_TRUE(same.value_or(true)) << path;
        drawn += same ? 1 : 0;
    }
    EXPECT_GE(drawn, 10);

    // Without X or Y nothing is drawn; without a footer template none is written.
    TStringList noPlane;
    noPlane.Add("G81 Z-5. R2. F100");
    noPlane.Add("G02 I5.");
    folder.Write("Hedder.dat", "HEADER\r\n");
    EXPECT_EQ(SameDrawing(noPlane, folder.path().string(), folder), true);
    EXPECT_EQ(SameDrawing(TStringList(), folder.path().string(), folder), true);
    EXPECT_EQ(BytesOf(folder / "streamed.dxf"), "HEADER\r\n");
}

// A converted program is mostly runs of straight feeds, which the stream reads as one row a
// run. Runs that change their axes or their G01, meet compensation, a tool change (the
// extents start anew), rapid or incremental mode, a canned cycle or numbers too large to draw
// must still draw as every row does.
TEST(DxfStream, DrawsRunsOfStraightFeedsAsTheWholeTableDoes) {
    const MessageRecorder quiet;
    const TempDir folder;
    const std::string templates = std::string(CHORDMILL_BIN_DIR) + "/TempFile";
    TStringList runs;
    // clang-format off
    for (const char* line : {
             "G01X1Y2", "G01X3 Y4 ", "G1 Y5 X6", "G01X7", "G01X8 Z-1", "G01Y9", "G01X10 Y11 Z12",
             "G41 D1 G01X13Y14", "G01X15 Y16", "G01X17Y18", "G40 G01X19", "G01X20Y21",
             "(FINISH)", "G01X22Y23", "N10 G01X1Y1", "M06 T2", "G01X30Y30", "G01X31Y-31",
             "G01X-.5Y+99", "G01X.5Y-0", "G91 G01X1Y1", "G01X1Y1", "G90 G01X2Y2",
             "G01X1234567890123456789Y1", "G01X2Y2", "/G01X3Y3", "G01X4Y4",
             "G0X5Y5", "X5.5Y5.5", "G01X6Y6", "X6.5Y6.5", "X7Y7 ", "G1X7.5Y7.5", "Y8",
             "G01X6Y6", "G81 X1 Y1 Z-2 R1 F100", "X2Y2", "G01X7Y7", "G01X8Y8",
             // texts that print as they stand, and some that look so but do not
             "G01X-49.5152Y0.0000", "G01X-0.0000Y+1.0000", "G01X01.0000Y.5000",
             "G01X-.5000Y1.00000", "G01X-0.0001Y10.000", "G01X123456789012.3456Y-1.2345",
             "G01X1234567890123.4567Y99999999999.9999", "G01X5Y-5.", "G01X0.00005Y-7.0000"}) {
        // clang-format on
        runs.Add(line);
    }
    EXPECT_EQ(SameDrawing(runs, templates, folder), true);

    int drawn = 0;
    for (const auto& path : OurPrograms()) {
        kNcGeometry geometry;
        try {
            geometry.ReadFile(path.string(), nullptr, {}, {});
        } catch (const RunError&) {
            continue;
        }
        TStringList converted;
        StringListSink sink(converted);
        ConversionReport report;
        ConvertBlocks(geometry, 0.05, {}, sink, report);
        if (report.HasErrors()) {
            continue;
        }
        const std::optional<bool> same = SameDrawing(converted, templates, folder);
        EXPECT_TRUE(same.value_or(true)) << path;
        drawn += same ? 1 : 0;
    }
    EXPECT_GE(drawn, 10);
}

// As a drawing made at the end, one that cannot be begun fails when it is saved: after the
// converted program is in place, which the report then names as written.
TEST(DxfStream, ADrawingThatCannotBeBegunFailsWhenSaved) {
    const TempDir folder;
    kNcGeometry geometry;
    {
        kNcToDxf withoutHeader(&geometry, folder.path().string());
        DxfStream stream(withoutHeader, folder / "drawing.dxf");
        stream.ReadLine(geometry, "G01X10.");
        EXPECT_THROW(stream.Save(geometry), FileError);
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "no file, not even a temporary one";

    const std::string templates = std::string(CHORDMILL_BIN_DIR) + "/TempFile";
    kNcToDxf writer(&geometry, templates);
    DxfStream stream(writer, (folder.path() / "no such folder" / "drawing.dxf").string());
    stream.ReadLine(geometry, "G01X20.");
    EXPECT_THROW(stream.Save(geometry), FileError);
}

}  // namespace

#include "dxf/DxfStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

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
        const int row = streamed.AddBlock(lines[i]) - 1;
        stream.DrawRow(streamed, row);
        streamed.ForgetRowsBefore(row);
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

// As a drawing made at the end, one that cannot be begun fails when it is saved: after the
// converted program is in place, which the report then names as written.
TEST(DxfStream, ADrawingThatCannotBeBegunFailsWhenSaved) {
    const TempDir folder;
    kNcGeometry geometry;
    {
        kNcToDxf withoutHeader(&geometry, folder.path().string());
        DxfStream stream(withoutHeader, folder / "drawing.dxf");
        stream.DrawRow(geometry, geometry.AddBlock("G01X10.") - 1);
        EXPECT_THROW(stream.Save(geometry), FileError);
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "no file, not even a temporary one";

    const std::string templates = std::string(CHORDMILL_BIN_DIR) + "/TempFile";
    kNcToDxf writer(&geometry, templates);
    DxfStream stream(writer, (folder.path() / "no such folder" / "drawing.dxf").string());
    stream.DrawRow(geometry, geometry.AddBlock("G01X20.") - 1);
    EXPECT_THROW(stream.Save(geometry), FileError);
}

}  // namespace

/*
 * Checks the questions asked before and after files are written: whether the input is a drawing,
 * whether it holds any block, which outputs would replace something, and how the results are
 * worded. The overwrite test works on real files in a temporary folder, the others on strings
 * alone.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "convert/FileSafety.h"
#include "convert/OutputFiles.h"
#include "support/TempDir.h"

using namespace chordmill;

namespace {

TEST(FileSafety, DrawingsAreNotProgramsWhateverTheCase) {
    for (const char* path : {"/job/pocket.dxf", "/job/POCKET.DXF", "pocket.Dxf"}) {
        EXPECT_TRUE(IsDrawingFile(path)) << path;
    }
    // Only the last extension of the file name counts: a file named dxf has none, a folder ending
    // in .dxf does not matter, and PART.dxf.nc ends in .nc.
    for (const char* path : {"/job/PART.NC", "/job/dxf", "/job.dxf/PART", "PART.dxf.nc"}) {
        EXPECT_FALSE(IsDrawingFile(path)) << path;
    }
    EXPECT_EQ(DrawingInputMessage("/job/pocket.dxf"),
              "/job/pocket.dxf is a DXF drawing, not an NC program. Choose the NC program; the "
              "drawings are made from it.");
}

TEST(FileSafety, AProgramOfBlanksHoldsNoBlock) {
    struct Case {
        std::vector<std::string> lines;  // after the initial state
        bool empty;
    };
    const Case cases[] = {
        {{}, true},
        {{"", "  ", "\t", "\xe3\x80\x80"}, true},  // the last is an ideographic space
        {{"", "M30"}, false},
        {{"%"}, false},
    };
    for (const Case& c : cases) {
        TStringList texts;
        // Stands for the initial state that precedes the program's own lines. HoldsNoBlock must
        // pass over it, or the first case, with no further lines, would count as holding a block.
        texts.Add("G90G00G17");
        for (const std::string& line : c.lines) {
            texts.Add(line);
        }
        EXPECT_EQ(HoldsNoBlock(texts), c.empty) << ::testing::PrintToString(c.lines);
    }
}

TEST(FileSafety, FindsEveryOutputThatWouldDestroySomething) {
    TempDir dir;
    const std::string input = dir.Write("PART.NC", "G01X1.\n");
    dir.Write("PART.dxf", "customer drawing");
    std::filesystem::create_directory(dir / "PART_R01.dxf");  // a folder: the save fails instead
    const std::string free = dir / "PART_R01.NC";

    using Kind = Overwrite::Kind;
    struct Case {
        const char* name;
        std::vector<std::string> outputs;
        std::string keep;
        std::vector<std::pair<std::string, Kind>> expected;
    };
    // The keep path excuses an existing file only: naming the input itself still reports Input. A
    // spelling such as sub/../PART.NC is recognised as the input, though sub does not exist, and
    // is reported as it was given. A name listed twice gives one entry, not two.
    const Case cases[] = {
        {"nothing in the way", {free, dir / "PART_R01.dxf"}, "", {}},
        {"the customer's drawing",
         {free, dir / "PART.dxf"},
         "",
         {{dir / "PART.dxf", Kind::Existing}}},
        {"named by the user", {dir / "PART.dxf"}, dir / "PART.dxf", {}},
        {"the input, even when named", {input}, input, {{input, Kind::Input}}},
        {"the input by another spelling",
         {dir / "sub/../PART.NC"},
         "",
         {{dir / "sub/../PART.NC", Kind::Input}}},
        {"the same name twice", {free, free}, "", {{free, Kind::Twice}}},
    };
    for (const Case& c : cases) {
        const std::vector<Overwrite> found = FindOverwrites(input, c.outputs, c.keep);
        // Asserted first, as the loop indexes expected by the positions in found.
        ASSERT_EQ(found.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].path, c.expected[i].first) << c.name;
            EXPECT_EQ(found[i].kind, c.expected[i].second) << c.name;
        }
    }
}

TEST(FileSafety, OverwritesAreNamedWithWhatTheyAre) {
    const std::vector<Overwrite> overwrites = {{"/j/PART.NC", Overwrite::Kind::Input},
                                               {"/j/A.dxf", Overwrite::Kind::Twice},
                                               {"/j/PART.dxf", Overwrite::Kind::Existing}};
    EXPECT_EQ(DescribeOverwrites(overwrites),
              "/j/PART.NC is the program being converted\n"
              "/j/A.dxf would be written twice in this run\n"
              "/j/PART.dxf exists and would be replaced\n");
}

TEST(FileSafety, ReportsNameWhatWasWrittenAndWhatWasNot) {
    OutputNames names = NamesForInput("/job/PART.NC");
    EXPECT_EQ(OutputPaths(names, false), std::vector<String>{names.ConvertedPath()});
    const std::vector<String> all = OutputPaths(names, true);
    EXPECT_EQ(all, (std::vector<String>{names.ConvertedPath(), names.OriginalDxfPath(),
                                        names.ConvertedDxfPath()}));
    // The number says how many paths, from the front, were written: with 1 of 3, the first is
    // written and the other two are not.
    EXPECT_EQ(WrittenAndNotWritten(all, 1), "written: " + all[0] + "\nnot written: " + all[1] +
                                                "\nnot written: " + all[2] + "\n");
    // With 0, the first line reads "not written: ", so "written: " is first found at position 4;
    // position 0 would mean the file was reported as written.
    EXPECT_EQ(WrittenAndNotWritten(all, 0).find("written: " + all[0] + "\n"), 4u)
        << "after \"not \"";
}

}  // namespace

/*
 * Checks the names NamesForInput derives from one dropped path, and the two report texts made for
 * a finished run. The parameterized test fills a temporary folder, passes a file in it or the
 * folder itself, and compares the names and joined paths with its case. The plain tests cover
 * numbering past 99 and the exact report strings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "convert/OutputFiles.h"
#include "support/TempDir.h"
#include "util/NumberText.h"

using namespace chordmill;

namespace {

struct NamesCase {
    const char* dropped;             // a file name, or "" for the folder itself
    // Written before the names are asked for, since the number depends on them: with PART_R01.NC
    // present, PART.NC converts to PART_R02.NC.
    std::vector<const char*> taken;  // files already in the folder
    const char* original;
    const char* converted;
    const char* originalDxf;
    // The drawing takes the converted program's number, so PART_R02.NC goes with PART_R02.dxf.
    const char* convertedDxf;
};

class OutputNamesFor : public ::testing::TestWithParam<NamesCase> {};

TEST_P(OutputNamesFor, FollowTheFileOrTheFoldersNcFile) {
    const NamesCase& c = GetParam();
    TempDir folder;
    for (const char* name : c.taken) {
        folder.Write(name, "G00X0.\r\n");
    }
    const String folderPath = folder.path().string();
    // The dropped file need not exist: most cases never write it, and an empty folder still yields
    // NcFile.NC.
    const String dropped = *c.dropped == '\0' ? folderPath : folder / c.dropped;
    const OutputNames names = NamesForInput(dropped);
    EXPECT_EQ(names.workingFolder, folderPath);
    EXPECT_EQ(names.fileToRead, folder / c.original);
    EXPECT_EQ(names.originalFileName, c.original);
    EXPECT_EQ(names.convertedFileName, c.converted);
    EXPECT_EQ(names.originalDxfName, c.originalDxf);
    EXPECT_EQ(names.convertedDxfName, c.convertedDxf);
    EXPECT_EQ(names.ConvertedPath(), folder / c.converted);
    EXPECT_EQ(names.OriginalDxfPath(), folder / c.originalDxf);
    EXPECT_EQ(names.ConvertedDxfPath(), folder / c.convertedDxf);
}

INSTANTIATE_TEST_SUITE_P(
    OutputFiles, OutputNamesFor,
    ::testing::Values(
        NamesCase{"PART.NC", {}, "PART.NC", "PART_R01.NC", "PART.dxf", "PART_R01.dxf"},
        NamesCase{"PART.NC", {"PART_R01.NC"}, "PART.NC", "PART_R02.NC", "PART.dxf", "PART_R02.dxf"},
        // Only the program's own name is made unique, not the drawings'.
        NamesCase{"PART.NC",
                  {"PART.dxf", "PART_R01.dxf"},
                  "PART.NC",
                  "PART_R01.NC",
                  "PART.dxf",
                  "PART_R01.dxf"},
        NamesCase{"PART", {}, "PART", "PART_R01", "PART.dxf", "PART_R01.dxf"},
        NamesCase{"PART", {"PART_R01"}, "PART", "PART_R02", "PART.dxf", "PART_R02.dxf"},
        NamesCase{"", {}, "NcFile.NC", "NcFile_R01.NC", "NcFile.dxf", "NcFile_R01.dxf"},
        NamesCase{"",
                  {"NcFile.NC", "NcFile_R01.NC", "NcFile_R02.NC"},
                  "NcFile.NC",
                  "NcFile_R03.NC",
                  "NcFile.dxf",
                  "NcFile_R03.dxf"}));

TEST(OutputFiles, AfterNinetyNineTheNumberGrowsADigit) {
    TempDir folder;
    // Takes P_R01.NC to P_R99.NC without a gap, as a free number would be chosen before 100. The
    // padding to two digits must match the names being tested.
    for (int n = 1; n <= 99; ++n) {
        folder.Write("P_R" + FormatInt(n, 2) + ".NC", "");
    }
    EXPECT_EQ(NamesForInput(folder / "P.NC").convertedFileName, "P_R100.NC");
}

TEST(OutputFiles, ReportTextsNameTheFolderAndTheFilesWritten) {
    OutputNames names;
    names.workingFolder = "/jobs/parts";
    names.convertedFileName = "PART_R01.NC";
    names.originalDxfName = "PART.dxf";
    names.convertedDxfName = "PART_R01.dxf";
    // Without drawings the DXF names stay out of the text, even though they are set.
    EXPECT_EQ(ReportTextA(names, false), "/jobs/parts\r\n\r\nPART_R01.NC");
    EXPECT_EQ(ReportTextA(names, true),
              "/jobs/parts\r\n\r\nPART_R01.NC\r\nPART.dxf\r\nPART_R01.dxf");
    // The dashes are as long as the sentence below: 17 characters here, 25 for the plural.
    EXPECT_EQ(ReportTextB(false), std::string(17, '-') + "\r\nI created a file.");
    EXPECT_EQ(ReportTextB(true), std::string(25, '-') + "\r\nI created multiple files.");
}

}  // namespace

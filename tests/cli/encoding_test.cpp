#include <gtest/gtest.h>

#include <sstream>

#include "cli/CliRun.h"
#include "support/TempDir.h"

using namespace chordmill;

namespace {

// A pocket whose comments are Shift-JIS, as Japanese shops save them; the arc's end lies off
// its circle, so the run warns and the warning quotes the block with its comment.
const char* const kShiftJisPocket =
    "%\r\n"
    "O0001 (\x83\x7C\x83\x50\x83\x62\x83\x67\x89\xC1\x8D\x48 \x8D\x72\x8E\xE6\x82\xE8)\r\n"
    "G90G17G00X10.Y0.Z5.\r\n"
    "G01Z0.F200\r\n"
    "G03 X0. Y10.1 I-10. J0. (\x89\x7E\x8C\xCA R10)\r\n"
    "M30\r\n";

TEST(CliEncoding, MessagesShowAShiftJisCommentAsUtf8AndTheFileKeepsItsBytes) {
    TempDir dir;
    const std::string input = dir.Write("SJIS.NC", kShiftJisPocket);
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunCli({"-o", dir / "OUT.NC", input}, out, err), 0) << err.str();
    EXPECT_NE(err.str().find("SJIS.NC:5: "), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("G03 X0. Y10.1 I-10. J0. (円弧 R10)"), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find("\x89\x7E"), std::string::npos) << "raw Shift-JIS printed";
    EXPECT_NE(err.str().find("1 arc ends off its circle"), std::string::npos) << err.str();
    const std::string converted = TempDir::Read(dir / "OUT.NC");
    EXPECT_EQ(converted.rfind("%\r\nO0001 (\x83\x7C\x83\x50", 0), 0u);
    // The comment of the arc is carried onto its first chord line as it was written.
    EXPECT_NE(converted.find(" (\x89\x7E\x8C\xCA R10)"), std::string::npos);
    // Summary lengths carry the unit.
    EXPECT_NE(out.str().find(" mm (tolerance 0.002 mm; chord points are rounded to 4 decimals)"),
              std::string::npos)
        << out.str();
}

TEST(CliEncoding, AnUnbalancedCommentIsQuotedInTheProgramsEncoding) {
    TempDir dir;
    const std::string input = dir.Write("LATIN.NC",
                                        "G90G01X1.F100\n(FRAISE \xD8"
                                        "10 - \xC9"
                                        "BAUCHE \xE0 2 mm))\n");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunCli({input}, out, err), 1);
    EXPECT_NE(err.str().find("LATIN.NC:2: "), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("(FRAISE Ø10 - ÉBAUCHE à 2 mm))"), std::string::npos) << err.str();
}

}  // namespace
